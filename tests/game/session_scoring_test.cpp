// Scoring on the session: points, extra lives, the fill bar and its
// roll-back, match points with chain, combo and speed extras, the gap-shot
// bonus, and the resets of a level start.
#include <cmath>
#include <vector>

#include "support/Harness.h"
#include "engine/framework/SoundId.h"
#include "game/session/GameSession.h"

namespace {

// Drives the global session directly: each scoring test sets a few fields of g_session, calls
// AddScore, AddMatchScore, ResetLevelCounters or StartLevel, and compares the fields left behind.
// Sounds and effect scripts are read from the harness recordings. The set-up puts the target out
// of reach and gives 3 lives, so a test about the fill bar must lower the target before it adds
// points. GapShotBonus depends only on the gap length and is tested without the fixture.
class SessionTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    g_session.m_targetScore = 1000000;  // keep the fill bar out of the way
    g_session.m_lives = 3;
  }
};

// The target score and the lives are left out, because SetUp has already overwritten them.
TEST_F(SessionTest, ConstructorDefaults) {
  const GameSession& s = g_session;
  EXPECT_EQ(s.m_level, 1);
  EXPECT_EQ(s.m_stage, 1);
  EXPECT_EQ(s.m_colorCount, 7);
  EXPECT_FLOAT_EQ(s.m_baseSpeed, 0.6f);
  EXPECT_EQ(s.m_editorMode, 1);
  EXPECT_EQ(s.m_reserved1, 1);
  EXPECT_FLOAT_EQ(s.m_arenaOuterRadius, 10.0f);
  EXPECT_FLOAT_EQ(s.m_gemShine, 0.7f);
  EXPECT_EQ(s.m_totalScore, 0);
  EXPECT_TRUE(s.m_playerName.IsEmpty());
  // Entry i is the first level of stage i + 1, so the stages grow from 5 levels (1 to 5) to 9 (97
  // to 105). The last entry opens no stage 16: level 106 still counts as stage 15 when a level
  // starts.
  const int firsts[16] = {1, 6, 11, 16, 22, 28, 34, 41, 48, 55, 63, 71, 79, 88, 97, 106};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.m_stageFirstLevel[i], firsts[i]) << i;
}

TEST_F(SessionTest, ExtraLifeAtEvery400000Points) {
  g_session.AddScore(399999);
  EXPECT_EQ(g_session.m_lives, 3);
  g_session.AddScore(1);
  EXPECT_EQ(g_session.m_lives, 4);
  // Reaching 400000 exactly is enough, and the life takes that amount off its own counter: 399999
  // + 1 - 400000 = 0. The two scores keep the full sum.
  EXPECT_EQ(g_session.m_extraLifeScore, 0);
  EXPECT_EQ(g_session.m_totalScore, 400000);
  EXPECT_EQ(g_session.m_levelScore, 400000);
}

TEST_F(SessionTest, OneLifePerCallTheRestStaysCounted) {
  g_session.AddScore(800000);
  EXPECT_EQ(g_session.m_lives, 4);
  EXPECT_EQ(g_session.m_extraLifeScore, 400000);
  // The 400000 left over earn nothing until the next call, where 400000 + 30 passes the mark again
  // and leaves 30.
  g_session.AddScore(30);
  EXPECT_EQ(g_session.m_lives, 5);
  EXPECT_EQ(g_session.m_extraLifeScore, 30);
}

TEST_F(SessionTest, NoExtraLivesInAChallenge) {
  g_session.m_challengeMode = 1;
  g_session.AddScore(900000);
  EXPECT_EQ(g_session.m_lives, 3);
  // The counter itself stands still in a challenge, so no life is saved up for later.
  EXPECT_EQ(g_session.m_extraLifeScore, 0);
  EXPECT_EQ(g_session.m_totalScore, 900000);
}

