// The in-level overlay on the real engine over level 1 as the game loads it
// (floor, road, objects, a chain of gems and the creature): the HUD of play,
// the statistics panel of a won level, the lose-life panel and the game-over
// panel, each with its screen file and the generated pictures. The shots go
// to <build>/display-shots/ to be looked at.
#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "render_fixture.h"

#include "engine/render/Camera.h"
#include "engine/text/FontTable.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiManager.h"
#include "frontend/Records.h"
#include "game/app/GameApp.h"
#include "game/app/GameFonts.h"
#include "game/app/GameHooks.h"
#include "game/app/GameState.h"
#include "game/app/LevelFrame.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/effects/EffectList.h"
#include "game/hud/OverlayState.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "game/track/Path.h"
#include "support/ResetModules.h"

namespace {

class OverlayDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    RenderDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetModules();
    g_pfnCallScript = nullptr;
    g_pfnCallScript3 = nullptr;
    // The whole game folder as the build made it, beside the test's own _save.
    DIR* d = opendir(QV_GAME_DIR);
    ASSERT_NE(d, nullptr);
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == ".." || name == "_save") continue;
      ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/" + name).c_str(), m_dir.Join(name).c_str()), 0) << name;
    }
    closedir(d);

    LoadGameFonts(engine.get());
    g_uiManager.LoadButtonImages();
    g_gameApp.LoadHudPictures();
    g_gameApp.LoadResultPictures();
    g_records.SetDefaults();

    GameApp& app = g_gameApp;
    ASSERT_TRUE(app.m_arena.LoadPrefabs());
    app.m_arena.Load();
    app.m_background.Init();
    g_session.m_level = 1;
    g_session.m_arenaOuterRadius = 10.0f;
    app.LoadLevel();
    ASSERT_GT(g_levelPath.GetCount(), 3);
    LoadGemResources();
    g_shooter.Init();
    g_shooter.m_ballHeight = 0.07f;
    g_shooter.UpdateDirections();
    ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;

    // Thirty gems in runs of colour a third of the way along the track.
    const float length = g_levelPath.m_length;
    for (int i = 0; i < 30; ++i) {
      Gem g;
      g.Init();
      g.m_layers = 1;
      g.m_colors[0] = (i / 3 * 7) % 5;
      g.SetLayerColor(0);
      const float at = length * 0.35f - 0.24f * i;
      g_levelPath.Locate(at, &g.m_segment, &g.m_fraction);
      g.m_distance = g.m_prevDistance = at;
      g.UpdateFromPath(g_levelPath);
      g.m_height = g.m_targetHeight;
      g.SetDrawPosition();
      g_chain.push_back(g);
    }

    GameSession& s = g_session;
    s.m_gameState = GS_LEVEL;
    s.m_stage = 1;
    s.m_levelInStage = 1;
    s.m_lives = 3;
    s.m_shownScore = 12480;
    s.m_fillBarShown = 0.62f;
    s.m_goals.Clear();
    s.m_goals.numCombos = 6;
    s.m_goals.maxChain = 3;
    s.m_levelCombos = 6;
    s.m_levelMaxChain = 1;
    s.m_chainCount = 1;
    s.m_playerName = "Tess";
  }
  void TearDown() override {
    g_uiManager.Clear();
    g_uiManager.ReleaseButtonImages();
    g_screenEffects.Clear();
    g_worldEffects.Clear();
    // Everything loaded goes back while its engine is there.
    g_gameApp.ReleaseHudPictures();
    for (TiledPicture& p : g_starPictures) p.Release();
    g_stageProgressSilver.Release();
    g_stageProgressGold.Release();
    g_goalCheckPicture.Release();
    g_moneyArrow.Release();
    g_gameApp.m_arena.Clear();
    RenderDisplayTest::TearDown();
    for (Font*& f : g_fonts) f = nullptr;
    ResetModules();
  }

  // The level picture as the level render makes it, then the overlay.
  void Frame() {
    GameSession& s = g_session;
    engine->SetFieldOfView(s.m_cameraFov);
    engine->m_pCamera->SetMode(CAM_GAME);
    engine->m_pCamera->SetElevation(s.m_cameraA);
    engine->m_pCamera->SetAzimuth(s.m_cameraB);
    engine->m_pCamera->SetDistance(s.m_cameraC);
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0.0f, 0.0f, 0.2f);
    engine->SetDefaultLighting(0);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    engine->SetColor4f(1, 1, 1, 1);
    g_gameApp.m_background.Draw();
    g_gameApp.m_arena.Draw();
    g_gameApp.m_arena.DrawObjects();
    Gem::BeginDraw();
    for (Gem& g : g_chain) g.Draw();
    Gem::SetLight();
    Gem::BeginShadows();
    for (Gem& g : g_chain) g.DrawShadow();
    engine->SetColor4f(1, 1, 1, 1);
    g_shooter.Render();
    engine->SetColor4f(1, 1, 1, 1);
    engine->SetState(ES_OVERLAY, 1);
    engine->SetState(ES_BLEND, 1);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    g_gameApp.Draw2D();
    Grab();
    engine->EndFrame();
  }

  // Pixels of a region that look like a colour test.
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
  static bool Gold(const Pixel& p) { return p.r > 170 && p.g > 120 && p.b < 90; }
  static bool Indigo(const Pixel& p) { return p.b > p.r + 15 && p.b > p.g + 10; }
  static bool Green(const Pixel& p) { return p.g > 150 && p.r < 200 && p.g > p.b + 40; }
  static bool LightText(const Pixel& p) { return p.r + p.g + p.b > 400; }

  // The left end of the stage bar of stage 2 (five levels).
  static int x0() { return 407 - (219 + 2) / 2; }

  // The panel of a screen file stands where its file puts it.
  void ExpectPanel(int left, int top, int right, int bottom) {
    EXPECT_GT(Count(left + 20, top + 120, right - 20, bottom - 80, Indigo), (right - left - 40) * 20)
        << "the panel's indigo face";
    EXPECT_GT(Count(left, top, right, top + 12, Gold), 100) << "the panel's gold rim";
  }
};

