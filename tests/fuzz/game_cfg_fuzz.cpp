// "_save\game.cfg", the current player's name: read with that player's
// profile, saved back as the game does at shut-down, and read again as the
// next start does, now finding the profile.
#include "FuzzSupport.h"
#include "game/session/GameSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  fuzz::WriteFile("_save/game.cfg", data, size);
  g_session.LoadCurrentPlayer();
  g_session.SaveCurrentPlayer();
  g_session.LoadCurrentPlayer();
  return 0;
}
