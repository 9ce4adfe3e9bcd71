// A level folder from the input: the track (.path), curve (.curve), placed
// objects (.map) and settings (.cfg) of one level, in that order, parted by
// kPartSeparator (a file the input does not reach is missing). Loaded as
// the game loads a level on the recording engine; a level that loaded is
// saved by the editor and must load again from what was saved, then starts
// and its chain rolls for a second of level frames.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Camera.h"
#include "game/app/GameApp.h"
#include "game/chain/ChainController.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/session/GameSession.h"
#include "game/session/SkillTable.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterLink.h"
#include "game/track/Path.h"
#include "game/world/LevelFiles.h"
#include "support/Harness.h"
#include "support/ResetModules.h"

namespace {
const char kPartSeparator[] = "\n--level-file--\n";
const int kLevel = 5;
const char* const kExtensions[] = {"path", "curve", "map", "cfg"};

void WriteLevelFolder(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t from = 0;
  for (const char* ext : kExtensions) {
    const std::string name = "levels/0" + std::to_string(kLevel) + "." + ext;
    std::remove(name.c_str());
    std::remove((name + ".bak").c_str());
    if (from == std::string::npos) continue;
    const size_t end = input.find(kPartSeparator, from);
    fuzz::WriteFile(name, input.substr(from, end == std::string::npos ? std::string::npos : end - from));
    from = end == std::string::npos ? end : end + sizeof kPartSeparator - 1;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::UseGameFiles("gfx");
  fuzz::UseGameFiles("levels/skill");
  WriteLevelFolder(data, size);

  Harness h;
  Camera camera;
  h.engine->m_pCamera = &camera;
  g_pfnCallScript = nullptr;
  g_pfnCallScript3 = nullptr;
  RenewModuleObject(g_gameApp);
  RenewModuleObject(g_shooter);
  g_shooterResources = ShooterResources{};
  LoadGemResources();
  g_shooter.Init();
  g_chainController.Reset();
  LoadSkillFile();
  g_gameApp.m_arena.Load();
  if (!g_gameApp.m_arena.LoadPrefabs()) std::abort();

  GameSession& s = g_session;
  s.m_level = kLevel;
  s.StageOfLevel(kLevel, &s.m_stage, &s.m_levelInStage);
  g_gameApp.LoadLevel();
  if (g_levelFromFiles == kLevel && g_levelPath.GetCount() >= 2) {
    // What the editor writes of a level it loaded is a level the game loads.
    const int points = g_levelPath.GetCount();
    if (!g_gameApp.SaveLevel()) std::abort();
    g_levelFromFiles = -2;
    g_gameApp.LoadLevel();
    if (g_levelFromFiles != kLevel || g_levelPath.GetCount() != points) std::abort();

    g_gameApp.BeginLevel();
    for (int i = 0; i < 60; ++i) {
      g_gameApp.UpdateLevel(1.0f / 60.0f);
      h.engine->Clear();
    }
  }
  g_chain.clear();
  g_flyingGems.SetSize(0);
  g_ppAimedGem = nullptr;
  RenewModuleObject(g_shooter);
  g_gameApp.m_arena.Clear();
  RenewModuleObject(g_gameApp);
  h.engine->m_pCamera = nullptr;
  return 0;
}
