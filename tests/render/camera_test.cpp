// The orbit camera: mode presets, the clamps of every update, keys, mouse
// drags with and without Control, the wheel, following a point, flights and
// the saved positions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/MouseDevice.h"
#include "engine/framework/MouseEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/MatrixStack.h"
#include "platform/Input.h"
#include "platform/VirtualKeys.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Feeds a camera key, mouse and time input directly and compares its angles, distance, pan and
// matrices with worked numbers. SetMode picks the starting view, OnKeyDown and OnMouse change it
// or leave velocities behind, Update applies velocities and limits, and Apply puts the view on the
// matrix stack. Each test has its own Camera, but the Control flag, key hook, mouse device state
// and matrix stack are shared by the whole process, so the fixture resets them. Several checks
// read a value before Update runs, because Update would pull it back into range.
bool g_ctrl = false;
// Answers as the Windows key state calls do: the high bit of the short means the key is held. Keys
// other than Control read as up.
short ScriptedKeys(int vk) { return vk == VK_CONTROL && g_ctrl ? static_cast<short>(0x8000) : 0; }

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ctrl = false;
    SetKeyStateHook(ScriptedKeys);
    g_mouse.m_state = {};
  }
  // The hook and the mouse state outlive the Camera, so leaving them set would carry scripted
  // input into later tests. The matrix stack is reset because Apply and SetLookAt write to it.
  void TearDown() override {
    SetKeyStateHook(nullptr);
    g_mouse.m_state = {};
    MatrixStack::Reset();
  }
  // A drag from (x0, y0) to (x1, y1) with the given button codes.
  void Drag(int down, int up, int x0, int y0, int x1, int y1) {
    // The whole travel arrives in a single move event; the release repeats the end point, so it
    // adds no travel of its own.
    cam.OnMouse(down, x0, y0);
    cam.OnMouse(MOUSE_MOVE, x1, y1);
    cam.OnMouse(up, x1, y1);
  }
  Camera cam;
};

TEST_F(CameraTest, ANewCameraIsPlain) {
  EXPECT_EQ(cam.m_mode, CAM_PLAIN);
  EXPECT_FLOAT_EQ(cam.GetDistance(), -10.0f);
  EXPECT_FLOAT_EQ(cam.GetElevation(), 10.0f);
  EXPECT_FLOAT_EQ(cam.GetAzimuth(), 0.0f);
  EXPECT_EQ(cam.m_flying, 0);
}

