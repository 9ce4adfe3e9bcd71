// The stage map on the recording engine: the paths file and its damage, the
// screens each moment opens, the path flashes and their bounds, the tower
// rise shown once, picking of dots and towers, and the ways off the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/framework/MouseEvent.h"
#include "engine/framework/SoundId.h"
#include "engine/ui/UiManager.h"
#include "frontend/map/MapFlowLink.h"
#include "frontend/map/MapPath.h"
#include "frontend/map/StageMap.h"
#include "frontend/map/StageMapStartup.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/effects/EffectList.h"
#include "game/effects/PathFlashEffect.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

using Path = std::vector<Vec2>;

// The bytes go out lowest first. The copy into an unsigned value keeps the shifts well defined for
// negative numbers: -3 becomes FD FF FF FF, and 7 becomes 07 00 00 00.
void PutInt(std::string& out, int32_t v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
// Passes the float's own bits through PutInt, so coordinates share the integers' byte order;
// nothing is rounded, and a NaN or a huge value reaches the file intact.
void PutFloat(std::string& out, float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  PutInt(out, v);
}

// Layout: a path count, then for every path an attribute, a point count and the x, y pairs. A
// three-point path takes 8 + 24 = 32 bytes, which the damage cases below rely on when they cut the
// file at a chosen byte.
std::string PathsFile(const std::vector<Path>& paths) {
  std::string out;
  PutInt(out, static_cast<int32_t>(paths.size()));
  for (const Path& p : paths) {
    // The attribute is the same for every path; 7 differs from zero, so a reader that skipped the
    // field would be noticed when it is read back.
    PutInt(out, 7);
    PutInt(out, static_cast<int32_t>(p.size()));
    for (const Vec2& v : p) {
      PutFloat(out, v.x);
      PutFloat(out, v.y);
    }
  }
  return out;
}

// Stage i's dot at (100 + 40 i, 300), each path three points long.
std::vector<Path> Road(int count) {
  std::vector<Path> paths;
  for (int i = 0; i < count; ++i) {
    const float x = 100.0f + 40.0f * i;
    // The first point is the stage's dot. Path 3 runs 220, 233, 246 and so stops 14 pixels short
    // of dot 4 at 260, which lets a test tell from a point's x which path it belongs to.
    paths.push_back({{x, 300}, {x + 13, 300}, {x + 26, 300}});
  }
  return paths;
}

// Tower 0 stands at (27, 381); a 64 x 100 picture makes its rectangle.
const int kTowerW = 64, kTowerH = 100;

// The map, the session and the UI manager are globals that outlive a test, so the fixture puts
// them into a known state around every test and gives each one its own harness and folder.
class StageMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_h.reset(new Harness());
    // Some tests below point the links at counting functions; without a reset those would still be
    // installed when the next test runs.
    ResetMapFlowLinks();
    g_uiManager.Clear();
    std::string coords;
    // One "x y" line for each picture, with different numbers on every line: picture 3 gets "30
    // 15".
    for (int i = 0; i < kStagePictureCount; ++i) coords += std::to_string(10 * i) + " " + std::to_string(5 * i) + "\n";
    m_dir.WriteFile("ui/stageCoords.txt", coords);
    m_dir.MakeDir("ui/towers");
    picgen::Picture tower(kTowerW, kTowerH, picgen::MakeRgba(200, 100, 50));
    // All four towers share one picture size, so kTowerW and kTowerH describe the rectangle of any
    // tower.
    for (const char* name : {"SandTower", "IceTower", "DarkTower", "WoodTower"})
      ASSERT_TRUE(picgen::WritePng(tower, m_dir.Join(std::string("ui/towers/") + name + ".png")));
    m_dir.MakeDir("ui/stages");
    picgen::Picture place(8, 8, picgen::MakeRgba(50, 100, 200));
    // The names carry two digits, "02.png" to "15.png"; stage 1 gets no picture.
    for (int stage = 2; stage <= 15; ++stage) {
      char name[32];
      std::snprintf(name, sizeof name, "ui/stages/%02d.png", stage);
      ASSERT_TRUE(picgen::WritePng(place, m_dir.Join(name)));
    }
    // The folder has to exist before a tower is discovered, because the discovery writes the
    // profile there under the player's name.
    m_dir.MakeDir("_save");
    g_session.m_playerName = "Tester";
    SetPaths(Road(15));
    InitStageMapTowers();
  }
  // Runs while m_h and m_dir still exist, since members are destroyed only afterwards; whatever
  // the UI manager lets go of still has the harness behind it.
  void TearDown() override {
    g_uiManager.Clear();
    ResetMapFlowLinks();
  }

  // Replaces the file and loads it again at once, so a test can change the road after SetUp has
  // already loaded the full one.
  void SetPaths(const std::vector<Path>& paths) {
    m_dir.WriteFile("ui/map.pts", PathsFile(paths));
    LoadStageMapPaths();
  }

  // The player's progress: stage reached, money, and the stage finished last.
  void Progress(int reached, int money, int stage) {
    // Stages count from 1 here, while the map's node and the paths count from 0: a reached stage
    // of 4 shows up as node 3.
    g_session.m_profile.m_reachedStage = reached;
    g_session.m_profile.m_money = money;
    g_session.m_stage = stage;
  }

  // Runs the map's frames for `seconds` in steps of dt.
  void Run(float seconds, float dt = 0.02f) {
    // The small allowance absorbs the rounding error that builds up in t, so 0.1 s in steps of
    // 0.02 gives five frames and not a sixth.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) g_stageMap.Update(dt);
  }

  // Null both when there is no effect at that index and when the effect there is of another kind,
  // so check the result or the effect count before using it.
  PathFlashEffect* Flash(int i = 0) {
    if (i >= g_screenEffects.GetCount()) return nullptr;
    return dynamic_cast<PathFlashEffect*>(g_screenEffects.Get(i));
  }

  int Sounds(int id) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. The list holds every call since it was
    // last cleared, so tests that count a second phase clear it in between.
    for (const SoundCall& c : m_h->sound.calls) n += c.id == id;
    return n;
  }

  std::unique_ptr<Harness> m_h;
  TempDir m_dir;
};

