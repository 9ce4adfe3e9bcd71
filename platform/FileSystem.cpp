/*
 * Wraps stdio, stat, directory and process calls, resolving the paths they are handed and turning
 * failures into null, false, -1 or an empty value. Listing a folder filters its entries through
 * the wildcard matcher before sorting them. Copying reads through OpenFile and writes through a
 * SafeFileWriter that ends in either Commit or Abort. No state is kept here, but relative paths
 * depend on the process's current folder, which SetCurrentFolder changes.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstring>

#include "platform/Paths.h"
#include "platform/SafeFile.h"

FILE* OpenFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  FILE* f = fopen(ResolvePath(path).c_str(), mode);
  // Linux opens a folder for reading; it is not a file, so opening it fails.
  struct stat st;
  // Asking the open handle, not the path again, makes sure the answer is about the very file that
  // was opened.
  if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    fclose(f);
    // Set after fclose, which may change errno itself.
    errno = EISDIR;
    return nullptr;
  }
  return f;
}

bool PathIsFile(const char* path) {
  if (!path || !*path) return false;
  struct stat st;
  return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathIsDirectory(const char* path) {
  if (!path || !*path) return false;
  struct stat st;
  return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int MakeFolder(const char* path) {
  if (!path || !*path) return -1;
  return mkdir(ResolvePath(path).c_str(), 0777) == 0 ? 0 : -1;
}

namespace {

bool MatchFrom(const char* name, const char* mask) {
  while (*mask) {
    // A star tries the rest of the mask against each tail of the name: "*.tga" on "ab.tga" fails
    // at "ab.tga" and "b.tga", then matches at ".tga". A run of stars counts as one.
    if (*mask == '*') {
      while (*mask == '*') ++mask;
      if (!*mask) return true;
      for (const char* n = name; *n; ++n)
        if (MatchFrom(n, mask)) return true;
      return MatchFrom(name + strlen(name), mask);
    }
    if (!*name) return false;
    if (*mask != '?' &&
        std::tolower(static_cast<unsigned char>(*mask)) != std::tolower(static_cast<unsigned char>(*name)))
      return false;
    ++mask;
    ++name;
  }
  return *name == '\0';
}

}  // namespace

bool MatchesMask(const char* name, const char* mask) {
  if (!name || !mask) return false;
  // Matched literally, this mask would demand a dot and miss a name such as "README".
  if (strcmp(mask, "*.*") == 0) return true;
  return MatchFrom(name, mask);
}

std::vector<FolderEntry> ListFolder(const char* folder, const char* mask) {
  std::vector<FolderEntry> out;
  std::string base = ResolvePath(folder && *folder ? folder : ".");
  DIR* dir = opendir(base.c_str());
  if (!dir) return out;
  if (base.back() != '/') base += '/';
  while (dirent* e = readdir(dir)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    if (!MatchesMask(e->d_name, mask ? mask : "*")) continue;
    FolderEntry entry;
    entry.name = e->d_name;
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder. An entry whose stat fails is
    // still listed, as a non-folder.
    entry.isDirectory = stat((base + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    out.push_back(entry);
  }
  closedir(dir);
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
    int c = strcasecmp(a.name.c_str(), b.name.c_str());
    // Names that differ only in case tie in strcasecmp; the byte order settles them, so the result
    // does not depend on the order readdir gives.
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return out;
}

bool CopyFile(const char* from, const char* to, bool failIfExists) {
  if (!from || !to) return false;
  if (failIfExists && PathIsFile(to)) return false;
  FILE* in = OpenFile(from, "rb");
  if (!in) return false;
  SafeFileWriter writer;
  FILE* out = writer.Open(to, "wb");
  if (!out) {
    fclose(in);
    return false;
  }
  char buf[65536];
  bool ok = true;
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, in)) > 0) {
    if (fwrite(buf, 1, n, out) != n) {
      ok = false;
      break;
    }
  }
  // fread returns 0 both at the end and on an error, and a partly read source must not be
  // committed.
  if (ferror(in)) ok = false;
  fclose(in);
  if (!ok) {
    writer.Abort();
    return false;
  }
  return writer.Commit();
}

bool DeleteFile(const char* path) {
  if (!path || !*path) return false;
  return unlink(ResolvePath(path).c_str()) == 0;
}

bool SetCurrentFolder(const char* path) {
  if (!path || !*path) return false;
  return chdir(ResolvePath(path).c_str()) == 0;
}

std::string GetCurrentFolder() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return std::string();
  return buf;
}

std::string GetProgramFolder() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return GetCurrentFolder();
  buf[n] = '\0';
  std::string path(buf);
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return GetCurrentFolder();
  // For a program at "/game" the substring before the slash would be empty, not the root.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
