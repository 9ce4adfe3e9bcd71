// A won level: the wait for the effects, the rating and goal award, the
// time bonus and the money, the level's records and the main table, the
// statistics screen with its count-up and stage-dot flash; and the bonus-gem
// picks along the chain.
#include <cmath>
#include <string>

#include "support/Harness.h"
#include "support/TempDir.h"
#include "engine/framework/SoundId.h"
#include "frontend/Records.h"
#include "game/app/GameApp.h"
#include "game/chain/Gem.h"
#include "game/effects/CountUpEffect.h"
#include "game/effects/EffectList.h"
#include "game/effects/PathFlashEffect.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelCompletion.h"
#include "game/flow/LevelFlow.h"
#include "game/hud/StageProgress.h"
#include "game/session/GameSession.h"

namespace {

class LevelCompletionTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    m_dir.reset(new TempDir);
    g_records.SetDefaults();
    GameSession& s = g_session;
    s.m_playerName = "Tess";
    s.m_level = 12;
    s.m_stage = 3;
    s.m_levelInStage = 2;
    s.m_levelTime = 100.0f;
    s.m_goalTime = 45;
    s.m_levelScore = 3000;
    s.m_totalScore = 20000;
    s.m_chainCount = 1;
    s.m_profile.m_money = 500;
    // A goal nobody reached: no award unless a test asks for one.
    s.m_goals.Clear();
    s.m_goals.numCombos = 99;
  }
  void TearDown() override {
    g_screenEffects.Clear();
    g_worldEffects.Clear();
    m_dir.reset();
    GameRulesTest::TearDown();
  }

  template <class T>
  T* ScreenEffect() {
    for (int i = 0; i < g_screenEffects.GetCount(); ++i)
      if (T* e = dynamic_cast<T*>(g_screenEffects.Get(i))) return e;
    return nullptr;
  }

  std::unique_ptr<TempDir> m_dir;
};

