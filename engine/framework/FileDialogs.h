// The level editor's open and save dialogs. The chooser behind them is
// pluggable: until one is installed, every dialog is cancelled at once.
#pragma once

#include <cstddef>

#include "platform/Win32Types.h"

enum : unsigned {
  OFN_OVERWRITEPROMPT = 0x00000002,
  OFN_PATHMUSTEXIST = 0x00000800,
  OFN_FILEMUSTEXIST = 0x00001000,
};

struct FileDialogRequest {
  bool save = false;              // "save file" rather than "open file"
  const char* initialDir = "";    // folder to start in
  const char* pattern = "";       // filter, for example "*.curve"
  HWND owner = nullptr;
  unsigned flags = 0;             // OFN_* flags
};

// Fills `out` (of `size` bytes, emptied beforehand) with the chosen path and
// returns true, or returns false when the player cancels.
typedef bool (*FileChooser)(const FileDialogRequest& request, char* out, size_t size);
// Installs a chooser (null: every dialog is cancelled); returns the previous one.
FileChooser SetFileChooser(FileChooser chooser);

// Both return the chosen path with the pattern's extension forced on (valid
// until the next dialog), or null when cancelled. The current folder is the
// same afterwards as before.
const char* OpenFileDialog(const char* initialDir, const char* pattern, HWND owner);
const char* SaveFileDialog(const char* initialDir, const char* pattern, HWND owner);
