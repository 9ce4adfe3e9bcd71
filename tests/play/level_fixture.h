// Level play on the game folder's real level files, on the recording engine
// with a scripted rand(): the world loaded once per test, the level flow's
// own links installed, and the front end's links counted.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "game/app/GameApp.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"
#include "support/Harness.h"
#include "support/ScriptedPlayer.h"

struct FrontEndCalls {
  int gameScreen = 0, inGameMenu = 0, pause = 0, resume = 0, stageMap = 0, newGameMap = 0, mainMenu = 0;
  int saveGame = 0, shopUpdate = 0, ask = 0, newStage = -1, newStageFlag = -1;
};
extern FrontEndCalls g_frontEnd;

class LevelTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    std::mt19937 rng(2024u);
    std::vector<int> stream(200000);
    for (int& v : stream) v = static_cast<int>(rng() & 0x7FFF);
    H().rand.Script(stream);
    m_world.reset(new LevelPlayWorld(H()));
    ASSERT_TRUE(m_world->ok);
    InstallLevelFlowLinks();
    g_frontEnd = FrontEndCalls{};
    g_pfnShowGameScreen = [] { ++g_frontEnd.gameScreen; };
    g_pfnShowInGameMenu = [] { ++g_frontEnd.inGameMenu; };
    g_pfnPauseGame = [](int key) {
      ++g_frontEnd.pause;
      g_session.m_paused = 1;
      if (key) g_session.m_keyPaused = 1;
    };
    g_pfnResumeGame = [] {
      ++g_frontEnd.resume;
      g_session.m_paused = g_session.m_keyPaused = 0;
    };
    g_pfnShowStageMap = [] { ++g_frontEnd.stageMap; };
    g_pfnShowStageMapNewGame = [] { ++g_frontEnd.newGameMap; };
    g_pfnShowMainMenu = [] { ++g_frontEnd.mainMenu; };
    g_pfnSaveGame = [] { ++g_frontEnd.saveGame; };
    g_pfnShopUpdate = [](float) { ++g_frontEnd.shopUpdate; };
    g_pfnSetNewStage = [](int stage, int flag) {
      g_frontEnd.newStage = stage;
      g_frontEnd.newStageFlag = flag;
    };
  }
  void TearDown() override {
    m_world.reset();
    GameRulesTest::TearDown();
  }
  // Loads a level and starts it as a level start does.
  void Start(int level) {
    g_session.m_level = level;
    g_gameApp.LoadLevel();
    g_gameApp.BeginLevel();
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) {
      g_gameApp.UpdateLevel(dt);
      E().Clear();
    }
  }
  int Count(const char* op) const { return static_cast<int>(m_h_engine().Calls(op).size()); }
  const RecordingEngine& m_h_engine() const { return *const_cast<LevelTest*>(this)->H().engine; }
  std::unique_ptr<LevelPlayWorld> m_world;
};
