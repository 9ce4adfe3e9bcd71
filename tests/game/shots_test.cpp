// Shots in flight, frame by frame: where a shot that touches the chain is
// inserted, the slide that must finish before it matches, the gaps it passes
// and which of them make a gap shot, and the arena's edge.
#include <cmath>
#include <string>

#include "support/Harness.h"
#include "support/StraightTrack.h"
#include "engine/framework/SoundId.h"
#include "game/chain/ChainController.h"
#include "game/effects/EffectList.h"
#include "game/effects/FloatingText.h"
#include "game/session/GameSession.h"
#include "game/chain/GemColors.h"

namespace {

const int R = 0, G = 1, B = 2;
const float kDt = 0.01f;

class ShotsTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    track::Build();
    g_session.m_chainCount = 1;
  }

  // Frames until the shot has become a chain gem (or died).
  int FlyUntilHit(int limit = 1000) {
    int frames = 0;
    while (g_flyingGems.GetSize() > 0 && frames < limit) {
      track::Frame(kDt);
      ++frames;
    }
    return frames;
  }

  bool AnyPopup(const std::string& text) {
    for (int i = 0; i < g_screenEffects.GetCount(); ++i)
      if (text == static_cast<FloatingText*>(g_screenEffects.Get(i))->m_text) return true;
    return false;
  }
};

TEST_F(ShotsTest, AShotFromBehindEndsAWholeSpacingBehindTheRearmostGem) {
  track::Add(2.24f, B);
  track::Add(2.0f, R);
  track::Shoot(0.0f, 0.5f, 0.0f, 5.0f, G);
  ASSERT_LT(FlyUntilHit(), 1000);

  ASSERT_EQ(g_chain.size(), 3u);
  Gem& n = g_chain.back();
  EXPECT_EQ(n.m_colors[0], G);
  EXPECT_FLOAT_EQ(n.m_distance, 2.0f - 0.24f);
  EXPECT_EQ(n.m_inserting, 1);
  EXPECT_EQ(n.m_insertDir, 0);  // the rearmost gem grows in place
  EXPECT_EQ(H().sound.Count(SND_COLLIDE_FLY), 1);
  EXPECT_EQ(g_session.m_shotInserting, 1);
  // It touched where the two circles met.
  EXPECT_NEAR(g_session.m_lastHitZ, 2.0f - 0.228f, 0.01f);
  EXPECT_FLOAT_EQ(n.m_insertZ, g_session.m_lastHitZ);

  track::Run(30, kDt);
  EXPECT_EQ(n.m_inserting, 0);
  EXPECT_FLOAT_EQ(n.m_spacing, 0.24f);
  EXPECT_FLOAT_EQ(n.m_distance, 1.76f);
  EXPECT_NEAR(n.m_insertZ, 1.76f, 1e-4f);  // the drawing point slid onto the track
  EXPECT_EQ(track::AliveCount(), 3);
  EXPECT_EQ(g_session.m_shotInserting, 0);
  EXPECT_EQ(g_session.m_chainCount, 1);  // no match: the chain stays 1
}

TEST_F(ShotsTest, AShotLevelWithOrAheadOfTheGemGoesInFront) {
  track::Add(2.0f, R);
  track::Add(1.76f, B);
  track::Shoot(-1.0f, 2.1f, 5.0f, 0.0f, G);
  ASSERT_LT(FlyUntilHit(), 1000);
  ASSERT_EQ(g_chain.size(), 3u);
  Gem& n = g_chain.front();
  EXPECT_EQ(n.m_colors[0], G);
  EXPECT_FLOAT_EQ(n.m_distance, 2.12f);  // half a spacing ahead
  track::Run(30, kDt);
  EXPECT_EQ(n.m_inserting, 0);
  // Grown in: the gems behind were pushed back to make room.
  EXPECT_NEAR(track::At(0).m_distance - track::At(1).m_distance, 0.24f, 1e-4f);
  EXPECT_NEAR(track::At(1).m_distance - track::At(2).m_distance, 0.24f, 1e-4f);
}

