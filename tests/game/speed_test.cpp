// The chain speed frame by frame: the slow-down zone, the adaptive term and
// its lift from a crawl, Stop, Rollback, the halt and the ramp after them, the rushes;
// the danger music; and the end of a lost level, a lost game and a
// challenge, with their screens, records, saved game and log lines.
#include <cstdio>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/TempDir.h"
#include "engine/framework/SoundId.h"
#include "frontend/Records.h"
#include "game/chain/ChainSpeed.h"
#include "game/chain/Danger.h"
#include "game/session/GameSession.h"
#include "game/app/GameState.h"
#include "game/chain/Gem.h"
#include "game/flow/LevelFlowLink.h"
#include "game/track/Path.h"

namespace {

const float kDt = 0.01f;

class SpeedTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    GameSession& s = g_session;
    s.m_speedFactor = 1.0f;
    s.m_baseSpeed = 0.5f;
    s.m_slowKf = 0.2f;
    s.m_slowStart = 80.0f;
    s.m_slowEnd = 90.0f;
    s.m_speedRamp = 1.0f;
    s.m_chainGemCount = 40;
    s.m_minDelta = -0.1f;
    s.m_maxDelta = 0.4f;
  }

  float SpeedAt(float progress, float dt = kDt) {
    g_session.m_progressPercent = progress;
    UpdateChainSpeed(dt);
    return g_session.m_chainSpeed;
  }
};

TEST_F(SpeedTest, WorkedExamples) {
  EXPECT_FLOAT_EQ(SpeedAt(85.0f), 0.3f);
  EXPECT_FLOAT_EQ(SpeedAt(95.0f), 0.1f);
  g_session.m_curDelta = 0.1f;
  EXPECT_FLOAT_EQ(SpeedAt(50.0f), 0.6f);
  EXPECT_FLOAT_EQ(SpeedAt(80.0f), 0.5f);
  EXPECT_FLOAT_EQ(SpeedAt(90.0f), 0.1f);
}

// The zone's first term carries no speed factor and its second carries it
// twice, so with a skin power's factor below 1 the speed steps at both edges.
TEST_F(SpeedTest, TheSlowDownZoneCarriesTheFactorOnlyOnItsFallTwice) {
  struct Case {
    float factor, progress, speed;
  };
  const Case cases[] = {
      {1.0f, 79.999f, 0.5f},   {1.0f, 80.0f, 0.5f},  {1.0f, 85.0f, 0.3f},
      {1.0f, 89.999f, 0.1f},   {1.0f, 90.0f, 0.1f},  {1.0f, 120.0f, 0.1f},
      {0.85f, 79.999f, 0.425f},  // f x b below the zone
      {0.85f, 80.0f, 0.5f},      // b at its start, no factor
      {0.85f, 85.0f, 0.5f - 0.5f * 0.8f * 0.85f * 0.85f * 0.5f},
      {0.85f, 89.999f, 0.5f - 0.8f * 0.85f * 0.85f * 0.5f},
      {0.85f, 90.0f, 0.085f},  // f x b x k from its end on
      {2.0f, 85.0f, 0.5f - 0.5f * 0.8f * 4.0f * 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "factor " << c.factor << " at " << c.progress);
    g_session.m_speedFactor = c.factor;
    EXPECT_NEAR(SpeedAt(c.progress), c.speed, 1e-4f);
  }
}

TEST_F(SpeedTest, TheAdaptiveCeilingGrowsWhileTheChainIsHeldBack) {
  GameSession& s = g_session;
  s.m_maxDeltaIncPt = 50.0f;
  s.m_maxDeltaIncTime = 1.0f;
  for (int i = 0; i < 450; ++i) SpeedAt(20.0f);  // a step a second
  EXPECT_NEAR(s.m_deltaCeiling, 0.08f, 1e-5f);
  for (int i = 0; i < 450; ++i) SpeedAt(55.0f);  // past the mark: no growth
  EXPECT_NEAR(s.m_deltaCeiling, 0.08f, 1e-5f);
  s.m_maxDelta = 0.09f;
  for (int i = 0; i < 450; ++i) SpeedAt(20.0f);
  EXPECT_NEAR(s.m_deltaCeiling, 0.09f, 1e-5f);
}