TEST_F(CameraTest, EachModeAppliesItsPreset) {
  struct Case {
    int mode;
    float distance, elevation, azimuth;
  } cases[] = {
      {CAM_PLAIN, -10.0f, 10.0f, 0.0f},
      {CAM_FREE, -5.0f, 40.0f, -10.0f},
      {CAM_GAME, -6.5f, 45.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Pan and drag flags start out dirty, so the checks below show that the preset resets them and
    // not that they were zero already.
    cam.m_panX = cam.m_panY = 3.0f;
    cam.m_rotateDrag = cam.m_zoomDrag = cam.m_panDrag = 1;
    cam.SetMode(c.mode);
    EXPECT_EQ(cam.m_mode, c.mode);
    EXPECT_FLOAT_EQ(cam.m_distance, c.distance);
    EXPECT_FLOAT_EQ(cam.m_elevation, c.elevation);
    EXPECT_FLOAT_EQ(cam.m_azimuth, c.azimuth);
    EXPECT_FLOAT_EQ(cam.m_panX, 0.0f);
    EXPECT_FLOAT_EQ(cam.m_panY, 0.0f);
    // Only the plain preset leaves drags alone.
    EXPECT_EQ(cam.m_rotateDrag, c.mode == CAM_PLAIN ? 1 : 0);
  }
  // The game preset keeps the pan sensitivity.
  cam.m_panSensitivity = 0.5f;
  cam.SetMode(CAM_GAME);
  EXPECT_FLOAT_EQ(cam.m_panSensitivity, 0.5f);
  EXPECT_FLOAT_EQ(cam.m_rotateSensitivity, 0.2f);
  // Orbit and look-at change nothing but the mode.
  cam.m_distance = -7.25f;
  cam.SetMode(CAM_ORBIT);
  EXPECT_FLOAT_EQ(cam.m_distance, -7.25f);
}

TEST_F(CameraTest, EveryUpdateClampsInEveryMode) {
  // The limits are -8 to -6 for distance, 40 to 90 for elevation and -70 to 10 for azimuth. They
  // hold even in the plain and free modes, whose presets (-10 and -5) lie outside the distance
  // range until the first Update.
  for (int mode : {CAM_PLAIN, CAM_FREE, CAM_GAME, CAM_ORBIT, CAM_LOOKAT}) {
    SCOPED_TRACE(mode);
    cam.SetMode(mode);
    cam.m_distance = -5.0f;
    cam.m_elevation = 30.0f;
    cam.m_azimuth = 20.0f;
    cam.Update();
    EXPECT_FLOAT_EQ(cam.m_distance, -6.0f);
    EXPECT_FLOAT_EQ(cam.m_elevation, 40.0f);
    EXPECT_FLOAT_EQ(cam.m_azimuth, 10.0f);
    cam.m_distance = -9.0f;
    cam.m_elevation = 95.0f;
    cam.m_azimuth = -80.0f;
    cam.Update();
    EXPECT_FLOAT_EQ(cam.m_distance, -8.0f);
    EXPECT_FLOAT_EQ(cam.m_elevation, 90.0f);
    EXPECT_FLOAT_EQ(cam.m_azimuth, -70.0f);
  }
}

TEST_F(CameraTest, KeysSetVelocitiesThatDecay) {
  cam.SetMode(CAM_GAME);
  cam.OnKeyDown(VK_RIGHT);
  cam.Update();
  EXPECT_FLOAT_EQ(cam.m_azimuth, -1.0f);
  cam.Update();
  // The velocity drops to 0.8 of itself after each step, so the second update adds -0.8 to the
  // first -1.
  EXPECT_FLOAT_EQ(cam.m_azimuth, -1.8f);

  cam.OnKeyDown(VK_UP);
  cam.Update();
  EXPECT_FLOAT_EQ(cam.m_elevation, 46.0f);
  cam.OnKeyDown(VK_ADD);
  cam.Update();
  EXPECT_NEAR(cam.m_distance, -6.4f, 1e-6f);
  cam.OnKeyDown(VK_SUBTRACT);
  // A key replaces the velocity left from earlier presses instead of adding to it: what remains of
  // VK_ADD's push does not show in the -0.1.
  EXPECT_FLOAT_EQ(cam.m_zoomVelocity, -0.1f);
  cam.OnKeyDown(VK_LEFT);
  EXPECT_FLOAT_EQ(cam.m_azimuthVelocity, -1.0f);
  cam.OnKeyDown(VK_DOWN);
  EXPECT_FLOAT_EQ(cam.m_elevationVelocity, -1.0f);

  Camera before = cam;
  cam.OnKeyDown('A');
  EXPECT_EQ(cam.m_azimuthVelocity, before.m_azimuthVelocity);
  EXPECT_EQ(cam.m_zoomVelocity, before.m_zoomVelocity);
}

TEST_F(CameraTest, TheWheelZoomsWithinTheLimits) {
  cam.SetMode(CAM_GAME);
  cam.m_distance = -7.0f;
  // The wheel delta travels in the y argument. One notch of 120 moves the distance by 0.1, and the
  // game mode limits apply at once, without an Update.
  cam.OnMouse(MOUSE_WHEEL, 0, 120);
  EXPECT_NEAR(cam.m_distance, -6.9f, 1e-5f);
  cam.OnMouse(MOUSE_WHEEL, 0, 12000);
  EXPECT_FLOAT_EQ(cam.m_distance, -6.0f);
  cam.OnMouse(MOUSE_WHEEL, 0, -12000);
  EXPECT_FLOAT_EQ(cam.m_distance, -8.0f);

  // Free mode has no wheel.
  cam.SetMode(CAM_FREE);
  cam.OnMouse(MOUSE_WHEEL, 0, 120);
  EXPECT_FLOAT_EQ(cam.m_distance, -5.0f);
}

TEST_F(CameraTest, GameModeDragsDependOnControl) {
  cam.SetMode(CAM_GAME);
  // Right drag without Control: nothing.
  Drag(MOUSE_RBUTTON_DOWN, MOUSE_RBUTTON_UP, 100, 100, 150, 120);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 0.0f);
  EXPECT_FLOAT_EQ(cam.m_elevation, 45.0f);

  // With Control it rotates by the rotate sensitivity.
  g_ctrl = true;
  // At 0.2 degrees a pixel, 20 pixels left give -4 and 25 pixels down raise the elevation from 45
  // to 50.
  Drag(MOUSE_RBUTTON_DOWN, MOUSE_RBUTTON_UP, 100, 100, 80, 125);
  EXPECT_FLOAT_EQ(cam.m_azimuth, -4.0f);
  EXPECT_FLOAT_EQ(cam.m_elevation, 50.0f);
  EXPECT_EQ(cam.m_rotateDrag, 0);

  // The middle button rotates without Control, clamped in game mode.
  g_ctrl = false;
  Drag(MOUSE_MBUTTON_DOWN, MOUSE_MBUTTON_UP, 0, 0, 1000, 1000);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 10.0f);
  EXPECT_FLOAT_EQ(cam.m_elevation, 90.0f);

  // The left button belongs to the game.
  Drag(MOUSE_LBUTTON_DOWN, MOUSE_LBUTTON_UP, 0, 0, 300, 300);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 10.0f);
}

