// The list of players ("_save//players.cfg", one name a line), read afresh by
// every use. Only valid player names are players, and two names that give
// the same file name are one player (the first listed counts). A line that is
// no valid name is never a player, but it is kept in the file and still owns
// its file name, so no new player takes files that may be someone's.
#pragma once

#include <string>
#include <vector>

// The players in list order.
std::vector<std::string> ReadPlayerList();
// Every line of at least 2 characters, as the file holds it.
std::vector<std::string> ReadPlayerLines();
// Rewrites the list whole (temporary file, then rename): the players, then
// the lines of the old file that are no valid names. False when it could not
// be written; the old list then stays.
bool WritePlayerList(const std::vector<std::string>& names);

// The part of the file names a player's name gives: blanks as '_', and the
// letters without case, since the game's files are found without regard to
// case.
std::string PlayerFileKey(const char* name);
// Do the two names share one profile and one saved game?
bool SamePlayer(const char* a, const char* b);
// Index of the listed player that is the same player as name, else -1.
int FindPlayer(const std::vector<std::string>& names, const char* name);

// 1 when a line of the list (a player or not) has the same file name.
int PlayerExists(const char* name);
int PlayerCount();
