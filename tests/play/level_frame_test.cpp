// The level frame on real level files: the aim (never into a tunnel, the
// earlier of two at the same distance), the challenge waves, the end of the
// level, the timed power-up and its restock, what a paused frame still runs,
// and the frame that opens the shop.
#include <cmath>

#include "engine/framework/HitTests.h"
#include "frontend/ShopItem.h"
#include "game/app/GameState.h"
#include "game/app/LevelFrame.h"
#include "game/chain/Gem.h"
#include "game/effects/EffectList.h"
#include "game/shooter/Shooter.h"
#include "level_fixture.h"

namespace {

// The first stage level whose track runs through a tunnel, and a hidden point of it.
bool FindTunnel(int* level, int* point) {
  for (int l = 1; l <= kStageLevelCount; ++l) {
    g_session.m_level = l;
    g_gameApp.LoadLevel();
    // A hidden point well inside the tunnel, with hidden points on both sides.
    for (int k = 3; k + 2 < g_levelPath.GetCount(); ++k)
      if (g_levelPath[k - 1].type == PT_HIDDEN && g_levelPath[k].type == PT_HIDDEN &&
          g_levelPath[k + 1].type == PT_HIDDEN) {
        *level = l;
        *point = k;
        return true;
      }
  }
  return false;
}

Gem& AddGem(float x, float z, int segment, int colour = 0) {
  Gem g;
  g.Init();
  g.m_colors[0] = colour;
  g.m_layers = 1;
  g.SetLayerColor(0);
  g.m_segment = segment;
  g.m_pathX = x;
  g.m_pathZ = z;
  g.m_pos = Vec3{x, 0.14f, z};
  g_chain.push_back(g);
  return g_chain.back();
}

int VisibleSegment() {
  for (int k = 1; k < g_levelPath.GetCount(); ++k)
    if (g_levelPath[k].type == PT_NORMAL) return k;
  return 1;
}

class AimTest : public LevelTest {};

TEST_F(AimTest, AGemInATunnelIsNeverAimedAtEvenWhenNearer) {
  int level = 0, k = 0;
  ASSERT_TRUE(FindTunnel(&level, &k));
  g_chain.clear();
  Shooter& sh = g_shooter;
  const PathPoint& hidden = g_levelPath[k];
  float dir[2] = {hidden.x - sh.m_pos.x, hidden.z - sh.m_pos.z};
  const float len = std::hypot(dir[0], dir[1]);
  ASSERT_GT(len, 0.5f);
  dir[0] /= len;
  dir[1] /= len;
  g_mouseFloorPoint = Vec3{sh.m_pos.x + dir[0] * 9.0f, 0.14f, sh.m_pos.z + dir[1] * 9.0f};
  sh.TurnTowards(g_mouseFloorPoint);
  sh.UpdateDirections();

  Gem& inTunnel = AddGem(hidden.x, hidden.z, k);
  Gem& beyond = AddGem(sh.m_pos.x + dir[0] * (len + 0.6f), sh.m_pos.z + dir[1] * (len + 0.6f), VisibleSegment());
  g_gameApp.UpdateAimTarget();
  EXPECT_EQ(sh.m_pAimedGem, &beyond);

  // Out of the tunnel the same gem is the nearer one and is aimed at.
  inTunnel.m_segment = VisibleSegment();
  g_gameApp.UpdateAimTarget();
  EXPECT_EQ(sh.m_pAimedGem, &inTunnel);
  const float ox = sh.m_launchPoint.x, oz = sh.m_launchPoint.z;
  EXPECT_NEAR(sh.m_aimDistance, std::hypot(hidden.x - ox, hidden.z - oz), 1e-4f);
}

TEST_F(AimTest, OfTwoGemsAtTheSameDistanceTheEarlierIsAimedAt) {
  Start(1);
  g_chain.clear();
  Shooter& sh = g_shooter;
  sh.m_pos = Vec3{0, 0, 0};
  g_mouseFloorPoint = Vec3{5.0f, 0.14f, 0.0f};
  sh.TurnTowards(g_mouseFloorPoint);
  sh.UpdateDirections();
  const int seg = VisibleSegment();
  // Mirror images across the ray: the same distance from its start.
  Gem& first = AddGem(2.0f, 0.05f, seg, 1);
  Gem& second = AddGem(2.0f, -0.05f, seg, 2);
  g_gameApp.UpdateAimTarget();
  EXPECT_EQ(sh.m_pAimedGem, &first);
  // A gem nearer than both wins wherever it stands in the chain.
  Gem& nearer = AddGem(1.5f, 0.0f, seg, 3);
  g_gameApp.UpdateAimTarget();
  EXPECT_EQ(sh.m_pAimedGem, &nearer);
  // Nothing on the ray: no gem, and the distance back at 10.
  g_mouseFloorPoint = Vec3{0.0f, 0.14f, 5.0f};
  sh.TurnTowards(g_mouseFloorPoint);
  sh.UpdateDirections();
  g_gameApp.UpdateAimTarget();
  EXPECT_EQ(sh.m_pAimedGem, nullptr);
  EXPECT_FLOAT_EQ(sh.m_aimDistance, 10.0f);
  (void)second;
}

// Frame by frame with Eagle Eye on and the mouse over the tunnel: the chain
// rolls through it, gems hidden in it lie on the aim's ray, and none of them
// is ever the aimed gem.
TEST_F(AimTest, FrameByFrameTheAimNeverPicksAGemInATunnel) {
  int level = 0, k = 0;
  ASSERT_TRUE(FindTunnel(&level, &k));
  g_gameApp.BeginLevel();
  GameSession& s = g_session;
  const PathPoint& hidden = g_levelPath[k];
  Shooter& sh = g_shooter;
  ScriptedPlayer player(H());
  player.shoot = false;
  int hiddenOnRay = 0;
  for (int f = 0; f < 60 * 240 && !s.m_losing && !s.m_lifeLostShown; ++f) {
    s.m_eagleEyeOn = 1;
    s.m_eagleEyeTime = 100.0f;
    E().m_rayOrigin = Vec3{hidden.x, 5.0f, hidden.z};
    E().m_rayDir = Vec3{0.0f, -1.0f, 0.0f};
    player.Frame();
    if (sh.m_pAimedGem) {
      const Gem& g = *sh.m_pAimedGem;
      ASSERT_NE(g_levelPath[g.m_segment].type, PT_HIDDEN) << "frame " << f;
    }
    float dir[2] = {hidden.x - sh.m_pos.x, hidden.z - sh.m_pos.z};
    const float len = std::hypot(dir[0], dir[1]);
    dir[0] /= len;
    dir[1] /= len;
    const float from[2] = {sh.m_launchPoint.x, sh.m_launchPoint.z};
    for (const Gem& g : g_chain) {
      const float c[2] = {g.m_pathX, g.m_pathZ};
      if (g.m_alive && g_levelPath[g.m_segment].type == PT_HIDDEN && RayCircleHit(from, dir, c, 0.12f)) {
        ++hiddenOnRay;
        break;
      }
    }
  }
  EXPECT_GT(hiddenOnRay, 10) << "the chain never passed under the mouse in level " << level;
}

// Waves from 8 to 9 ... 20 to 21: (wave reached, speed, colours, maxDelta,
// no-repeat, slowKf, target) from the values before it.
struct WaveCase {
  int fromWave;
  float speed;
  int norepeat;
  float slowKf;
  int wave;
  float wantSpeed;
  int wantColors;
  float wantMaxDelta;
  int wantNorepeat;
  float wantSlowKf;
  int wantTarget;
};

class ChallengeWaveTest : public LevelTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(ChallengeWaveTest, ReachingTheTargetStartsTheNextWaveInTheSameFrame) {
  const WaveCase c = GetParam();
  g_session.m_challengeTower = 0;
  StartChallenge();
  GameSession& s = g_session;
  ASSERT_EQ(s.m_level, kFirstTowerLevel);
  Frames(120);
  ASSERT_FALSE(g_chain.empty());
  s.m_challengeWave = c.fromWave;
  s.m_baseSpeed = c.speed;
  s.m_norepeat = c.norepeat;
  s.m_slowKf = c.slowKf;
  s.m_levelScore = s.m_targetScore;
  s.m_fillRatio = s.m_fillBarShown = 1.0f;
  s.m_fillBarFull = 1;
  const float clock = s.m_levelTime;
  const size_t gems = g_chain.size();
  Frames(1);
  EXPECT_EQ(s.m_challengeWave, c.wave);
  EXPECT_NEAR(s.m_baseSpeed, c.wantSpeed, 1e-5f);
  EXPECT_EQ(s.m_colorCount, c.wantColors);
  EXPECT_NEAR(s.m_maxDelta, c.wantMaxDelta, 1e-6f);
  EXPECT_FLOAT_EQ(s.m_minDelta, -0.1f);
  EXPECT_EQ(s.m_norepeat, c.wantNorepeat);
  EXPECT_NEAR(s.m_slowKf, c.wantSlowKf, 1e-6f);
  EXPECT_EQ(s.m_targetScore, c.wantTarget);
  EXPECT_EQ(s.m_levelScore, 0);
  EXPECT_EQ(s.m_fillBarFull, 0);
  EXPECT_FLOAT_EQ(s.m_fillRatio, 0.0f);
  EXPECT_FLOAT_EQ(s.m_fillBarShown, 0.0f);
  EXPECT_FLOAT_EQ(s.m_levelTime, clock);  // the clock stands in that frame
  EXPECT_EQ(s.m_completionWalk, 0);
  EXPECT_GE(g_chain.size(), gems);  // the chain keeps rolling
  EXPECT_EQ(s.m_levelComplete, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Waves, ChallengeWaveTest,
    ::testing::Values(WaveCase{8, 1.0f, 62, 0.5f, 9, 1.08f, 4, 0.4f, 63, 0.55f, 14000},
                      WaveCase{9, 1.08f, 63, 0.55f, 10, 0.5f, 5, 0.3f, 60, 0.2f, 15000},
                      WaveCase{10, 0.5f, 60, 0.2f, 11, 0.56f, 5, 0.3f, 61, 0.25f, 16000},
                      WaveCase{19, 1.04f, 69, 0.65f, 20, 0.5f, 6, 0.1f, 60, 0.2f, 25000},
                      WaveCase{20, 0.5f, 60, 0.2f, 21, 0.54f, 6, 0.1f, 61, 0.25f, 26000},
                      // The caps: speed 70, no-repeat 99, slowKf 1.
                      WaveCase{4, 69.98f, 99, 0.99f, 5, 70.0f, 4, 0.4f, 99, 1.0f, 10000}));

class LevelEndTest : public LevelTest {};

// The target reached with the chain still there: the clock stops, nothing
// ends until the chain is gone; then 0.1 s of empty chain, the walk, and the
// completion only once both effect lists are empty.
TEST_F(LevelEndTest, CompletionWaitsForTheEmptyChainThenForBothEffectLists) {
  Start(1);
  GameSession& s = g_session;
  Frames(60);
  ASSERT_FALSE(g_chain.empty());
  s.m_levelScore = s.m_targetScore;
  const float clock = s.m_levelTime;
  Frames(30);
  EXPECT_FLOAT_EQ(s.m_levelTime, clock);
  EXPECT_EQ(s.m_completionWalk, 0);

  g_chain.clear();
  H().music.orders.clear();
  Frames(6);  // 0.1 s: not yet past it
  EXPECT_EQ(s.m_completionWalk, 0);
  Frames(1);
  EXPECT_EQ(s.m_completionWalk, 1);
  ASSERT_EQ(H().music.orders.size(), 1u);
  EXPECT_EQ(H().music.orders[0], 63);
  EXPECT_EQ(g_worldEffects.GetCount(), 1);

  // A screen effect still running holds the completion back after the walk.
  struct Hold : Effect {
    void Update(float) override {}
    void Render() override {}
  };
  Hold* hold = new Hold();
  hold->m_alive = 1;
  g_screenEffects.Add(hold);
  for (int i = 0; i < 60 * 30 && g_worldEffects.GetCount() > 0; ++i) Frames(1);
  ASSERT_EQ(g_worldEffects.GetCount(), 0);
  Frames(5);
  EXPECT_EQ(s.m_levelComplete, 0);
  hold->m_alive = 0;
  // From here every frame's end test sees the lists as they were left by the
  // frame before: the completion comes in the first frame that finds both empty.
  bool emptyBefore = false;
  for (int i = 0; i < 60 * 10 && !s.m_levelComplete; ++i) {
    emptyBefore = g_worldEffects.GetCount() == 0 && g_screenEffects.GetCount() == 0;
    Frames(1);
    if (!emptyBefore) {
      EXPECT_EQ(s.m_levelComplete, 0);
    }
  }
  EXPECT_TRUE(emptyBefore);
  EXPECT_EQ(s.m_levelComplete, 1);
  EXPECT_EQ(s.m_paused, 1);
}

TEST_F(LevelEndTest, APausedFrameKeepsTheGateOpeningButNotTheWorld) {
  Start(2);
  GameSession& s = g_session;
  s.m_paused = 1;
  s.m_fillRatio = 0.5f;
  const float gate = s.m_gateTime;
  const float clock = s.m_levelTime;
  Frames(60);
  EXPECT_NEAR(s.m_gateTime, gate + 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(s.m_fillBarShown, 0.0f);
  EXPECT_FLOAT_EQ(s.m_levelTime, clock);
  EXPECT_TRUE(g_chain.empty());
  EXPECT_NEAR(g_pauseDim, 0.5f, 1e-6f);  // 1.2 a second, at most 0.5
  // The gate animation lasts four seconds from a level start and then stops.
  Frames(60 * 4);
  EXPECT_EQ(s.m_gateOpening, 0);
  s.m_paused = 0;
  Frames(60);
  EXPECT_NEAR(s.m_fillBarShown, 0.5f, 1e-6f);  // 0.9 a second, never past the ratio
}

TEST_F(LevelEndTest, TheTimedPowerUpFiresAfter45SecondsAndTheShopIsRestocked) {
  Profile& p = g_session.m_profile;
  ShopItem skin, bonus, bonus2, shop0, shop1;
  skin.Set(IT_SKIN, 3, 0);
  bonus.Set(IT_BONUS, 1, 300);
  bonus2.Set(IT_BONUS, 7, 300);
  p.m_inventory.SetSize(0);
  p.m_inventory.Add(skin);
  p.m_inventory.Add(bonus);
  p.m_inventory.Add(bonus2);
  p.m_equippedIndex = 2;
  shop0.Set(IT_SKIN, 4, 100);
  shop1.Set(IT_BONUS, 5, 600);  // the second place already holds kind 5
  p.m_shopItems.SetSize(0);
  p.m_shopItems.Add(shop0);
  p.m_shopItems.Add(shop1);
  Start(3);
  GameSession& s = g_session;
  ASSERT_EQ(s.m_timedItem, 1);
  ASSERT_FLOAT_EQ(s.m_timedItemDelay, 45.0f);
  // rand() mod 4 = 1 draws kind 5, the kind already offered: kind 4 instead.
  s.m_timedItemTime = 45.0f - 0.5f / 60.0f;
  std::vector<int> script(200000, 0);
  script[0] = 1;
  H().rand.Script(script);
  Frames(1);
  EXPECT_EQ(s.m_timedItem, 7);  // the next owned power-up, with a fresh clock
  EXPECT_FLOAT_EQ(s.m_timedItemTime, 0.0f);
  ASSERT_EQ(p.m_inventory.GetSize(), 2);
  EXPECT_EQ(p.m_inventory[1].m_subType, 7);
  EXPECT_EQ(p.m_equippedIndex, 1);
  ASSERT_EQ(p.m_shopItems.GetSize(), 3);
  EXPECT_EQ(p.m_shopItems[1].m_type, IT_BONUS);
  EXPECT_EQ(p.m_shopItems[1].m_subType, 4);
  EXPECT_EQ(p.m_shopItems[1].m_price, 400);
}

// The frame in which the level opens the shop draws the shop only.
TEST_F(LevelEndTest, TheFrameThatOpensTheShopRunsTheShopAndDrawsNoLevel) {
  Start(4);
  Frames(5);
  struct OpenShop : Effect {
    void Update(float) override {
      g_session.m_gameState = GS_SHOP;
      m_alive = 0;
    }
    void Render() override {}
  };
  OpenShop* open = new OpenShop();
  open->m_alive = 1;
  g_screenEffects.Add(open);
  g_gameApp.UpdateLevel(1.0f / 60.0f);
  EXPECT_EQ(g_frontEnd.shopUpdate, 1);
  EXPECT_EQ(Count("BeginFrame"), 0);
  E().Clear();
  // A level frame drawn normally begins and ends one frame.
  g_session.m_gameState = GS_LEVEL;
  g_gameApp.UpdateLevel(1.0f / 60.0f);
  EXPECT_EQ(Count("BeginFrame"), 1);
  EXPECT_EQ(g_frontEnd.shopUpdate, 1);
}

}  // namespace