TEST_F(OverlayDisplayTest, PlayShowsTheTopBarGoalsAndTheLevel) {
  ASSERT_EQ(g_uiManager.LoadScreen("ui\\Game.ui"), 1);
  Frame();
  SaveShot();
  // The top bar: indigo with its wells, the fill bar's orange-gold to 62 %.
  EXPECT_GT(Count(0, 0, 800, 30, Indigo), 6000);
  EXPECT_GT(Count(312, 4, 312 + 170, 20, Gold) + Count(312, 4, 312 + 170, 20, [](const Pixel& p) {
              return p.r > 200 && p.g > 80 && p.b < 60;
            }),
            1500);
  EXPECT_LT(Count(312 + 190, 4, 590, 20, Gold), 50) << "past the fill level the groove is dark";
  // The lives, stage and score in gold on the bar.
  EXPECT_GT(Count(40, 2, 100, 28, Gold), 30);
  EXPECT_GT(Count(190, 2, 260, 28, Gold), 30);
  EXPECT_GT(Count(610, 2, 700, 28, Gold), 60);
  // The goal lines at the bottom right: the reached one green, with its tick.
  EXPECT_GT(Count(590, 568, 800, 590, Green), 40);
  EXPECT_GT(Count(570, 570, 588, 588, Green), 30);
  // The level shows below the bar: not the clear colour everywhere.
  EXPECT_LT(Count(0, 60, 800, 540, [](const Pixel& p) { return p.r == 0 && p.g == 0 && p.b == 51; }), 800 * 480 / 4);
}

TEST_F(OverlayDisplayTest, AWonLevelShowsItsStatisticsPanel) {
  GameSession& s = g_session;
  s.m_stage = 2;
  s.m_levelInStage = 3;
  s.m_levelComplete = 1;
  s.m_paused = 1;
  g_pauseDim = 0.5f;
  s.m_halfStars = 7;
  s.m_levelCombos = 14;
  s.m_levelGapShots = 3;
  s.m_levelMaxCombo = 5;
  s.m_levelMaxChain = 4;
  s.m_levelScore = s.m_shownLevelScore = 8640;
  s.m_levelMoney = 864;
  s.m_levelTime = 131.4f;
  s.m_goalTime = 150;
  s.m_profile.m_money = 2400;
  s.m_stageDotDone = 1;
  g_records.m_levels[1].m_bestTimes[0].m_score = 118;
  g_records.m_levels[1].m_bestTimes[0].SetName("Ann");
  g_moneyArrowPulse = 1.0f;
  ASSERT_EQ(g_uiManager.LoadScreen("ui\\Stats.ui"), 1);
  Frame();
  SaveShot();
  ExpectPanel(90, 40, 710, 480);
  // Three and a half stars: gold on the left ones, the last dark.
  EXPECT_GT(Count(280, 120, 328, 168, Gold), 300);
  EXPECT_LT(Count(480, 120, 528, 168, Gold), 40);
  EXPECT_GT(Count(430, 120, 454, 168, Gold), 80);   // the left half of the half star
  EXPECT_LT(Count(456, 120, 478, 168, Gold), 40);
  // The stage bar: silver, gold over the three levels played.
  EXPECT_GT(Count(x0(), 372, x0() + 40, 400, [](const Pixel& p) { return p.r > 150 && p.g > 150 && p.b > 150; }), 100);
  EXPECT_GT(Count(x0() + 8, 380, x0() + 120, 394, Gold), 400);
  // The two buttons carry their captions.
  EXPECT_NE(g_uiManager.Find("play"), nullptr);
  EXPECT_NE(g_uiManager.Find("shop"), nullptr);
}