// Paths file ----------------------------------------------------------------

TEST_F(StageMapTest, PathsFileReadsBackEveryPathWithItsPoints) {
  ASSERT_EQ(g_stageMap.m_paths.GetSize(), 15);
  const MapPath& p = g_stageMap.m_paths[4];
  ASSERT_EQ(p.m_points.GetSize(), 3);
  EXPECT_EQ(p.m_attribute, 7);
  // Path 4 starts at 100 + 40 * 4 = 260 and its third point lies 26 further on.
  EXPECT_FLOAT_EQ(p.m_points[0].x, 260.0f);
  EXPECT_FLOAT_EQ(p.m_points[2].x, 286.0f);
  EXPECT_FLOAT_EQ(p.m_points[2].y, 300.0f);
  // -1 stands for no dot and no tower under the mouse.
  EXPECT_EQ(g_stageMap.m_hover, -1);
}

TEST_F(StageMapTest, DamagedPathsFilesKeepOnlyThePathsBeforeTheDamage) {
  struct Case {
    const char* what;
    std::string bytes;
    int paths;
  };
  // 4 + 4 * 32 = 132 bytes. Dropping 6 cuts into the third point of the last path, leaving three
  // whole paths. The other cut keeps 40 bytes, which ends after the second path's attribute and
  // before its point count, leaving one.
  const std::string whole = PathsFile(Road(4));
  std::string hugeCount;
  // A count of about a thousand million with no bytes behind it; the loader must not trust it as a
  // size to reserve or read.
  PutInt(hugeCount, 1 << 30);
  std::string negative;
  PutInt(negative, -3);
  std::vector<Path> bad = Road(3);
  // The third path is the damaged one, so the two before it are kept.
  bad[2][1].x = std::nanf("");
  std::vector<Path> far = Road(3);
  // The damage sits in the second path. The third is intact but comes after it, so only the first
  // is expected to survive.
  far[1][0].y = 1e9f;
  std::string manyPoints;
  PutInt(manyPoints, 1);
  PutInt(manyPoints, 0);
  // The largest 32-bit count: at 8 bytes a point the size would overflow 32-bit arithmetic, so a
  // check made after multiplying could be fooled.
  PutInt(manyPoints, 0x7FFFFFFF);
  const Case cases[] = {
      {"whole", whole, 4},
      {"cut in the last path's points", whole.substr(0, whole.size() - 6), 3},
      {"cut in the second path's header", whole.substr(0, 4 + (8 + 24) + 4), 1},
      {"empty", std::string(), 0},
      {"a count beyond any map", hugeCount, 0},
      {"a negative count", negative, 0},
      {"a point that is no number", PathsFile(bad), 2},
      {"a point far off the screen", PathsFile(far), 1},
      {"a point count beyond the file", manyPoints, 0},
  };
  for (const Case& c : cases) {
    m_dir.WriteFile("ui/map.pts", c.bytes);
    // A new array for every case, so paths from the case before cannot hide a wrong result.
    Array<MapPath> paths;
    EXPECT_EQ(LoadMapPaths("ui\\map.pts", paths), c.paths) << c.what;
    EXPECT_EQ(paths.GetSize(), c.paths) << c.what;
  }
  Array<MapPath> none;
  // A file that is not there counts as an empty one: zero paths.
  EXPECT_EQ(LoadMapPaths("ui\\missing.pts", none), 0);
}

