// The level camera as the game builds it: the engine's Camera in its game
// mode, the engine's modelview conventions and the perspective of an 800 x 600
// screen. Projects floor points onto the screen and back.
#pragma once

#include "tools/levels/lib/LevelFiles.h"

namespace levels {

// What Camera::Update holds the live camera to in play and on the menus.
const int kMinElevation = 40, kMaxElevation = 90;
const int kMinAzimuth = -70, kMaxAzimuth = 10;
const int kMinDistance10 = -80, kMaxDistance10 = -60;

class LevelView {
 public:
  LevelView(const LevelCamera& camera) : LevelView(float(camera.elevation), float(camera.azimuth),
                                                   camera.Distance(), float(camera.fov)) {}
  LevelView(float elevation, float azimuth, float distance, float fov);

  // Screen position of a world point; false when it lies behind the eye.
  bool Project(float x, float y, float z, float* sx, float* sy) const;
  // The floor point (y = 0) seen at a screen position; false when that ray
  // never meets the floor in front of the eye.
  bool Unproject(float sx, float sy, float* x, float* z) const;

 private:
  float m_viewProj[16];
  float m_inverse[16];
};

}  // namespace levels
