// A player's profile file as the game writes and reads it, apart from the
// X11 headers (whose Font clashes with the game's).
#pragma once

#include <string>

// A new player's profile that has reached `stage` and holds `money`.
std::string ProfileAtStage(int stage, int money);
// Whether the bytes read as a whole profile, and its stage and money.
bool ReadProfile(const std::string& bytes, int* stage, int* money);