// A map.pts with three paths: the map opens, flashes and picks without
// reading past the three.
TEST_F(StageMapTest, AShortPathsFileOpensTheMapWithoutReadingPastIt) {
  SetPaths(Road(3));
  ASSERT_EQ(g_stageMap.m_paths.GetSize(), 3);
  // Stage 15 is node 14, far past the three paths in the file. The selection still follows the
  // profile; only what needs a path is left out.
  Progress(15, 100, 15);
  g_session.m_mapMode = 1;
  ShowStageMap();
  EXPECT_EQ(g_session.m_mapNode, 14);
  EXPECT_EQ(g_screenEffects.GetCount(), 0) << "no path from stage 15 in the file";
  Run(2.5f);
  // 2.5 s is longer than the 2 s between flashes, so a flash would have shown by now if the
  // missing dot were used.
  EXPECT_EQ(m_h->script.Count("EF_SelectedStageFlash_2d"), 0);
  // Dots of paths the file lacks are never hovered.
  g_stageMap.OnMouse(MOUSE_MOVE, 100 + 40 * 10, 300);
  EXPECT_EQ(g_stageMap.m_hover, -1);
  g_stageMap.OnMouse(MOUSE_MOVE, 180, 300);
  // x 180 is 100 + 40 * 2, the dot of the last path in the file.
  EXPECT_EQ(g_stageMap.m_hover, 2);
  g_stageMap.OnMouse(MOUSE_LBUTTON_DOWN, 180, 300);
  EXPECT_EQ(g_session.m_mapNode, 2);
  ASSERT_NE(Flash(), nullptr);
  EXPECT_EQ(Flash()->m_points.GetSize(), 3) << "only path 2, the last one there is";

  // After a stage: the path that led there is past the file's end too.
  g_session.m_mapMode = 0;
  // The path that leads to stage 9 has index 7, while the file ends at index 2.
  g_session.m_stage = 9;
  ShowStageMap();
  EXPECT_EQ(g_screenEffects.GetCount(), 0);
  Run(1.0f);
}

// Screens ---------------------------------------------------------------------

TEST_F(StageMapTest, EachMomentOpensItsScreen) {
  // In mode 1 the opening screen needs both stage 1 and no money; either a later stage or some
  // money gives the ordinary map. Mode 0 gives the screen without a way back, whatever the
  // progress.
  struct Case {
    int mode, reached, money;
    const char* screen;
  };
  const Case cases[] = {
      {1, 1, 0, "ui\\MapStart.ui"}, {1, 1, 5, "ui\\Map.ui"}, {1, 2, 0, "ui\\Map.ui"},
      {0, 1, 0, "ui\\MapNoBack.ui"}, {0, 6, 40, "ui\\MapNoBack.ui"},
  };
  for (const Case& c : cases) {
    Progress(c.reached, c.money, c.reached);
    g_session.m_mapMode = c.mode;
    ShowStageMap();
    EXPECT_EQ(m_h->ui.CurrentScreen(), c.screen) << c.mode << " " << c.reached << " " << c.money;
    EXPECT_EQ(g_session.m_gameState, GS_STAGE_MAP);
    EXPECT_EQ(g_stageMap.m_picturesLoaded, 1);
    // The three callbacks are registered on all the screens, including the one named for having no
    // way back.
    for (const char* control : {"play", "back", "shop"}) EXPECT_TRUE(m_h->ui.callbacks.count(control)) << control;
  }
}

TEST_F(StageMapTest, NewGameMapSelectsTheReachedStageAndFlashesTheRoadFromIt) {
  // The reached stage and the last played one differ on purpose: the selection has to follow the
  // reached stage, 4, and land on node 3.
  Progress(4, 10, 1);
  ShowStageMapNewGame();
  EXPECT_EQ(g_session.m_mapMode, 1);
  EXPECT_EQ(g_session.m_mapNode, 3);
  ASSERT_EQ(g_screenEffects.GetCount(), 1);
  PathFlashEffect* f = Flash();
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->m_effectName.c_str(), "EF_MapPathFlash_2d");
  EXPECT_FLOAT_EQ(f->m_interval, 0.03f);
  EXPECT_FLOAT_EQ(f->m_intervalChange, -0.0002f);
  // The flash strings together paths 3 to 14, twelve paths of three points, so 36 points from x
  // 220 to x 686.
  ASSERT_EQ(f->m_points.GetSize(), 3 * (15 - 3));
  EXPECT_FLOAT_EQ(f->m_points[0].x, 220.0f);
  EXPECT_FLOAT_EQ(f->m_points[f->m_points.GetSize() - 1].x, 100.0f + 40 * 14 + 26);
  // The selected stage flashes at once, then every 2 s, at its dot.
  Run(0.02f);
  ASSERT_EQ(m_h->script.Count("EF_SelectedStageFlash_2d"), 1);
  // 0.02 + 1.9 s is still short of the 2 s interval; the 0.2 s after it crosses it.
  Run(1.9f);
  EXPECT_EQ(m_h->script.Count("EF_SelectedStageFlash_2d"), 1);
  Run(0.2f);
  EXPECT_EQ(m_h->script.Count("EF_SelectedStageFlash_2d"), 2);
  for (const ScriptCall& c : m_h->script.calls) {
    if (c.name == "EF_SelectedStageFlash_2d") {
      EXPECT_FLOAT_EQ(c.cursor2d[0], 220.0f);
    }
  }
}