TEST_F(CameraTest, AZoomDragMayComeCloserUntilTheNextUpdate) {
  cam.SetMode(CAM_GAME);
  g_ctrl = true;
  cam.OnMouse(MOUSE_MBUTTON_DOWN, 0, 0);
  // Control turns the middle drag into a zoom of 0.01 a pixel: 100 pixels take -6.5 to -5.5,
  // nearer than the -6 that Update allows.
  cam.OnMouse(MOUSE_MOVE, 0, 100);
  EXPECT_FLOAT_EQ(cam.m_distance, -5.5f);
  cam.OnMouse(MOUSE_MOVE, 0, 500);
  EXPECT_FLOAT_EQ(cam.m_distance, -5.0f);
  cam.OnMouse(MOUSE_MOVE, 0, -1000);
  EXPECT_FLOAT_EQ(cam.m_distance, -8.0f);
  // Each move counts from the previous one, and travel beyond a limit is not owed back. From the
  // stop at -8, the 150 pixels from -1000 to -850 give -6.5 at once.
  cam.OnMouse(MOUSE_MOVE, 0, -850);
  EXPECT_FLOAT_EQ(cam.m_distance, -6.5f);
  cam.OnMouse(MOUSE_MOVE, 0, -750);
  EXPECT_FLOAT_EQ(cam.m_distance, -5.5f);
  cam.OnMouse(MOUSE_MBUTTON_UP, 0, 0);
  EXPECT_EQ(cam.m_zoomDrag, 0);
  cam.Update();
  EXPECT_FLOAT_EQ(cam.m_distance, -6.0f);

  // Orbit mode drags without limits.
  cam.SetMode(CAM_ORBIT);
  // Control is still held and orbit keeps the distance of -6, so 300 pixels bring it to -3, past
  // the -5 where the game mode drag stops.
  cam.OnMouse(MOUSE_MBUTTON_DOWN, 0, 0);
  cam.OnMouse(MOUSE_MOVE, 0, 300);
  EXPECT_FLOAT_EQ(cam.m_distance, -3.0f);
}

TEST_F(CameraTest, FreeModeRotatesPansAndZoomsWithoutLimits) {
  cam.SetMode(CAM_FREE);
  // Starting from the preset's -10 and 40, 500 and 400 pixels at 0.2 add 100 and 80 degrees.
  Drag(MOUSE_LBUTTON_DOWN, MOUSE_LBUTTON_UP, 0, 0, 500, 400);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 90.0f);
  EXPECT_FLOAT_EQ(cam.m_elevation, 120.0f);
  Drag(MOUSE_RBUTTON_DOWN, MOUSE_RBUTTON_UP, 10, 10, 60, 40);
  EXPECT_FLOAT_EQ(cam.m_panX, 0.5f);
  EXPECT_FLOAT_EQ(cam.m_panY, -0.3f);  // screen y grows downwards
  Drag(MOUSE_MBUTTON_DOWN, MOUSE_MBUTTON_UP, 0, 0, 0, 700);
  EXPECT_FLOAT_EQ(cam.m_distance, 2.0f);
  // Moves after the buttons are up change nothing.
  cam.OnMouse(MOUSE_MOVE, 900, 900);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 90.0f);
  // Plain and look-at modes ignore the mouse.
  cam.SetMode(CAM_PLAIN);
  Drag(MOUSE_LBUTTON_DOWN, MOUSE_LBUTTON_UP, 0, 0, 500, 400);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 0.0f);
}

