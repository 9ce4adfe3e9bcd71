// Gaps, frame by frame on a straight track with the chain standing still:
// what counts as a gap, the gap points shots can pass, the pull that closes
// a gap between matching ends, the collision that bounces and re-matches,
// and the end of the combo once nothing pulls any more.
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/StraightTrack.h"
#include "engine/framework/SoundId.h"
#include "game/chain/ChainController.h"
#include "game/effects/EffectList.h"
#include "game/effects/FloatingText.h"
#include "game/session/GameSession.h"

namespace {

const int R = 0, G = 1, B = 2;
const float kDt = 0.01f;

class ChainGapsTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    track::Build();
  }

  bool AnyPopup(const std::string& text) {
    for (int i = 0; i < g_screenEffects.GetCount(); ++i)
      if (text == static_cast<FloatingText*>(g_screenEffects.Get(i))->m_text) return true;
    return false;
  }
};

TEST_F(ChainGapsTest, MoreThanTwentySixHundredthsApartIsAGap) {
  struct Case {
    float front;
    int gaps;
  };
  const Case cases[] = {{1.26f, 0}, {1.2601f, 1}, {1.24f, 0}, {2.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.front);
    g_chain.clear();
    track::Add(c.front, R);
    track::Add(1.0f, B);
    track::Run(6, kDt);  // past the 0.05 s rebuild
    EXPECT_EQ(g_chainController.m_gaps.GetSize(), c.gaps);
    EXPECT_EQ(track::At(0).m_gapBehind, c.gaps ? 0 : -1);
    EXPECT_EQ(track::At(1).m_gapAhead, c.gaps ? 0 : -1);
    EXPECT_EQ(track::At(0).m_gapAhead, -1);
    EXPECT_EQ(track::At(1).m_gapBehind, -1);
  }
}

TEST_F(ChainGapsTest, GapRecordAndItsPoints) {
  track::Add(3.0f, R);
  track::Add(2.76f, R);  // touching: no gap
  track::Add(1.0f, B);
  track::Run(6, kDt);
  ASSERT_EQ(g_chainController.m_gaps.GetSize(), 1);
  const GapRecord& gap = g_chainController.m_gaps[0];
  EXPECT_FLOAT_EQ(gap.z1, 1.0f);
  EXPECT_FLOAT_EQ(gap.z2, 2.76f);
  EXPECT_FLOAT_EQ(gap.length, 1.76f);
  // Points at 1.12, 1.36, ... below 2.76.
  const Array<GapPoint>& pts = g_chainController.m_gapPoints;
  ASSERT_EQ(pts.GetSize(), 7);
  for (int i = 0; i < pts.GetSize(); ++i) {
    EXPECT_EQ(pts[i].gap, 0);
    EXPECT_NEAR(pts[i].z, 1.12f + 0.24f * i, 1e-5f);
    EXPECT_FLOAT_EQ(pts[i].x, 0.0f);
  }
  // The middle gem borders the gap, the leading one does not.
  EXPECT_EQ(track::At(1).m_gapBehind, 0);
  EXPECT_EQ(track::At(0).m_gapBehind, -1);
}

TEST_F(ChainGapsTest, OnlyMatchingEndsPull) {
  struct Case {
    int rear, front;
    bool rainbow;
    bool pulls;
  };
  const Case cases[] = {{R, B, false, false}, {R, R, false, true}, {R, B, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pulls);
    g_chain.clear();
    track::Add(2.0f, c.front).m_rainbow = c.rainbow ? 1 : 0;
    track::Add(1.0f, c.rear);
    track::Run(100, kDt);
    if (c.pulls) {
      // Closed up (and bounced back together).
      EXPECT_NEAR(track::At(0).m_distance - track::At(1).m_distance, 0.24f, 1e-3f);
      EXPECT_EQ(H().sound.Count(SND_COLLIDE_ROLLBACK), 1);
    } else {
      EXPECT_FLOAT_EQ(track::At(0).m_distance, 2.0f);
      EXPECT_FLOAT_EQ(track::At(1).m_distance, 1.0f);
      EXPECT_EQ(track::At(0).m_pulling, 0);
    }
    H().sound.calls.clear();
  }
}

