// The bonus weapons: shots per bonus, the stack, and each weapon's firing,
// hits, points and timing; the camera shake of hits.
#include <cmath>
#include <vector>

#include "engine/framework/MouseEvent.h"
#include "engine/framework/SoundId.h"
#include "game/chain/ChainController.h"
#include "game/track/Path.h"
#include "game/shooter/WeaponShake.h"
#include "shooter_fixture.h"

namespace {

// A stand-in for the camera's scripted motion: a shake runs once started.
struct FakeCamera {
  int active = 0;
  int hasEnd = 0;
  float end[3] = {0, 0, 0};
  std::vector<float> amplitudes;
  std::vector<std::vector<float>> bases;
};
FakeCamera* g_fake = nullptr;

int FakeActive() { return g_fake->active; }
int FakeResting(float out[3]) {
  if (!g_fake->hasEnd) return 0;
  for (int i = 0; i < 3; ++i) out[i] = g_fake->end[i];
  return 1;
}
void FakeShake(float amplitude, const float base[3]) {
  g_fake->amplitudes.push_back(amplitude);
  g_fake->bases.push_back({base[0], base[1], base[2]});
  g_fake->active = 1;
  g_fake->hasEnd = 1;
  for (int i = 0; i < 3; ++i) g_fake->end[i] = base[i];
}

}  // namespace

class WeaponsTest : public ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    g_fake = &m_camera;
    g_weaponCameraLink = WeaponCameraLink{&FakeActive, &FakeResting, &FakeShake};
  }
  void TearDown() override {
    g_weaponCameraLink = WeaponCameraLink{nullptr, nullptr, nullptr};
    g_fake = nullptr;
    ShooterTest::TearDown();
  }

  // Frames of the creature and its projectiles until none is left (or the
  // time runs out).
  void Fly(float seconds = 5.0f, float dt = 0.01f) {
    for (float t = 0; t < seconds && g_shooter.m_projectiles.GetSize() > 0; t += dt) g_shooter.Update(dt);
  }

  FakeCamera m_camera;
};

