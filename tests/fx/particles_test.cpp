// Particle simulation: the shared generator, emission into the pools, the
// life clamps and the floor, all without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/fx/RandFloat.h"

namespace {

// The generator's state is shared; each test starts it from a known word.
class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRandFloatState(0x12345678u); }

  // A plain emitter: one second of life, no spread, no gravity.
  static void Basic(Emitter3D& e, int count) {
    // The pool holds exactly count elements, and the settings not touched here keep their
    // defaults, so tests add only what they examine. Life has to be set because a minimum left at
    // zero would be raised to a tenth of a second.
    e.Init(count, nullptr);
    e.m_lifeMin = 1.0f;
    e.m_speed = 1.0f;
    // Far below where these particles go, so the rule that ends a particle under the floor cannot
    // disturb tests about other things.
    e.m_floor = -1000.0f;
  }

  // The next n draws from the current state, leaving the state where it was.
  static std::vector<float> Peek(int n) {
    // Saving and restoring the state lets a test predict an emission: the emit that follows gets
    // these same values. Nothing may draw between Peek and that emit, or the expected numbers no
    // longer line up.
    uint32_t s = GetRandFloatState();
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(RandFloat());
    SetRandFloatState(s);
    return out;
  }
};

TEST_F(ParticlesTest, FirstDrawAfterStartUp) {
  float f = RandFloat();
  EXPECT_EQ(GetRandFloatState(), 0x75432777u);
  EXPECT_FLOAT_EQ(f, 0.52464187f);
  // Reseeding restarts the sequence from the seed, whatever came before.
  float a = RandFloat(42, 1);
  float b = RandFloat();
  // This extra draw moves the state off the point reached after b, so the matches below can only
  // come from the reseed.
  RandFloat();
  EXPECT_EQ(RandFloat(42, 1), a);
  EXPECT_EQ(RandFloat(), b);
}