TEST_F(LevelCompletionTest, RatingBandsAndAFirstFrameWin) {
  const struct {
    float sum, time;
    int halfStars;
  } cases[] = {
      {-1.0f, 10.0f, 6},  {0.0f, 10.0f, 7},   {2.4f, 10.0f, 7},  {2.5f, 10.0f, 8},  {5.0f, 10.0f, 9},
      {7.5f, 10.0f, 10},  {100.0f, 10.0f, 10},
      // Won before the clock moved: no division by zero, an even rating.
      {0.0f, 0.0f, 7},    {3.0f, 0.0f, 7},    {-3.0f, 0.0f, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(RateLevel(c.sum, c.time), c.halfStars) << c.sum << " / " << c.time;
}

TEST_F(LevelCompletionTest, TimeBonusForAGoalOf45Seconds) {
  EXPECT_EQ(TimeBonus(45, 40.0f), 150);
  EXPECT_EQ(TimeBonus(45, 46.0f), 0);   // exactly a second past the goal
  EXPECT_EQ(TimeBonus(45, 42.0f), 100);  // four seconds faster than that
  EXPECT_EQ(TimeBonus(45, 300.0f), 0);  // never negative

  g_session.m_levelTime = 40.0f;
  g_gameApp.OnLevelCompleted();
  EXPECT_EQ(g_session.m_levelResult1, 150);
  EXPECT_EQ(g_session.m_levelMoney, 300);
  EXPECT_EQ(g_session.m_profile.m_money, 500 + 300 + 150);
  EXPECT_EQ(g_session.m_gameStats[5], 450);
}

TEST_F(LevelCompletionTest, SlowFinishAddsLevelMoneyAndSkinBonusOnly) {
  g_session.m_levelTime = 46.0f;
  g_session.m_moneyBonusPercent = 20.0f;
  g_gameApp.OnLevelCompleted();
  EXPECT_EQ(g_session.m_levelResult1, 0);
  EXPECT_EQ(g_session.m_levelResult2, 60);
  EXPECT_EQ(g_session.m_profile.m_money, 500 + 300 + 60);
}

TEST_F(LevelCompletionTest, AllGoalsGiveTenHalfStarsAThousandAndAThirdOfTheScore) {
  GameSession& s = g_session;
  s.m_goals.Clear();
  s.m_goals.numCombos = 2;
  s.m_levelCombos = 2;
  s.m_adaptiveSum = -50.0f;  // a poor rating on its own
  s.m_levelTime = 46.0f;
  g_gameApp.OnLevelCompleted();
  EXPECT_EQ(s.m_halfStars, 10);
  EXPECT_EQ(s.m_levelScore, 4000);
  EXPECT_EQ(s.m_totalScore, 21000);
  EXPECT_EQ(s.m_shownScore, 21000);
  EXPECT_EQ(s.m_profile.m_money, 500 + 1000 + 400);  // the money counts the raised level score
}

TEST_F(LevelCompletionTest, BestTimeCountsWholeSecondsCutDown) {
  g_session.m_levelTime = 59.9f;
  g_gameApp.OnLevelCompleted();
  const LevelRecord& r = g_records.m_levels[12];
  EXPECT_EQ(r.m_bestTimes[0].m_score, 59);
  EXPECT_STREQ(r.m_bestTimes[0].m_name, "Tess");
  EXPECT_EQ(r.m_bestTimes[1].m_score, kNoTime);
  EXPECT_EQ(r.m_bestScores[0].m_score, 3000);

  // A slower second win goes below; an equal time does not push the first down.
  g_session.m_levelTime = 61.0f;
  g_session.m_levelComplete = 0;
  g_gameApp.OnLevelCompleted();
  EXPECT_EQ(r.m_bestTimes[0].m_score, 59);
  EXPECT_EQ(r.m_bestTimes[1].m_score, 61);
}

TEST_F(LevelCompletionTest, MainTableKeepsOneProvisionalRowPerPlayer) {
  g_gameApp.OnLevelCompleted();
  int rows = 0, at = -1;
  for (int i = 0; i < g_records.m_highscoreCount; ++i)
    if (g_records.m_highscores[i].HasName("Tess")) {
      ++rows;
      at = i;
    }
  ASSERT_EQ(rows, 1);
  EXPECT_EQ(g_records.m_highscores[at].m_inGame, 1);
  EXPECT_EQ(g_records.m_highscores[at].m_score, 20000);

  g_session.m_totalScore = 5000000;
  g_gameApp.OnLevelCompleted();
  rows = 0;
  for (int i = 0; i < g_records.m_highscoreCount; ++i)
    if (g_records.m_highscores[i].HasName("Tess")) ++rows;
  EXPECT_EQ(rows, 1);
  EXPECT_STREQ(g_records.m_highscores[0].m_name, "Tess");
  EXPECT_EQ(g_records.m_highscores[0].m_score, 5000000);
  EXPECT_EQ(g_records.m_defaultsOnly, 0);
  EXPECT_TRUE(m_dir->Exists("_save/records_0.rec"));
}

TEST_F(LevelCompletionTest, GameTotalsAndChainAndTheStatsScreen) {
  GameSession& s = g_session;
  s.m_gameStats[0] = 100;
  s.m_gameStats[3] = 9;
  s.m_gameStats[4] = 2;
  s.m_levelTime = 30.7f;
  s.m_levelCombos = 4;
  s.m_levelGapShots = 3;
  s.m_levelMaxCombo = 5;
  s.m_levelMaxChain = 1;
  s.m_chainCount = 7;  // a chain of six still running
  g_gameApp.OnLevelCompleted();
  EXPECT_EQ(s.m_levelMaxChain, 6);
  EXPECT_EQ(s.m_chainCount, 1);
  EXPECT_EQ(s.m_gameStats[0], 130);
  EXPECT_EQ(s.m_gameStats[1], 4);
  EXPECT_EQ(s.m_gameStats[2], 3);
  EXPECT_EQ(s.m_gameStats[3], 9);
  EXPECT_EQ(s.m_gameStats[4], 6);

  EXPECT_EQ(H().ui.CurrentScreen(), "ui\\Stats.ui");
  EXPECT_EQ(H().ui.callbacks["play"], &OnStatsContinue);
  EXPECT_EQ(H().ui.callbacks["shop"], &RunEnterShop);
  EXPECT_TRUE(m_dir->Exists("_save/Tess.pla"));
}

TEST_F(LevelCompletionTest, GameLogLine) {
  GameSession& s = g_session;
  s.m_gameStats[0] = 20;
  s.m_lives = 2;
  s.m_maxDangerPercent = 87.5f;
  s.m_dangerTime = 25.0f;
  s.m_moneyBonusPercent = 0.0f;
  g_gameApp.OnLevelCompleted();
  EXPECT_NE(m_dir->ReadFile("_save/GAME_LOG.txt")
                .find("LEVEL 3-2 had COMPLETED at 100 secs(TOTAL 120 secs), $800 ,20000 pts, LIVES=2, MAXP=87.5, "
                      "DANGER=25%\n"),
            std::string::npos)
      << m_dir->ReadFile("_save/GAME_LOG.txt");

  // No danger share from a level shorter than a tenth of a second.
  s.m_levelTime = 0.05f;
  g_gameApp.OnLevelCompleted();
  EXPECT_NE(m_dir->ReadFile("_save/GAME_LOG.txt").find("DANGER=0%\n"), std::string::npos);
}

TEST_F(LevelCompletionTest, ScoreCountsUpInTwoSeconds) {
  g_gameApp.OnLevelCompleted();
  CountUpEffect* up = ScreenEffect<CountUpEffect>();
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->m_target, &g_session.m_shownLevelScore);
  EXPECT_EQ(up->m_limit, 3000);
  EXPECT_FLOAT_EQ(up->m_rate, 1500.0f);
  EXPECT_EQ(g_session.m_shownLevelScore, 0);
  for (int i = 0; i < 100; ++i) up->Update(0.01f);
  EXPECT_NEAR(g_session.m_shownLevelScore, 1500, 20);
  for (int i = 0; i < 110; ++i) up->Update(0.01f);
  EXPECT_EQ(g_session.m_shownLevelScore, 3000);
}

TEST_F(LevelCompletionTest, DotFlashLightsTheLevelsPlayedInTheStage) {
  g_session.m_stage = 14;  // nine levels
  g_session.m_levelInStage = 4;
  g_session.m_stageDotDone = 1;
  g_gameApp.OnLevelCompleted();
  PathFlashEffect* flash = ScreenEffect<PathFlashEffect>();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(std::string(flash->m_effectName.c_str()), "EF_LevelDotFlash_2d");
  EXPECT_FLOAT_EQ(flash->m_interval, 0.3f);
  EXPECT_FLOAT_EQ(flash->m_intervalChange, -0.03f);
  EXPECT_EQ(flash->m_sound, SND_LEVEL_DOT_FLASH);
  EXPECT_EQ(flash->m_doneFlag, &g_session.m_stageDotDone);
  EXPECT_EQ(g_session.m_stageDotDone, 0);
  // Centred on the ninth offset, 419: 400 - 210 - 17 = 173 before each offset.
  ASSERT_EQ(flash->m_points.GetSize(), 4);
  const float xs[4] = {212, 256, 301, 346};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(flash->m_points[i].x, xs[i]) << i;
    EXPECT_FLOAT_EQ(flash->m_points[i].y, 389.0f);
  }
}