TEST_F(SpeedTest, AdaptiveTermRisesWhileHeldBackAndFallsWhenAhead) {
  GameSession& s = g_session;
  s.m_deltaCeiling = 0.1f;
  // Below 60 percent it rises by 0.04 every 2 seconds, up to the ceiling.
  for (int i = 0; i < 450; ++i) SpeedAt(20.0f);
  EXPECT_NEAR(s.m_curDelta, 0.08f, 1e-5f);
  for (int i = 0; i < 200; ++i) SpeedAt(20.0f);
  EXPECT_NEAR(s.m_curDelta, 0.1f, 1e-5f);
  EXPECT_NEAR(s.m_chainSpeed, 0.6f, 1e-5f);
  // From 60 percent on it falls the same way, to the lower bound.
  for (int i = 0; i < 1100; ++i) SpeedAt(70.0f);
  EXPECT_NEAR(s.m_curDelta, -0.1f, 1e-5f);
}

// Ahead of 60 percent, a base speed and term that sum to 0.02 or less make
// the term lift the sum to a full 1.0; above 0.02, or behind 60 percent, the
// term is left alone.
TEST_F(SpeedTest, AnAdaptiveSumOf002OrLessJumpsToOne) {
  struct Case {
    float factor, base, delta, progress;
    bool lifted;
  };
  const Case cases[] = {
      {1.0f, 0.02f, 0.0f, 70.0f, true},      // exactly 0.02
      {0.5f, 0.04f, 0.0f, 70.0f, true},      // 0.02 through the factor
      {1.0f, 0.0199f, 0.0f, 70.0f, true},    // just below
      {1.0f, 0.0201f, 0.0f, 70.0f, false},   // just above
      {1.0f, 0.05f, -0.04f, 70.0f, true},    // the term took it down
      {1.0f, 0.05f, -0.02f, 70.0f, false},
      {1.0f, 0.02f, 0.0f, 60.0f, true},      // 60 counts as ahead
      {1.0f, 0.02f, 0.0f, 59.99f, false},    // behind: no lift
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "f " << c.factor << " b " << c.base << " delta " << c.delta << " at "
                                    << c.progress);
    GameSession& s = g_session;
    s.m_speedFactor = c.factor;
    s.m_baseSpeed = c.base;
    s.m_curDelta = c.delta;
    s.m_curDeltaTimer = 0.0f;
    s.m_curDeltaTimer2 = 0.0f;
    const float speed = SpeedAt(c.progress);
    if (c.lifted) {
      EXPECT_NEAR(s.m_curDelta, 1.0f - c.factor * c.base, 1e-6f);
      EXPECT_NEAR(speed, 1.0f, 1e-6f);  // the sum, below the slow-down zone
    } else {
      EXPECT_FLOAT_EQ(s.m_curDelta, c.delta);
      EXPECT_NEAR(speed, c.factor * c.base + c.delta, 1e-6f);
    }
  }
}

TEST_F(SpeedTest, TheLiftComesOnTheFrameTheTermStepsDown) {
  GameSession& s = g_session;
  s.m_baseSpeed = 0.05f;
  s.m_curDelta = -0.02f;
  s.m_minDelta = -0.2f;
  for (int i = 0; i < 190; ++i) SpeedAt(70.0f);
  EXPECT_NEAR(s.m_curDelta, -0.02f, 1e-6f);  // sum 0.03: left alone
  int frames = 0;
  while (s.m_curDelta < 0.0f && frames < 30) {
    SpeedAt(70.0f);
    ++frames;
  }
  EXPECT_NEAR(frames, 11, 1);                // one step down: sum 0.01
  EXPECT_NEAR(s.m_curDelta, 0.95f, 1e-6f);
  EXPECT_NEAR(SpeedAt(50.0f), 1.0f, 1e-6f);
}

