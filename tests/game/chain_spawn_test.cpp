// Spawning with a scripted rand(): the order of the draws, the layers and
// colours they give, when spawning stops; the bonus table's draws; and the
// chain rolling forward with the rear pushing the rest.
#include <vector>

#include "support/Harness.h"
#include "support/StraightTrack.h"
#include "engine/framework/SoundId.h"
#include "game/chain/ChainController.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"
#include "game/shooter/ShooterLink.h"

namespace {

class ChainSpawnTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    track::Build();
    g_session.m_targetScore = 1000;
    g_session.m_colorCount = 4;
    g_session.m_single = 80;
    g_session.m_norepeat = 55;
  }
};

TEST_F(ChainSpawnTest, DrawOrderGivesLayersAndColours) {
  H().rand.Script({
      7,            // Init: the spare angle
      90, 2,        // 90 > 80: several layers, 2 % 3 + 1 = 3
      5, 30,        // top colour 5 % 4 = 1; 30 is not above 55: kept, remembered
      7,            // second layer 3
      4,            // third layer 0
      11,           // second gem: Init
      10,           // 10 is not above 80: one layer
      2, 99,        // colour 2, but 99 > 55 repeats the last colour
  });
  g_chainController.SpawnGem();
  ASSERT_EQ(g_chain.size(), 1u);
  Gem& first = g_chain.back();
  EXPECT_EQ(first.m_layers, 3);
  EXPECT_EQ(first.m_colors[0], 1);
  EXPECT_EQ(first.m_colors[1], 3);
  EXPECT_EQ(first.m_colors[2], 0);
  EXPECT_EQ(g_chainController.m_lastColor, 1);
  EXPECT_EQ(first.m_segment, 1);
  EXPECT_FLOAT_EQ(first.m_distance, 0.0f);
  EXPECT_EQ(first.m_fading, 1);  // fades in on the first segment

  first.Move(g_levelPath, 0.5f);
  g_chainController.SpawnGem();
  ASSERT_EQ(g_chain.size(), 2u);
  EXPECT_EQ(g_chain.back().m_layers, 1);
  EXPECT_EQ(g_chain.back().m_colors[0], 1);
  EXPECT_EQ(g_chainController.m_lastColor, 1);
  EXPECT_EQ(g_chainController.m_spawnedCount, 2);
  EXPECT_EQ(H().rand.Left(), 0);
  EXPECT_EQ(H().rand.Overruns(), 0);
}

TEST_F(ChainSpawnTest, SpawningWaitsForRoomAndStopsAtTheTarget) {
  g_chainController.SpawnGem();
  ASSERT_EQ(g_chain.size(), 1u);
  // The spawn point is taken.
  g_chainController.SpawnGem();
  EXPECT_EQ(g_chain.size(), 1u);
  g_chain.back().Move(g_levelPath, 0.23f);
  g_chainController.SpawnGem();
  EXPECT_EQ(g_chain.size(), 1u);  // closer than a spacing
  g_chain.back().Move(g_levelPath, 0.02f);
  g_chainController.SpawnGem();
  EXPECT_EQ(g_chain.size(), 2u);

  g_chain.clear();
  g_session.m_levelScore = 999;
  g_chainController.SpawnGem();
  EXPECT_EQ(g_chain.size(), 1u);
  g_chain.clear();
  g_session.m_levelScore = 1000;
  g_chainController.SpawnGem();
  EXPECT_TRUE(g_chain.empty());

  // A gem still on the entry segment blocks spawning; so does losing.
  g_session.m_levelScore = 0;
  track::Add(3.0f, 0).m_segment = 0;
  g_chainController.SpawnGem();
  EXPECT_EQ(g_chain.size(), 1u);
  g_chain.clear();
  g_session.m_losing = 1;
  g_chainController.SpawnGem();
  EXPECT_TRUE(g_chain.empty());
}

TEST_F(ChainSpawnTest, TheChainRollsAndKeepsItsSpacing) {
  g_session.m_chainSpeed = 1.0f;
  track::Run(300, 0.01f);
  // Three seconds at 1 unit a second: about three units of gems.
  ASSERT_GE(g_chain.size(), 11u);
  EXPECT_LE(g_chain.size(), 14u);
  float prev = 1e9f;
  for (const Gem& g : g_chain) {
    EXPECT_LT(g.m_distance, prev);
    if (prev < 1e9f) {
      EXPECT_GE(prev - g.m_distance, 0.24f - 1e-4f);
    }
    prev = g.m_distance;
  }
  // Each joint gives a frame's step of slack before the front moves.
  EXPECT_GT(g_chain.front().m_distance, 2.8f);
  EXPECT_LE(g_chain.front().m_distance, 3.0f);
  // Measured at the start of the frame, before the chain moved.
  EXPECT_NEAR(g_session.m_dangerPercent, g_chain.front().m_distance / g_levelPath.m_length * 100.0f, 0.2f);
  EXPECT_FLOAT_EQ(g_session.m_progressPercent, g_session.m_dangerPercent);  // one part

  // Reaching the target stops the spawning; the chain keeps rolling.
  g_session.m_levelScore = 1000;
  const size_t n = g_chain.size();
  track::Run(100, 0.01f);
  EXPECT_EQ(g_chain.size(), n);
}