TEST(StageDotTableTest, StageSizesDotsAndBounds) {
  const int levels[15] = {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9};
  int total = 0;
  for (int s = 1; s <= 15; ++s) {
    EXPECT_EQ(StageLevelCount(s), levels[s - 1]) << s;
    total += StageLevelCount(s);
  }
  EXPECT_EQ(total, 105);
  // Six-level stages: centred on 265 (the dot's offset, not the bar's 264).
  Array<ScreenPoint> pts;
  StageDotPoints(4, 6, pts);
  ASSERT_EQ(pts.GetSize(), 6);
  EXPECT_FLOAT_EQ(pts[0].x, 39 + 400 - 133 - 17);
  EXPECT_FLOAT_EQ(pts[5].x, 265 + 400 - 133 - 17);
  EXPECT_EQ(StageBarWidth(6), 264);
  EXPECT_EQ(StageDotOffset(6), 265);
  // Numbers a damaged saved game may bring stay inside the tables.
  EXPECT_EQ(StageLevelCount(0), 5);
  EXPECT_EQ(StageLevelCount(99), 9);
  EXPECT_EQ(StageBarWidth(0), 0);
  EXPECT_EQ(StageBarWidth(40), 419);
  StageDotPoints(-7, 50, pts);
  EXPECT_EQ(pts.GetSize(), 5);
  StageDotPoints(2, -1, pts);
  EXPECT_EQ(pts.GetSize(), 0);
}

