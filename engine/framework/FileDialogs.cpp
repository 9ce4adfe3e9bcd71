/*
 * Runs the open and save dialogs through one routine, which hands a request to the installed
 * chooser and forces the pattern's extension onto the path that comes back. Filter and path live
 * in buffers shared by both dialogs, so a caller that needs the path for longer must copy it
 * before the next dialog.
 */
#include "engine/framework/FileDialogs.h"

#include <cstring>
#include <string>

#include "engine/framework/FileUtil.h"
#include "platform/FileSystem.h"

namespace {

FileChooser g_chooser = nullptr;
char g_fileName[512];
char g_filter[512];

const char* RunDialog(bool save, const char* initialDir, const char* pattern, HWND owner) {
  std::string folderBefore = GetCurrentFolder();
  g_fileName[0] = '\0';
  // One filter entry whose text and pattern are both the pattern.
  snprintf(g_filter, sizeof g_filter, "%s", pattern ? pattern : "");

  FileDialogRequest request;
  request.save = save;
  request.initialDir = initialDir ? initialDir : "";
  request.pattern = g_filter;
  request.owner = owner;
  request.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

  bool chosen = g_chooser && g_chooser(request, g_fileName, sizeof g_fileName);
  // Terminates the buffer whatever the chooser wrote, since the string calls below rely on it.
  g_fileName[sizeof g_fileName - 1] = '\0';
  // Runs before the cancel check, so a chooser that changed the current folder has it restored on
  // either outcome.
  if (!folderBefore.empty()) SetCurrentFolder(folderBefore.c_str());
  if (!chosen || !g_fileName[0]) return nullptr;
  ForceExtension(g_fileName, sizeof g_fileName, g_filter);
  return g_fileName;
}

}  // namespace

FileChooser SetFileChooser(FileChooser chooser) {
  FileChooser previous = g_chooser;
  g_chooser = chooser;
  return previous;
}

const char* OpenFileDialog(const char* initialDir, const char* pattern, HWND owner) {
  return RunDialog(false, initialDir, pattern, owner);
}

const char* SaveFileDialog(const char* initialDir, const char* pattern, HWND owner) {
  return RunDialog(true, initialDir, pattern, owner);
}
