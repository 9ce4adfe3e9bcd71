// Small helpers around files and folders. Paths are the game's own spellings
// (relative to the game folder, '\' or '/'), resolved by the platform layer.
#pragma once

#include <cstddef>
#include <cstdio>

#include "engine/framework/Array.h"
#include "engine/framework/String.h"

// Opens `path` with `mode`; with `ext`, the extension is replaced first. On
// failure shows "ERROR: File '%s' couldn't opened !" with the path as given,
// posts the quit message with exit code 1 and returns null.
FILE* OpenFileChecked(const char* path, const char* mode, const char* ext = nullptr);

// True for a readable file (never for a folder).
bool FileExists(const char* path);
bool DirectoryExists(const char* path);
// Makes one folder (no parents): 0 on success, -1 on failure.
int CreateFolder(const char* path);
// 0 when the folder exists already, else the result of CreateFolder.
int EnsureFolder(const char* path);

// Appends folder + '\' + name for every sub-folder of `folder` that matches
// `mask` and whose name does not begin with '.', sorted by name without
// regard to case.
void ListSubfolders(const char* folder, const char* mask, Array<String>& out);

// Moves `f` to just after the first word of the first line (from the current
// position on) whose first word is exactly `key`. When there is none, the file
// is put back where it was and false returned.
bool SeekToKeyword(FILE* f, const char* key);

// Replaces the file name's extension (from its last '.') with the pattern
// minus its first character ("*.curve" gives ".curve"), or appends it when
// the name has none. `size` is the buffer's size; the result is cut to fit.
void ForceExtension(char* path, size_t size, const char* pattern);

// Reads one whitespace-delimited word of at most size-1 characters (a longer
// word is cut and its rest skipped). False at end of file.
bool ReadWord(FILE* f, char* out, size_t size);
// Skips the rest of the current line, including its line end, however long.
void SkipLine(FILE* f);