TEST_F(SpeedTest, StarSumCountsOncePerSecondOnceTheCeilingIsUp) {
  GameSession& s = g_session;
  s.m_deltaCeiling = 0.01f;
  s.m_curDelta = 0.01f;
  for (int i = 0; i < 300; ++i) SpeedAt(70.0f);
  EXPECT_FLOAT_EQ(s.m_adaptiveSum, 0.0f);
  s.m_deltaCeiling = 0.2f;
  s.m_curDelta = 0.1f;
  s.m_minDelta = 0.1f;
  s.m_adaptiveTimer = 0.0f;
  for (int i = 0; i < 300; ++i) SpeedAt(70.0f);
  EXPECT_NEAR(s.m_adaptiveSum, 1.5f, 1e-4f);  // three seconds of 0.1 / 0.2
}

TEST_F(SpeedTest, StopHoldsTheSpeedThenItRampsBack) {
  GameSession& s = g_session;
  s.m_stopOn = 1;
  s.m_stopTime = 7.0f;
  int frames = 0;
  while (s.m_stopOn && frames < 2000) {
    EXPECT_FLOAT_EQ(SpeedAt(50.0f), 0.02f);
    ++frames;
  }
  EXPECT_NEAR(frames, 700, 2);
  EXPECT_FLOAT_EQ(s.m_chainSpeed, 0.02f);  // the frame it ended
  EXPECT_FLOAT_EQ(s.m_speedRamp, 0.0f);
  // Back over about 0.83 s.
  EXPECT_FLOAT_EQ(SpeedAt(50.0f), 0.0f);
  for (int i = 0; i < 40; ++i) SpeedAt(50.0f);
  EXPECT_NEAR(s.m_chainSpeed, 0.5f * 0.48f, 1e-3f);
  for (int i = 0; i < 43; ++i) SpeedAt(50.0f);
  EXPECT_GE(s.m_speedRamp, 1.0f);
  EXPECT_FLOAT_EQ(SpeedAt(50.0f), 0.5f);
}

TEST_F(SpeedTest, RollbackRunsBackwardsFadesHaltsAndRamps) {
  GameSession& s = g_session;
  s.m_chainSpeed = 0.5f;
  s.m_rollbackOn = 1;
  s.m_rollbackTime = 4.0f;
  s.m_speedRamp = 0.0f;
  for (int i = 0; i < 50; ++i) SpeedAt(50.0f);
  EXPECT_NEAR(s.m_chainSpeed, 0.5f - 1.0f, 1e-3f);  // 2 per second
  for (int i = 0; i < 200; ++i) SpeedAt(50.0f);
  EXPECT_NEAR(s.m_chainSpeed, -1.0f, 1e-5f);
  // The last second: it dies away.
  for (int i = 0; i < 100; ++i) SpeedAt(50.0f);
  EXPECT_LT(s.m_chainSpeed, 0.0f);
  EXPECT_GT(s.m_chainSpeed, -0.1f);
  int frames = 0;
  while (s.m_rollbackOn && frames < 1000) {
    SpeedAt(50.0f);
    ++frames;
  }
  EXPECT_EQ(s.m_halted, 1);
  EXPECT_NEAR(s.m_haltTime, 0.5f, 1e-5f);
  // Half a second standing still, then the ramp.
  for (int i = 0; i < 49; ++i) EXPECT_FLOAT_EQ(SpeedAt(50.0f), 0.0f);
  for (int i = 0; i < 3; ++i) SpeedAt(50.0f);
  EXPECT_EQ(s.m_halted, 0);
  EXPECT_GT(s.m_chainSpeed, 0.0f);
  EXPECT_LT(s.m_chainSpeed, 0.5f * 0.1f);
}

TEST_F(SpeedTest, TheHaltOfAnExplodedRearGemStandsTheChainStill) {
  GameSession& s = g_session;
  s.m_halted = 1;
  s.m_haltTime = 0.7f;
  s.m_speedRamp = 0.0f;
  int frames = 0;
  while (s.m_halted && frames < 1000) {
    SpeedAt(50.0f);
    if (s.m_halted) {
      EXPECT_FLOAT_EQ(s.m_chainSpeed, 0.0f);
    }
    ++frames;
  }
  EXPECT_NEAR(frames, 71, 1);
  EXPECT_FLOAT_EQ(s.m_haltTime, 0.0f);
}

