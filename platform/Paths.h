// One resolver for every file path the game names. Data and code spell paths
// the way they were written on a case-insensitive system with backslashes
// ("ui\Map.ui", "_save//players.cfg", "Fonts\" for "fonts/"); this maps them
// onto the real tree.
#pragma once

#include <string>

// Backslashes and doubled slashes become single '/' separators; each component
// that does not exist as spelled is matched case-insensitively against its
// folder's entries. Components that exist in no spelling are kept as written,
// so a new file can still be created there. A trailing separator is kept.
std::string ResolvePath(const char* path);

// False for paths that must not come from data files or player input:
// absolute paths and any ".." component (in either separator style).
bool IsSafeDataPath(const char* path);