// Each weapon bonus gives its number of shots; pressing until they are used
// brings the plain gem back.
TEST_F(WeaponsTest, EachBonusGivesItsShotsAndTheModeReturnsToNormalWhenSpent) {
  struct Case {
    int bonus, mode, presses;
  };
  const Case cases[] = {{2, WM_FIREBALL, 1}, {4, WM_BURNING_EYES, 5}, {5, WM_ICE, 3}, {6, WM_ROCK_GUN, 12},
                        {7, WM_RAINBOW, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bonus " << c.bonus);
    ActivateBonus(c.bonus);
    ASSERT_EQ(g_shooter.m_bonusStackCount, 1);
    EXPECT_EQ(g_shooter.m_bonusStack[0].bonus, c.bonus);
    EXPECT_EQ(g_shooter.m_bonusStack[0].shots, c.presses);
    EXPECT_EQ(g_shooter.m_mode, c.mode);
    int presses = 0;
    while (g_shooter.m_mode != WM_NORMAL && presses < 50) {
      if (c.bonus == 4) g_shooter.m_pAimedGem = &AddChainGem(1, 0);
      g_shooter.m_reloadTimer = 0;
      Press();
      Release();
      ++presses;
    }
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(g_shooter.m_bonusStackCount, 0);
    g_chain.clear();
    g_shooter.m_pAimedGem = nullptr;
    g_shooter.m_projectiles.SetSize(0);
    g_flyingGems.SetSize(0);
  }
}

TEST_F(WeaponsTest, TheSameWeaponOnTopAddsShotsWithoutAHint) {
  g_session.m_level = 3;
  g_shooter.AddBonusShots(5, 3);
  EXPECT_EQ(g_shooter.m_hintOn, 1);
  EXPECT_EQ(H().script.Count("EF_Fireworks_2d"), 1);
  EXPECT_EQ(H().script.calls[0].cursor2d[0], 50.0f);
  EXPECT_EQ(H().script.calls[0].cursor2d[1], 550.0f);
  g_shooter.m_hintOn = 0;
  g_shooter.m_mode = WM_NORMAL;  // as if something had put the plain gem back
  g_shooter.AddBonusShots(5, 3);
  EXPECT_EQ(g_shooter.m_bonusStackCount, 1);
  EXPECT_EQ(g_shooter.m_bonusStack[0].shots, 6);
  EXPECT_EQ(g_shooter.m_hintOn, 0);
  EXPECT_EQ(g_shooter.m_mode, WM_NORMAL);
  EXPECT_EQ(H().script.Count("EF_Fireworks_2d"), 1);
}

TEST_F(WeaponsTest, ANinthWeaponReplacesTheTopAndASpentWeaponBringsBackTheOneBelow) {
  const int kinds[8] = {2, 5, 4, 6, 7, 2, 5, 4};
  for (int k : kinds) g_shooter.AddBonusShots(k, 1);
  EXPECT_EQ(g_shooter.m_bonusStackCount, 8);
  g_shooter.AddBonusShots(6, 12);
  EXPECT_EQ(g_shooter.m_bonusStackCount, 8);
  EXPECT_EQ(g_shooter.m_bonusStack[7].bonus, 6);
  EXPECT_EQ(g_shooter.m_bonusStack[7].shots, 12);
  EXPECT_EQ(g_shooter.m_bonusStack[6].bonus, 5);
  EXPECT_EQ(g_shooter.m_mode, WM_ROCK_GUN);

  for (int i = 0; i < 12; ++i) g_shooter.ConsumeBonusShot();
  EXPECT_EQ(g_shooter.m_bonusStackCount, 7);
  EXPECT_EQ(g_shooter.m_mode, WM_ICE);
  // Kinds that are no weapon are kept but leave the mode alone.
  g_shooter.AddBonusShots(1, 2);
  EXPECT_EQ(g_shooter.m_mode, WM_ICE);
  // An empty stack and a used shot: the plain gem.
  g_shooter.m_bonusStackCount = 0;
  g_shooter.m_mode = WM_FIREBALL;
  g_shooter.ConsumeBonusShot();
  EXPECT_EQ(g_shooter.m_mode, WM_NORMAL);
}

// The fireball scores once, when its blast starts, for every gem within 1.4;
// the blast then grows at 4 units a second and burns what it reaches.
TEST_F(WeaponsTest, TheFireballScoresAtTheStartOfItsBlastAndBurnsAsItGrows) {
  Gem& first = AddChainGem(1.0f, 0.0f);
  Gem& near = AddChainGem(1.5f, 0.3f);
  Gem& edge = AddChainGem(2.1f, 0.0f);
  Gem& outside = AddChainGem(3.0f, 0.0f);
  Gem& drifter = AddChainGem(2.9f, 0.8f);
  g_shooter.AddBonusShots(2, 1);
  Press();
  ASSERT_EQ(g_shooter.m_projectiles.GetSize(), 1);
  const Projectile& p = g_shooter.m_projectiles[0];
  EXPECT_NEAR(p.m_pos.x, 0.28f, 1e-6f);
  EXPECT_EQ(p.m_pos.y, 0.124f);
  EXPECT_EQ(p.m_vel.x, 3.0f);
  EXPECT_EQ(g_shooter.m_mode, WM_NORMAL);
  EXPECT_EQ(H().sound.Count(SND_LAUNCH_FIREBALL), 1);

  for (int i = 0; i < 500 && !g_shooter.m_projectiles[0].m_exploding; ++i) g_shooter.Update(0.01f);
  ASSERT_EQ(g_shooter.m_projectiles[0].m_exploding, 1);
  const Vec3 at = g_shooter.m_projectiles[0].m_pos;
  EXPECT_LT(at.x, 1.0f);
  // first, near and edge lie within 1.4 of the blast: 3 gems and 100.
  EXPECT_EQ(g_session.m_levelScore, 3 * 30 + 100);
  EXPECT_EQ(H().sound.Count(SND_EXPLODE_FIREBALL), 1);
  EXPECT_EQ(H().script.Count("EF_FireballFlash"), 1);
  EXPECT_EQ(LiveChainGems(), 5);  // nothing burns before the blast grows

  g_shooter.Update(0.1f);
  EXPECT_NEAR(g_shooter.m_projectiles[0].m_radius, 0.4f, 1e-5f);
  EXPECT_EQ(first.m_alive, 0);
  EXPECT_EQ(near.m_alive, 1);
  // A gem that drifts into the blast later burns without points.
  drifter.m_pathX = 1.2f;
  drifter.m_pathZ = 0.2f;
  for (int i = 0; i < 30 && g_shooter.m_projectiles.GetSize() > 0; ++i) g_shooter.Update(0.01f);
  EXPECT_EQ(g_shooter.m_projectiles.GetSize(), 0);
  EXPECT_EQ(near.m_alive, 0);
  EXPECT_EQ(edge.m_alive, 0);
  EXPECT_EQ(drifter.m_alive, 0);
  EXPECT_EQ(outside.m_alive, 1);
  EXPECT_EQ(g_session.m_levelScore, 190);
  // A hard shake, whatever the camera was doing.
  ASSERT_EQ(m_camera.amplitudes.size(), 1u);
  EXPECT_EQ(m_camera.amplitudes[0], 0.9f);
}

TEST_F(WeaponsTest, TheBlastGrowsToFullSizeInAboutASeventhOfASecond) {
  Projectile p;
  p.m_type = PT_FIREBALL;
  p.m_pos = Vec3{5, 0.124f, 5};
  p.StartBlast();
  int frames = 0;
  while (p.m_alive && frames < 1000) {
    p.Update(0.001f);
    ++frames;
  }
  EXPECT_NEAR(frames, 350, 2);
  EXPECT_EQ(p.m_radius, 1.4f);
}

// The ice ball smashes every gem within 0.48 of its way and flies on; points
// come only while the camera is still.
TEST_F(WeaponsTest, TheIceBallSmashesWithinItsRadiusAndScoresOncePerShake) {
  Gem& onPath = AddChainGem(1.5f, 0.0f);
  Gem& inside = AddChainGem(2.0f, 0.45f);
  Gem& outside = AddChainGem(2.5f, 0.62f);
  Gem& later = AddChainGem(4.0f, -0.3f);
  g_shooter.AddBonusShots(5, 3);
  Press();
  EXPECT_EQ(H().sound.Count(SND_LAUNCH_ICE), 1);
  EXPECT_EQ(g_shooter.m_projectiles[0].m_radius, 0.48f);
  Fly(1.0f);
  EXPECT_EQ(onPath.m_alive, 0);
  EXPECT_EQ(inside.m_alive, 0);
  EXPECT_EQ(outside.m_alive, 1);
  EXPECT_EQ(g_session.m_levelScore, 4 * 30 + 10);  // once: the shake covers the rest
  EXPECT_EQ(m_camera.amplitudes, std::vector<float>({0.3f}));

  m_camera.active = 0;  // the shake is over
  Fly(5.0f);
  EXPECT_EQ(later.m_alive, 0);
  EXPECT_EQ(g_session.m_levelScore, 2 * 130);
  EXPECT_EQ(g_shooter.m_projectiles.GetSize(), 0);  // left the arena in the end
  EXPECT_EQ(H().sound.Count(SND_EXPLODE_ICE), 3);
}

TEST_F(WeaponsTest, RocksFlyInPairsFromTheMuzzlesAndScoreFiftyFiveAGem) {
  g_shooter.AddBonusShots(6, 12);
  Press();
  ASSERT_EQ(g_shooter.m_projectiles.GetSize(), 2);
  const Projectile& left = g_shooter.m_projectiles[0];
  const Projectile& right = g_shooter.m_projectiles[1];
  EXPECT_NEAR(left.m_pos.x, 0.2f, 1e-6f);
  EXPECT_NEAR(left.m_pos.z, -0.18f, 1e-6f);
  EXPECT_NEAR(right.m_pos.z, 0.18f, 1e-6f);
  EXPECT_EQ(left.m_pos.y, 0.124f);
  EXPECT_EQ(left.m_vel.x, 6.0f);
  EXPECT_EQ(left.m_hitRadius, 0.02f);
  EXPECT_EQ(g_shooter.m_recoil, 0.05f);
  EXPECT_EQ(H().sound.Count(SND_LAUNCH_ROCK), 1);

  Release();
  Gem& a = AddChainGem(1.0f, -0.18f);
  Gem& b = AddChainGem(1.0f, 0.25f);
  Gem& c = AddChainGem(1.6f, -0.18f);
  Fly();
  EXPECT_EQ(a.m_alive, 0);
  EXPECT_EQ(b.m_alive, 0);
  EXPECT_EQ(c.m_alive, 1);  // the rock died on the first gem
  EXPECT_EQ(g_session.m_levelScore, 2 * 55);
  EXPECT_EQ(H().sound.Count(SND_EXPLODE_ICE), 2);
}

// Holding the button fires a pair at once, then after 0.3 s, 0.2 s and every
// 0.12 s until the 12 shots are used; then the plain gem and its reload.
TEST_F(WeaponsTest, HoldingTheRockGunFiresAtGrowingSpeedUntilTheShotsAreUsed) {
  g_shooter.AddBonusShots(6, 12);
  Press();
  std::vector<int> fireFrames = {0};
  const float dt = 0.001f;
  for (int frame = 1; frame < 3000 && g_shooter.m_mode == WM_ROCK_GUN; ++frame) {
    size_t before = H().sound.calls.size();
    g_shooter.Update(dt);
    for (size_t i = before; i < H().sound.calls.size(); ++i)
      if (H().sound.calls[i].id == SND_LAUNCH_ROCK) fireFrames.push_back(frame);
  }
  ASSERT_EQ(fireFrames.size(), 12u);
  EXPECT_NEAR(fireFrames[1] - fireFrames[0], 300, 2);
  EXPECT_NEAR(fireFrames[2] - fireFrames[1], 200, 2);
  for (size_t i = 3; i < fireFrames.size(); ++i) EXPECT_NEAR(fireFrames[i] - fireFrames[i - 1], 120, 2);
  EXPECT_EQ(g_shooter.m_mode, WM_NORMAL);
  EXPECT_EQ(g_shooter.m_bonusStackCount, 0);
  EXPECT_NEAR(g_shooter.m_reloadTimer, 0.2f, 0.002f);
}

TEST_F(WeaponsTest, TheRockGunStopsWhenTheButtonIsReleased) {
  g_shooter.AddBonusShots(6, 12);
  Press();
  Run(0.25f);
  Release();
  Run(2.0f);
  EXPECT_EQ(H().sound.Count(SND_LAUNCH_ROCK), 1);
  EXPECT_EQ(g_shooter.m_bonusStack[0].shots, 11);
  EXPECT_EQ(g_shooter.m_recoil, 0.0f);  // springs back at 0.1 a second
}

TEST_F(WeaponsTest, BurningEyesNeedAnAimedGem) {
  g_shooter.AddBonusShots(4, 5);
  Press();
  EXPECT_EQ(g_shooter.m_bonusStack[0].shots, 5);
  EXPECT_EQ(g_session.m_levelScore, 0);
  EXPECT_EQ(H().sound.Count(SND_BURNING_EYES_FIRE), 0);

  Gem& target = AddChainGem(2.0f, 0.0f);
  g_shooter.m_pAimedGem = &target;
  Press();
  EXPECT_EQ(target.m_alive, 0);
  EXPECT_EQ(g_session.m_levelScore, 60);
  EXPECT_EQ(g_shooter.m_beamFlash, 1.0f);
  EXPECT_EQ(g_shooter.m_bonusStack[0].shots, 4);
  EXPECT_EQ(H().sound.Count(SND_BURNING_EYES_FIRE), 1);
  EXPECT_EQ(H().script.Count("EF_BallExplosionFireball"), 1);

  // The same gem, destroyed already, is no target a second time.
  Press();
  EXPECT_EQ(g_session.m_levelScore, 60);
  EXPECT_EQ(g_shooter.m_bonusStack[0].shots, 4);
}

TEST_F(WeaponsTest, TheEyeBeamsRunFromBothEyesToTheAimedGemAndWidenAfterAShot) {
  g_shooter.AddBonusShots(4, 5);
  g_shooter.m_aimDistance = 1.0f;
  g_shooter.m_beamFlash = 0.5f;
  E().Clear();
  g_shooter.Render();
  std::vector<EngineCall> lines = E().Calls("DrawLine");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].args[0], 0.16f, 1e-6f);
  EXPECT_NEAR(lines[0].args[1], 0.24f, 1e-6f);
  EXPECT_NEAR(lines[0].args[2], 0.1f, 1e-6f);
  EXPECT_NEAR(lines[1].args[2], -0.1f, 1e-6f);
  EXPECT_NEAR(lines[0].args[3], 0.3f + 1.02f, 1e-5f);
  std::vector<EngineCall> quads = E().Calls("DrawQuad");
  ASSERT_EQ(quads.size(), 2u);
  // Half the beam's width at the eye is 2.5 of the creature's units, here
  // widened by half for the flash.
  EXPECT_NEAR(quads[0].args[2], 0.1f + 1.5f * 0.05f, 1e-6f);
  // The quads take the beams' own red at half strength, not a colour left
  // over from earlier quads.
  std::vector<EngineCall> quadColours = E().Calls("SetQuadColor");
  ASSERT_FALSE(quadColours.empty());
  const EngineCall& c = quadColours.back();
  EXPECT_FLOAT_EQ(c.args[0], 1.0f);
  EXPECT_EQ(c.args[1], c.args[2]);
  EXPECT_GE(c.args[1], 0.1f);
  EXPECT_LE(c.args[1], 0.4f);
  EXPECT_FLOAT_EQ(c.args[3], 0.5f);
}