TEST_F(SessionTest, FillBarFlashesOnceWithNineBurstsAlongTheTop) {
  g_session.m_targetScore = 1000;
  g_session.AddScore(500);
  // The ratio is the level score over the target, here 500 / 1000.
  EXPECT_FLOAT_EQ(g_session.m_fillRatio, 0.5f);
  EXPECT_EQ(H().script.calls.size(), 0u);

  g_session.AddScore(600);
  ASSERT_EQ(H().script.Count("EF_FillbarFlash_2d"), 9);
  for (int i = 0; i < 9; ++i) {
    // The bursts are the first nine recorded calls, so the index gives their order too: x runs
    // from 320 to 480 in steps of 20.
    EXPECT_FLOAT_EQ(H().script.calls[i].cursor2d[0], 320.0f + 20.0f * i);
    EXPECT_FLOAT_EQ(H().script.calls[i].cursor2d[1], 10.0f);
  }
  EXPECT_EQ(H().sound.Ids(), std::vector<int>{SND_FILLBAR});
  EXPECT_EQ(g_session.m_fillBarFull, 1);
  EXPECT_FLOAT_EQ(g_session.m_fillRatio, 1.0f);  // 1.1 held at the top

  // The bar is still over its target here, but m_fillBarFull is set and keeps the flash and its
  // sound from repeating.
  g_session.AddScore(100);
  EXPECT_EQ(H().script.Count("EF_FillbarFlash_2d"), 9);
  EXPECT_EQ(H().sound.Count(SND_FILLBAR), 1);
}

