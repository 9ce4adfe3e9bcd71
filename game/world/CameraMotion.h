// The one scripted movement of the engine camera: the slow sway behind the
// main menu, the fly-in at a level start and the short shake of a weapon
// hit. It moves the camera only through its orbit values (azimuth,
// elevation, distance), which the camera applies when the frame begins.
#pragma once

enum CameraMotionMode {
  CM_SWAY = 0,
  CM_FLIGHT = 1,
  CM_SHAKE = 2,
};

// Triples are (azimuth, elevation, distance).
struct CameraTriple {
  float x, y, z;
};

struct CameraMotion {
  int m_active;
  float m_t;
  int m_mode;
  CameraTriple m_base;
  CameraTriple m_amplitude;
  CameraTriple m_frequency;
  CameraTriple m_current;
  CameraTriple m_target;
  CameraTriple m_start;
  CameraTriple m_delta;
  float m_duration;
  float m_speed;
  float m_shakeAmplitude;

  // One step of the running motion; nothing while inactive.
  void Update(float dt);
  // The shake step alone.
  void UpdateShake(float dt);
  // A flight of `duration` units of m_t; one of 0 or less lands at once.
  void StartFlight(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, float duration);
  // The menu sway about the camera's present values.
  void StartSway();
  // A weapon shake of `amplitude` degrees about `base`.
  void StartShake(float amplitude, const float base[3]);
};

// Static storage: starts inactive, all zero.
extern CameraMotion g_cameraMotion;

// Hands the weapons their side of the camera: whether a motion runs, where
// it will leave the camera, and the shake itself.
void InstallWeaponCameraLink();
