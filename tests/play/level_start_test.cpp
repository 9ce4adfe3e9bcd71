// Level starts on the real level files: the intro rush, the skill values
// with the difficulty offset (never taking the chain's speed or slow-down
// to zero), the challenge's fixed values, the intro lines, the fly-in's
// turn and the saved game written once per start.
#include "game/chain/Gem.h"
#include "game/effects/EffectList.h"
#include "game/shooter/Shooter.h"
#include "game/world/CameraMotion.h"
#include "level_fixture.h"

namespace {

class LevelStartTest : public LevelTest {};

struct RushCase {
  int level;
  float percent;
};
class RushTest : public LevelTest, public ::testing::WithParamInterface<RushCase> {};

TEST_P(RushTest, TheIntroRushRunsToTheLevelsShare) {
  Start(GetParam().level);
  GameSession& s = g_session;
  EXPECT_EQ(s.m_rushActive, 1);
  EXPECT_FLOAT_EQ(s.m_rushDistance, GetParam().percent);
  EXPECT_FLOAT_EQ(s.m_rushTopSpeed, 4.0f);
  EXPECT_FLOAT_EQ(s.m_rushRate, 5.0f);
  EXPECT_FLOAT_EQ(s.m_speedRamp, 1.0f);
}
INSTANTIATE_TEST_SUITE_P(Levels, RushTest,
                         ::testing::Values(RushCase{1, 31.0f}, RushCase{14, 44.0f}, RushCase{15, 45.0f},
                                           RushCase{105, 45.0f}));

TEST_F(LevelStartTest, TheSkillValuesOfTheLevelWithTheOffset) {
  GameSession& s = g_session;
  const SkillInfo k = s.m_skillTable[29];
  s.m_difficulty = 0;
  Start(30);
  EXPECT_FLOAT_EQ(s.m_baseSpeed, k.speed);
  EXPECT_FLOAT_EQ(s.m_slowKf, k.slowKf * 0.01f);
  EXPECT_EQ(s.m_norepeat, k.norepeat);
  EXPECT_EQ(s.m_colorCount, k.colors);
  EXPECT_EQ(s.m_targetScore, k.score);
  EXPECT_EQ(s.m_goalTime, 45 + (k.score - 5000) / 420);
  EXPECT_FLOAT_EQ(s.m_maxDelta, k.maxDelta * 0.02f);
  EXPECT_FLOAT_EQ(s.m_minDelta, k.minDelta * 0.02f);
  EXPECT_EQ(s.m_challengeMode, 0);

  s.m_difficulty = -1;
  Start(30);
  EXPECT_NEAR(s.m_baseSpeed, k.speed - 0.02f, 1e-6f);
  EXPECT_NEAR(s.m_slowKf, k.slowKf * 0.01f - 0.05f, 1e-6f);
  EXPECT_EQ(s.m_norepeat, k.norepeat - 5);

  s.m_difficulty = 1;
  Start(30);
  EXPECT_NEAR(s.m_baseSpeed, k.speed + 0.02f, 1e-6f);
  EXPECT_NEAR(s.m_slowKf, k.slowKf * 0.01f + 0.05f, 1e-6f);
  EXPECT_EQ(s.m_norepeat, k.norepeat + 5);
}

// At the lowest offset a slow level would get a chain that stands still or
// rolls back beyond its slow-down point: the values keep a tenth of the table's.
TEST_F(LevelStartTest, TheOffsetNeverTakesSpeedOrSlowDownToZero) {
  GameSession& s = g_session;
  SkillInfo& k = s.m_skillTable[0];
  k.speed = 0.06f;
  k.slowKf = 15;
  s.m_difficulty = -4;
  Start(1);
  EXPECT_NEAR(s.m_baseSpeed, 0.006f, 1e-6f);
  EXPECT_NEAR(s.m_slowKf, 0.015f, 1e-6f);
  // An offset that leaves a value above a tenth applies in full.
  k.speed = 0.5f;
  k.slowKf = 40;
  Start(1);
  EXPECT_NEAR(s.m_baseSpeed, 0.42f, 1e-6f);
  EXPECT_NEAR(s.m_slowKf, 0.2f, 1e-6f);
}

TEST_F(LevelStartTest, AChallengeIgnoresTheOffset) {
  GameSession& s = g_session;
  s.m_difficulty = -4;
  s.m_challengeTower = 2;
  StartChallenge();
  EXPECT_EQ(s.m_level, kFirstTowerLevel + 2);
  EXPECT_EQ(s.m_challengeMode, 1);
  EXPECT_EQ(s.m_challengeWave, 1);
  EXPECT_FLOAT_EQ(s.m_baseSpeed, 0.4f);
  EXPECT_EQ(s.m_colorCount, 4);
  EXPECT_EQ(s.m_norepeat, 55);
  EXPECT_EQ(s.m_single, 80);
  EXPECT_EQ(s.m_targetScore, 5000);
  EXPECT_FLOAT_EQ(s.m_slowKf, 0.2f);
  EXPECT_FLOAT_EQ(s.m_maxDelta, 0.14f);
  EXPECT_FLOAT_EQ(s.m_minDelta, -0.1f);
  ASSERT_FALSE(H().music.orders.empty());
  EXPECT_EQ(H().music.orders.back(), 89);
  EXPECT_TRUE(H().messages.empty());  // no intro lines in a tower
}

TEST_F(LevelStartTest, IntroLinesInTheirOrderFontsAndAdvances) {
  GameSession& s = g_session;
  s.m_lives = 3;
  s.m_level = 7;
  g_gameApp.LoadLevel();
  s.m_goals.Clear();
  s.m_goals.maxChain = 12;
  s.m_goals.time = 90;
  g_gameApp.BeginLevel();
  const char* want[] = {"Level 2-2", "Lives 3", "Bonus Goal:", "Max Chain: 12", "Time: 90", "Award: $1000 + 5 stars"};
  const float y[] = {80, 110, 150, 175, 197, 219};
  const int font[] = {3, 4, 4, 4, 4, 4};
  ASSERT_EQ(H().messages.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(H().messages[i].text, want[i]);
    EXPECT_FLOAT_EQ(H().messages[i].line.y, y[i]) << want[i];
    EXPECT_EQ(H().messages[i].line.font, font[i]) << want[i];
  }
  EXPECT_FLOAT_EQ(H().messages[0].line.color[1], 0.99f);
  EXPECT_FLOAT_EQ(H().messages[2].line.color[2], 1.0f);
  EXPECT_FLOAT_EQ(H().messages[5].line.color[0], 0.8f);
  ASSERT_FALSE(H().music.orders.empty());
  EXPECT_EQ(H().music.orders.back(), 0);  // an odd level
}

// Seven offsets in turn, over starts of any kind: the eighth start flies in
// as the first did.
TEST_F(LevelStartTest, TheFlyInOffsetsRepeatEverySevenStarts) {
  GameSession& s = g_session;
  Start(2);
  EXPECT_EQ(g_cameraMotion.m_mode, CM_FLIGHT);
  EXPECT_EQ(g_cameraMotion.m_active, 1);
  EXPECT_FLOAT_EQ(g_cameraMotion.m_duration, 2.0f);
  EXPECT_FLOAT_EQ(g_cameraMotion.m_start.x, s.m_cameraB + 10.0f);
  EXPECT_FLOAT_EQ(g_cameraMotion.m_start.y, s.m_cameraA + 30.0f);
  EXPECT_FLOAT_EQ(g_cameraMotion.m_start.z, s.m_cameraC - 2.0f);
  EXPECT_FLOAT_EQ(g_cameraMotion.m_target.x, s.m_cameraB);
  EXPECT_FLOAT_EQ(g_cameraMotion.m_target.y, s.m_cameraA);
  EXPECT_FLOAT_EQ(g_cameraMotion.m_target.z, s.m_cameraC);
  RestartLevel();
  EXPECT_FLOAT_EQ(g_cameraMotion.m_start.x, s.m_cameraB + 30.0f);  // (0, 30, -2)
  EXPECT_FLOAT_EQ(g_cameraMotion.m_start.y, s.m_cameraA);
  for (int i = 0; i < 5; ++i) RestartLevel();
  EXPECT_FLOAT_EQ(g_cameraMotion.m_start.z, s.m_cameraC + 1.2f);  // the seventh, (30, 40, 1.2)
  EXPECT_FLOAT_EQ(g_cameraMotion.m_start.x, s.m_cameraB + 40.0f);
  s.m_challengeTower = 0;
  StartChallenge();
  EXPECT_FLOAT_EQ(g_cameraMotion.m_start.x, s.m_cameraB + 10.0f);
  EXPECT_FLOAT_EQ(g_cameraMotion.m_start.y, s.m_cameraA + 30.0f);
  EXPECT_EQ(g_flyInIndex, 1);
}

// Everything of the last level is gone and the creature aims at nothing;
// the saved game is written once.
TEST_F(LevelStartTest, ALevelStartClearsTheLastLevelAndSavesOnce) {
  Start(5);
  for (int i = 0; i < 120; ++i) {
    g_gameApp.UpdateLevel(1.0f / 60.0f);
    E().Clear();
  }
  ASSERT_FALSE(g_chain.empty());
  g_shooter.m_pAimedGem = &g_chain.front();
  Gem shot;
  shot.Init();
  g_flyingGems.Add(shot);
  g_session.m_lifeLostShown = 1;
  g_frontEnd.saveGame = 0;
  g_frontEnd.gameScreen = 0;
  RestartLevel();
  EXPECT_TRUE(g_chain.empty());
  EXPECT_EQ(g_flyingGems.GetSize(), 0);
  EXPECT_EQ(g_worldEffects.GetCount(), 0);
  EXPECT_EQ(g_shooter.m_pAimedGem, nullptr);
  EXPECT_EQ(g_session.m_gateOpening, 1);
  EXPECT_FLOAT_EQ(g_session.m_gateTime, -1.0f);
  EXPECT_EQ(g_session.m_lifeLostShown, 0);
  EXPECT_EQ(g_frontEnd.saveGame, 1);
  EXPECT_EQ(g_frontEnd.gameScreen, 1);
}

}  // namespace