// The comparison with 50 percent is strict: 50 starts no roll-back, 50.01 does.
TEST_F(SessionTest, FillBarStartsARollbackOnlyPastHalfTheTrack) {
  struct Case {
    float progress;
    int rollback;
  } cases[] = {{50.0f, 0}, {50.01f, 1}, {10.0f, 0}, {99.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    // Every case needs an unfilled bar again. With the full flag left at 1 the next AddScore would
    // not count as a new filling, and a roll-back left on would spoil the check of the following
    // case.
    g_session.m_fillBarFull = 0;
    g_session.m_rollbackOn = 0;
    g_session.m_speedRamp = 1.0f;
    g_session.m_levelScore = 0;
    g_session.m_targetScore = 100;
    g_session.m_progressPercent = c.progress;
    H().sound.calls.clear();
    // 100 points on a target of 100 fill the bar exactly, which already counts as full.
    g_session.AddScore(100);
    EXPECT_EQ(g_session.m_rollbackOn, c.rollback);
    if (c.rollback) {
      EXPECT_FLOAT_EQ(g_session.m_rollbackTime, 4.0f);
      // The ramp was set to 1 above, so the 0 can only come from the start of the roll-back.
      EXPECT_FLOAT_EQ(g_session.m_speedRamp, 0.0f);
      EXPECT_EQ(H().sound.Ids(), (std::vector<int>{SND_FILLBAR, SND_ROLLBACK}));
    } else {
      EXPECT_EQ(H().sound.Ids(), std::vector<int>{SND_FILLBAR});
    }
  }
}

TEST_F(SessionTest, FillRatioOfALevelWithoutTargetIsFullNotNaN) {
  g_session.m_targetScore = 0;
  // A plain division would be 0 / 0 here, which is NaN, and 50 / 0 in the next call, which is
  // infinite.
  g_session.AddScore(0);
  EXPECT_FLOAT_EQ(g_session.m_fillRatio, 1.0f);
  g_session.AddScore(50);
  EXPECT_FLOAT_EQ(g_session.m_fillRatio, 1.0f);
}

// A match is worth 30 a gem. From chain 5 on the chain length is added to the gems and 50 to the
// sum, each combo step adds 300, and the gap bonus is added as it is. For 3 gems, chain 7 and gap
// 300 that makes 300 + 50 + 300 = 650.
TEST_F(SessionTest, MatchPoints) {
  struct Case {
    int gems, chain, combo, gap, points;
  } cases[] = {
      {3, 1, 0, 0, 90},           // plain
      {3, 4, 0, 0, 90},           // the chain counts from the fifth shot
      {3, 5, 0, 0, 290},          // 30 x (3 + 5) + 50
      {3, 5, 2, 0, 890},          // combo 2 adds 600
      {2, 1, 1, 0, 360},          // 60 + 300
      {4, 1, 0, 5000, 5120},      // the gap bonus is added before the speed extra
      {3, 7, 0, 300, 30 * 10 + 50 + 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gems << " gems chain " << c.chain << " combo " << c.combo);
    g_session.m_chainCount = c.chain;
    g_session.m_comboCount = c.combo;
    // A delta of 0 keeps the speed extra out of these sums.
    g_session.m_curDelta = 0.0f;
    // The total runs on from case to case, so only its growth is compared.
    const int before = g_session.m_totalScore;
    EXPECT_EQ(g_session.AddMatchScore(c.gems, c.gap), c.points);
    EXPECT_EQ(g_session.m_totalScore - before, c.points);
  }
}

// The extra is a share of the match's own points: of 120, a half gives 180, a quarter 150 and an
// eighth 135. A delta equal to a threshold falls into the lower band, and a negative one earns
// nothing.
TEST_F(SessionTest, FastChainExtraAtTheSinglePrecisionThresholds) {
  struct Case {
    float delta;
    int points;  // of a 4-gem match, 120 before the extra
  } cases[] = {
      {0.3f, 180},                             // exactly 0.3 counts as above 0.29999998
      {0.29999998f, 150},                      // the threshold itself is not above it
      {0.2f, 150},                             // a quarter
      {0.19999999f, 135},                      // an eighth
      {0.1f, 135},
      {0.099999994f, 120},                     // no extra
      {-0.2f, 120},
      {1.0f, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    g_session.m_chainCount = 1;
    g_session.m_comboCount = 0;
    g_session.m_curDelta = c.delta;
    EXPECT_EQ(g_session.AddMatchScore(4, 0), c.points);
  }
}

TEST_F(SessionTest, ExtrasTruncateTowardZero) {
  g_session.m_curDelta = 0.25f;  // a quarter
  g_session.m_chainCount = 1;
  g_session.m_comboCount = 0;
  EXPECT_EQ(g_session.AddMatchScore(1, 0), 30 + 7);  // 30 / 4 = 7
}

TEST(GapShotBonusTest, NarrowGapsAreWorthMost) {
  // The bounds are multiples of this factor worked out in float, so that nextafter steps to the
  // very next value above each. A bound belongs to the better bonus: 4 x 0.24 = 0.96 still earns
  // 4000, the next float 3000.
  const float s = 0.24f;
  struct Case {
    float length;
    int bonus;
  } cases[] = {
      {12.0f * s, 500},  // exactly 2.88 in single precision is not above it
      {std::nextafter(12.0f * s, 100.0f), 300},
      {10.0f, 300},
      {10.0f * s, 1000},
      {std::nextafter(10.0f * s, 100.0f), 500},
      {8.0f * s, 2000},
      {std::nextafter(8.0f * s, 100.0f), 1000},
      {6.0f * s, 3000},
      {std::nextafter(6.0f * s, 100.0f), 2000},
      {4.0f * s, 4000},
      {std::nextafter(4.0f * s, 100.0f), 3000},
      {0.504f, 5000},
      {std::nextafter(0.504f, 100.0f), 4000},
      {0.0f, 5000},
  };
  for (const Case& c : cases) EXPECT_EQ(GapShotBonus(c.length), c.bonus) << c.length;
}

TEST_F(SessionTest, NewGameCounters) {
  // Differs from the 3 lives of SetUp, so the check shows that the lives come from the profile.
  g_session.m_profile.m_initialLives = 5;
  g_session.m_totalScore = 1234;
  g_session.m_extraLifeScore = 77;
  g_session.m_difficulty = -3;
  for (int& v : g_session.m_gameStats) v = 9;
  g_session.ResetLevelCounters();
  EXPECT_EQ(g_session.m_lives, 5);
  EXPECT_EQ(g_session.m_totalScore, 0);
  EXPECT_EQ(g_session.m_extraLifeScore, 0);
  EXPECT_EQ(g_session.m_difficulty, 0);
  for (int v : g_session.m_gameStats) EXPECT_EQ(v, 0);
}

// The stage is the last one whose first level is not above the level, and the number counts from
// there: level 21 is 21 - 16 + 1 = 6 in stage 4. Stage 15 is open-ended, so level 108 is 108 - 97
// + 1 = 12.
TEST_F(SessionTest, StageAndNumberOfEveryKindOfLevel) {
  struct Case {
    int level, stage, inStage;
  } cases[] = {{1, 1, 1},   {5, 1, 5},    {6, 2, 1},    {21, 4, 6},   {22, 5, 1},
               {97, 15, 1}, {105, 15, 9}, {106, 15, 10}, {108, 15, 12}, {111, 15, 15}};
  for (const Case& c : cases) {
    g_session.m_level = c.level;
    g_session.StartLevel();
    EXPECT_EQ(g_session.m_stage, c.stage) << c.level;
    EXPECT_EQ(g_session.m_levelInStage, c.inStage) << c.level;
  }
}

TEST_F(SessionTest, LevelStartResets) {
  GameSession& s = g_session;
  // Everything a level start must reset is first given a value other than the expected one, so a
  // forgotten field shows.
  s.m_baseSpeed = 0.44f;
  s.m_chainSpeed = -1.0f;
  s.m_losing = s.m_halted = s.m_rushActive = s.m_paused = 1;
  s.m_fillRatio = s.m_fillBarShown = 0.7f;
  s.m_chainCount = 6;
  s.m_comboCount = 3;
  s.m_levelScore = 999;
  s.m_totalScore = 4321;
  s.m_rollbackOn = s.m_stopOn = s.m_levelComplete = s.m_fillBarFull = s.m_gameOver = 1;
  s.m_eagleEyeOn = s.m_completionWalk = s.m_dangerState = s.m_lifeLostShown = 1;
  s.m_levelCombos = s.m_levelGapShots = s.m_levelMaxCombo = s.m_levelMaxChain = 4;
  s.m_levelTime = 50.0f;
  s.m_maxDangerPercent = 80.0f;
  s.StartLevel();
  // The chain speed is taken over from the base speed.
  EXPECT_FLOAT_EQ(s.m_chainSpeed, 0.44f);
  EXPECT_EQ(s.m_losing + s.m_halted + s.m_rushActive + s.m_paused, 0);
  EXPECT_FLOAT_EQ(s.m_speedRamp, 1.1f);
  EXPECT_FLOAT_EQ(s.m_fillRatio, 0.0f);
  EXPECT_FLOAT_EQ(s.m_fillBarShown, 0.0f);
  EXPECT_EQ(s.m_chainCount, 1);
  EXPECT_EQ(s.m_comboCount, 0);
  EXPECT_EQ(s.m_levelScore, 0);
  // The displayed score jumps to the running total, which survives the level start, while the
  // level score goes to 0.
  EXPECT_EQ(s.m_shownScore, 4321);
  EXPECT_EQ(s.m_rollbackOn + s.m_stopOn + s.m_levelComplete + s.m_fillBarFull + s.m_gameOver, 0);
  EXPECT_EQ(s.m_eagleEyeOn + s.m_completionWalk + s.m_dangerState + s.m_lifeLostShown, 0);
  EXPECT_EQ(s.m_levelCombos + s.m_levelGapShots + s.m_levelMaxCombo + s.m_levelMaxChain, 0);
  EXPECT_EQ(s.m_goalTime, 30);
  EXPECT_FLOAT_EQ(s.m_goalPanelTime, -1.0f);
  EXPECT_FLOAT_EQ(s.m_levelTime, 0.0f);
  EXPECT_FLOAT_EQ(s.m_maxDangerPercent, 0.0f);
  EXPECT_EQ(H().weaponResets, 1);
  EXPECT_GE(s.m_bonusGemTimer, 30.0f);
  EXPECT_LT(s.m_bonusGemTimer, 35.0f);
}

TEST_F(SessionTest, BonusGemTimerTakesTheNextRandFloat) {
  // The generator's first value from its start state.
  const unsigned state = 0x12345678u * 1664525u + 1013904223u;
  // Dividing the low 23 bits by 2 to the 23rd gives a fraction from 0 up to but not including 1,
  // so the timer stays below 35. Another RandFloat draw ahead of the timer in StartLevel would
  // break this test.
  const float r = static_cast<float>(state & 0x7FFFFF) / 8388608.0f;
  g_session.StartLevel();
  EXPECT_FLOAT_EQ(g_session.m_bonusGemTimer, 30.0f + 5.0f * r);
}

}  // namespace
