// The engine's one view controller: an orbit camera with a pan offset, a
// distance, an elevation and an azimuth, built into the view in one of five
// modes, or a stored look-at matrix. Engine::BeginFrame calls Apply after it
// resets the modelview.
#pragma once

#include <cstdint>

enum CameraMode {
  CAM_PLAIN = 0,
  CAM_FREE = 1,
  CAM_GAME = 2,
  CAM_ORBIT = 3,
  CAM_LOOKAT = 4,
};

class Camera {
 public:
  enum { SAVE_SLOTS = 10 };

  // A new camera is in CAM_PLAIN with everything else cleared.
  Camera();

  // The operations in their fixed order.
  virtual void SetMode(int mode);
  virtual void Apply();
  virtual void FollowPoint(const float p[2]);
  virtual void Update();
  virtual void OnKeyDown(int vk);
  virtual void OnMouse(int event, int x, int y);
  virtual void UpdateFromMouseDevice();
  virtual void Reserved7();
  virtual void Reserved8();
  virtual void SetAzimuth(float deg);
  virtual void SetElevation(float deg);
  virtual void SetDistance(float d);
  virtual float GetAzimuth();
  virtual float GetElevation();
  virtual float GetDistance();
  virtual float GetPanY();
  virtual void SetPanY(float y);
  // Starts at (azimuth, elevation, distance) and moves towards the targets
  // for `time` + `delay` seconds; a time of 0 or less jumps to the targets.
  virtual int FlyTo(float azimuth, float elevation, float distance, float targetAzimuth, float targetElevation,
                    float targetDistance, float time, float delay);
  // Slots 0 to 9; others are refused.
  virtual void SavePosition(int slot);
  virtual void RestorePosition(int slot);
  // Nonzero while the flight goes on.
  virtual int UpdateFlight(float dt);
  virtual void SetLookAt(const float eye[3], const float at[3], const float up[3]);
  virtual ~Camera() = default;

  // Mouse handling of the free mode (no limits) and of the game modes, where
  // the Control key held at that moment changes what the buttons do.
  void OnMouseOrbit(int event, int x, int y);
  void OnMouseOrbitCtrl(int event, int x, int y);

  int32_t m_mode;
  float m_panX, m_panY;
  float m_distance;   // negative: the eye's distance along the view axis
  float m_elevation;  // degrees about X
  float m_azimuth;    // degrees about Y
  int32_t m_flying;
  float m_azimuthSpeed, m_elevationSpeed, m_distanceSpeed;  // per second
  float m_flightTimeLeft;
  float m_targetElevation, m_targetAzimuth, m_targetDistance;
  float m_azimuthVelocity, m_elevationVelocity, m_zoomVelocity;  // per update, decaying
  float m_savedElevation[SAVE_SLOTS], m_savedAzimuth[SAVE_SLOTS], m_savedDistance[SAVE_SLOTS];
  int32_t m_rotateDrag, m_zoomDrag, m_panDrag;
  int32_t m_lastX, m_lastY;
  float m_panSensitivity, m_rotateSensitivity, m_zoomSensitivity;  // per pixel
};

// The look-at matrix of CAM_LOOKAT, one for the engine.
extern float g_cameraLookAt[16];
