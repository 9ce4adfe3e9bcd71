// The flow between levels: "play" after a won level, the end of a stage, the
// completed game (never a stage 16), the challenges and the score they give
// back, the main menu's "start", and the way back to the main menu.
#include "game/app/GameState.h"
#include "game/flow/LevelFlowLink.h"
#include "game/chain/Gem.h"
#include "game/effects/EffectList.h"
#include "game/shooter/Shooter.h"
#include "game/world/CameraMotion.h"
#include "level_fixture.h"
#include "support/TempDir.h"

namespace {

class LevelFlowTest : public LevelTest {
 protected:
  // A won level as the completion leaves it.
  void WinLevel(int level) {
    Start(level);
    g_session.m_levelComplete = 1;
    g_session.m_paused = 1;
  }
};

TEST_F(LevelFlowTest, PlayAfterAWonLevelStartsTheNextWithTheOffsetRaised) {
  GameSession& s = g_session;
  s.m_difficulty = 0;
  WinLevel(3);
  g_frontEnd.saveGame = 0;
  OnStatsContinue();
  EXPECT_EQ(s.m_level, 4);
  EXPECT_EQ(s.m_gameState, GS_LEVEL);
  EXPECT_EQ(s.m_levelComplete, 0);
  EXPECT_EQ(s.m_paused, 0);
  EXPECT_EQ(s.m_difficulty, 1);
  EXPECT_EQ(g_frontEnd.saveGame, 1);
  // The offset stays at 1 however many levels are won.
  s.m_levelComplete = 1;
  OnStatsContinue();
  EXPECT_EQ(s.m_level, 5);
  EXPECT_EQ(s.m_difficulty, 1);
}

TEST_F(LevelFlowTest, TheLastLevelOfAStageShowsTheStageMapAndLoadsNothing) {
  GameSession& s = g_session;
  s.m_profile.m_reachedStage = 1;
  WinLevel(5);
  g_frontEnd.saveGame = 0;
  OnStatsContinue();
  EXPECT_EQ(s.m_level, 5);
  EXPECT_EQ(s.m_stage, 2);
  EXPECT_EQ(s.m_profile.m_reachedStage, 2);
  EXPECT_EQ(g_frontEnd.newStage, 2);
  EXPECT_EQ(g_frontEnd.newStageFlag, 1);
  EXPECT_EQ(g_frontEnd.stageMap, 1);
  EXPECT_EQ(s.m_mapMode, 0);
  EXPECT_EQ(g_frontEnd.saveGame, 0);
  // A stage reached before flashes nothing new.
  s.m_profile.m_reachedStage = 9;
  WinLevel(21);
  OnStatsContinue();
  EXPECT_EQ(s.m_stage, 5);
  EXPECT_EQ(s.m_profile.m_reachedStage, 9);
  EXPECT_EQ(g_frontEnd.newStageFlag, 0);
  // The map's "play" goes on to the next stage's first level.
  AdvanceToNextLevel();
  EXPECT_EQ(s.m_level, 22);
  EXPECT_EQ(s.m_stage, 5);
  EXPECT_EQ(s.m_levelInStage, 1);
}

// Winning level 105 completes the game: the congratulations, the record, the
// menu music, the fireworks, and the profile never gets a stage 16.
TEST_F(LevelFlowTest, WinningLevel105CompletesTheGameWithoutAStage16) {
  GameSession& s = g_session;
  s.m_profile.m_reachedStage = 15;
  WinLevel(105);
  TempDir dir;  // the records file goes here
  s.m_totalScore = 123456;
  H().music.orders.clear();
  OnStatsContinue();
  EXPECT_EQ(s.m_gameState, GS_CONGRATULATIONS);
  EXPECT_EQ(H().ui.CurrentScreen(), "ui\\Congratulations.ui");
  EXPECT_EQ(s.m_profile.m_reachedStage, 15);
  EXPECT_EQ(s.m_stage, 15);
  EXPECT_EQ(g_frontEnd.stageMap, 0);
  ASSERT_EQ(H().music.orders.size(), 1u);
  EXPECT_EQ(H().music.orders[0], 79);
  EXPECT_GE(s.m_newRecordRow, 0);
  ASSERT_EQ(g_screenEffects.GetCount(), 1);

  // "play" on the stage map after the last stage does the same.
  s.m_gameState = GS_STAGE_MAP;
  g_screenEffects.Clear();
  s.m_level = 105;
  AdvanceToNextLevel();
  EXPECT_EQ(s.m_gameState, GS_CONGRATULATIONS);
  EXPECT_EQ(s.m_level, 105);
  EXPECT_EQ(s.m_profile.m_reachedStage, 15);
}

// "play" on the challenge results starts another challenge; the score the
// front end gives back afterwards is still the game's own.
TEST_F(LevelFlowTest, AChallengeFromTheResultsKeepsTheGamesScoreAndStartsOnce) {
  GameSession& s = g_session;
  s.m_totalScore = 50000;
  s.m_gameState = GS_STAGE_MAP;
  s.m_challengeTower = 1;
  g_frontEnd.saveGame = 0;
  StartChallenge();
  EXPECT_EQ(s.m_scoreBeforeChallenge, 50000);
  EXPECT_EQ(s.m_totalScore, 0);
  EXPECT_EQ(g_frontEnd.saveGame, 1);  // one level start
  EXPECT_EQ(g_flyInIndex, 1);
  EXPECT_EQ(s.m_gameState, GS_LEVEL);

  s.m_totalScore = 7000;  // the challenge's own score
  s.m_gameState = GS_CHALLENGE_RESULTS;
  StartChallenge();
  EXPECT_EQ(s.m_scoreBeforeChallenge, 50000);
  EXPECT_EQ(s.m_totalScore, 0);
  EXPECT_EQ(s.m_challengeWave, 1);
  EXPECT_EQ(g_frontEnd.saveGame, 2);
  EXPECT_EQ(g_flyInIndex, 2);
}

TEST_F(LevelFlowTest, ANewGameFromTheStageMapStartsTheChosenStage) {
  GameSession& s = g_session;
  s.m_mapNode = 3;
  s.m_totalScore = 999;
  s.m_difficulty = -3;
  StartStageLevel();
  EXPECT_EQ(s.m_level, 16);
  EXPECT_EQ(s.m_stage, 4);
  EXPECT_EQ(s.m_levelInStage, 1);
  EXPECT_EQ(s.m_totalScore, 0);
  EXPECT_EQ(s.m_difficulty, 0);
  EXPECT_EQ(s.m_lives, s.m_profile.m_initialLives);
  EXPECT_EQ(s.m_gameState, GS_LEVEL);
  EXPECT_EQ(g_frontEnd.gameScreen, 2);  // in the level start and after it
  // A map node a saved game brought from outside the map starts stage 1.
  s.m_mapNode = 40;
  StartStageLevel();
  EXPECT_EQ(s.m_level, 1);
}

// A saved game can bring any tower number: one outside the four starts the first.
TEST_F(LevelFlowTest, ATowerNumberOutsideTheFourStartsTheFirstTower) {
  g_session.m_challengeTower = 9;
  StartChallenge();
  EXPECT_EQ(g_session.m_challengeTower, 0);
  EXPECT_EQ(g_session.m_level, kFirstTowerLevel);
  g_session.m_challengeTower = -2;
  StartChallenge();
  EXPECT_EQ(g_session.m_level, kFirstTowerLevel);
}

TEST_F(LevelFlowTest, StartOnTheMainMenuAsksOnlyWhenASavedGameExists) {
  TempDir dir;
  g_pfnGetSaveGamePath = [] { return String("_save\\game.sav"); };
  int asked = 0;
  static int* s_asked = &asked;
  g_pfnAskDialog = [](const char* title, const char* text, int kind, const char* yes, const char* no, void (*)(),
                      void (*)()) {
    ++*s_asked;
    EXPECT_STREQ(title, "Continue game");
    EXPECT_STREQ(text, "Continue your last game? If you do not, your saved game will be lost.");
    EXPECT_EQ(kind, 0);
    EXPECT_STREQ(yes, "Continue");
    EXPECT_STREQ(no, "New game");
  };
  g_session.m_menuWelcome = 1;
  OnMainMenuStart();
  EXPECT_EQ(g_session.m_menuWelcome, 0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(g_frontEnd.newGameMap, 1);

  dir.WriteFile("_save/game.sav", "x");
  OnMainMenuStart();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g_frontEnd.newGameMap, 1);
}

TEST_F(LevelFlowTest, BackToTheMainMenuLoadsTheMenuSceneAndSwaysOverIt) {
  GameSession& s = g_session;
  Start(9);
  H().music.orders.clear();
  GoToMainMenu();
  EXPECT_EQ(s.m_level, kMenuSceneLevel);
  EXPECT_EQ(g_frontEnd.mainMenu, 1);
  ASSERT_EQ(H().music.orders.size(), 1u);
  EXPECT_EQ(H().music.orders[0], 79);
  EXPECT_EQ(g_cameraMotion.m_mode, CM_SWAY);
  EXPECT_EQ(g_cameraMotion.m_active, 1);
  EXPECT_FLOAT_EQ(g_cameraMotion.m_base.y, 40.0f);
  EXPECT_EQ(s.m_highscorePhase, 0);
}

TEST_F(LevelFlowTest, AResumedGameOpensTheGatesAndAimsAtNothing) {
  Start(6);
  for (int i = 0; i < 60; ++i) {
    g_gameApp.UpdateLevel(1.0f / 60.0f);
    E().Clear();
  }
  ASSERT_FALSE(g_chain.empty());
  g_shooter.m_pAimedGem = &g_chain.front();
  ReloadLoadedLevel();
  EXPECT_EQ(g_shooter.m_pAimedGem, nullptr);
}

}  // namespace