TEST_F(StageMapTest, AfterAStageTheFlashRunsAlongThePathThatLedThere) {
  Progress(3, 10, 3);
  g_session.m_mapMode = 0;
  ShowStageMap();
  EXPECT_EQ(g_session.m_mapNode, 2);
  ASSERT_EQ(g_screenEffects.GetCount(), 1);
  // Slower than the 0.03 of a new game's map, so the two kinds of flash can be told apart here.
  EXPECT_FLOAT_EQ(Flash()->m_interval, 0.05f);
  ASSERT_EQ(Flash()->m_points.GetSize(), 3);
  EXPECT_FLOAT_EQ(Flash()->m_points[0].x, 140.0f) << "path 1: from stage 2 to stage 3";
}

// The path leading to a stage has index stage - 2, which for stage 1 would be -1; the map must
// come up without a flash and keep running.
TEST_F(StageMapTest, StageOneHasNoPathBeforeIt) {
  Progress(1, 0, 1);
  g_session.m_mapMode = 0;
  ShowStageMap();
  EXPECT_EQ(g_session.m_mapNode, 0);
  EXPECT_EQ(g_screenEffects.GetCount(), 0);
  Run(0.5f);
}

// The shop keeps the map's pictures; coming back loads them again in place.
TEST_F(StageMapTest, ShowingTheMapAgainKeepsOneSetOfPictures) {
  Progress(15, 100, 15);
  g_session.m_mapMode = 0;
  ShowStageMap();
  // Taken after the first showing, so it already includes one set of pictures; three more showings
  // must leave the count unchanged.
  const size_t live = m_h->engine->textures.size();
  for (int visit = 0; visit < 3; ++visit) ShowStageMap();
  EXPECT_EQ(m_h->engine->textures.size(), live);
  g_stageMap.ReleasePictures();
  EXPECT_LT(m_h->engine->textures.size(), live);
}

// Tower rise --------------------------------------------------------------------

TEST_F(StageMapTest, FinishingStageFiveRaisesTheDesertTowerOnceAcrossAShopVisit) {
  Progress(5, 50, 5);
  g_session.m_mapMode = 0;
  // The new stage has to be announced before the map is shown, as showing it is what starts the
  // rise.
  SetStageMapNewStage(5, 1);
  ShowStageMap();
  EXPECT_EQ(g_stageMap.m_rising, 1);
  EXPECT_EQ(g_stageMap.m_risingTower, 0);
  EXPECT_EQ(Sounds(SND_APPEAR_TOWER), 1);
  EXPECT_FLOAT_EQ(g_session.m_newDotFade, 3.0f);

  Run(2.9f);
  EXPECT_EQ(g_stageMap.m_rising, 1);
  EXPECT_EQ(g_session.m_profile.m_towerFound[0], 0);
  const int bursts = m_h->script.Count("EF_TowerRising_2d");
  // 2.9 s at roughly ten bursts a second gives about 29; the range leaves one either way for how
  // the 0.02 s frames fall.
  EXPECT_GE(bursts, 28);
  EXPECT_LE(bursts, 30);
  for (const ScriptCall& c : m_h->script.calls) {
    if (c.name != "EF_TowerRising_2d") continue;
    // Bursts come from the middle of the tower's rectangle: 27 + 32 = 59 and 381 + 50 = 431.
    EXPECT_FLOAT_EQ(c.cursor2d[0], 27.0f + kTowerW / 2.0f);
    EXPECT_FLOAT_EQ(c.cursor2d[1], 381.0f + kTowerH / 2.0f);
  }
  // Takes the total to 3.1 s, past the 3 s rise. Only then is the tower marked as found, the
  // profile saved and the message opened.
  Run(0.2f);
  EXPECT_EQ(g_stageMap.m_rising, 0);
  EXPECT_EQ(g_session.m_profile.m_towerFound[0], 1);
  EXPECT_TRUE(m_dir.Exists("_save/Tester.pla")) << "the discovery is saved at once";
  EXPECT_NE(g_uiManager.Find("ok"), nullptr) << "the discovery message";
  EXPECT_TRUE(m_h->ui.callbacks.count("ok"));

  // The shop and back: the map again, with nothing rising and no sound.
  g_uiManager.CloseDialog();
  // Cleared so that the counts below cover the second visit alone.
  m_h->sound.calls.clear();
  m_h->script.calls.clear();
  ShowStageMap();
  EXPECT_EQ(g_stageMap.m_rising, 0);
  EXPECT_EQ(Sounds(SND_APPEAR_TOWER), 0);
  // A negative value means no new stage picture is fading in.
  EXPECT_FLOAT_EQ(g_session.m_newDotFade, -1.0f);
  Run(3.5f);
  EXPECT_EQ(m_h->script.Count("EF_TowerRising_2d"), 0);
  EXPECT_EQ(g_uiManager.Find("ok"), nullptr);
}