TEST_F(OverlayDisplayTest, ALostLifeShowsItsPanel) {
  GameSession& s = g_session;
  s.m_lifeLostShown = 1;
  s.m_paused = 1;
  g_pauseDim = 0.5f;
  s.m_lives = 2;
  // Every goal there is: six lines, the longest panel.
  s.m_goals.maxCombo = 5;
  s.m_goals.gapShots = 2;
  s.m_goals.score = 12000;
  s.m_goals.time = 240;
  ASSERT_EQ(g_uiManager.LoadScreen("ui\\LoseLife.ui"), 1);
  Frame();
  SaveShot();
  ExpectPanel(180, 140, 620, 502);
  EXPECT_GT(Count(240, 225, 500, 250, LightText), 80) << "Lives left";
  EXPECT_GT(Count(240, 287, 480, 360, LightText), 80) << "the goal lines";
  // The last goal line stays clear of the buttons.
  UiElement* play = g_uiManager.Find("play");
  ASSERT_NE(play, nullptr);
  EXPECT_GT(Count(240, 404, 480, 424, LightText), 20) << "the sixth line";
  EXPECT_GE(play->m_top, 436);
}

TEST_F(OverlayDisplayTest, AGameOverShowsTotalsAndTheHighScores) {
  GameSession& s = g_session;
  s.m_gameOver = 1;
  s.m_paused = 1;
  g_pauseDim = 0.5f;
  s.m_lives = 0;
  s.m_gameStats[0] = 3725;
  s.m_gameStats[1] = 61;
  s.m_gameStats[2] = 9;
  s.m_gameStats[3] = 7;
  s.m_gameStats[4] = 5;
  s.m_gameStats[5] = 4120;
  s.m_totalScore = 98765;
  s.m_newRecordRow = g_records.SubmitScore(s.m_totalScore, "Tess", g_records.m_highscores, g_records.m_highscoreCount, 0);
  ASSERT_GE(s.m_newRecordRow, 0);
  ASSERT_EQ(g_uiManager.LoadScreen("ui\\EndGameStats.ui"), 1);
  Frame();
  SaveShot();
  ExpectPanel(160, 40, 640, 490);
  // Values in green, the highlighted row in blue.
  EXPECT_GT(Count(390, 140, 520, 290, [](const Pixel& p) { return p.g > 170 && p.g > p.r + 40 && p.g > p.b + 40; }),
            200);
  EXPECT_GT(Count(215, 336, 600, 404, [](const Pixel& p) { return p.b > 180 && p.r < 170 && p.g < 170; }), 40);
}

// The challenge's end is a menu screen: its panel and two buttons on the
// menus' dark backdrop (the results themselves are the front end's).
TEST_F(OverlayDisplayTest, TheChallengeResultsScreenHasItsPanelAndButtons) {
  ASSERT_EQ(g_uiManager.LoadScreen("ui\\ChallengeResults.ui"), 1);
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->ClearToColor(0.05f, 0.05f, 0.1f);
  engine->SetState(ES_OVERLAY, 1);
  engine->SetState(ES_BLEND, 1);
  engine->SetRenderMode(ES_ALPHA_BLEND);
  engine->BeginSprites(0);
  engine->SetSpriteDepth(0.2f);
  g_uiManager.DrawScreen();
  engine->FlushSprites(0);
  Grab();
  engine->EndFrame();
  SaveShot();
  ExpectPanel(120, 40, 680, 490);
  for (const char* name : {"play", "quit"}) {
    UiElement* b = g_uiManager.Find(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_GT(b->m_top, 400) << name;
    EXPECT_GT(Count(b->m_left, b->m_top, b->m_right, b->m_bottom, [](const Pixel& p) {
                return p.r > 170 && p.g > 90 && p.g < p.r - 40 && p.b < p.g - 30;
              }),
              40)
        << name << ": its orange caption";
  }
}

}  // namespace