// A press during the reload uses up a rainbow shot without firing one.
TEST_F(WeaponsTest, RainbowPressesDuringTheReloadUseUpAShot) {
  g_shooter.AddBonusShots(7, 4);
  Press();
  ASSERT_EQ(g_flyingGems.GetSize(), 1);
  EXPECT_EQ(g_flyingGems[0].m_rainbow, 1);
  EXPECT_EQ(g_shooter.m_bonusStack[0].shots, 3);
  Run(0.1f);
  Press();
  EXPECT_EQ(g_flyingGems.GetSize(), 1);
  EXPECT_EQ(g_shooter.m_bonusStack[0].shots, 2);
  Run(0.15f);
  Press();
  EXPECT_EQ(g_flyingGems.GetSize(), 2);
  EXPECT_EQ(g_shooter.m_bonusStack[0].shots, 1);
}

TEST_F(WeaponsTest, AProjectileBeyondTheArenaAtItsAngleDiesSilently) {
  for (float& r : g_session.m_arenaRadius) r = 10.0f;
  // Straight ahead (+x, direction 0) the arena ends early.
  g_session.m_arenaRadius[0] = g_session.m_arenaRadius[359] = 0.5f;
  g_shooter.AddBonusShots(2, 1);
  Press();
  AddChainGem(0.8f, 0.0f);
  Fly(1.0f);
  EXPECT_EQ(g_shooter.m_projectiles.GetSize(), 0);
  EXPECT_EQ(LiveChainGems(), 1);
  EXPECT_EQ(g_session.m_levelScore, 0);
  EXPECT_EQ(H().script.Count("EF_FireballFlash"), 0);
}