// The real way there: the statistics screen's "play" after stage 4's last
// level, then the shop's way back to the map.
TEST_F(StageMapTest, TheLevelFlowShowsTheRiseAfterStageFourAndNotAgainAfterTheShop) {
  InstallStageMapLinks();
  Progress(4, 120, 4);
  // Entry 4 belongs to stage 5, so one less stands for the last level of stage 4, and continuing
  // moves on to stage 5.
  g_session.m_level = g_session.m_stageFirstLevel[4] - 1;
  OnStatsContinue();
  EXPECT_EQ(g_session.m_profile.m_reachedStage, 5);
  EXPECT_EQ(g_session.m_gameState, GS_STAGE_MAP);
  EXPECT_EQ(m_h->ui.CurrentScreen(), "ui\\MapNoBack.ui");
  EXPECT_EQ(g_session.m_mapNode, 4);
  ASSERT_EQ(g_stageMap.m_rising, 1);
  Run(3.1f);
  EXPECT_EQ(g_session.m_profile.m_towerFound[0], 1);
  EXPECT_EQ(Sounds(SND_APPEAR_TOWER), 1);
  ShowStageMap();  // the shop's exit to the map
  EXPECT_EQ(g_stageMap.m_rising, 0);
  // The sound list was not cleared, so a count still at 1 shows the second showing added none.
  EXPECT_EQ(Sounds(SND_APPEAR_TOWER), 1);
  // A stage reached before: the map shows no new stage.
  Progress(9, 120, 4);
  g_session.m_level = g_session.m_stageFirstLevel[4] - 1;
  OnStatsContinue();
  // Stage 5 is not new for a profile that reached 9, and its tower was found above, so neither
  // reason for a rise applies.
  EXPECT_EQ(g_stageMap.m_rising, 0);
  EXPECT_FLOAT_EQ(g_session.m_newDotFade, -1.0f);
}

// A new game's map holds the lives the game will start with (the shop it
// opens shows them); the map after a stage keeps the running game's.
TEST_F(StageMapTest, ANewGamesMapHoldsTheProfilesLivesAndAStagesMapTheGames) {
  Progress(1, 0, 1);
  g_session.m_profile.m_initialLives = 5;
  g_session.m_lives = 0;  // no game played in this run
  ShowStageMapNewGame();
  EXPECT_EQ(g_session.m_lives, 5);
  // Differs from the profile's 5, so a map that wrongly reloaded the lives would show up.
  g_session.m_lives = 2;
  g_session.m_mapMode = 0;
  ShowStageMap();
  EXPECT_EQ(g_session.m_lives, 2);
}

TEST_F(StageMapTest, OnlyTheTowerStagesRaiseTowers) {
  struct Case {
    int stage, tower;
  };
  // Towers belong to stages 5, 10 and 15. Earlier towers are marked as found with a strict
  // comparison: at stage 10 the first is found and the second is still free to rise, and at stage
  // 11 none is left to catch up.
  const Case cases[] = {{4, -1}, {5, 0}, {10, 1}, {11, -1}, {15, 2}};
  for (const Case& c : cases) {
    Progress(c.stage, 10, c.stage);
    // The towers of the stages before were found on the way.
    for (int k = 0; k < kMapTowerCount; ++k) g_session.m_profile.m_towerFound[k] = g_towerStages[k] < c.stage;
    g_session.m_mapMode = 0;
    SetStageMapNewStage(c.stage, 1);
    ShowStageMap();
    EXPECT_EQ(g_stageMap.m_rising, c.tower >= 0 ? 1 : 0) << c.stage;
    if (c.tower >= 0) {
      EXPECT_EQ(g_stageMap.m_risingTower, c.tower) << c.stage;
    }
  }
  EXPECT_EQ(g_towerStages[3], 150) << "the Wood tower is never reached in play";
}

// A profile whose tower stage is stored but whose tower is not (the program
// closed during the rise) sees that tower rise on its next map, once.
TEST_F(StageMapTest, ATowerMissedByAnInterruptedRiseRisesOnTheNextMap) {
  struct Case {
    const char* what;
    int reached;
    int found[kMapTowerCount];
    int mode;
    int tower;  // -1 none rises
  };
  const Case cases[] = {
      {"stage 4: no tower yet", 4, {0, 0, 0, 0}, 1, -1},
      {"stage 5, Desert missing, new game", 5, {0, 0, 0, 0}, 1, 0},
      {"stage 5, Desert missing, after a stage", 5, {0, 0, 0, 0}, 0, 0},
      {"stage 9, Desert found", 9, {1, 0, 0, 0}, 1, -1},
      {"stage 12, Ice missing", 12, {1, 0, 0, 0}, 1, 1},
      {"stage 15, both earlier missing: the first", 15, {0, 0, 1, 0}, 1, 0},
      {"stage 15, all three found: Wood never", 15, {1, 1, 1, 0}, 1, -1},
  };
  for (const Case& c : cases) {
    Progress(c.reached, 10, c.reached);
    for (int k = 0; k < kMapTowerCount; ++k) g_session.m_profile.m_towerFound[k] = c.found[k];
    // No new stage is announced, so a rise can only come from comparing the reached stage with the
    // towers stored in the profile.
    SetStageMapNewStage(0, 0);
    m_h->sound.calls.clear();
    g_session.m_mapMode = c.mode;
    ShowStageMap();
    EXPECT_EQ(g_stageMap.m_rising, c.tower >= 0 ? 1 : 0) << c.what;
    EXPECT_EQ(Sounds(SND_APPEAR_TOWER), c.tower >= 0 ? 1 : 0) << c.what;
    if (c.tower < 0) continue;
    EXPECT_EQ(g_stageMap.m_risingTower, c.tower) << c.what;
    Run(3.1f);
    EXPECT_EQ(g_session.m_profile.m_towerFound[c.tower], 1) << c.what;
    g_uiManager.CloseDialog();
    ShowStageMap();
    // Checks only that the same tower stays down. With two towers missing at stage 15, the other
    // one may rightly rise on this second showing.
    EXPECT_FALSE(g_stageMap.m_rising && g_stageMap.m_risingTower == c.tower) << c.what << ": rose again";
  }
}