TEST_F(SpeedTest, TheRushClimbsToItsTopAndBlendsDownOverItsLastTenPercent) {
  GameSession& s = g_session;
  s.m_rushActive = 1;
  s.m_rushDistance = 30.0f;
  s.m_rushTopSpeed = 1.8f;
  s.m_rushRate = 1.0f;
  s.m_chainSpeed = 0.5f;
  for (int i = 0; i < 50; ++i) SpeedAt(5.0f);
  EXPECT_NEAR(s.m_chainSpeed, 1.0f, 1e-4f);
  for (int i = 0; i < 200; ++i) SpeedAt(5.0f);
  EXPECT_FLOAT_EQ(s.m_chainSpeed, 1.8f);
  EXPECT_FLOAT_EQ(SpeedAt(25.0f), 1.8f - 1.3f * 0.5f);
  EXPECT_FLOAT_EQ(SpeedAt(30.0f), 0.5f);
  EXPECT_EQ(s.m_rushActive, 0);
}

TEST_F(SpeedTest, AShortChainNearTheStartRushesAgain) {
  GameSession& s = g_session;
  s.m_chainGemCount = 14;
  s.m_chainSpeed = 0.5f;
  s.m_speedRamp = 0.3f;
  SpeedAt(9.0f);
  EXPECT_EQ(s.m_rushActive, 1);
  EXPECT_FLOAT_EQ(s.m_rushDistance, 30.0f);
  EXPECT_FLOAT_EQ(s.m_rushTopSpeed, 1.8f);
  EXPECT_FLOAT_EQ(s.m_rushRate, 1.0f);
  EXPECT_FLOAT_EQ(s.m_speedRamp, 1.0f);
  EXPECT_FLOAT_EQ(s.m_chainSpeed, 0.5f);  // nothing else that frame
  EXPECT_NEAR(SpeedAt(9.0f), 0.51f, 1e-5f);

  // Fifteen gems, or past 10 percent: no rush.
  s.m_rushActive = 0;
  s.m_chainGemCount = 15;
  SpeedAt(9.0f);
  EXPECT_EQ(s.m_rushActive, 0);
  s.m_chainGemCount = 3;
  SpeedAt(10.0f);
  EXPECT_EQ(s.m_rushActive, 0);
}

TEST_F(SpeedTest, LosingSpeedsTheChainIntoTheHoleAndNothingElse) {
  GameSession& s = g_session;
  g_chain.push_back(Gem());
  s.m_losing = 1;
  s.m_stopOn = 1;
  s.m_stopTime = 5.0f;
  s.m_chainSpeed = 9.99f;
  SpeedAt(50.0f);
  EXPECT_FLOAT_EQ(s.m_chainSpeed, 10.0f);
  EXPECT_FLOAT_EQ(s.m_stopTime, 5.0f);
  EXPECT_TRUE(H().ui.screens.empty());
}

struct DangerStep {
  float percent;
  int order;  // -1: no switch
};

TEST_F(SpeedTest, DangerMusicSwitchesOnAbove85AndOffBelow77) {
  GameSession& s = g_session;
  const DangerStep odd[] = {{80, -1}, {85, -1}, {85.5f, 50}, {95, -1}, {77, -1}, {80, -1}, {76.9f, 77}, {84, -1},
                            {86, 50}, {70, 78}};
  s.m_level = 3;
  H().rand.Script({1, 2});  // odd rand: 77, even: 78
  for (const DangerStep& d : odd) {
    SCOPED_TRACE(d.percent);
    H().music.orders.clear();
    s.m_dangerPercent = d.percent;
    UpdateDanger(kDt);
    EXPECT_EQ(H().music.orders, d.order < 0 ? std::vector<int>{} : std::vector<int>{d.order});
  }
  s.m_level = 4;
  s.m_dangerState = 0;
  const DangerStep even[] = {{90, 123}, {60, 89}};
  for (const DangerStep& d : even) {
    H().music.orders.clear();
    s.m_dangerPercent = d.percent;
    UpdateDanger(kDt);
    EXPECT_EQ(H().music.orders, std::vector<int>{d.order});
  }
  // Not while losing or once the level is complete.
  s.m_dangerPercent = 99.0f;
  s.m_losing = 1;
  H().music.orders.clear();
  UpdateDanger(kDt);
  EXPECT_TRUE(H().music.orders.empty());
}