TEST_F(WeaponsTest, HeldWeaponsTrailTheirEffectsFromTheMouth) {
  g_shooter.AddBonusShots(2, 1);
  Run(0.2f);
  EXPECT_NEAR(H().script.Count("EF_FireballRun"), 4, 1);
  EXPECT_NEAR(H().script.calls.back().cursor.x, 0.28f, 1e-6f);
  EXPECT_EQ(H().script.calls.back().cursor.y, 0.124f);
  EXPECT_NEAR(g_shooter.m_heldBallRot.x, 20.0f, 0.01f);
  g_shooter.AddBonusShots(5, 3);
  H().script.calls.clear();
  Run(0.2f);
  EXPECT_GE(H().script.Count("EF_IceRun"), 6);
  EXPECT_LE(H().script.Count("EF_IceRun"), 10);
}

// A shake that starts while the level's fly-in runs is centred where the
// flight ends, so the camera lands on its level position; an ice hit never
// interrupts another motion.
TEST_F(WeaponsTest, AShakeDuringACameraFlightEndsOnTheFlightsTarget) {
  m_camera.active = 1;
  m_camera.hasEnd = 1;
  m_camera.end[0] = 30, m_camera.end[1] = 40, m_camera.end[2] = 5;
  StartWeaponShake(0.3f, 1);
  EXPECT_TRUE(m_camera.amplitudes.empty());
  StartWeaponShake(0.9f, 0);
  ASSERT_EQ(m_camera.bases.size(), 1u);
  EXPECT_EQ(m_camera.bases[0], std::vector<float>({30, 40, 5}));
  // A second hard shake keeps the first one's centre.
  StartWeaponShake(0.9f, 0);
  EXPECT_EQ(m_camera.bases[1], std::vector<float>({30, 40, 5}));
}

