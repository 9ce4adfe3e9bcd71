// Where a player's profile lives: "_save\" + name + ".pla", every blank of the
// path turned into '_' (so "Player One" and "Player_One" share one file).
#pragma once

#include "engine/framework/String.h"

// The current player's path when name is null.
String GetProfilePath(const char* name = nullptr);