// Bonus gems.
class BonusGemTest : public GameRulesTest {
 protected:
  // One gem a layer count: 1 1 2 1 1 1 3 1.
  void Chain(std::initializer_list<int> layers) {
    g_chain.clear();
    for (int n : layers) {
      Gem g;
      g.Init();
      g.m_layers = n;
      g.m_bonus = -1;
      g_chain.push_back(g);
    }
  }
  Gem& At(int i) {
    auto it = g_chain.begin();
    std::advance(it, i);
    return *it;
  }
};

TEST_F(BonusGemTest, CandidatesAndInnerCandidates) {
  Chain({1, 1, 2, 1, 1, 1, 3, 1});
  At(4).m_bonus = 2;  // already a bonus gem
  ClearBonusCandidates();
  EXPECT_EQ(MarkBonusCandidates(), 5);  // 0 1 3 5 7
  ClearBonusCandidates();
  // Inner: 0 (no gem before, gem after single), 1 no (2 after), 3 no (2 before),
  // 5 no (3 after), 7 no (3 before).
  EXPECT_EQ(MarkInnerBonusCandidates(), 1);
  EXPECT_EQ(At(0).m_bonusCandidate, 1);
  EXPECT_EQ(At(1).m_bonusCandidate, 0);

  Chain({1, 1, 1});
  ClearBonusCandidates();
  EXPECT_EQ(MarkInnerBonusCandidates(), 3);  // ends count their one neighbour only
}

TEST_F(BonusGemTest, EachCountForgetsTheMarksOfTheOneBefore) {
  Chain({1, 2, 1, 1});
  EXPECT_EQ(MarkBonusCandidates(), 3);
  EXPECT_EQ(MarkInnerBonusCandidates(), 1);  // only the last: its one neighbour is single
  EXPECT_EQ(At(0).m_bonusCandidate, 0);
  MakeBonusGem(0);
  EXPECT_NE(At(3).m_bonus, -1);
  EXPECT_EQ(At(0).m_bonus, -1);
}

TEST_F(BonusGemTest, MakeBonusGemTakesTheKthMarkedFromTheFront) {
  Chain({2, 1, 3, 1, 1});
  ClearBonusCandidates();
  ASSERT_EQ(MarkBonusCandidates(), 3);
  MakeBonusGem(1);
  EXPECT_EQ(At(1).m_bonus, -1);
  EXPECT_NE(At(3).m_bonus, -1);
  EXPECT_FLOAT_EQ(At(3).m_bonusTime, 25.0f);
  EXPECT_EQ(At(4).m_bonus, -1);

  MakeBonusGem(3);  // only three were marked
  MakeBonusGem(-1);
  EXPECT_EQ(At(1).m_bonus, -1);
  EXPECT_EQ(At(4).m_bonus, -1);
}

TEST_F(BonusGemTest, ASingleCandidateIsNotEnoughForTheFrame) {
  Chain({1, 2, 3});
  ClearBonusCandidates();
  EXPECT_EQ(MarkInnerBonusCandidates(), 0);
  ClearBonusCandidates();
  EXPECT_EQ(MarkBonusCandidates(), 1);  // the frame needs two
}

}  // namespace