// The weapon rows rise from y 550, 50 pixels apart: the stack from its bottom
// entry, Eagle Eye, the waiting power-up, then the skin's periodic kinds
// (money and Eagle Eye left out), each with its icon and fill bar.
TEST_F(WeaponsTest, TheWeaponRowsStackUpFromTheBottomLeft) {
  g_shooter.AddBonusShots(2, 1);
  g_shooter.AddBonusShots(6, 12);
  g_session.m_eagleEyeOn = 1;
  g_session.m_eagleEyeTime = 12.5f;
  g_session.m_timedItem = 5;
  g_session.m_timedItemTime = 22.5f;
  g_session.m_timedItemDelay = 45.0f;
  g_session.ApplySkinPowers(16, 1);
  g_session.m_skinBonusTimer = 25.0f;
  E().Clear();
  g_shooter.DrawHud();

  std::vector<std::pair<float, float>> icons;
  std::vector<EngineCall> bars;
  for (const EngineCall& c : E().Calls("DrawSprite")) {
    if (c.args[0] == 10 && c.args[2] == 32 && c.args[3] == 32) icons.push_back({c.args[0], c.args[1]});
    if (c.args[3] == 2) bars.push_back(c);
  }
  const std::vector<std::pair<float, float>> expected = {{10, 550}, {10, 500}, {10, 450}, {10, 400}, {10, 346}, {10, 296}};
  EXPECT_EQ(icons, expected);
  ASSERT_EQ(bars.size(), 2u);  // the power-up and the random bonus; luck shows seconds instead
  EXPECT_EQ(bars[0].args[0], 7);
  EXPECT_EQ(bars[0].args[1], 437);
  EXPECT_EQ(bars[0].args[2], 48);  // half of the 96-pixel backdrop
  EXPECT_EQ(bars[1].args[1], 337);
}

