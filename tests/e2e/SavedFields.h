// Where a session field stands in a saved game, apart from the X11 headers
// (whose Font clashes with the game's).
#pragma once

#include <cstddef>
#include <string>

// The byte offset in the saved game of "level", "stage", "levelInStage",
// "totalScore" or "lives"; 0 for another name.
size_t SavedFieldOffset(const std::string& field);
size_t SavedProfileOffset();
// That field of a saved game's bytes; -1 when the name or the file falls short.
int SavedInt(const std::string& file, const std::string& field);
