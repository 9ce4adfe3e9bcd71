// The camera's scripted motion: the level-start flight slowing to its floor
// speed and landing exactly, the weapon shake settling on its centre, the
// menu sway, and the link through which weapons shake the camera.
#include <cmath>
#include <cstdint>

#include "engine/fx/RandFloat.h"
#include "engine/render/Camera.h"
#include "game/shooter/WeaponShake.h"
#include "game/world/CameraMotion.h"
#include "support/Harness.h"

namespace {

// Each test drives the global g_cameraMotion and reads the outcome from m_camera, which SetUp
// plugs into the engine as its camera.
class CameraMotionTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    E().m_pCamera = &m_camera;
    m_camera.SetMode(CAM_GAME);
  }
  // m_camera dies with the fixture, so the engine's pointer to it is cleared before the base class
  // tears down.
  void TearDown() override {
    E().m_pCamera = nullptr;
    GameRulesTest::TearDown();
  }
  Camera m_camera;
};

TEST_F(CameraMotionTest, FlightSlowsToItsFloorSpeedAndLandsExactlyOnTarget) {
  CameraMotion& m = g_cameraMotion;
  m.StartFlight(10.0f, 20.0f, -3.0f, -30.0f, 50.0f, -6.2f, 2.0f);
  const float dt = 0.001f;
  float elapsed = 0.0f;
  float tAtFloor = -1.0f, timeAtFloor = -1.0f;
  // The limit on elapsed ends the loop if the flight fails to land; the checks on time and
  // m_active then report it instead of a hang.
  while (m.m_active && elapsed < 10.0f) {
    m.Update(dt);
    elapsed += dt;
    if (tAtFloor < 0.0f && m.m_speed <= 0.1f) {
      tAtFloor = m.m_t;
      timeAtFloor = elapsed;
    }
    if (m.m_active) {
      // On the way the camera lies on the line from start to target.
      EXPECT_NEAR(m_camera.GetAzimuth(), 10.0f - 40.0f * m.m_t / 2.0f, 1e-3f);
    }
  }
  // The three figures fit a speed falling evenly from 1 to 0.1 in 3.6 s: the mean of 0.55 covers
  // 3.6 * 0.55 = 1.98 of the 2.0, and the last 0.02 at speed 0.1 takes another 0.2 s, which makes
  // 3.8.
  EXPECT_NEAR(timeAtFloor, 3.6f, 0.01f);
  EXPECT_NEAR(tAtFloor, 1.98f, 0.01f);
  EXPECT_NEAR(elapsed, 3.8f, 0.02f);
  EXPECT_EQ(m.m_active, 0);
  // Compared exactly, so landing must leave the target values themselves; an interpolation ending
  // one rounding error away would fail.
  EXPECT_EQ(m_camera.GetAzimuth(), -30.0f);
  EXPECT_EQ(m_camera.GetElevation(), 50.0f);
  EXPECT_EQ(m_camera.GetDistance(), -6.2f);
}

TEST_F(CameraMotionTest, FlightOfNoLengthJumpsToItsEnd) {
  for (float duration : {0.0f, -1.0f}) {
    CameraMotion& m = g_cameraMotion;
    m.StartFlight(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, duration);
    EXPECT_EQ(m.m_active, 0) << duration;
    EXPECT_EQ(m_camera.GetAzimuth(), 4.0f);
    EXPECT_EQ(m_camera.GetElevation(), 5.0f);
    EXPECT_EQ(m_camera.GetDistance(), 6.0f);
    // A stray step afterwards changes nothing and makes no NaN.
    m.m_active = 1;
    m.Update(0.016f);
    EXPECT_TRUE(std::isfinite(m_camera.GetAzimuth()));
    EXPECT_EQ(m_camera.GetAzimuth(), 4.0f);
    EXPECT_EQ(m.m_active, 0);
  }
}

TEST_F(CameraMotionTest, ShakeKeepsTheDistanceAndEndsExactlyOnItsCentre) {
  CameraMotion& m = g_cameraMotion;
  const float base[3] = {-30.0f, 50.0f, -6.2f};
  m.StartShake(3.0f, base);
  EXPECT_EQ(m.m_duration, 0.7f);
  float largest = 0.0f;
  int steps = 0;
  while (m.m_active && steps < 1000) {
    m.Update(0.05f);
    ++steps;
    EXPECT_EQ(m_camera.GetDistance(), -6.2f);
    if (m.m_active) {
      // The permitted swing shrinks evenly with time: 3 degrees at the start, 1.5 at t = 0.35,
      // nothing at 0.7. The extra 1e-4 is room for rounding.
      const float k = (1.0f - m.m_t / 0.7f) * 3.0f;
      EXPECT_LE(std::fabs(m_camera.GetAzimuth() + 30.0f), k + 1e-4f);
      EXPECT_LE(std::fabs(m_camera.GetElevation() - 50.0f), k + 1e-4f);
      largest = std::fmax(largest, std::fabs(m_camera.GetAzimuth() + 30.0f));
    }
  }
  // 0.7 / 0.05 is 14 steps, but the summed floats may stop just short of 0.7 and need a fifteenth.
  EXPECT_GE(steps, 14);
  EXPECT_LE(steps, 15);
  EXPECT_GT(largest, 0.0f);
  EXPECT_EQ(m_camera.GetAzimuth(), -30.0f);
  EXPECT_EQ(m_camera.GetElevation(), 50.0f);
  EXPECT_EQ(m_camera.GetDistance(), -6.2f);
}