TEST_F(ChainGapsTest, PulledPartTouchesAndTheGroupBouncesBack) {
  track::Add(2.24f, B);
  track::Add(2.0f, G);
  track::Add(1.0f, G);
  track::Add(0.76f, R);
  track::Run(6, kDt);
  ASSERT_EQ(track::At(1).m_pulling, 1);
  EXPECT_EQ(track::At(0).m_pulling, 0);
  // The pull speeds up while it runs; the part in front follows.
  const float before = track::At(1).m_distance;
  track::Frame(kDt);
  EXPECT_LT(track::At(1).m_distance, before);
  EXPECT_NEAR(track::At(0).m_distance - track::At(1).m_distance, 0.24f, 1e-4f);
  EXPECT_GT(track::At(1).m_pullSpeed, 0.4f);

  int frames = 0;
  while (track::At(1).m_pulling && frames < 1000) {
    track::Frame(kDt);
    ++frames;
  }
  ASSERT_LT(frames, 1000);
  // Two greens touch: no match, but the whole touching group rolls back.
  EXPECT_EQ(H().sound.Count(SND_COLLIDE_ROLLBACK), 1);
  EXPECT_EQ(track::AliveCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(track::At(i).m_rollingBack, 1) << i;
  EXPECT_EQ(g_session.m_pullBackPending, 1);
  const float touchedAt = track::At(2).m_distance;
  track::Run(100, kDt);
  EXPECT_LT(track::At(2).m_distance, touchedAt);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(track::At(i).m_rollingBack, 0) << i;
  EXPECT_EQ(g_session.m_pullBackPending, 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(track::At(i).m_distance - track::At(i + 1).m_distance, 0.24f, 1e-3f);
}

TEST_F(ChainGapsTest, RedGapRedPullsBackTouchesAndRematchesWithComboTwo) {
  track::AddAll({2.24f, 2.0f}, R);
  track::Add(1.0f, R);
  track::Add(0.76f, B);
  g_session.m_comboCount = 1;  // as after the shot match that opened the gap
  g_session.m_chainCount = 2;
  g_session.m_speedRamp = 1.0f;

  int frames = 0;
  while (track::AliveCount() == 4 && frames < 1000) {
    track::Frame(kDt);
    ++frames;
  }
  ASSERT_LT(frames, 1000);
  // It touched, bounced and matched: three reds gone, the blue left.
  EXPECT_EQ(H().sound.Count(SND_COLLIDE_ROLLBACK), 1);
  EXPECT_EQ(g_session.m_pullBackPending, 1);
  EXPECT_EQ(g_session.m_comboCount, 2);
  EXPECT_EQ(g_session.m_levelScore, 90 + 300);
  EXPECT_TRUE(AnyPopup("Combo x2"));
  EXPECT_EQ(g_session.m_chainCount, 2);
  track::Frame(kDt);
  ASSERT_EQ(g_chain.size(), 1u);
  EXPECT_EQ(g_chain.front().m_colors[0], B);

  // Nothing pulls any more: the combo ends half a second later, once.
  track::Run(45, kDt);
  EXPECT_EQ(g_session.m_comboCount, 2);
  track::Run(10, kDt);
  EXPECT_EQ(g_session.m_comboCount, 0);
  EXPECT_EQ(g_session.m_levelCombos, 1);
  EXPECT_EQ(g_session.m_levelMaxCombo, 2);
  track::Run(100, kDt);
  EXPECT_EQ(g_session.m_levelCombos, 1);
}

TEST_F(ChainGapsTest, ComboDoesNotEndWhileAGemStillPulls) {
  g_session.m_comboCount = 3;
  track::Add(3.0f, R);
  track::Add(1.0f, R);
  track::Run(30, kDt);
  ASSERT_EQ(track::At(0).m_pulling, 1);
  EXPECT_EQ(g_session.m_comboCount, 3);
  EXPECT_FLOAT_EQ(g_session.m_comboTimer, 0.0f);
}

TEST_F(ChainGapsTest, AnOvershootOfAThousandthIsNotPushedBack) {
  // The pulled gem arrives within 0.001 of its place: it stays there.
  Gem& front = track::Add(1.2405f, R);
  track::Add(1.0f, G);
  front.m_pulling = 1;
  front.m_pullSpeed = 0.1f;  // moves 0.001 in a frame
  g_chainController.CloseGaps(kDt);
  EXPECT_NEAR(front.m_distance, 1.2395f, 1e-6f);
  EXPECT_EQ(front.m_pulling, 0);
  EXPECT_EQ(H().sound.Count(SND_COLLIDE_ROLLBACK), 1);

  // A deeper overshoot is pushed out to the spacing.
  g_chain.clear();
  Gem& deep = track::Add(1.25f, R);
  track::Add(1.0f, G);
  deep.m_pulling = 1;
  deep.m_pullSpeed = 2.0f;  // 0.02 in a frame
  g_chainController.CloseGaps(kDt);
  EXPECT_FLOAT_EQ(deep.m_distance, 1.24f);
}

}  // namespace
