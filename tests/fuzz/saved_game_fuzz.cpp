// A player's saved game "_save\<name>.sav": continued as the game continues
// it (LoadGame, the level's files standing in by the harness's straight
// track), then written back and read again, which must give the same file;
// then the creature aims and fires and the chain plays a second.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ChainWorld.h"
#include "FuzzSupport.h"
#include "engine/framework/MouseEvent.h"
#include "game/app/GameState.h"
#include "game/chain/Gem.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGame.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterLink.h"
#include "support/ResetModules.h"

namespace {
const char kFile[] = "_save/Fuzz.sav";

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ChainWorld world;
  RenewModuleObject(g_shooter);
  g_shooterResources = ShooterResources{};
  g_shooter.Init();
  g_pfnReloadSavedLevel = nullptr;
  GameSession& s = g_session;
  s.m_playerName = "Fuzz";
  fuzz::WriteFile(kFile, data, size);
  if (s.LoadGame()) {
    // What the game writes of a game it continued, it continues again.
    if (!s.SaveGame()) std::abort();
    const std::string saved = ReadAll(kFile);
    if (!s.LoadGame() || !s.SaveGame() || ReadAll(kFile) != saved) std::abort();

    s.m_gameState = GS_LEVEL;
    for (int i = 0; i < 60; ++i) {
      if (i % 20 == 0) g_shooter.OnMouse(MOUSE_LBUTTON_DOWN, 400, 200);
      if (i % 20 == 5) g_shooter.OnMouse(MOUSE_LBUTTON_UP, 400, 200);
      g_shooter.Update(1.0f / 60.0f);
      if (i % 10 == 9) g_shooter.Render();
      world.Run(1);
    }
  }
  g_ppAimedGem = nullptr;
  RenewModuleObject(g_shooter);
  return 0;
}
