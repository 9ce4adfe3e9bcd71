/*
 * Opens and probes files and folders through the platform layer, and reads text files word by
 * word. ReadWord stops in front of the delimiter and SkipLine consumes the rest of the line;
 * SeekToKeyword alternates the two to look at first words only.
 */
#include "engine/framework/FileUtil.h"

#include <cstring>
#include <sys/stat.h>

#include "engine/framework/Messages.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"

FILE* OpenFileChecked(const char* path, const char* mode, const char* ext) {
  if (!path) path = "";
  FILE* f = nullptr;
  if (ext) {
    String changed(path);
    changed.ReplaceExtension(ext);
    f = OpenFile(changed.c_str(), mode);
  } else {
    f = OpenFile(path, mode);
  }
  if (!f) {
    ShowMessage("ERROR: File '%s' couldn't opened !", path);
    // This only queues the quit: control returns to the caller, which must still cope with the
    // null.
    PostQuitMessage(1);  // missing required data: a failed run
  }
  return f;
}

bool FileExists(const char* path) {
  FILE* f = OpenFile(path, "rb");
  if (!f) return false;
  // fopen succeeds on a folder here; a folder is not a file.
  struct stat st;
  bool regular = fstat(fileno(f), &st) == 0 && !S_ISDIR(st.st_mode);
  fclose(f);
  return regular;
}

bool DirectoryExists(const char* path) { return PathIsDirectory(path); }

int CreateFolder(const char* path) { return MakeFolder(path); }

int EnsureFolder(const char* path) {
  if (DirectoryExists(path)) return 0;
  return CreateFolder(path);
}

void ListSubfolders(const char* folder, const char* mask, Array<String>& out) {
  if (!folder) folder = "";
  for (const FolderEntry& e : ListFolder(folder, mask)) {
    if (!e.isDirectory || e.name[0] == '.') continue;
    String entry(folder);
    entry += "\\";
    entry += e.name.c_str();
    out.Add(entry);
  }
}

bool ReadWord(FILE* f, char* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  if (!f) return false;
  int c;
  do {
    c = fgetc(f);
  } while (c != EOF && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'));
  if (c == EOF) return false;
  size_t n = 0;
  while (c != EOF && !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')) {
    // One byte is kept for the terminator: with size 4, "track" is stored as "tra" and the "ck" is
    // read and dropped.
    if (n + 1 < size) out[n++] = static_cast<char>(c);
    c = fgetc(f);
  }
  out[n] = '\0';
  // The delimiter is given back so a following line skip sees the line end.
  if (c != EOF) ungetc(c, f);
  return true;
}

void SkipLine(FILE* f) {
  if (!f) return;
  int c;
  while ((c = fgetc(f)) != EOF && c != '\n') {
  }
}

bool SeekToKeyword(FILE* f, const char* key) {
  if (!f || !key) return false;
  long start = ftell(f);
  // Words are cut to 511 characters before the comparison, so a longer key cannot match.
  char word[512];
  if (!feof(f)) {
    while (ReadWord(f, word, sizeof word)) {
      if (strcmp(word, key) == 0) return true;
      SkipLine(f);
    }
  }
  // A failed search has run to the end, so the stream's end and error marks are cleared before it
  // goes back for further reading.
  clearerr(f);
  fseek(f, start, SEEK_SET);
  return false;
}

void ForceExtension(char* path, size_t size, const char* pattern) {
  if (!path || size == 0 || !pattern || !*pattern) return;
  path[size - 1] = '\0';
  // Only a dot in the file name counts; a dot in a folder name is not an extension.
  char* name = path;
  for (char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  // With "*.curve", "a.b\track" has no dot after its last separator and becomes "a.b\track.curve",
  // while "track.txt" becomes "track.curve".
  char* dot = strrchr(name, '.');
  char* end = dot ? dot : path + strlen(path);
  // Counts the bytes from `end` to the buffer's end, terminator included: a dot at offset 5 of a
  // 512-byte buffer leaves 507.
  size_t room = size - static_cast<size_t>(end - path);
  snprintf(end, room, "%s", pattern + 1);
}
