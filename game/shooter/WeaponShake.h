// The camera shake of weapon hits. The camera's scripted motion installs its
// side of it here; until it does, weapons shake nothing and count the camera
// as still.
#pragma once

struct WeaponCameraLink {
  // A motion (flight, sway or shake) is running.
  int (*isActive)();
  // Where the running motion will leave the camera (azimuth, elevation,
  // distance): a flight's end or a shake's centre. 0 when nothing runs or
  // the motion has no end (the menu sway).
  int (*restingValues)(float out[3]);
  // Starts a shake of this amplitude about the given values.
  void (*startShake)(float amplitude, const float base[3]);
};
extern WeaponCameraLink g_weaponCameraLink;

int CameraMotionRunning();

// Shakes the camera about its current values. With onlyWhenStill nothing
// happens while another motion runs. A shake that replaces a flight or an
// earlier shake is centred where that motion would have left the camera, so
// the camera never stays off its level position once the shake is over.
void StartWeaponShake(float amplitude, int onlyWhenStill);
