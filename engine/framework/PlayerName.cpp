/*
 * Checks names against one character and length rule; the file-name check turns '_' into blanks
 * and hands the result to the plain check.
 */
#include "engine/framework/PlayerName.h"

bool IsValidPlayerName(const char* name) {
  if (!name) return false;
  int n = 0;
  for (const char* p = name; *p; ++p, ++n) {
    const char c = *p;
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
    if (!ok || n >= PLAYER_NAME_MAX) return false;
  }
  return n >= PLAYER_NAME_MIN;
}

bool IsPlayerFileName(const char* name) {
  if (!name) return false;
  char spelled[PLAYER_NAME_MAX + 2];
  int n = 0;
  for (const char* p = name; *p; ++p) {
    // Sixteen characters may be stored, leaving index 16, the last, for the terminator.
    if (n > PLAYER_NAME_MAX) return false;
    spelled[n++] = *p == '_' ? ' ' : *p;
  }
  spelled[n] = '\0';
  return IsValidPlayerName(spelled);
}