// The rock gun fires when its timer falls below 0, not when it reaches 0;
// the recoil springs back at 0.1 a second and the beam flash fades at 10.
TEST_F(WeaponsTest, TheGunTimerMustPassZeroAndTheRecoilAndFlashFadeAtTheirRates) {
  g_shooter.AddBonusShots(6, 12);
  Press();
  ASSERT_EQ(H().sound.Count(SND_LAUNCH_ROCK), 1);
  g_shooter.m_rockTimer = 0.25f;
  g_shooter.Update(0.25f);  // exactly 0: not yet
  EXPECT_EQ(H().sound.Count(SND_LAUNCH_ROCK), 1);
  EXPECT_NEAR(g_shooter.m_recoil, 0.05f - 0.025f, 1e-6f);
  g_shooter.Update(0.001f);
  EXPECT_EQ(H().sound.Count(SND_LAUNCH_ROCK), 2);
  Release();

  g_shooter.m_mode = WM_BURNING_EYES;
  g_shooter.m_pAimedGem = &AddChainGem(2.0f, 0.0f);
  Press();
  EXPECT_EQ(g_shooter.m_beamFlash, 1.0f);
  g_shooter.Update(0.05f);
  EXPECT_NEAR(g_shooter.m_beamFlash, 0.5f, 1e-5f);
}