TEST_F(ChainSpawnTest, ProgressFollowsTheRearmostConnectedPart) {
  g_session.m_targetScore = 0;
  track::Add(6.0f, 0);
  track::Add(5.76f, 1);
  track::Add(3.0f, 2);  // more than 1.2 behind: a part of its own
  track::Add(2.76f, 3);
  track::Frame(0.01f);
  EXPECT_FLOAT_EQ(g_session.m_pushedFrontDistance, 3.0f);
  EXPECT_FLOAT_EQ(g_session.m_frontDistance, 6.0f);
  // The track is 9 long and its hole one more.
  EXPECT_FLOAT_EQ(g_session.m_progressPercent, 3.0f / 10.0f * 100.0f);
  EXPECT_FLOAT_EQ(g_session.m_maxDangerPercent, 6.0f / 10.0f * 100.0f);
}

TEST_F(ChainSpawnTest, TheFrontGemFallingIntoTheHoleStartsLosingOnce) {
  g_session.m_targetScore = 0;
  track::Add(8.9f, 0);
  track::Add(8.66f, 1);
  g_session.m_chainSpeed = 5.0f;
  track::Run(60, 0.01f);
  EXPECT_EQ(g_session.m_losing, 1);
  EXPECT_EQ(H().sound.Count(SND_LOSE_FALLING), 1);
  EXPECT_TRUE(g_chain.empty());  // both rolled in and were removed
}

TEST_F(ChainSpawnTest, BonusTableDrawsAndEffects) {
  std::vector<std::pair<int, int>> given;
  static std::vector<std::pair<int, int>>* s_given;
  s_given = &given;
  g_pfnAddBonusShots = [](int kind, int shots) { s_given->push_back({kind, shots}); };

  ActivateBonus(BK_ROLLBACK);
  EXPECT_EQ(g_session.m_rollbackOn, 1);
  EXPECT_FLOAT_EQ(g_session.m_rollbackTime, 4.0f);
  ActivateBonus(BK_STOP);
  EXPECT_FLOAT_EQ(g_session.m_stopTime, 7.0f);
  ActivateBonus(BK_EAGLE_EYE);
  EXPECT_FLOAT_EQ(g_session.m_eagleEyeTime, 30.0f);
  for (int k : {BK_FIREBALL, BK_BURNING_EYES, BK_ICE_BLAST, BK_ROCK_GUN, BK_RAINBOW_GEMS}) ActivateBonus(k);
  EXPECT_EQ(given, (std::vector<std::pair<int, int>>{{2, 1}, {4, 5}, {5, 3}, {6, 12}, {7, 4}}));
  EXPECT_EQ(H().sound.Ids(), (std::vector<int>{SND_ROLLBACK, SND_STOP, SND_RECEIVE_EYE, SND_RECEIVE_FIREBALL,
                                               SND_RECEIVE_BURNING, SND_RECEIVE_ICE, SND_RECEIVE_ROCK,
                                               SND_RECEIVE_RAINBOW}));

  // 8 is any bonus, 9 a random weapon (never a timed bonus).
  given.clear();
  H().rand.Script({13, 0, 1, 2, 3});
  ActivateBonus(8);  // 13 % 8 = 5: Ice Blast
  for (int i = 0; i < 4; ++i) ActivateBonus(9);
  EXPECT_EQ(given, (std::vector<std::pair<int, int>>{{5, 3}, {2, 1}, {5, 3}, {4, 5}, {6, 12}}));
  ActivateBonus(10);  // nothing
  EXPECT_EQ(given.size(), 5u);
}

TEST_F(ChainSpawnTest, TheAimedGemIsForgottenWhenItLeavesTheChain) {
  g_session.m_targetScore = 0;
  Gem* aimed = nullptr;
  g_ppAimedGem = &aimed;
  track::Add(2.0f, 0);
  Gem& target = track::Add(1.76f, 1);
  aimed = &target;
  track::Frame(0.01f);
  EXPECT_EQ(aimed, &target);
  target.m_alive = 0;
  track::Frame(0.01f);
  EXPECT_EQ(aimed, nullptr);

  aimed = &g_chain.front();
  g_chainController.Reset();
  EXPECT_EQ(aimed, nullptr);
}

}  // namespace