TEST_F(ShotsTest, AnInsertedGemSettlesAndOnlyThenMatches) {
  track::AddAll({1.24f, 1.0f}, R);
  track::Shoot(0.0f, 0.3f, 0.0f, 5.0f, R);
  ASSERT_LT(FlyUntilHit(), 1000);
  ASSERT_EQ(g_chain.size(), 3u);

  int frames = 0;
  while (!g_chain.empty() && g_chain.back().m_inserting && frames < 100) {
    EXPECT_EQ(track::AliveCount(), 3);
    EXPECT_EQ(g_session.m_levelScore, 0);
    track::Frame(kDt);
    ++frames;
  }
  // A full spacing grows in 0.2 s.
  EXPECT_GE(frames, 19);
  EXPECT_LE(frames, 21);
  EXPECT_EQ(track::AliveCount(), 0);
  EXPECT_EQ(g_session.m_levelScore, 90);
  EXPECT_EQ(g_session.m_chainCount, 2);
}

// An L-shaped track: up +z for 4, then along +x for 4, then the hole.
void BuildLTrack() { track::BuildFrom({{0, -1}, {0, 0}, {0, 4}, {4, 4}, {4, 5}}); }

TEST_F(ShotsTest, AShotThroughAGapIntoAGemElsewhereIsAGapShot) {
  BuildLTrack();
  track::AddAll({6.0f, 5.76f}, R);  // on the second leg
  track::AddAll({3.24f, 3.0f}, B);
  track::Add(1.0f, G);
  track::Run(6, kDt);  // the gaps are known
  ASSERT_EQ(g_chainController.m_gaps.GetSize(), 2);

  // Across the first leg through the gap between 3.0 and 1.0, then on to
  // the reds on the second leg.
  const float v = 5.0f / std::sqrt(2.0f);
  Gem& shot = track::Shoot(-1.0f, 1.0f, v, v, R);
  (void)shot;
  ASSERT_LT(FlyUntilHit(), 1000);
  ASSERT_EQ(g_chain.size(), 6u);
  track::Run(30, kDt);
  EXPECT_EQ(g_session.m_levelGapShots, 1);
  EXPECT_TRUE(AnyPopup("Gap Shot"));
  EXPECT_EQ(g_session.m_levelScore, 90 + GapShotBonus(2.0f));
  EXPECT_EQ(GapShotBonus(2.0f), 1000);
}