TEST_F(SpeedTest, TheWarningWalkRunsAheadOfTheLeaderAtMostEvery045Seconds) {
  GameSession& s = g_session;
  g_levelPath.AppendPoint(0, -1);
  g_levelPath.AppendPoint(0, 0);
  g_levelPath.AppendPoint(0, 9);
  g_levelPath.AppendPoint(0, 10);
  g_levelPath.Recalculate();
  s.m_progressPercent = 88.0f;
  s.m_frontDistance = 8.0f;
  UpdateDanger(kDt);
  EXPECT_EQ(s.m_warningWalkOn, 1);
  EXPECT_EQ(H().sound.Count(SND_DANGER), 1);
  for (int i = 0; i < 200; ++i) UpdateDanger(kDt);
  // Steps of 0.12 every 0.02 s (a step each third frame), a burst ahead of each.
  EXPECT_GT(H().script.Count("EF_Warning"), 10);
  EXPECT_FLOAT_EQ(H().script.calls[0].cursor.y, 0.14f);
  // Over two seconds the walk restarted a few times, never within 0.45 s.
  EXPECT_LE(H().sound.Count(SND_DANGER), 5);
}

class LosingTest : public SpeedTest {
 protected:
  TempDir m_dir;

  void SetUp() override {
    SpeedTest::SetUp();
    GameSession& s = g_session;
    s.m_losing = 1;
    s.m_stage = 2;
    s.m_levelInStage = 3;
    s.m_levelTime = 61.4f;
    s.m_gameStats[0] = 100;
    s.m_totalScore = 12345;
    s.m_maxDangerPercent = 91.25f;
    s.m_dangerTime = 30.7f;
    s.m_profile.m_money = 250;
    s.m_playerName = "Tess";
    s.m_gateOpening = 1;
    g_records.SetDefaults();
    g_pfnGetSaveGamePath = []() { return String("_save\\Tess.sav"); };
    m_dir.WriteFile("_save/Tess.sav", "saved");
  }
  void TearDown() override {
    ResetLevelFlowLinks();
    SpeedTest::TearDown();
  }
};

TEST_F(LosingTest, LosingALifeShowsTheLoseLifeScreen) {
  GameSession& s = g_session;
  s.m_lives = 1;
  s.m_difficulty = 0;
  static int restarts = 0;
  restarts = 0;
  g_pfnRestartLevel = []() { ++restarts; };
  SpeedAt(50.0f);
  EXPECT_EQ(H().ui.screens, std::vector<std::string>{"ui\\LoseLife.ui"});
  EXPECT_EQ(s.m_lives, 0);
  EXPECT_EQ(s.m_difficulty, -1);
  EXPECT_EQ(s.m_lifeLostShown, 1);
  EXPECT_EQ(s.m_paused, 1);
  EXPECT_EQ(s.m_losing, 0);
  EXPECT_EQ(s.m_gateOpening, 0);
  EXPECT_EQ(s.m_gameStats[0], 161);
  EXPECT_TRUE(H().music.orders.empty());
  EXPECT_TRUE(m_dir.Exists("_save/Tess.sav"));
  ASSERT_TRUE(H().ui.Press("play"));
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(H().ui.Press("shop"));  // bound, nothing installed yet
  EXPECT_EQ(m_dir.ReadFile("_save/GAME_LOG.txt"),
            "LEVEL 2-3 LOSE LIFE at 61 secs(TOTAL 161 secs),$250 ,12345 pts, LIVES=0, MAXP=91.2, DANGER=50%\n");
}

TEST_F(LosingTest, TheDifficultyNeverGoesBelowMinusFour) {
  GameSession& s = g_session;
  s.m_lives = 5;
  s.m_difficulty = -4;
  s.m_levelTime = 0.05f;  // too short for a danger share
  SpeedAt(50.0f);
  EXPECT_EQ(s.m_difficulty, -4);
  EXPECT_EQ(s.m_lives, 4);
  EXPECT_NE(m_dir.ReadFile("_save/GAME_LOG.txt").find("DANGER=0%"), std::string::npos);
}