TEST_F(StageMapTest, TheNewStagePictureFadesInOverThreeSeconds) {
  Progress(4, 10, 4);
  g_session.m_mapMode = 0;
  SetStageMapNewStage(4, 1);
  ShowStageMap();
  Run(1.5f);
  // 3 s less 1.5 s; the tolerance is a little more than one 0.02 s frame.
  EXPECT_NEAR(g_session.m_newDotFade, 1.5f, 0.03f);
  Run(2.0f);
  EXPECT_LT(g_session.m_newDotFade, 0.0f);
}

// Picking -------------------------------------------------------------------------

class StageMapPickTest : public StageMapTest {
 protected:
  void SetUp() override {
    StageMapTest::SetUp();
    // Dots 5 and 6 12 pixels apart, so both lie within 25 px of a point between them.
    std::vector<Path> road = Road(15);
    // Puts dot 5 at 272 beside dot 4 at 260, so x 266 is 6 pixels from both.
    road[5][0] = Vec2{road[4][0].x + 12, 300};
    SetPaths(road);
    // Reached stage 8 opens dots 0 to 7. Tower 0 is marked as found before the map is shown, so no
    // rise starts in these tests.
    Progress(8, 10, 1);
    g_session.m_profile.m_towerFound[0] = 1;
    g_session.m_mapMode = 1;
    ShowStageMap();
    m_h->script.calls.clear();
  }
};

TEST_F(StageMapPickTest, HoverFollowsTheRules) {
  struct Case {
    const char* what;
    int x, y;
    // A dot gives its own index, the first tower gives 100, and -1 is nothing. A dot is hit at
    // less than 25 pixels, while a tower's right edge still counts: x 91 hits and 92 misses.
    int hover;
  };
  const Case cases[] = {
      {"on dot 0", 100, 300, 0},
      {"24 px from dot 1", 140, 324, 1},
      {"25 px from dot 1", 140, 325, -1},
      {"between dots 4 and 5: the later wins", 266, 300, 5},
      {"dot 7, the last reached", 380, 300, 7},
      {"dot 8, beyond the reached stage", 420, 300, -1},
      {"inside the found tower", 27 + 10, 381 + 10, 100},
      {"on the found tower's right edge", 27 + kTowerW, 381 + 10, 100},
      {"just right of the found tower", 27 + kTowerW + 1, 381 + 10, -1},
      {"over the unfound Ice tower", 309 + 10, 69 + 10, -1},
      {"nowhere", 700, 50, -1},
  };
  for (const Case& c : cases) {
    g_stageMap.OnMouse(MOUSE_MOVE, c.x, c.y);
    EXPECT_EQ(g_stageMap.m_hover, c.hover) << c.what;
  }
}

TEST_F(StageMapPickTest, ClickingAnotherStageMovesTheSelectionAndReplacesTheFlash) {
  ASSERT_EQ(g_session.m_mapNode, 7);
  ASSERT_EQ(g_screenEffects.GetCount(), 1);
  // The selected stage: nothing changes.
  g_stageMap.m_stageFlashTimer = 1.0f;
  // Dot 7 is already selected. The timer was set to 1 as a marker, and its keeping that value
  // shows that the click was ignored and did not restart the flash.
  g_stageMap.OnMouse(MOUSE_LBUTTON_DOWN, 380, 300);
  EXPECT_EQ(g_session.m_mapNode, 7);
  EXPECT_FLOAT_EQ(g_stageMap.m_stageFlashTimer, 1.0f);
  EXPECT_EQ(Flash()->m_points.GetSize(), 3 * 8);

  g_stageMap.OnMouse(MOUSE_LBUTTON_DOWN, 180, 300);
  EXPECT_EQ(g_session.m_mapNode, 2);
  // Choosing a stage stores the level just before its first one; entry 2 is stage 3's.
  EXPECT_EQ(g_session.m_level, g_session.m_stageFirstLevel[2] - 1);
  EXPECT_FLOAT_EQ(g_stageMap.m_stageFlashTimer, 0.0f);
  ASSERT_EQ(g_screenEffects.GetCount(), 1) << "the new flash in place of the old";
  // From node 2 the road covers paths 2 to 14, thirteen in place of the eight from node 7.
  EXPECT_EQ(Flash()->m_points.GetSize(), 3 * 13);
  EXPECT_FLOAT_EQ(Flash()->m_points[0].x, 180.0f);
  // A move alone chooses nothing.
  g_stageMap.OnMouse(MOUSE_MOVE, 100, 300);
  EXPECT_EQ(g_session.m_mapNode, 2);
}

