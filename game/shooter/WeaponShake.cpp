/*
 * Aims and starts the shakes of weapon hits, acting only through the functions installed in
 * g_weaponCameraLink.
 */
#include "game/shooter/WeaponShake.h"

#include "engine/render/Camera.h"
#include "engine/render/Engine.h"

WeaponCameraLink g_weaponCameraLink = {nullptr, nullptr, nullptr};

int CameraMotionRunning() { return g_weaponCameraLink.isActive ? g_weaponCameraLink.isActive() : 0; }

void StartWeaponShake(float amplitude, int onlyWhenStill) {
  if (onlyWhenStill && CameraMotionRunning()) return;
  if (!g_weaponCameraLink.startShake) return;
  float base[3] = {0, 0, 0};
  Camera* camera = g_pEngine ? g_pEngine->m_pCamera : nullptr;
  if (camera) {
    base[0] = camera->GetAzimuth();
    base[1] = camera->GetElevation();
    base[2] = camera->GetDistance();
  }
  float resting[3];
  // restingValues may answer 0 while a motion runs, as for the menu sway; base then keeps the
  // camera's current values.
  if (CameraMotionRunning() && g_weaponCameraLink.restingValues && g_weaponCameraLink.restingValues(resting)) {
    base[0] = resting[0];
    base[1] = resting[1];
    base[2] = resting[2];
  }
  g_weaponCameraLink.startShake(amplitude, base);
}