TEST_F(ShotsTest, AShotThroughAGapIntoAGemBorderingItIsNoGapShot) {
  struct Case {
    const char* what;
    bool leaderBorders;
  };
  const Case cases[] = {{"a gem in the middle of the chain", false}, {"the leading gem", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_chain.clear();
    g_screenEffects.Clear();
    g_session.m_levelScore = 0;
    g_session.m_levelGapShots = 0;
    g_session.m_comboCount = 0;
    g_session.m_chainCount = 1;
    if (c.leaderBorders) {
      track::AddLayers(5.0f, {R, R});
    } else {
      track::Add(5.24f, R);
      track::Add(5.0f, R);
    }
    track::Add(3.0f, G);
    track::Add(2.76f, B);
    track::Run(6, kDt);
    ASSERT_EQ(g_chainController.m_gaps.GetSize(), 1);

    // Inside the gap, along the track into the gem in front of it.
    Gem& shot = track::Shoot(0.0f, 3.45f, 0.0f, 5.0f, R);
    track::Frame(kDt);
    ASSERT_EQ(g_flyingGems.GetSize(), 1);
    EXPECT_EQ(shot.m_gapsPassed, 1);
    ASSERT_LT(FlyUntilHit(), 1000);
    track::Run(30, kDt);
    EXPECT_EQ(g_session.m_levelGapShots, 0);
    EXPECT_FALSE(AnyPopup("Gap Shot"));
    EXPECT_EQ(g_session.m_levelScore, c.leaderBorders ? 60 : 90);
  }
}

TEST_F(ShotsTest, TouchedGapsAreRememberedAndForgottenOneByOne) {
  Gem shot;
  shot.Init();
  for (int i : {0, 1, 2}) shot.AddTouchedGap(i);
  shot.m_gapsPassed = 3;
  EXPECT_TRUE(shot.HasTouchedGap(1));
  // Hitting a gem beside gap 2 takes that gap (and the -1 of no gap) away.
  shot.RemoveTouchedGap(2);
  shot.RemoveTouchedGap(-1);
  EXPECT_EQ(shot.m_gapsPassed, 2);
  EXPECT_EQ(shot.m_touchedCount, 2);
  shot.RemoveTouchedGap(0);
  EXPECT_EQ(shot.m_touchedGaps[0], 1);
  EXPECT_FALSE(shot.HasTouchedGap(0));
  shot.RemoveTouchedGap(7);  // not listed
  EXPECT_EQ(shot.m_touchedCount, 1);
  EXPECT_EQ(shot.m_gapsPassed, 1);

  // Sixteen at most; more are counted as passed but not remembered.
  for (int i = 10; i < 40; ++i) shot.AddTouchedGap(i);
  EXPECT_EQ(shot.m_touchedCount, 16);
  EXPECT_FALSE(shot.HasTouchedGap(30));
  shot.m_gapsPassed = 0;
  shot.RemoveTouchedGap(1);
  EXPECT_EQ(shot.m_gapsPassed, 0);  // never below 0
}

TEST_F(ShotsTest, ShotsBeyondTheArenaRadiusDie) {
  struct Case {
    float radius, x, z;
    bool dies, burst;
  };
  const Case cases[] = {
      {5.0f, 3.0f, 4.0f, false, false},  // exactly on the edge: still flying
      {5.0f, 0.0f, 5.05f, true, true},
      {9.5f, 0.0f, 9.6f, true, false},   // out of sight: no burst
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    g_flyingGems.SetSize(0);
    H().script.calls.clear();
    for (float& r : g_session.m_arenaRadius) r = c.radius;
    g_session.m_chainCount = 4;
    Gem& shot = track::Shoot(c.x, c.z, 0.0f, 0.0f, B);
    shot.Update(kDt);
    EXPECT_EQ(shot.m_alive, c.dies ? 0 : 1);
    EXPECT_EQ(H().script.Count("EF_BallExplosion"), c.burst ? 1 : 0);
    if (c.burst) {
      const ScriptCall& call = H().script.calls.back();
      EXPECT_FLOAT_EQ(call.args[2], g_gemColors[B][2]);
      EXPECT_FLOAT_EQ(call.cursor.z, c.z);
    }
    EXPECT_EQ(g_session.m_chainCount, c.dies ? 1 : 4);
  }
  EXPECT_EQ(g_session.m_levelMaxChain, 3);
}

TEST_F(ShotsTest, TheArenaEdgeLooksUpTheRadiusOfItsDirection) {
  // Only the degree straight ahead (+z, index 90) is short.
  for (float& r : g_session.m_arenaRadius) r = 10.0f;
  g_session.m_arenaRadius[90] = 2.0f;
  Gem& ahead = track::Shoot(0.0f, 3.0f, 0.0f, 0.0f, R);
  ahead.Update(kDt);
  EXPECT_EQ(ahead.m_alive, 0);
  Gem& aside = track::Shoot(3.0f, 0.0f, 0.0f, 0.0f, R);
  aside.Update(kDt);
  EXPECT_EQ(aside.m_alive, 1);
}

TEST_F(ShotsTest, OneDeadShotLeavesTheArrayPerFrame) {
  for (int i = 0; i < 3; ++i) track::Shoot(0.0f, 20.0f, 0.0f, 0.0f, R);
  track::Frame(kDt);
  EXPECT_EQ(g_flyingGems.GetSize(), 2);
  track::Frame(kDt);
  EXPECT_EQ(g_flyingGems.GetSize(), 1);
}

}  // namespace