TEST_F(CameraTest, TheMouseDeviceStateDrivesTheGameCameraWhenSet) {
  cam.SetMode(CAM_GAME);
  cam.UpdateFromMouseDevice();  // the state the program leaves: all zero
  EXPECT_FLOAT_EQ(cam.m_azimuth, 0.0f);
  EXPECT_FLOAT_EQ(cam.m_zoomVelocity, 0.0f);

  g_mouse.m_state.lX = 500;
  g_mouse.m_state.lY = 10;
  g_mouse.m_state.lZ = 120;
  // The high bit marks a DirectInput button as held; index 1 is the right button. Unlike the right
  // drag through OnMouse, this turns the view with Control up.
  g_mouse.m_state.rgbButtons[1] = 0x80;
  cam.UpdateFromMouseDevice();
  EXPECT_FLOAT_EQ(cam.m_azimuth, 10.0f);  // clamped
  EXPECT_FLOAT_EQ(cam.m_elevation, 47.0f);
  // The wheel sets a velocity here, where OnMouse moves the distance directly.
  EXPECT_FLOAT_EQ(cam.m_zoomVelocity, 120 * 0.01f * 0.1f);
}

// The pan is moved only as far as the edge of a lopsided window around the point: x from 1 below
// to 1.5 above it, y from 1 to 4.5 above it. For the point (5, -10) that puts the pan at 4 and
// -5.5.
TEST_F(CameraTest, FollowPointKeepsThePanNearThePoint) {
  const float origin[2] = {0.0f, 0.0f};
  cam.m_panX = 3.0f;
  cam.m_panY = 0.0f;
  cam.FollowPoint(origin);
  EXPECT_FLOAT_EQ(cam.m_panX, 1.5f);
  EXPECT_FLOAT_EQ(cam.m_panY, 1.0f);

  const float right[2] = {5.0f, -10.0f};
  cam.FollowPoint(right);
  EXPECT_FLOAT_EQ(cam.m_panX, 4.0f);
  EXPECT_FLOAT_EQ(cam.m_panY, -5.5f);
  // Inside the window nothing moves.
  const float near[2] = {4.5f, -8.0f};
  cam.FollowPoint(near);
  EXPECT_FLOAT_EQ(cam.m_panX, 4.0f);
  EXPECT_FLOAT_EQ(cam.m_panY, -5.5f);
}

TEST_F(CameraTest, AFlightOvershootsDuringItsDelayThenLandsOnTheTargets) {
  cam.OnKeyDown(VK_RIGHT);
  // The arguments are the start azimuth, elevation and distance, the same three for the target,
  // then the flight time and the delay. Leftover key velocity is cleared so that it cannot push
  // the view off its path.
  EXPECT_EQ(cam.FlyTo(0, 40, -8, 10, 60, -6, 1.0f, 0.5f), 0);
  EXPECT_FLOAT_EQ(cam.m_azimuthVelocity, 0.0f);
  EXPECT_EQ(cam.UpdateFlight(0.5f), 1);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 5.0f);
  EXPECT_FLOAT_EQ(cam.m_elevation, 50.0f);
  EXPECT_FLOAT_EQ(cam.m_distance, -7.0f);
  EXPECT_EQ(cam.UpdateFlight(0.75f), 1);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 12.5f);  // past the target, same speed
  // The steps 0.5, 0.75 and 0.25 are exact in binary, so the time left is exactly zero here. Steps
  // such as 0.1 could round to either side and make this check unreliable.
  EXPECT_EQ(cam.UpdateFlight(0.25f), 1);  // exactly 1.5 s: not yet below zero
  EXPECT_EQ(cam.UpdateFlight(0.01f), 0);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 10.0f);
  EXPECT_FLOAT_EQ(cam.m_elevation, 60.0f);
  EXPECT_FLOAT_EQ(cam.m_distance, -6.0f);
  EXPECT_EQ(cam.UpdateFlight(1.0f), 0);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 10.0f);
}

