// Files and folders over POSIX. Every path goes through ResolvePath first, so
// callers use the game's own spellings ("_save\Cfg.state", "Fonts\").
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// fopen on the resolved path; a folder never opens as a file. Text and binary
// modes are the same on Linux; readers of text files accept both LF and CRLF
// line ends.
FILE* OpenFile(const char* path, const char* mode);

// True only for an existing regular file (a folder is not a file).
bool PathIsFile(const char* path);
// True only for an existing folder.
bool PathIsDirectory(const char* path);
// Makes one folder (no parents). 0 on success, -1 on failure.
int MakeFolder(const char* path);

struct FolderEntry {
  std::string name;  // as stored on disk
  bool isDirectory = false;
};
// The entries of `folder` whose names match `mask` ("*", "*.curve", "*.*"),
// case-insensitively, sorted by name without regard to case. "." and ".." are
// never listed. An empty list when the folder cannot be read.
std::vector<FolderEntry> ListFolder(const char* folder, const char* mask);
// Does `name` match the wildcard mask ('*' and '?'), ignoring case. "*.*"
// matches every name, with or without a dot.
bool MatchesMask(const char* name, const char* mask);

// Copies a file (written safely: temporary file, then rename). With
// failIfExists, an existing destination is left alone and false returned.
bool CopyFile(const char* from, const char* to, bool failIfExists);
// Removes a file. False when it could not be removed.
bool DeleteFile(const char* path);
// Makes `path` the current folder. False on failure.
bool SetCurrentFolder(const char* path);
// The current folder, as an absolute path (empty on failure).
std::string GetCurrentFolder();
// The folder that holds the running program, without a trailing separator.
std::string GetProgramFolder();
