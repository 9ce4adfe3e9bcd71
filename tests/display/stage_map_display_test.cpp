// The stage map drawn by the real engine from the game's own files: a new
// player's map at the start of the road, a map late in a game with its stage
// pictures and two found towers, a tower rising and its discovery message.
// The shots go to <build>/display-shots/ (QV_SAVE_SHOTS=1) to be looked at.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "render_fixture.h"
#include "engine/fx/EffectScript.h"
#include "engine/fx/Emitter2D.h"
#include "engine/fx/RandFloat.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Fonts.h"
#include "engine/framework/MouseEvent.h"
#include "engine/framework/SoundId.h"
#include "engine/ui/UiManager.h"
#include "frontend/map/MapFlowLink.h"
#include "frontend/map/StageMap.h"
#include "frontend/map/StageMapStartup.h"
#include "game/app/GameState.h"
#include "game/flow/LevelFlow.h"
#include "game/app/GameHooks.h"
#include "game/effects/EffectList.h"
#include "game/session/GameSession.h"
#include "game/app/GameFonts.h"
#include "support/ResetModules.h"

namespace {

class StageMapDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    RenderDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetModules();
    // The whole game folder but its _save, seen from the test's folder.
    for (const auto& entry : std::filesystem::directory_iterator(QV_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "_save") continue;
      ASSERT_EQ(symlink(entry.path().c_str(), m_dir.Join(name).c_str()), 0) << name;
    }
    // The game's seven fonts, as start-up loads them.
    LoadGameFonts(engine.get());
    Texture* particles = engine->LoadTexture("effects\\particles.png", 5, 0);
    engine->m_pEmitter2d->Init(4000, particles);
    ASSERT_EQ(RunScriptFile("effects\\effects.lua"), 0);
    g_pfnSoundObserver = [](int, float, float, int) {};
    g_uiManager.LoadButtonImages();
    LoadStageMap();
    InstallStageMapLinks();
    ASSERT_EQ(g_stageMap.m_paths.GetSize(), 15);
    g_session.m_playerName = "Painter";
  }
  void TearDown() override {
    g_stageMap.ReleasePictures();
    g_screenEffects.Clear();
    g_uiManager.Clear();
    g_uiManager.ReleaseButtonImages();
    RenderDisplayTest::TearDown();
    for (Font*& f : g_fonts) f = nullptr;
    ResetModules();
  }

  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) g_stageMap.Update(1.0f / 30.0f);
  }
  // One more frame, read back before it is shown.
  void Shoot(const char* suffix) {
    ASSERT_EQ(engine->BeginFrame(), 1);
    g_stageMap.DrawContents(0.0f);
    Grab();
    engine->EndFrame();
    if (std::getenv("QV_SAVE_SHOTS")) SaveShot(suffix);
  }
  // Mean colour of a rectangle of the shot.
  Pixel Mean(int x0, int y0, int x1, int y1) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const Pixel p = At(x, y);
        r += p.r, g += p.g, b += p.b;
      }
    return {int(r / n), int(g / n), int(b / n), 255};
  }
  // How much a rectangle differs between two shots.
  static long Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1) {
    long sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) sum += std::abs(a[(size_t(y) * 800 + x) * 4 + c] - b[(size_t(y) * 800 + x) * 4 + c]);
    return sum;
  }
  void Corner(int stage, int& x, int& y) const {
    x = int(g_stageMap.m_stagePos[stage - 2].x);
    y = int(g_stageMap.m_stagePos[stage - 2].y);
  }
};

TEST_F(StageMapDisplayTest, ANewPlayersMapShowsTheWholeRoadAndOnlyTheHomeVillage) {
  ShowStageMapNewGame();
  ASSERT_NE(g_uiManager.Find("play"), nullptr);
  EXPECT_EQ(g_uiManager.Find("shop"), nullptr) << "a new player has nothing to spend";
  // The painted map: a red enamel dot on every stage (the road's flash
  // starts at the first), sea in the east.
  Frames(1.0f / 30.0f);
  Shoot("");
  for (int i = 1; i < 15; ++i) {
    Vec2 dot;
    ASSERT_TRUE(g_stageMap.StageDot(i, dot));
    const Pixel p = At(int(dot.x), int(dot.y) + 2);
    EXPECT_GT(p.r, p.g + 60) << "dot " << i + 1;
  }
  const Pixel sea = Mean(760, 400, 790, 430);
  EXPECT_GT(sea.b, sea.r + 20);
  Frames(1.2f);
  Shoot("_early");
  // No stage picture yet and no tower.
  std::vector<uint8_t> early = m_shot;
  g_session.m_profile.m_reachedStage = 3;
  Shoot("");
  int x, y;
  Corner(3, x, y);
  EXPECT_GT(Difference(early, m_shot, x, y, x + 72, y + 64), 72L * 64 * 20) << "stage 3's picture appears";
  Corner(9, x, y);
  EXPECT_LT(Difference(early, m_shot, x, y, x + 72, y + 64), 72L * 64 * 6) << "stage 9's does not";
}

