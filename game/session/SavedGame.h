// A player's saved game: the level in progress, written at every level start
// and when the player leaves a level, read when the player continues.
//
// The file is "_save\" + name + ".sav" (blanks as '_'), raw little-endian:
// the level number, the session block (GameSession::Fields, 612 bytes), the
// profile body, the creature block, the gem count and one record per chain
// gem from the front, and the chain controller's record.
#pragma once

#include <cstddef>

#include "engine/framework/String.h"

class GameSession;

// Offsets the format fixes.
const int kSavedSessionOffset = 4;
const int kSavedProfileOffset = 616;
// More gems than any chain holds: a count beyond it is a damaged file.
const int kMaxSavedGems = 10000;
// Bounds of the session's running counts (chain, combos, lives), scores and
// statistics, the level's money, and the size of the times and places the
// play turns into whole numbers.
const int kMaxSavedCount = 10000;
const int kMaxSavedScore = 1000000000;
const int kMaxSavedMoney = 10000000;
const float kMaxSavedMagnitude = 1000000.0f;

// The named player's saved game, or the current player's when name is null.
// Empty when the name can give no player's file (IsPlayerFileName), so
// nothing is ever written or deleted outside _save.
String GetSaveGamePath(const char* name = nullptr);

// Whether the values of a session block read from a file are ones the game
// can run with: the state, level, stage, colours, tower, map node, timed
// item and skin kinds, the running counts, scores, money, times and places
// in range and every float finite.
bool SavedSessionChecksOut(const GameSession& session, int levelAtStart);

// Loads the saved level afresh before the saved values go over it: the
// level's files, with its gates fully open (ReloadLoadedLevel). Tests put
// their own in.
extern void (*g_pfnReloadSavedLevel)();

// Puts GetSaveGamePath and SaveGame where the level flow reaches them.
void InstallSavedGameLinks();