// A projectile touches a chain gem when their circles meet: the gem's 0.12
// plus the projectile's own hit radius, measured across its path.
TEST_F(WeaponsTest, AProjectileTouchesAGemWithinBothRadii) {
  struct Case {
    int type;
    float across;
    bool hit;
  };
  const Case cases[] = {
      {PT_ROCK, 0.13f, true},       {PT_ROCK, 0.15f, false},  // 0.02 + 0.12
      {PT_FIREBALL, 0.225f, true},  {PT_FIREBALL, 0.245f, false},  // 0.114 + 0.12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " across " << c.across);
    g_chain.clear();
    Gem& g = AddChainGem(1.0f, c.across);
    Projectile p;
    p.m_type = c.type;
    p.m_pos = Vec3{0, 0.124f, 0};
    p.m_vel = Vec3{6.0f, 0, 0};
    if (c.type == PT_ROCK) p.m_hitRadius = kRockRadius;  // as the gun sets it; a fireball keeps its own
    for (int i = 0; i < 40 && p.m_alive && !p.m_exploding; ++i) p.Update(0.01f);
    const bool touched = p.m_exploding || !g.m_alive || (c.type == PT_ROCK && !p.m_alive);
    EXPECT_EQ(touched, c.hit);
  }
}

// The blast dies once its radius passes 1.4, not when it reaches it.
TEST_F(WeaponsTest, TheBlastLastsUntilItsRadiusPassesTheMaximum) {
  Projectile p;
  p.m_type = PT_FIREBALL;
  p.m_pos = Vec3{5, 0.124f, 5};
  p.StartBlast();
  p.m_radius = 0.4f;
  ASSERT_EQ(0.4f + 4.0f * 0.25f, kFireballBlastRadius);
  p.Update(0.25f);
  EXPECT_EQ(p.m_alive, 1);
  p.Update(0.001f);
  EXPECT_EQ(p.m_alive, 0);
  EXPECT_EQ(p.m_radius, kFireballBlastRadius);
}

// A point on the boundary is still inside; only beyond it is out.
TEST_F(WeaponsTest, TheArenaBoundaryItselfIsInside) {
  for (float& r : g_session.m_arenaRadius) r = 10.0f;
  g_session.m_arenaRadius[90] = 2.0f;  // the +z direction
  EXPECT_FALSE(OutsideArena(0.0f, 2.0f));
  EXPECT_TRUE(OutsideArena(0.0f, 2.001f));
  EXPECT_FALSE(OutsideArena(0.0f, -9.99f));
}

