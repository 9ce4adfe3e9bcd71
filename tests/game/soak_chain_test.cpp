// A long soak of the chain: 10,000 frames of a scripted player shooting
// random colours into a long chain on a spiral track, with spawning, bonus
// gems, the chain speed rules and the effect lists running, checking every
// frame that the chain stays sound.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

#include "support/Harness.h"
#include "support/StraightTrack.h"
#include "game/chain/ChainController.h"
#include "game/chain/ChainSpeed.h"
#include "game/effects/EffectList.h"
#include "game/chain/FlyingShots.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"

namespace {

const float kDt = 1.0f / 60.0f;

// An outward spiral around the arena's centre, about 360 long.
void BuildSpiral() {
  Path& p = g_levelPath;
  p.m_points.SetSize(0);
  float theta = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    const float r = 6.0f + 0.4f * theta;
    p.AppendPoint(r * std::cos(theta), r * std::sin(theta));
    theta += 0.5f / r;  // points about half a unit apart
    if (r > 18.0f) break;
  }
  p.Recalculate();
  for (float& r : g_session.m_arenaRadius) r = 25.0f;
}

bool Finite(float v) { return std::isfinite(v); }

class SoakTest : public GameRulesTest {};

TEST_F(SoakTest, TenThousandFramesOfShootingKeepTheChainSound) {
  std::mt19937 rng(20240611u);
  std::vector<int> stream(300000);
  for (int& v : stream) v = static_cast<int>(rng() & 0x7FFF);
  H().rand.Script(stream);
  // The script and sound recorders would only grow; count nothing.
  g_pfnCallScript = nullptr;
  g_pfnCallScript3 = nullptr;

  BuildSpiral();
  GameSession& s = g_session;
  s.m_targetScore = 100000000;
  s.m_colorCount = 4;
  s.m_single = 80;
  s.m_norepeat = 55;
  s.m_speedFactor = 1.0f;
  s.m_baseSpeed = 0.3f;
  s.m_slowStart = 80.0f;
  s.m_slowEnd = 90.0f;
  s.m_slowKf = 0.5f;
  s.m_maxDelta = 0.2f;
  s.m_minDelta = -0.1f;
  s.m_maxDeltaIncPt = 50.0f;
  s.m_maxDeltaIncTime = 5.0f;
  s.m_speedRamp = 1.1f;
  s.m_chainCount = 1;
  ASSERT_GT(g_levelPath.m_length, 200.0f);

  // A long chain to start with: 200 gems of random colours.
  for (int i = 0; i < 200; ++i) track::Add(48.0f - 0.24f * i, static_cast<int>(rng() % 4));

  float nextShot = 0.0f, nextBonus = 2.0f;
  int shots = 0, worstEffects = 0, worstShots = 0;
  float worstShortfall = 0.0f;  // how far neighbours ever were inside their spacing
  int shortRun = 0, longestShortRun = 0;
  const int lastSegment = g_levelPath.GetCount() - 2;
  for (int frame = 0; frame < 10000 && !s.m_losing; ++frame) {
    const float now = frame * kDt;
    if (now >= nextShot && !g_chain.empty()) {
      nextShot = now + 0.25f;
      // Aim at a random gem from a random spot a little way off the track.
      auto target = std::next(g_chain.begin(), rng() % g_chain.size());
      const float ang = static_cast<float>(rng() % 628) / 100.0f;
      const float fromX = target->m_pathX + 1.2f * std::cos(ang);
      const float fromZ = target->m_pathZ + 1.2f * std::sin(ang);
      const float dx = target->m_pathX - fromX, dz = target->m_pathZ - fromZ;
      const float len = std::sqrt(dx * dx + dz * dz);
      Gem& shot = track::Shoot(fromX, fromZ, 5.0f * dx / len, 5.0f * dz / len, static_cast<int>(rng() % 4));
      shot.m_rainbow = rng() % 40 == 0 ? 1 : 0;
      ++shots;
    }
    if (now >= nextBonus && g_chain.size() > 2) {
      nextBonus = now + 4.0f;
      Gem& g = *std::next(g_chain.begin(), rng() % g_chain.size());
      if (g.m_bonus == BK_NONE) {
        g.MakeBonus();
        s.m_bonusGemsAlive += 1;
      }
    }

    track::Frame(kDt, true);

    // Every frame: nothing dead left behind, no NaN, the list in track order
    // with the gems spaced, and the counters agreeing.
    int colours = 0;
    for (int c : s.m_colorGemCount) colours += c;
    ASSERT_EQ(colours, s.m_chainGemCount) << frame;
    ASSERT_TRUE(Finite(s.m_chainSpeed)) << frame;
    ASSERT_EQ(s.m_levelScore, s.m_totalScore);
    ASSERT_GE(s.m_chainCount, 1);
    ASSERT_GE(s.m_comboCount, 0);
    const Gem* front = nullptr;
    bool shortThisFrame = false;
    for (const Gem& g : g_chain) {
      ASSERT_TRUE(Finite(g.m_distance) && Finite(g.m_fraction) && Finite(g.m_pathX) && Finite(g.m_pathZ) &&
                  Finite(g.m_insertX) && Finite(g.m_insertZ) && Finite(g.m_height))
          << frame;
      // Gems die in the middle of a frame and leave at the next; only the
      // walks at the end of a frame can leave one behind, pushed off an end.
      ASSERT_TRUE(g.m_alive || g.m_segment == 0 || g.m_segment == lastSegment) << frame;
      ASSERT_GE(g.m_layers, 1);
      ASSERT_LE(g.m_layers, 3);
      if (front) {
        ASSERT_GE(front->m_distance, g.m_distance) << frame;
        if (front->m_alive && g.m_alive && !front->m_inserting && !g.m_inserting) {
          const float gap = front->m_distance - g.m_distance;
          const float need = (front->m_spacing + g.m_spacing) / 2.0f;
          worstShortfall = std::max(worstShortfall, need - gap);
          if (need - gap > 0.0011f) shortThisFrame = true;
        }
      }
      front = &g;
    }
    shortRun = shortThisFrame ? shortRun + 1 : 0;
    longestShortRun = std::max(longestShortRun, shortRun);
    const ChainController& c = g_chainController;
    for (int i = 0; i < c.m_gapPoints.GetSize(); ++i) ASSERT_LT(c.m_gapPoints[i].gap, c.m_gaps.GetSize());
    for (int i = 0; i < g_flyingGems.GetSize(); ++i)
      ASSERT_TRUE(Finite(g_flyingGems[i].m_pos.x) && Finite(g_flyingGems[i].m_pos.z)) << frame;
    worstEffects = std::max(worstEffects, g_worldEffects.GetCount() + g_screenEffects.GetCount());
    worstShots = std::max(worstShots, g_flyingGems.GetSize());
  }
  ASSERT_FALSE(s.m_losing) << "the chain reached the end: the soak did not run its course";
  // Live neighbours are never closer than their spacing, but for the
  // thousandth a closing gap may overshoot, and for the frame in which an
  // inserted gem finishes growing while a bounce behind it holds the push
  // (a frame's growth at most, put right the next frame).
  EXPECT_LE(worstShortfall, 1.2f * kDt + 0.0011f);
  EXPECT_LE(longestShortRun, 1);
  EXPECT_GT(shots, 600);
  EXPECT_GT(s.m_levelScore, 0);
  EXPECT_GT(s.m_levelCombos, 0);  // gaps closed and matched again
  EXPECT_GT(g_chain.size(), 300u);  // and the chain grew long
  EXPECT_GT(g_chainController.m_spawnedCount, 0);
  // Nothing piles up: effects and shots leave as fast as they come.
  EXPECT_LT(worstEffects, 200);
  EXPECT_LT(worstShots, 40);
  for (int i = 0; i < 600; ++i) {
    g_flyingGems.SetSize(0);
    g_worldEffects.Update(kDt);
    g_screenEffects.Update(kDt);
  }
  EXPECT_EQ(g_worldEffects.GetCount() + g_screenEffects.GetCount(), 0);
}

}  // namespace
