// The one rule for player names, wherever they come from (typed, or read
// from the players list and the settings): 2 to 15 characters, each a letter,
// a digit or a blank. Names are also file names, so nothing else gets in.
#pragma once

enum { PLAYER_NAME_MIN = 2, PLAYER_NAME_MAX = 15 };

bool IsValidPlayerName(const char* name);

// Whether a name may give a player's file names: a valid name, where blanks
// may also be spelled '_' as the file names spell them ("Player_One" shares
// the files of "Player One").
bool IsPlayerFileName(const char* name);