TEST_F(StageMapDisplayTest, LateInAGameThePlacesAndFoundTowersStandOnTheMap) {
  Profile& p = g_session.m_profile;
  p.m_reachedStage = 12;
  p.m_money = 900;
  p.m_towerFound[0] = p.m_towerFound[1] = 1;
  g_session.m_stage = 12;
  g_session.m_mapMode = 0;
  SetStageMapNewStage(12, 1);
  ShowStageMap();
  EXPECT_EQ(g_stageMap.m_rising, 0);
  Frames(3.5f);
  Vec2 dot;
  ASSERT_TRUE(g_stageMap.StageDot(8, dot));
  StageMapMouse(MOUSE_MOVE, int(dot.x) + 4, int(dot.y) + 3);
  Frames(0.6f);
  Shoot("_late");
  EXPECT_EQ(g_stageMap.m_hover, 8);
  // Captions read "Stage 9" beside the dot: light text pixels there.
  int light = 0;
  for (int yy = int(dot.y); yy < int(dot.y) + 24; ++yy)
    for (int xx = int(dot.x) + 20; xx < int(dot.x) + 100; ++xx)
      if (At(xx, yy).r > 200 && At(xx, yy).g > 200 && At(xx, yy).b > 180) ++light;
  EXPECT_GT(light, 30);
  // Both found towers stand at their anchors with their balls above.
  const Pixel sand = Mean(27 + 20, 381 + 40, 27 + 44, 381 + 80);
  EXPECT_GT(sand.r, sand.b + 50) << "sandstone";
  const Pixel ice = Mean(309 + 26, 69 + 30, 309 + 38, 69 + 80);
  EXPECT_GT(ice.b, 170) << "ice";
}

TEST_F(StageMapDisplayTest, TheDarkTowerRisesAndIsAnnounced) {
  Profile& p = g_session.m_profile;
  p.m_reachedStage = 15;
  p.m_money = 2000;
  p.m_towerFound[0] = p.m_towerFound[1] = 1;
  g_session.m_stage = 15;
  g_session.m_mapMode = 0;
  SetStageMapNewStage(15, 1);
  ShowStageMap();
  ASSERT_EQ(g_stageMap.m_rising, 1);
  EXPECT_TRUE(g_uiManager.Find("play")->m_hidden);
  Frames(1.6f);
  Shoot("_rising");
  std::vector<uint8_t> rising = m_shot;
  Frames(1.6f);
  ASSERT_EQ(g_stageMap.m_rising, 0);
  EXPECT_EQ(p.m_towerFound[2], 1);
  EXPECT_FALSE(g_uiManager.Find("play")->m_hidden);
  ASSERT_NE(g_uiManager.Find("ok"), nullptr);
  Frames(0.5f);
  Shoot("_announced");
  // The question box covers the middle of the map.
  EXPECT_GT(Difference(rising, m_shot, 300, 250, 500, 340), 200L * 90 * 30);
  // Once closed, the whole tower stands there, darker than the paper behind.
  g_uiManager.CloseDialog();
  Frames(0.2f);
  Shoot("_found");
  const Pixel whole = Mean(695 + 22, 98 + 50, 695 + 42, 98 + 80);
  std::swap(rising, m_shot);
  const Pixel half = Mean(695 + 22, 98 + 50, 695 + 42, 98 + 80);
  std::swap(rising, m_shot);
  EXPECT_LT(whole.r + whole.g + whole.b + 40, half.r + half.g + half.b);
  // Hovering a found tower names its challenge.
  StageMapMouse(MOUSE_MOVE, 695 + 30, 98 + 60);
  Frames(0.6f);
  Shoot("_tower_hover");
  EXPECT_EQ(g_stageMap.m_hover, 102);
  // Its caption, moved left of the tower, ends inside the screen.
  int light = 0;
  for (int yy = 98 + 40; yy < 98 + 85; ++yy)
    for (int xx = 782; xx < 800; ++xx) light += At(xx, yy).r > 200 && At(xx, yy).g > 200 && At(xx, yy).b > 200;
  EXPECT_EQ(light, 0);
}

// The whole way: stage 4's last level won, the map raises the Desert tower,
// the shop is visited from the map and left again, and the map comes back
// with the tower standing and nothing rising.
TEST_F(StageMapDisplayTest, AShopVisitAfterTheRiseDoesNotRaiseTheTowerAgain) {
  int towerSounds = 0;
  static int* counter = nullptr;
  counter = &towerSounds;
  g_pfnSoundObserver = [](int id, float, float, int) {
    if (id == SND_APPEAR_TOWER) ++*counter;
  };
  Profile& p = g_session.m_profile;
  p.m_reachedStage = 4;
  p.m_money = 300;
  g_session.m_stage = 4;
  g_session.m_level = g_session.m_stageFirstLevel[4] - 1;
  OnStatsContinue();
  ASSERT_EQ(g_session.m_gameState, GS_STAGE_MAP);
  ASSERT_EQ(g_stageMap.m_rising, 1);
  Frames(3.2f);
  ASSERT_EQ(p.m_towerFound[0], 1);
  g_uiManager.Click("ok");
  EXPECT_EQ(g_uiManager.m_activeLayer, 0);
  g_uiManager.Click("shop");
  ASSERT_EQ(g_session.m_gameState, GS_SHOP);
  g_uiManager.Click("exit");
  ASSERT_EQ(g_session.m_gameState, GS_STAGE_MAP);
  EXPECT_EQ(g_stageMap.m_rising, 0);
  EXPECT_EQ(g_uiManager.Find("ok"), nullptr) << "no second discovery message";
  Frames(3.5f);
  EXPECT_EQ(g_uiManager.Find("ok"), nullptr);
  Shoot("_after_shop");
  EXPECT_EQ(towerSounds, 1);
  const Pixel sand = Mean(27 + 20, 381 + 40, 27 + 44, 381 + 80);
  EXPECT_GT(sand.r, sand.b + 50) << "the Desert tower stands";
  EXPECT_FALSE(g_uiManager.Find("play")->m_hidden);
  g_pfnSoundObserver = [](int, float, float, int) {};
}

}  // namespace
