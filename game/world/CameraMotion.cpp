/*
 * Moves the engine camera along one scripted motion at a time. A Start method fills the fields of
 * CameraMotion and replaces whatever was running; Update then advances m_t and writes azimuth,
 * elevation and distance to the camera. Flight and shake switch themselves off on their resting
 * values, while the sway has no end of its own. InstallWeaponCameraLink hands the weapon code
 * plain functions that act on the shared g_cameraMotion.
 */
#include "game/world/CameraMotion.h"

#include <cmath>

#include "engine/fx/RandFloat.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "game/shooter/WeaponShake.h"

CameraMotion g_cameraMotion;

namespace {
void ApplyToCamera(float azimuth, float elevation, float distance) {
  Camera* camera = g_pEngine ? g_pEngine->m_pCamera : nullptr;
  if (!camera) return;
  camera->SetAzimuth(azimuth);
  camera->SetElevation(elevation);
  camera->SetDistance(distance);
}

CameraTriple CameraNow() {
  Camera* camera = g_pEngine ? g_pEngine->m_pCamera : nullptr;
  if (!camera) return CameraTriple{0, 0, 0};
  return CameraTriple{camera->GetAzimuth(), camera->GetElevation(), camera->GetDistance()};
}

int LinkIsActive() { return g_cameraMotion.m_active; }

// A flight ends on its target and a shake on its centre; the sway has no end.
int LinkRestingValues(float out[3]) {
  const CameraMotion& m = g_cameraMotion;
  // With 0 returned, out is left untouched, so the caller must check the result before using the
  // values.
  if (!m.m_active) return 0;
  if (m.m_mode == CM_FLIGHT) {
    out[0] = m.m_target.x;
    out[1] = m.m_target.y;
    out[2] = m.m_target.z;
    return 1;
  }
  if (m.m_mode == CM_SHAKE) {
    out[0] = m.m_base.x;
    out[1] = m.m_base.y;
    out[2] = m.m_base.z;
    return 1;
  }
  return 0;
}

void LinkStartShake(float amplitude, const float base[3]) { g_cameraMotion.StartShake(amplitude, base); }
}  // namespace

void CameraMotion::Update(float dt) {
  if (!m_active) return;
  switch (m_mode) {
    case CM_SWAY:
      m_t += dt;
      ApplyToCamera(m_base.x + m_amplitude.x * std::sin(m_frequency.x * m_t),
                    m_base.y + m_amplitude.y * std::sin(m_frequency.y * m_t),
                    m_base.z + m_amplitude.z * std::sin(m_frequency.z * m_t));
      break;
    case CM_FLIGHT: {
      // The flight slows down as it goes, so m_duration is a distance in m_t and not a time: a
      // duration of 1 takes about 1.17 units of dt.
      m_t += m_speed * dt;
      m_speed -= 0.25f * dt;
      // Without this floor the speed would reach zero after 4 units of dt with m_t at about 2, and
      // a longer flight would never arrive.
      if (m_speed < 0.1f) m_speed = 0.1f;
      // A flight started with no length has already arrived.
      const float f = m_duration > 0.0f ? m_t / m_duration : 1.0f;
      m_current.x = m_start.x + m_delta.x * f;
      m_current.y = m_start.y + m_delta.y * f;
      m_current.z = m_start.z + m_delta.z * f;
      // The last step usually overshoots, so the camera is put exactly on the target.
      if (m_t >= m_duration) {
        m_current = m_target;
        m_active = 0;
      }
      ApplyToCamera(m_current.x, m_current.y, m_current.z);
      break;
    }
    case CM_SHAKE:
      UpdateShake(dt);
      break;
    default:
      break;
  }
}

void CameraMotion::UpdateShake(float dt) {
  if (!m_active) return;
  // The swing shrinks in a straight line to zero: with amplitude 4 and duration 0.7, k is 2 when
  // m_t reaches 0.35. Distance is not shaken.
  m_t += m_speed * dt;
  // The last step draws its two numbers like every other, then lands on
  // the centre.
  const float k = (1.0f - m_t / m_duration) * m_shakeAmplitude;
  const float r1 = RandFloat();
  const float r2 = RandFloat();
  float azimuth = m_base.x + k * (2.0f * r1 - 1.0f);
  float elevation = m_base.y + k * (2.0f * r2 - 1.0f);
  if (m_t >= m_duration) {
    azimuth = m_base.x;
    elevation = m_base.y;
    m_active = 0;
  }
  ApplyToCamera(azimuth, elevation, m_base.z);
}

void CameraMotion::StartFlight(float fromX, float fromY, float fromZ, float toX, float toY, float toZ,
                               float duration) {
  m_target = CameraTriple{toX, toY, toZ};
  m_start = CameraTriple{fromX, fromY, fromZ};
  m_delta = CameraTriple{toX - fromX, toY - fromY, toZ - fromZ};
  m_duration = duration;
  m_t = 0.0f;
  m_speed = 1.0f;
  m_mode = CM_FLIGHT;
  m_active = 1;
  if (duration <= 0.0f) {
    // Nothing to fly: land on the target now rather than divide by zero.
    m_current = m_target;
    m_active = 0;
    ApplyToCamera(m_current.x, m_current.y, m_current.z);
  }
}

void CameraMotion::StartSway() {
  m_base = CameraNow();
  // Azimuth swings by up to 40 around the starting value and elevation by 10; the zero keeps the
  // distance fixed. As the sine starts at 0, the sway begins without a jump.
  m_amplitude = CameraTriple{-40.0f, 10.0f, 0.0f};
  m_frequency = CameraTriple{0.05f, 0.05f, 0.1f};
  m_t = 0.0f;
  m_mode = CM_SWAY;
  m_active = 1;
}

void CameraMotion::StartShake(float amplitude, const float base[3]) {
  m_shakeAmplitude = amplitude;
  m_base = CameraTriple{base[0], base[1], base[2]};
  m_duration = 0.7f;
  m_t = 0.0f;
  m_speed = 1.0f;
  m_mode = CM_SHAKE;
  m_active = 1;
}

void InstallWeaponCameraLink() {
  g_weaponCameraLink = WeaponCameraLink{&LinkIsActive, &LinkRestingValues, &LinkStartShake};
}