// Gems in a tunnel are out of reach: no projectile touches a gem on a hidden
// path point and the ice ball does not smash a hidden gem.
TEST_F(WeaponsTest, GemsInATunnelAreOutOfReach) {
  g_levelPath.AppendPoint(0, 0);
  g_levelPath.AppendPoint(1, 0);
  g_levelPath.AppendPoint(2, 0);
  g_levelPath.Recalculate();
  g_levelPath[1].type = PT_HIDDEN;
  Gem& tunnel = AddChainGem(1.0f, -0.18f);  // in the left rock's lane
  Gem& beyond = AddChainGem(1.5f, -0.18f);
  beyond.m_segment = 2;
  g_shooter.AddBonusShots(6, 1);
  Press();
  Release();
  Fly(1.0f);
  EXPECT_EQ(tunnel.m_alive, 1);
  EXPECT_EQ(beyond.m_alive, 0);  // the rock flew on to the next gem

  g_chain.clear();
  Gem& hidden = AddChainGem(1.2f, 0.3f);
  hidden.m_segment = 0;
  hidden.m_hidden = 1;
  Gem& shown = AddChainGem(1.5f, 0.0f);
  shown.m_segment = 0;
  g_shooter.AddBonusShots(5, 1);
  E().Clear();
  Press();
  Fly(1.0f);
  EXPECT_EQ(shown.m_alive, 0);
  EXPECT_EQ(hidden.m_alive, 1);
  // The points show where the smashed gem stood, not where the ball is.
  int atGem = 0, atBall = 0;
  for (const EngineCall& c : E().Calls("ProjectToScreen")) {
    if (c.args[0] == 1.5f && c.args[1] == 0.14f) ++atGem;
    if (c.args[1] == 0.124f) ++atBall;
  }
  EXPECT_EQ(atGem, 1);
  EXPECT_EQ(atBall, 0);
}

// A fireball in flight trails its effect every 0.02 s and spins at 100
// degrees a second; its blast shakes the camera even during another motion.
TEST_F(WeaponsTest, AFireballTrailsSpinsAndShakesTheCameraWhateverItDoes) {
  g_shooter.AddBonusShots(2, 1);
  Press();
  EXPECT_EQ(g_shooter.m_reloadTimer, 0.2f);  // a fireball starts the reload too
  H().script.calls.clear();
  for (int i = 0; i < 200; ++i) g_shooter.Update(0.001f);
  EXPECT_NEAR(H().script.Count("EF_FireballFly"), 10, 1);
  EXPECT_NEAR(g_shooter.m_projectiles[0].m_rot.x, 20.0f, 1e-2f);
  m_camera.active = 1;  // a flight or sway running
  AddChainGem(1.5f, 0.0f);
  Fly(1.0f);
  EXPECT_EQ(m_camera.amplitudes, std::vector<float>({0.9f}));
}

// The guns fade in only while the rock gun is the weapon in hand; more rock
// shots on top do not start the fade again.
TEST_F(WeaponsTest, TheGunFadeRunsOnlyWithTheRockGunAndDoesNotRestart) {
  g_shooter.AddBonusShots(6, 12);
  EXPECT_EQ(g_shooter.m_rockGunFade, 0.7f);
  Run(0.2f);
  EXPECT_NEAR(g_shooter.m_rockGunFade, 0.5f, 1e-4f);
  g_shooter.AddBonusShots(6, 12);
  EXPECT_NEAR(g_shooter.m_rockGunFade, 0.5f, 1e-4f);
  g_shooter.AddBonusShots(2, 1);
  Run(0.2f);
  EXPECT_NEAR(g_shooter.m_rockGunFade, 0.5f, 1e-4f);
}

// The new-weapon hint shows up to level 10 and lasts 3 seconds.
TEST_F(WeaponsTest, TheNewWeaponHintShowsUpToLevelTenForThreeSeconds) {
  g_session.m_level = 10;
  g_shooter.AddBonusShots(5, 3);
  EXPECT_EQ(g_shooter.m_hintOn, 1);
  Run(2.95f);
  EXPECT_EQ(g_shooter.m_hintOn, 1);
  Run(0.1f);
  EXPECT_EQ(g_shooter.m_hintOn, 0);
  g_session.m_level = 11;
  g_shooter.AddBonusShots(2, 1);
  EXPECT_EQ(g_shooter.m_hintOn, 0);
  EXPECT_EQ(H().script.Count("EF_Fireworks_2d"), 1);
}