TEST_F(ParticlesTest, DrawsStayInUnitInterval) {
  for (int i = 0; i < 100000; ++i) {
    float f = RandFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
}

TEST_F(ParticlesTest, EmissionFillsFreeElementsFromTheFront) {
  Emitter3D e;
  Basic(e, 10);
  Vec3 pos{0, 0, 0};
  // The return value is the number really spawned, not the number asked for: here 4 of 10, and
  // then 6 of the 100 requested.
  EXPECT_EQ(e.EmitSphere(pos, 4), 4);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(e.m_particles[i].IsAlive(), i < 4) << i;
  // More than the free elements: only what fits.
  EXPECT_EQ(e.EmitBox(pos, 100), 6);
  EXPECT_EQ(e.LiveCount(), 10);
}

TEST_F(ParticlesTest, ZeroOrNegativeCountStillSpawnsOne) {
  Emitter3D e;
  Basic(e, 5);
  Vec3 pos{0, 0, 0};
  // A count below one is raised to one, so 0 and -3 each add a particle and two are alive
  // afterwards.
  EXPECT_EQ(e.EmitPlain(pos, 0), 1);
  EXPECT_EQ(e.EmitSphere(pos, -3), 1);
  EXPECT_EQ(e.LiveCount(), 2);

  Emitter2D e2;
  e2.Init(5, nullptr);
  float p2[2] = {0, 0};
  EXPECT_EQ(e2.EmitSphere(p2, 0), 1);
}

TEST_F(ParticlesTest, FullPoolSpawnsNothingAndDrawsNothing) {
  Emitter3D e;
  Basic(e, 4000);
  Vec3 pos{0, 0, 0};
  EXPECT_EQ(e.EmitBox(pos, 4000), 4000);
  // A full pool must leave the generator untouched. If it drew for particles it cannot place,
  // every later random value would shift with how crowded the pool was.
  uint32_t before = GetRandFloatState();
  EXPECT_EQ(e.EmitBox(pos, 10), 0);
  EXPECT_EQ(e.EmitSphere(pos, 10), 0);
  EXPECT_EQ(e.EmitPlain(pos, 10), 0);
  EXPECT_EQ(GetRandFloatState(), before);

  Emitter2D e2;
  e2.Init(4000, nullptr);
  e2.m_lifeMin = 1.0f;
  float p2[2] = {0, 0};
  EXPECT_EQ(e2.EmitSphere(p2, 5000), 4000);
  before = GetRandFloatState();
  EXPECT_EQ(e2.EmitSphere(p2, 1), 0);
  EXPECT_EQ(GetRandFloatState(), before);
}

TEST_F(ParticlesTest, LivingParticlesAreNeverReplaced) {
  Emitter3D e;
  Basic(e, 6);
  Vec3 pos{0, 0, 0};
  e.m_lifeMin = 0.1f;  // short-lived at 0..2
  e.EmitSphere(pos, 3);
  e.m_lifeMin = 10.0f;  // long-lived at 3..5
  e.EmitSphere(pos, 3);
  // A step of 0.2 passes the 0.1 life of elements 0 to 2 and frees them, while 3 to 5 have most of
  // their 10 seconds left. The new life of 5 then tells refilled elements from survivors.
  e.Update(0.2f);
  EXPECT_EQ(e.LiveCount(), 3);
  e.m_lifeMin = 5.0f;
  EXPECT_EQ(e.EmitSphere(pos, 2), 2);
  EXPECT_FLOAT_EQ(e.m_particles[0].life, 5.0f);
  EXPECT_FLOAT_EQ(e.m_particles[1].life, 5.0f);
  EXPECT_FALSE(e.m_particles[2].IsAlive());
  for (int i = 3; i < 6; ++i) EXPECT_FLOAT_EQ(e.m_particles[i].life, 10.0f);
  // The last hole is found again after the front filled up.
  EXPECT_EQ(e.EmitSphere(pos, 5), 1);
  EXPECT_FLOAT_EQ(e.m_particles[2].life, 5.0f);
}

// Each emission draws the position first, then life, size, phi, th, speed.
TEST_F(ParticlesTest, BoxEmissionDrawOrder) {
  Emitter3D e;
  Basic(e, 4);
  e.SetBox(Vec3{0.24f, 0.16f, 0.32f});
  e.m_lifeMin = 1.0f;
  e.m_lifeVar = 2.0f;
  e.m_sizeStart = 0.1f;
  e.m_sizeVar = 0.05f;
  e.m_sizeEnd = 0.0f;
  e.m_speed = 2.0f;
  e.m_speedVar = 1.0f;
  e.m_theta = 60.0f;
  Vec3 pos{1.0f, 2.0f, 3.0f};
  // Eight values: three for the position, then one each for life, size, phi, th and speed.
  std::vector<float> r = Peek(8);
  ASSERT_EQ(e.EmitBox(pos, 1), 1);
  const Particle3D& p = e.m_particles[0];
  // The axes are drawn in the order z, y, x, and the box is centred on the position. With a depth
  // of 0.32, a draw of 0 gives z = 2.84 and a draw near 1 comes close to 3.16.
  EXPECT_FLOAT_EQ(p.z, 3.0f - 0.16f + r[0] * 0.32f);
  EXPECT_FLOAT_EQ(p.y, 2.0f - 0.08f + r[1] * 0.16f);
  EXPECT_FLOAT_EQ(p.x, 1.0f - 0.12f + r[2] * 0.24f);
  EXPECT_FLOAT_EQ(p.life, r[3] * 2.0f + 1.0f);
  EXPECT_FLOAT_EQ(p.size, r[4] * 0.05f + 0.1f);
  // The end size is 0, so the rate takes the size to nothing exactly at the end of life: size 0.12
  // with life 2 shrinks by 0.06 a second.
  EXPECT_FLOAT_EQ(p.sizeRate, -p.size / p.life);
  float phi = r[5] * 6.2831855f;
  // th is the tilt away from straight up, turned from degrees into radians; phi is the turn about
  // the y axis.
  float th = r[6] * 60.0f * 0.01745329f;
  float speed = r[7] * 1.0f + 2.0f;
  EXPECT_NEAR(p.vx, std::cos(phi) * std::sin(th) * speed, 1e-5);
  EXPECT_NEAR(p.vy, std::cos(th) * speed, 1e-5);
  EXPECT_NEAR(p.vz, std::sin(phi) * std::sin(th) * speed, 1e-5);
  // Exactly eight draws were used.
  SetRandFloatState(0x12345678u);
  for (int i = 0; i < 8; ++i) RandFloat();
  uint32_t after8 = GetRandFloatState();
  SetRandFloatState(0x12345678u);
  Emitter3D again;
  // This emitter has no box and no spreads, yet must use eight draws too: the number of draws may
  // not depend on the settings.
  Basic(again, 1);
  again.EmitBox(pos, 1);
  EXPECT_EQ(GetRandFloatState(), after8);
}

TEST_F(ParticlesTest, SphereAndPlainPositionDraws) {
  Emitter3D e;
  Basic(e, 2);
  e.m_radius = 0.5f;
  Vec3 pos{1.0f, 2.0f, 3.0f};
  // Despite the name, EmitSphere fills a cube: each axis gets its own draw and reaches m_radius to
  // either side of the position.
  std::vector<float> r = Peek(3);
  e.EmitSphere(pos, 1);
  EXPECT_FLOAT_EQ(e.m_particles[0].z, 3.0f + r[0] * 1.0f - 0.5f);
  EXPECT_FLOAT_EQ(e.m_particles[0].y, 2.0f + r[1] * 1.0f - 0.5f);
  EXPECT_FLOAT_EQ(e.m_particles[0].x, 1.0f + r[2] * 1.0f - 0.5f);

  // EmitPlain takes m_radius as the full width, so 2.0 spreads z and x by 1.0 each way. Height
  // gets no draw, which leaves two for the position.
  e.m_radius = 2.0f;
  r = Peek(2);
  e.EmitPlain(pos, 1);
  EXPECT_FLOAT_EQ(e.m_particles[1].z, 3.0f - 1.0f + r[0] * 2.0f);
  EXPECT_FLOAT_EQ(e.m_particles[1].x, 1.0f - 1.0f + r[1] * 2.0f);
  EXPECT_FLOAT_EQ(e.m_particles[1].y, 2.0f);
}

TEST_F(ParticlesTest, ScreenEmissionDrawOrder) {
  Emitter2D e;
  e.Init(2, nullptr);
  e.m_radius = 10.0f;
  e.m_lifeMin = 1.0f;
  e.m_lifeVar = 1.0f;
  e.m_sizeStart = 4.0f;
  e.m_sizeVar = 2.0f;
  e.m_speed = 50.0f;
  e.m_speedVar = 10.0f;
  e.m_theta = 360.0f;
  float pos[2] = {400.0f, 300.0f};
  // A screen particle needs six draws: y, x, life, size, angle and speed. The single angle is
  // measured from the x axis.
  std::vector<float> r = Peek(6);
  e.EmitSphere(pos, 1);
  const Particle2D& p = e.m_particles[0];
  EXPECT_FLOAT_EQ(p.y, 300.0f + r[0] * 20.0f - 10.0f);
  EXPECT_FLOAT_EQ(p.x, 400.0f + r[1] * 20.0f - 10.0f);
  EXPECT_FLOAT_EQ(p.life, r[2] + 1.0f);
  EXPECT_FLOAT_EQ(p.size, r[3] * 2.0f + 4.0f);
  float angle = r[4] * 360.0f * 0.01745329f;
  float speed = r[5] * 10.0f + 50.0f;
  EXPECT_NEAR(p.vx, std::cos(angle) * speed, 1e-3);
  EXPECT_NEAR(p.vy, std::sin(angle) * speed, 1e-3);
}

TEST_F(ParticlesTest, LifeIsClampedToTenthOfASecondAndHundredSeconds) {
  struct Case {
    float min, var, life;
  } cases[] = {{0, 0, 0.1f}, {-5, 0, 0.1f}, {0.05f, 0, 0.1f}, {500, 0, 100},
               {100, 0, 100}, {99.5f, 0, 99.5f}, {NAN, 0, 0.1f}};
  // The limits hold at both ends, and 99.5 passes unchanged. NaN has to end at 0.1 as well; since
  // ordered comparisons with NaN are false, the way the clamp is written decides whether it does.
  for (const Case& c : cases) {
    Emitter3D e;
    Basic(e, 1);
    e.m_lifeMin = c.min;
    e.m_lifeVar = c.var;
    e.EmitSphere(Vec3{0, 0, 0}, 1);
    EXPECT_FLOAT_EQ(e.m_particles[0].life, c.life) << c.min;

    Emitter2D e2;
    e2.Init(1, nullptr);
    e2.m_lifeMin = c.min;
    float p2[2] = {0, 0};
    e2.EmitSphere(p2, 1);
    EXPECT_FLOAT_EQ(e2.m_particles[0].life, c.life) << c.min;
  }
}

TEST_F(ParticlesTest, ParticleReachesEndValuesAndDiesAtItsLife) {
  Emitter3D e;
  Basic(e, 1);
  e.m_lifeMin = 1.0f;
  e.m_alphaStart = 1.0f;
  e.m_alphaEnd = 0.0f;
  e.m_sizeStart = 0.2f;
  e.m_sizeEnd = 0.6f;
  e.m_speed = 2.0f;
  e.m_gy = -1.0f;
  e.EmitSphere(Vec3{0, 5, 0}, 1);
  for (int i = 0; i < 9; ++i) e.Update(0.1f);
  const Particle3D& p = e.m_particles[0];
  ASSERT_TRUE(p.IsAlive());
  // After 0.9 of a life of 1, alpha has gone from 1 to 0.1 and size from 0.2 to 0.2 + 0.9 * 0.4 =
  // 0.56.
  EXPECT_NEAR(p.alpha, 0.1f, 1e-4);
  EXPECT_NEAR(p.size, 0.56f, 1e-4);
  // Position moves before the velocity changes: 9 steps of 0.1 from vy 2.
  float y = 5.0f, vy = 2.0f;
  // The order shows in the result: moving first ends at y = 6.44, changing the velocity first
  // would end at 6.35, far outside the tolerance.
  for (int i = 0; i < 9; ++i) {
    y += 0.1f * vy;
    vy += 0.1f * -1.0f;
  }
  EXPECT_NEAR(p.y, y, 1e-4);
  // Slightly more than the remaining 0.1, so rounding in the nine earlier steps cannot leave the
  // age just short of the life.
  e.Update(0.11f);
  EXPECT_FALSE(p.IsAlive());
  EXPECT_EQ(p.age, -1.0f);
  EXPECT_EQ(e.LiveCount(), 0);
}

TEST_F(ParticlesTest, FallingBelowTheFloorEndsAfterOneMoreFrame) {
  Emitter3D e;
  Basic(e, 1);
  e.m_floor = 0.0f;
  e.m_lifeMin = 10.0f;
  e.m_speed = -1.0f;  // straight down
  e.EmitSphere(Vec3{2, 0.05f, 3}, 1);
  const Particle3D& p = e.m_particles[0];
  // One step would take y from 0.05 to -0.05. It is held at 0 and the age jumps to the full life,
  // which still counts as alive, so the next update ends the particle.
  e.Update(0.1f);
  ASSERT_TRUE(p.IsAlive());
  EXPECT_EQ(p.y, 0.0f);  // held at the floor, drawn once more
  EXPECT_FLOAT_EQ(p.age, p.life);
  e.Update(0.01f);
  EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticlesTest, NoSpreadMeansStraightUpOrAlongX) {
  Emitter3D e;
  Basic(e, 50);
  e.m_speed = 1.5f;
  e.m_speedVar = 0.5f;
  // The pool is filled completely, so the loop below meets no unused elements.
  e.EmitSphere(Vec3{0, 0, 0}, 50);
  for (const Particle3D& p : e.m_particles) {
    EXPECT_EQ(p.vx, 0.0f);
    EXPECT_EQ(p.vz, 0.0f);
    EXPECT_GE(p.vy, 1.5f);
    // Strictly below 2.0, because the draw that scales the 0.5 of m_speedVar never reaches 1.
    EXPECT_LT(p.vy, 2.0f);
  }
  Emitter2D e2;
  e2.Init(50, nullptr);
  e2.m_speed = 30.0f;
  float pos[2] = {0, 0};
  e2.EmitSphere(pos, 50);
  for (const Particle2D& p : e2.m_particles) {
    EXPECT_EQ(p.vy, 0.0f);
    EXPECT_EQ(p.vx, 30.0f);
  }
}

TEST_F(ParticlesTest, KillAllClearsBothPoolsAndEmissionRestartsAtTheFront) {
  Emitter3D e;
  Basic(e, 8);
  e.EmitSphere(Vec3{0, 0, 0}, 8);
  e.KillAll();
  EXPECT_EQ(e.LiveCount(), 0);
  for (const Particle3D& p : e.m_particles) EXPECT_FALSE(p.IsAlive());
  // Had emission gone on from where it last stopped, the particle would not land in element 0.
  EXPECT_EQ(e.EmitSphere(Vec3{0, 0, 0}, 1), 1);
  EXPECT_TRUE(e.m_particles[0].IsAlive());

  Emitter2D e2;
  e2.Init(8, nullptr);
  float pos[2] = {0, 0};
  e2.EmitSphere(pos, 8);
  e2.KillAll();
  for (const Particle2D& p : e2.m_particles) EXPECT_FALSE(p.IsAlive());
  EXPECT_EQ(e2.EmitSphere(pos, 3), 3);
}

TEST_F(ParticlesTest, InactiveEmitterDoesNotUpdate) {
  Emitter3D e;
  // The particle is placed by hand, without Init, so the emitter stays inactive. An active one
  // would move it to y = 0.5 and age 0.5 in this step.
  e.m_particles.assign(1, Particle3D{});
  e.m_particles[0].life = 1.0f;
  e.m_particles[0].vy = 1.0f;
  e.Update(0.5f);
  EXPECT_EQ(e.m_particles[0].age, 0.0f);
  EXPECT_EQ(e.m_particles[0].y, 0.0f);
}

TEST_F(ParticlesTest, CopySettingsLeavesFlashFloorBoxAndRadius) {
  Emitter3D from;
  from.m_lifeMin = 1;
  from.m_lifeVar = 2;
  from.m_r = 0.1f;
  from.m_g = 0.2f;
  from.m_b = 0.3f;
  from.m_alphaStart = 0.4f;
  from.m_alphaEnd = 0.5f;
  from.m_alphaThird = 0.6f;
  from.m_sizeStart = 0.7f;
  from.m_sizeEnd = 0.8f;
  from.m_sizeVar = 0.9f;
  from.m_speed = 3;
  from.m_speedVar = 4;
  from.m_theta = 45;
  from.m_gx = 5;
  from.m_gy = 6;
  from.m_gz = 7;
  from.m_umin = 0.25f;
  from.m_vmin = 0.5f;
  from.m_umax = 0.5f;
  from.m_vmax = 0.75f;
  from.m_shadow = 1;
  // Flash, floor, radius and box belong to the receiving emitter. They get values here that differ
  // from those in the targets, so a copy of any of them would show.
  from.m_flash = 1;
  from.m_floor = 9;
  from.m_radius = 10;
  from.SetBox(Vec3{1, 1, 1});

  Emitter3D to;
  to.m_floor = -2;
  to.m_radius = 3;
  to.CopySettings(from);
  EXPECT_EQ(to.m_lifeVar, 2);
  EXPECT_EQ(to.m_alphaThird, 0.6f);
  EXPECT_EQ(to.m_gz, 7);
  EXPECT_EQ(to.m_vmax, 0.75f);
  EXPECT_EQ(to.m_shadow, 1);
  EXPECT_EQ(to.m_flash, 0);
  EXPECT_EQ(to.m_floor, -2);
  EXPECT_EQ(to.m_radius, 3);
  EXPECT_EQ(to.m_box.x, 0);

  Emitter2D to2;
  to2.m_radius = 3;
  // A 2D emitter takes its settings from a 3D one, so one template can serve both kinds.
  to2.CopySettings(from);
  EXPECT_EQ(to2.m_gx, 5);
  EXPECT_EQ(to2.m_gy, 6);
  EXPECT_EQ(to2.m_theta, 45);
  EXPECT_EQ(to2.m_flash, 0);
  EXPECT_EQ(to2.m_radius, 3);
}

TEST_F(ParticlesTest, SetBoxKeepsHalvesOfBothSigns) {
  Emitter3D e;
  // SetBox takes full extents: a height of 0.16 is stored with halves of 0.08 and -0.08, while
  // m_box keeps the extents as given.
  e.SetBox(Vec3{0.24f, 0.16f, 0.24f});
  EXPECT_FLOAT_EQ(e.m_halfBox.y, 0.08f);
  EXPECT_FLOAT_EQ(e.m_negHalfBox.x, -0.12f);
  EXPECT_FLOAT_EQ(e.m_box.z, 0.24f);
}

}  // namespace
