// "_save\game.cfg", the current player's name: read with that player's
// profile, then saved back as the game does at shut-down.
#include "FuzzSupport.h"
#include "game/session/GameSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  fuzz::WriteFile("_save/game.cfg", data, size);
  g_session.LoadCurrentPlayer();
  g_session.SaveCurrentPlayer();
  return 0;
}