// A speed worked out by dividing by the time would be infinite or point backwards, so FlyTo sets
// the targets itself and the delay plays no part.
TEST_F(CameraTest, AFlightWithNoTimeJumpsToTheTargets) {
  for (float time : {0.0f, -1.0f}) {
    cam.FlyTo(0, 40, -8, 10, 60, -6, time, 0.5f);
    EXPECT_EQ(cam.m_flying, 0);
    EXPECT_FLOAT_EQ(cam.m_azimuth, 10.0f);
    EXPECT_FLOAT_EQ(cam.m_elevation, 60.0f);
    EXPECT_FLOAT_EQ(cam.m_distance, -6.0f);
    EXPECT_EQ(cam.UpdateFlight(0.1f), 0);
    EXPECT_TRUE(std::isfinite(cam.m_azimuth));
  }
}

TEST_F(CameraTest, SavedPositionsComeBackAndSlotsOutsideTheTenAreRefused) {
  cam.SetMode(CAM_GAME);
  // Slot 9 takes the preset view and slot 0 the changed one, the two ends of the valid range, so a
  // refused 10 or -1 can be told from both.
  cam.SavePosition(9);
  cam.m_azimuth = -30.0f;
  cam.m_elevation = 70.0f;
  cam.m_distance = -7.5f;
  cam.SavePosition(0);
  cam.SavePosition(10);
  cam.SavePosition(-1);
  cam.RestorePosition(9);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 0.0f);
  EXPECT_FLOAT_EQ(cam.m_elevation, 45.0f);
  EXPECT_FLOAT_EQ(cam.m_distance, -6.5f);
  cam.RestorePosition(10);
  cam.RestorePosition(-5);
  EXPECT_FLOAT_EQ(cam.m_azimuth, 0.0f);
  cam.RestorePosition(0);
  EXPECT_FLOAT_EQ(cam.m_azimuth, -30.0f);
  EXPECT_FLOAT_EQ(cam.m_elevation, 70.0f);
  EXPECT_FLOAT_EQ(cam.m_distance, -7.5f);
}

// Where the camera's modelview puts a point.
void Transform(const float* m, const float in[3], float out[3]) { D3DXVec3TransformCoord(out, in, m); }

TEST_F(CameraTest, TheGameViewTurnsByAzimuthThenElevationThenMoves) {
  MatrixStack::Reset();
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  cam.SetMode(CAM_GAME);
  // Both angles are outside Update's limits; they survive because only Apply is called.
  cam.m_azimuth = 90.0f;
  cam.m_elevation = 0.0f;
  cam.m_panX = 1.0f;
  cam.Apply();
  // The same transforms given by hand, in the stack's order.
  float expected[16];
  D3DXMatrixIdentity(expected);
  float ry[16], rx[16], t[16];
  D3DXMatrixRotationY(ry, 90.0f * -0.01745329f);
  D3DXMatrixRotationX(rx, 0.0f);
  D3DXMatrixTranslation(t, 1.0f, 0.0f, 6.5f);
  // D3DX multiplies row vectors, so the left matrix acts first: turn, then move. The azimuth
  // enters negated and the distance of -6.5 becomes a shift of +6.5 along z.
  D3DXMatrixMultiply(expected, ry, rx);
  D3DXMatrixMultiply(expected, expected, t);
  const float* mv = MatrixStack::GetModelview();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(mv[i], expected[i], 1e-5f) << i;
  const float p[3] = {0, 0, 1};
  float q[3];
  Transform(mv, p, q);
  // The turn takes (0, 0, 1) to (-1, 0, 0), and the pan of 1 brings x back to 0.
  EXPECT_NEAR(q[0], 0.0f, 1e-5f);
  EXPECT_NEAR(q[2], 6.5f, 1e-5f);
}

TEST_F(CameraTest, LookAtLoadsTheLeftHandedLookAtMatrix) {
  MatrixStack::Reset();
  MatrixStack::MatrixMode(MM_MODELVIEW);
  // The eye looks straight down the y axis, so up has to be another axis; an up vector parallel to
  // the view gives no valid matrix.
  const float eye[3] = {0, 10, 0}, at[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  cam.SetLookAt(eye, at, up);
  EXPECT_EQ(cam.m_mode, CAM_LOOKAT);
  float expected[16];
  D3DXMatrixLookAtLH(expected, eye, at, up);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(MatrixStack::GetModelview()[i], expected[i]) << i;
  // Applying again loads the same matrix whatever was there.
  MatrixStack::Translate(5, 5, 5);
  // The stray translation above would remain in the result if Apply multiplied onto the stack
  // instead of loading.
  cam.Apply();
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(MatrixStack::GetModelview()[i], expected[i]) << i;
}

}  // namespace