// These counts outlive a test, so a test that reads one sets it to zero first.
int g_challengeStarts = 0, g_stageStarts = 0, g_advances = 0, g_mainMenus = 0;
void CountChallenge() { ++g_challengeStarts; }
void CountStageStart() { ++g_stageStarts; }
void CountAdvance() { ++g_advances; }
void CountMainMenu() { ++g_mainMenus; }

TEST_F(StageMapPickTest, AFoundTowerStartsItsChallenge) {
  g_challengeStarts = 0;
  g_pfnMapStartChallenge = &CountChallenge;
  g_stageMap.OnMouse(MOUSE_LBUTTON_DOWN, 309 + 10, 69 + 10);  // not found
  EXPECT_EQ(g_challengeStarts, 0);
  // Inside tower 0's rectangle, which spans 27 to 91 across and 381 to 481 down.
  g_stageMap.OnMouse(MOUSE_LBUTTON_DOWN, 40, 400);
  EXPECT_EQ(g_challengeStarts, 1);
  EXPECT_EQ(g_session.m_challengeTower, 0);
  EXPECT_EQ(g_stageMap.m_picturesLoaded, 0) << "the map's pictures are given back";
}

// The program's own frame and mouse dispatch, with the links start-up
// installs: the map's frame runs (its tower rises) and a click picks.
TEST_F(StageMapPickTest, TheProgramsFrameAndMouseReachTheMapThroughStartUpsLinks) {
  InstallStageMapLinks();
  ASSERT_EQ(g_session.m_gameState, GS_STAGE_MAP);
  // The rise is set by hand, so the frame has a running time to advance and a burst to emit
  // without going through a new stage.
  g_stageMap.m_rising = 1;
  g_stageMap.m_risingTime = 0.0f;
  g_stageMap.m_risingTower = 1;
  // The engine is lent for this one frame and taken back below, because the harness owns it and
  // destroys it with the test.
  g_gameApp.m_pEngine = m_h->engine.get();
  g_gameApp.Update(0.5f);
  g_gameApp.m_pEngine = nullptr;
  EXPECT_FLOAT_EQ(g_stageMap.m_risingTime, 0.5f) << "the map's frame ran";
  // One frame gives a single burst even though half a second would hold several at the usual rate.
  EXPECT_EQ(m_h->script.Count("EF_TowerRising_2d"), 1);

  g_gameApp.OnMouse(MOUSE_MOVE, 180, 300);
  EXPECT_EQ(g_stageMap.m_hover, 2);
  g_gameApp.OnMouse(MOUSE_LBUTTON_DOWN, 180, 300);
  EXPECT_EQ(g_session.m_mapNode, 2) << "the click chose stage 3";
  g_challengeStarts = 0;
  g_pfnMapStartChallenge = &CountChallenge;
  g_gameApp.OnMouse(MOUSE_LBUTTON_DOWN, 40, 400);
  EXPECT_EQ(g_challengeStarts, 1) << "the click entered the tower";
}

TEST_F(StageMapPickTest, TheDialogLayerKeepsTheMapFromTheMouse) {
  g_uiManager.AskDialog("t", "x", ASK_OK);
  ASSERT_NE(g_uiManager.m_activeLayer, 0);
  // Goes through StageMapMouse, not g_stageMap.OnMouse as in the other picking tests, because this
  // is the entry that respects an open dialog. The same click works once the dialog is closed, so
  // the dialog alone was blocking it.
  StageMapMouse(MOUSE_LBUTTON_DOWN, 180, 300);
  EXPECT_EQ(g_session.m_mapNode, 7);
  g_uiManager.CloseDialog();
  StageMapMouse(MOUSE_LBUTTON_DOWN, 180, 300);
  EXPECT_EQ(g_session.m_mapNode, 2);
}

// Leaving -------------------------------------------------------------------------

TEST_F(StageMapTest, PlayStartsTheChosenStageOrGoesOnAndBackGoesToTheMenu) {
  g_stageStarts = g_advances = g_mainMenus = 0;
  g_pfnMapStartStageLevel = &CountStageStart;
  g_pfnMapAdvanceToNextLevel = &CountAdvance;
  g_pfnMapGoToMainMenu = &CountMainMenu;
  // Compared against later, since the count may already be above zero here.
  const int deletedBefore = m_h->engine->Count("DeleteTexture");

  Progress(3, 10, 1);
  ShowStageMapNewGame();
  // Left over as if from an earlier challenge; "play" has to clear it, or the stage would start as
  // a challenge.
  g_session.m_challengeMode = 1;
  ASSERT_TRUE(m_h->ui.Press("play"));
  EXPECT_EQ(g_stageStarts, 1);
  EXPECT_EQ(g_advances, 0);
  EXPECT_EQ(g_session.m_challengeMode, 0);
  EXPECT_EQ(g_session.m_gameState, GS_LEVEL);
  EXPECT_EQ(g_stageMap.m_picturesLoaded, 0);
  EXPECT_GT(m_h->engine->Count("DeleteTexture"), deletedBefore) << "the map's pictures are given back";

  // Showing the new game's map had set mode 1, where "play" starts the chosen stage. In mode 0 it
  // moves on to the next level.
  g_session.m_mapMode = 0;
  ShowStageMap();
  ASSERT_TRUE(m_h->ui.Press("play"));
  EXPECT_EQ(g_advances, 1);

  ShowStageMapNewGame();
  ASSERT_TRUE(m_h->ui.Press("back"));
  EXPECT_EQ(g_mainMenus, 1);
  EXPECT_EQ(g_stageMap.m_picturesLoaded, 0);
}