TEST_F(CameraMotionTest, EveryShakeStepDrawsTwoRandomNumbersTheLastOneToo) {
  const uint32_t seed = 12345u;
  SetRandFloatState(seed);
  CameraMotion& m = g_cameraMotion;
  const float base[3] = {-30.0f, 50.0f, -6.2f};
  m.StartShake(3.0f, base);
  int steps = 0;
  while (m.m_active && steps < 1000) {
    m.UpdateShake(0.05f);
    ++steps;
  }
  const uint32_t afterShake = GetRandFloatState();
  SetRandFloatState(seed);
  // Replaying two draws per step from the same seed must reach the same generator state: 14 steps
  // mean 28 draws. A last step that skipped its draws would shift every later random number.
  for (int i = 0; i < 2 * steps; ++i) RandFloat();
  EXPECT_EQ(afterShake, GetRandFloatState()) << steps << " steps";
  EXPECT_EQ(m_camera.GetAzimuth(), -30.0f);
  EXPECT_EQ(m_camera.GetElevation(), 50.0f);
}

TEST_F(CameraMotionTest, MenuSwaySwingsFortyDegreesAndNeverChangesTheDistance) {
  m_camera.SetAzimuth(-30.0f);
  m_camera.SetElevation(40.0f);
  m_camera.SetDistance(-6.2f);
  CameraMotion& m = g_cameraMotion;
  m.StartSway();
  float lowest = 1e9f, highest = -1e9f;
  const float dt = 0.05f;
  // One period of sin(0.05 t) is 2 pi / 0.05, about 126 seconds.
  for (int i = 0; i < static_cast<int>(125.66f / dt); ++i) {
    m.Update(dt);
    EXPECT_EQ(m_camera.GetDistance(), -6.2f);
    lowest = std::fmin(lowest, m_camera.GetAzimuth());
    highest = std::fmax(highest, m_camera.GetAzimuth());
  }
  EXPECT_NEAR(lowest, -70.0f, 0.01f);
  EXPECT_NEAR(highest, 10.0f, 0.01f);
  // The azimuth passes its centre at 40 * 0.05 = 2 degrees a second, or 0.1 a step, so 0.2 allows
  // for stopping a step or two off the full period.
  EXPECT_NEAR(m_camera.GetAzimuth(), -30.0f, 0.2f);  // back where it began
  EXPECT_EQ(m.m_active, 1);
}

TEST_F(CameraMotionTest, WeaponsShakeThroughTheLinkAboutWhereAFlightWillLand) {
  InstallWeaponCameraLink();
  EXPECT_EQ(CameraMotionRunning(), 0);
  g_cameraMotion.StartFlight(0.0f, 0.0f, -3.0f, -30.0f, 50.0f, -6.2f, 2.0f);
  g_cameraMotion.Update(0.1f);
  EXPECT_EQ(CameraMotionRunning(), 1);
  // Only-when-still shakes wait for the flight.
  StartWeaponShake(2.0f, 1);
  EXPECT_EQ(g_cameraMotion.m_mode, CM_FLIGHT);
  StartWeaponShake(2.0f, 0);
  EXPECT_EQ(g_cameraMotion.m_mode, CM_SHAKE);
  // The centre is the flight's target, not the point reached after 0.1 s; the shake replaces the
  // flight, so otherwise the camera would stay stranded on the way.
  EXPECT_EQ(g_cameraMotion.m_base.x, -30.0f);
  EXPECT_EQ(g_cameraMotion.m_base.y, 50.0f);
  EXPECT_EQ(g_cameraMotion.m_base.z, -6.2f);
  EXPECT_EQ(g_cameraMotion.m_shakeAmplitude, 2.0f);
  for (int i = 0; i < 100 && g_cameraMotion.m_active; ++i) g_cameraMotion.Update(0.05f);
  EXPECT_EQ(CameraMotionRunning(), 0);
  EXPECT_EQ(m_camera.GetAzimuth(), -30.0f);
  // The sway has no resting place: a shake over it centres on the camera now.
  g_cameraMotion.StartSway();
  float resting[3];
  EXPECT_EQ(g_weaponCameraLink.restingValues(resting), 0);
}

}  // namespace