TEST_F(LosingTest, LosingWithNoLivesLeftEndsTheGame) {
  GameSession& s = g_session;
  s.m_lives = 0;
  s.m_totalScore = 5000000;  // a table topper
  SpeedAt(50.0f);
  EXPECT_EQ(H().ui.screens, std::vector<std::string>{"ui\\EndGameStats.ui"});
  EXPECT_EQ(H().music.orders, std::vector<int>{72});
  EXPECT_EQ(s.m_lives, 0);
  EXPECT_EQ(s.m_gameOver, 1);
  EXPECT_EQ(s.m_paused, 1);
  EXPECT_EQ(s.m_losing, 0);
  EXPECT_EQ(s.m_lifeLostShown, 0);
  EXPECT_EQ(H().ui.callbacks.count("quit"), 1u);
  // The score enters the high-score table as a final row, the records are
  // written and the saved game is gone.
  ASSERT_GE(s.m_newRecordRow, 0);
  EXPECT_STREQ(g_records.m_highscores[s.m_newRecordRow].m_name, "Tess");
  EXPECT_EQ(g_records.m_highscores[s.m_newRecordRow].m_inGame, 0);
  EXPECT_TRUE(m_dir.Exists("_save/records_0.rec"));
  EXPECT_FALSE(m_dir.Exists("_save/Tess.sav"));
  EXPECT_NE(m_dir.ReadFile("_save/GAME_LOG.txt").find("LIVES=-1"), std::string::npos);
}

TEST_F(LosingTest, AFailedRecordsWriteIsLogged) {
  g_session.m_lives = 0;
  m_dir.MakeDir("_save/records_0.rec");  // nothing can be renamed over a folder
  SpeedAt(50.0f);
  EXPECT_NE(m_dir.ReadFile("_save/log.txt").find("Can't write the records file"), std::string::npos);
  EXPECT_FALSE(m_dir.Exists("_save/Tess.sav"));  // deleted even so
}

TEST_F(LosingTest, AChallengeEndsWithItsResults) {
  GameSession& s = g_session;
  s.m_challengeMode = 1;
  s.m_challengeTower = 2;
  s.m_challengeWave = 7;
  s.m_moneyBonusPercent = 20.0f;
  s.m_lives = 3;
  s.m_difficulty = 0;
  s.m_totalScore = 5000000;
  SpeedAt(50.0f);
  EXPECT_EQ(s.m_gameState, GS_CHALLENGE_RESULTS);
  EXPECT_EQ(H().music.orders, std::vector<int>{79});
  EXPECT_EQ(H().ui.screens, std::vector<std::string>{"ui\\ChallengeResults.ui"});
  EXPECT_EQ(H().ui.callbacks.count("play"), 1u);
  EXPECT_EQ(H().ui.callbacks.count("quit"), 1u);
  EXPECT_EQ(s.m_challengeMoney, 500000);
  EXPECT_EQ(s.m_challengeBonusMoney, 100000);
  EXPECT_EQ(s.m_profile.m_money, 250 + 500000 + 100000);
  ASSERT_GE(s.m_newRecordRow, 0);
  EXPECT_EQ(g_records.m_challenge[2][s.m_newRecordRow].m_level, 7);
  EXPECT_STREQ(g_records.m_challenge[2][s.m_newRecordRow].m_name, "Tess");
  EXPECT_TRUE(m_dir.Exists("_save/records_0.rec"));
  EXPECT_EQ(s.m_losing, 0);
  // Lives and difficulty stay; the saved game stays; no life-lost line.
  EXPECT_EQ(s.m_lives, 3);
  EXPECT_EQ(s.m_difficulty, 0);
  EXPECT_TRUE(m_dir.Exists("_save/Tess.sav"));
  EXPECT_EQ(m_dir.ReadFile("_save/GAME_LOG.txt"), "<missing>");
}

}  // namespace