// Towers and clouds ---------------------------------------------------------------

TEST_F(StageMapTest, FoundTowersBobAndTheirBallsGrowUnderTheMouse) {
  Progress(6, 10, 1);
  g_session.m_profile.m_towerFound[0] = 1;
  ShowStageMapNewGame();
  TowerMarker& m = g_stageMap.m_towerMarkers[0];
  // The ball's resting place is offset from the tower's corner: 27 + 16 = 43 and 381 - 23 = 358.
  EXPECT_FLOAT_EQ(m.x, 27.0f + 16.0f);
  EXPECT_FLOAT_EQ(m.y, 381.0f - 23.0f);
  EXPECT_FLOAT_EQ(m.size, 30.0f);
  g_stageMap.OnMouse(MOUSE_MOVE, 40, 400);
  Run(0.5f);
  EXPECT_NEAR(m.phase, 0.5f, 1e-3f);
  // The ball circles its resting place on a small ellipse, 2 pixels to the sides and 3 up and
  // down, with the phase growing by 1 a second.
  EXPECT_NEAR(m.drawX, m.x + 2.0f * std::cos(m.phase), 1e-3f);
  EXPECT_NEAR(m.drawY, m.y + 3.0f * std::sin(m.phase), 1e-3f);
  EXPECT_FLOAT_EQ(m.size, 38.0f) << "grown to its largest";
  EXPECT_FLOAT_EQ(g_stageMap.m_hoverAlpha, 1.0f);
  g_stageMap.OnMouse(MOUSE_MOVE, 700, 50);
  // Five frames of 0.02 s: the first still counts as hovered and stays at the limit of 38, the
  // other four shrink by 30 a second, 2.4 in all, leaving 35.6.
  Run(0.1f);
  // The hovered flag is the last drawing's, so the first frame still grows.
  EXPECT_NEAR(m.size, 38.0f - 30.0f * 0.08f, 0.01f);
  EXPECT_FLOAT_EQ(g_stageMap.m_hoverAlpha, 0.0f);
  // An unfound tower's marker stays still.
  EXPECT_FLOAT_EQ(g_stageMap.m_towerMarkers[1].phase, 0.0f);
}

TEST_F(StageMapTest, TheFourthTowerHasAPlaceOfItsOwn) {
  ASSERT_EQ(g_stageMap.m_towerAnchors.GetSize(), 4);
  const Vec2 wood = g_stageMap.m_towerAnchors[3];
  for (int i = 0; i < 3; ++i) {
    const Vec2 other = g_stageMap.m_towerAnchors[i];
    // Two rectangles overlap when each starts before the other ends on both axes; rectangles that
    // merely touch count as apart.
    const bool overlap = wood.x < other.x + kTowerW && wood.x + kTowerW > other.x && wood.y < other.y + kTowerH &&
                         wood.y + kTowerH > other.y;
    EXPECT_FALSE(overlap) << "tower " << i;
  }
}

TEST_F(StageMapTest, CloudsDriftAndComeBackFromTheLeft) {
  ShowStageMapNewGame();
  ASSERT_EQ(g_stageMap.m_clouds.GetSize(), 3);
  MapCloud& c = g_stageMap.m_clouds[0];
  EXPECT_FLOAT_EQ(c.width, 300.0f);
  EXPECT_GE(c.vx, 20.0f);
  EXPECT_LE(c.vx, 30.0f);
  // One 0.02 s frame at speed 100 adds 2, taking the cloud from 799 to 801 and off the right side
  // of the 800-pixel screen, which sends it back.
  c.x = 799.0f;
  c.vx = 100.0f;
  Run(0.02f);
  EXPECT_GE(c.width, 300.0f);
  EXPECT_LE(c.width, 500.0f);
  // The cloud restarts wholly out of sight, up to 30 pixels beyond the left edge: with a width of
  // 400, x falls between -430 and -400. The bounds use the new width, so it must be chosen before
  // x.
  EXPECT_LE(c.x, -c.width);
  EXPECT_GE(c.x, -c.width - 30.0f);
  EXPECT_GE(c.y, 0.0f);
  EXPECT_LE(c.y, 200.0f);
}

}  // namespace
