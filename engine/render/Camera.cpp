/*
 * Keeps the angles, distance and pan of the view and turns them into the modelview transform. Keys
 * and the polled wheel set velocities that Update adds, limits and fades, while drags and wheel
 * events change the view directly. A timed flight started by FlyTo advances through UpdateFlight,
 * which needs the elapsed time on each call. Apply then builds the transform in the order the mode
 * asks for, or loads the shared look-at matrix that SetLookAt filled.
 */
#include "engine/render/Camera.h"

#include <cstring>

#include "engine/framework/MouseDevice.h"
#include "engine/framework/MouseEvent.h"
#include "engine/render/MatrixStack.h"
#include "platform/Input.h"
#include "platform/VirtualKeys.h"
#include "platform/d3dx/D3DXMath.h"

// The identity until SetLookAt is first called, so CAM_LOOKAT chosen through SetMode before that
// shows an untransformed view.
float g_cameraLookAt[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

namespace {

// The game's limits on the view.
const float kMinAzimuth = -70.0f, kMaxAzimuth = 10.0f;
const float kMinElevation = 40.0f, kMaxElevation = 90.0f;
// Distances are negative, so the minimum is the farthest view and the maximum the nearest.
const float kMinDistance = -8.0f, kMaxDistance = -6.0f;
// A zoom drag may come closer than the wheel, until the next update.
const float kDragNearest = -5.0f;
// A wheel value of 120 moves the view by 0.1.
const float kWheelStep = 0.00083333341f;  // 1/1200 per wheel unit
// Applied per update, not per second. A velocity of 1 moves 1, then 0.8, then 0.64 and so on,
// about 5 in all.
const float kDecay = 0.8f;

// NaN fails both comparisons and comes back unchanged.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// The high bit tells whether the key is down now; the low bit, about earlier presses, is masked
// out.
bool CtrlHeld() { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

// DirectInput marks a held button in the high bit of its byte.
bool ButtonHeld(uint8_t state) { return (state & 0x80) != 0; }

}  // namespace

Camera::Camera() {
  m_mode = CAM_PLAIN;
  m_panX = m_panY = 0.0f;
  m_distance = m_elevation = m_azimuth = 0.0f;
  m_flying = 0;
  m_azimuthSpeed = m_elevationSpeed = m_distanceSpeed = 0.0f;
  m_flightTimeLeft = 0.0f;
  m_targetElevation = m_targetAzimuth = m_targetDistance = 0.0f;
  m_azimuthVelocity = m_elevationVelocity = m_zoomVelocity = 0.0f;
  for (int i = 0; i < SAVE_SLOTS; ++i) m_savedElevation[i] = m_savedAzimuth[i] = m_savedDistance[i] = 0.0f;
  m_rotateDrag = m_zoomDrag = m_panDrag = 0;
  m_lastX = m_lastY = 0;
  // The free mode's factors, so that drags do something in any mode.
  m_panSensitivity = 0.01f;
  m_rotateSensitivity = 0.2f;
  m_zoomSensitivity = 0.01f;
  // Replaces the zeros above with the plain view's distance of -10 and elevation of 10. Called
  // from a constructor, it runs this class's SetMode even for a derived object.
  SetMode(CAM_PLAIN);
}

// CAM_ORBIT and CAM_LOOKAT have no case, so they keep the angles, distance and pan of the mode
// before.
void Camera::SetMode(int mode) {
  m_mode = mode;
  switch (mode) {
    case CAM_PLAIN:
      m_distance = -10.0f;
      m_elevation = 10.0f;
      m_azimuth = 0.0f;
      m_panX = m_panY = 0.0f;
      m_azimuthVelocity = m_elevationVelocity = 0.0f;
      break;
    case CAM_FREE:
      // An unfinished drag is dropped, since its button release may reach a different handler, or
      // none, in the new mode.
      m_rotateDrag = m_zoomDrag = m_panDrag = 0;
      m_panX = m_panY = 0.0f;
      m_distance = -5.0f;
      m_azimuth = -10.0f;
      m_elevation = 40.0f;
      m_panSensitivity = 0.01f;
      m_rotateSensitivity = 0.2f;
      m_zoomSensitivity = 0.01f;
      break;
    case CAM_GAME:
      m_rotateDrag = m_zoomDrag = m_panDrag = 0;
      // The starting distance and angles lie within the game's limits, so the first Update does
      // not make the view jump.
      m_distance = -6.5f;
      m_elevation = 45.0f;
      m_azimuth = 0.0f;
      m_panX = m_panY = 0.0f;
      m_zoomVelocity = 0.0f;
      m_rotateSensitivity = 0.2f;
      m_zoomSensitivity = 0.01f;
      break;
    default:
      break;
  }
}

void Camera::Apply() {
  switch (m_mode) {
    case CAM_PLAIN:
      // Left for the next upload, as the frame's other transforms are.
      MatrixStack::RotateX(m_elevation);
      // The pan is subtracted here, as the position being looked at, while the orbit modes add it
      // as a shift of the scene.
      MatrixStack::Translate(-m_panX, -m_panY, m_distance);
      break;
    case CAM_FREE:
    case CAM_GAME:
    case CAM_ORBIT:
      // The translation comes before the rotations, the reverse of plain mode; swapping them would
      // change the point the view turns about.
      MatrixStack::Translate(m_panX, m_panY, m_distance);
      MatrixStack::RotateX(m_elevation);
      MatrixStack::RotateY(m_azimuth);
      MatrixStack::ApplyModelview();
      break;
    case CAM_LOOKAT:
      MatrixStack::LoadMatrix(g_cameraLookAt);
      break;
    default:
      break;
  }
}

void Camera::FollowPoint(const float p[2]) {
  if (p[0] - m_panX > 1.0f)
    m_panX = p[0] - 1.0f;
  else if (p[0] - m_panX < -1.5f)
    m_panX = p[0] + 1.5f;
  // The 3 offsets the window in y: m_panY may lie between p[1] + 1 and p[1] + 4.5, the two values
  // set below.
  float d = p[1] + 3.0f - m_panY;
  if (d > 2.0f)
    m_panY = p[1] + 1.0f;
  else if (d < -1.5f)
    m_panY = p[1] + 4.5f;
}

// The limits apply whatever the mode, so a call in plain mode would pull its distance of -10 to -8
// and its elevation of 10 to 40.
void Camera::Update() {
  m_azimuth -= m_azimuthVelocity;
  m_elevation += m_elevationVelocity;
  m_distance += m_zoomVelocity;
  m_azimuth = Clamp(m_azimuth, kMinAzimuth, kMaxAzimuth);
  m_elevation = Clamp(m_elevation, kMinElevation, kMaxElevation);
  m_distance = Clamp(m_distance, kMinDistance, kMaxDistance);
  // Faded after use, so the first step after a key press has the full velocity.
  m_azimuthVelocity *= kDecay;
  m_elevationVelocity *= kDecay;
  m_zoomVelocity *= kDecay;
}

// Velocities are set, not added to, so a repeating key holds the speed instead of building it up.
void Camera::OnKeyDown(int vk) {
  switch (vk) {
    case VK_RIGHT: m_azimuthVelocity = 1.0f; break;
    case VK_LEFT: m_azimuthVelocity = -1.0f; break;
    case VK_UP: m_elevationVelocity = 1.0f; break;
    case VK_DOWN: m_elevationVelocity = -1.0f; break;
    case VK_ADD: m_zoomVelocity = 0.1f; break;
    case VK_SUBTRACT: m_zoomVelocity = -0.1f; break;
    default: break;
  }
}

// The plain and look-at modes ignore the mouse.
void Camera::OnMouse(int event, int x, int y) {
  if (m_mode == CAM_FREE)
    OnMouseOrbit(event, x, y);
  else if (m_mode == CAM_GAME || m_mode == CAM_ORBIT)
    OnMouseOrbitCtrl(event, x, y);
}

void Camera::OnMouseOrbit(int event, int x, int y) {
  switch (event) {
    case MOUSE_LBUTTON_DOWN:
      m_rotateDrag = 1;
      // Moves are measured from this point; without it the first one would jump by the distance
      // from the last drag.
      m_lastX = x;
      m_lastY = y;
      break;
    case MOUSE_LBUTTON_UP: m_rotateDrag = 0; break;
    case MOUSE_MBUTTON_DOWN:
      m_zoomDrag = 1;
      m_lastY = y;
      break;
    case MOUSE_MBUTTON_UP: m_zoomDrag = 0; break;
    case MOUSE_RBUTTON_DOWN:
      m_panDrag = 1;
      m_lastX = x;
      m_lastY = y;
      break;
    case MOUSE_RBUTTON_UP: m_panDrag = 0; break;
    case MOUSE_RBUTTON_DBLCLK:
      m_panX = m_panY = 0.0f;
      m_distance = 0.0f;
      break;
    case MOUSE_MOVE:
      if (m_rotateDrag) {
        // At a sensitivity of 0.2, a move of 10 pixels turns the view by 2 degrees.
        m_azimuth += (x - m_lastX) * m_rotateSensitivity;
        m_elevation += (y - m_lastY) * m_rotateSensitivity;
        m_lastX = x;
        m_lastY = y;
      }
      if (m_zoomDrag) {
        m_distance += (y - m_lastY) * m_zoomSensitivity;
        m_lastY = y;
      }
      if (m_panDrag) {
        m_panX += (x - m_lastX) * m_panSensitivity;
        m_panY += (m_lastY - y) * m_panSensitivity;
        m_lastX = x;
        m_lastY = y;
      }
      break;
    default:
      break;
  }
}

void Camera::OnMouseOrbitCtrl(int event, int x, int y) {
  switch (event) {
    case MOUSE_MBUTTON_DOWN:
      if (CtrlHeld()) {
        m_zoomDrag = 1;
        m_lastY = y;
      } else {
        m_rotateDrag = 1;
        m_lastX = x;
        m_lastY = y;
      }
      break;
    case MOUSE_MBUTTON_UP:
      if (CtrlHeld())
        m_zoomDrag = 0;
      else
        m_rotateDrag = 0;
      break;
    case MOUSE_RBUTTON_DOWN:
      if (CtrlHeld()) {
        m_rotateDrag = 1;
        m_lastX = x;
        m_lastY = y;
      }
      break;
    case MOUSE_RBUTTON_UP:
      if (CtrlHeld()) m_rotateDrag = 0;
      break;
    case MOUSE_WHEEL:
      m_distance = Clamp(m_distance + y * kWheelStep, kMinDistance, kMaxDistance);
      break;
    case MOUSE_MOVE:
      if (m_rotateDrag) {
        m_azimuth += (x - m_lastX) * m_rotateSensitivity;
        m_elevation += (y - m_lastY) * m_rotateSensitivity;
        m_lastX = x;
        m_lastY = y;
        // CAM_ORBIT shares this handler but turns without limits.
        if (m_mode == CAM_GAME) {
          m_azimuth = Clamp(m_azimuth, kMinAzimuth, kMaxAzimuth);
          m_elevation = Clamp(m_elevation, kMinElevation, kMaxElevation);
        }
      }
      if (m_zoomDrag) {
        m_distance += (y - m_lastY) * m_zoomSensitivity;
        m_lastY = y;
        if (m_mode == CAM_GAME) {
          if (m_distance < kMinDistance) m_distance = kMinDistance;
          if (m_distance >= kDragNearest) m_distance = kDragNearest;
        }
      }
      break;
    default:
      break;  // the left button belongs to the game
  }
}

// The device reports movement since its last reading, so no last position is needed, but handling
// the same state twice would count the movement twice.
void Camera::UpdateFromMouseDevice() {
  const DIMOUSESTATE& s = g_mouse.m_state;
  if (m_mode == CAM_FREE) {
    if (ButtonHeld(s.rgbButtons[0])) {
      m_azimuth += s.lX * m_rotateSensitivity;
      m_elevation += s.lY * m_rotateSensitivity;
    }
    if (ButtonHeld(s.rgbButtons[2])) m_distance += s.lY * m_zoomSensitivity;
    if (ButtonHeld(s.rgbButtons[1])) {
      m_panX += s.lX * m_panSensitivity;
      m_panY += s.lY * m_panSensitivity;
    }
  } else if (m_mode == CAM_GAME || m_mode == CAM_ORBIT) {
    bool game = m_mode == CAM_GAME;
    if (ButtonHeld(s.rgbButtons[1])) {
      m_azimuth += s.lX * m_rotateSensitivity;
      m_elevation += s.lY * m_rotateSensitivity;
      if (game) {
        m_azimuth = Clamp(m_azimuth, kMinAzimuth, kMaxAzimuth);
        m_elevation = Clamp(m_elevation, kMinElevation, kMaxElevation);
      }
    }
    if (ButtonHeld(s.rgbButtons[2])) {
      m_distance += s.lY * m_zoomSensitivity;
      if (game) m_distance = Clamp(m_distance, kMinDistance, kMaxDistance);
    }
    // Only sets a velocity, which Update carries out: an lZ of 120 at a sensitivity of 0.01 gives
    // 0.12 for the first step.
    if (s.lZ != 0) m_zoomVelocity = s.lZ * m_zoomSensitivity * 0.1f;
  }
}

// These two do nothing but hold their places in the order of virtual methods.
void Camera::Reserved7() {}
void Camera::Reserved8() {}

void Camera::SetAzimuth(float deg) { m_azimuth = deg; }
void Camera::SetElevation(float deg) { m_elevation = deg; }
void Camera::SetDistance(float d) { m_distance = d; }
float Camera::GetAzimuth() { return m_azimuth; }
float Camera::GetElevation() { return m_elevation; }
float Camera::GetDistance() { return m_distance; }
float Camera::GetPanY() { return m_panY; }
void Camera::SetPanY(float y) { m_panY = y; }

int Camera::FlyTo(float azimuth, float elevation, float distance, float targetAzimuth, float targetElevation,
                  float targetDistance, float time, float delay) {
  m_targetAzimuth = targetAzimuth;
  m_targetElevation = targetElevation;
  m_targetDistance = targetDistance;
  // Leftover key or wheel motion would otherwise push the view off its path when Update runs.
  m_azimuthVelocity = m_elevationVelocity = m_zoomVelocity = 0.0f;
  // Written as a negation so that a NaN time also jumps to the targets.
  if (!(time > 0.0f)) {
    // No time to fly: a division by it would give infinite speeds.
    m_azimuth = targetAzimuth;
    m_elevation = targetElevation;
    m_distance = targetDistance;
    m_azimuthSpeed = m_elevationSpeed = m_distanceSpeed = 0.0f;
    m_flightTimeLeft = 0.0f;
    m_flying = 0;
    return 0;
  }
  m_azimuth = azimuth;
  m_elevation = elevation;
  m_distance = distance;
  // From 0 to -30 degrees in 2 seconds gives -15 per second.
  m_azimuthSpeed = (targetAzimuth - azimuth) / time;
  m_elevationSpeed = (targetElevation - elevation) / time;
  m_distanceSpeed = (targetDistance - distance) / time;
  m_flightTimeLeft = time + delay;
  m_flying = 1;
  return 0;
}

int Camera::UpdateFlight(float dt) {
  if (!m_flying) return 0;
  m_azimuth += m_azimuthSpeed * dt;
  m_elevation += m_elevationSpeed * dt;
  m_distance += m_distanceSpeed * dt;
  m_flightTimeLeft -= dt;
  if (m_flightTimeLeft < 0.0f) {
    // Set outright, so rounding and uneven time steps leave no error at the end. This last call
    // already returns 0.
    m_azimuth = m_targetAzimuth;
    m_elevation = m_targetElevation;
    m_distance = m_targetDistance;
    m_flying = 0;
  }
  return m_flying;
}

// The mode and the pan are not saved. A slot never saved to holds zeros from the constructor.
void Camera::SavePosition(int slot) {
  if (slot < 0 || slot >= SAVE_SLOTS) return;
  m_savedElevation[slot] = m_elevation;
  m_savedAzimuth[slot] = m_azimuth;
  m_savedDistance[slot] = m_distance;
}

// A flight in progress is not stopped and goes on from the restored values.
void Camera::RestorePosition(int slot) {
  if (slot < 0 || slot >= SAVE_SLOTS) return;
  m_elevation = m_savedElevation[slot];
  m_azimuth = m_savedAzimuth[slot];
  m_distance = m_savedDistance[slot];
}

void Camera::SetLookAt(const float eye[3], const float at[3], const float up[3]) {
  // Set directly, so the orbit angles, distance and pan stay as they were.
  m_mode = CAM_LOOKAT;
  D3DXMatrixLookAtLH(g_cameraLookAt, eye, at, up);
  // Loaded at once for the current drawing; Apply loads it again on later calls while the mode
  // lasts.
  MatrixStack::LoadMatrix(g_cameraLookAt);
}
