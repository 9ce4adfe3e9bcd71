/*
 * Holds the editor's placement point and marker switch, keeps the selected track point in range,
 * copies the session's camera fields to the engine when there is one, and turns a floor direction
 * into a one-degree entry.
 */
#include "game/editor/Editor.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"

Vec3 g_newObjectPoint = {0.0f, 0.0f, 0.0f};
int g_showPathMarkers = 1;

PathPoint& GetSelectedPathPoint() {
  Path& p = g_levelPath;
  const int n = p.GetCount();
  if (p.m_selected > n - 1) p.m_selected = n - 1;
  if (p.m_selected < 0) p.m_selected = 0;
  return p[p.m_selected];
}

void ApplyLevelCamera() {
  Engine* e = g_pEngine;
  if (!e) return;
  const GameSession& s = g_session;
  e->SetFieldOfView(s.m_cameraFov);
  if (Camera* c = e->m_pCamera) {
    c->SetElevation(s.m_cameraA);
    c->SetAzimuth(s.m_cameraB);
    c->SetDistance(s.m_cameraC);
  }
}

void ResetCameraDefaults() {
  GameSession& s = g_session;
  s.m_cameraFov = 35.0f;
  s.m_cameraA = 50.0f;
  s.m_cameraB = -30.0f;
  s.m_cameraC = -6.2f;
  ApplyLevelCamera();
}

int ArenaRadiusIndex(float x, float z) {
  if (!std::isfinite(x) || !std::isfinite(z)) return -1;
  // Floor, not truncation, keeps negative angles in their entry: 300.5 degrees arrives as -59.5,
  // becomes -60 and wraps to 300.
  int a = static_cast<int>(std::floor(std::atan2(-x, z) * 57.29578f + 90.0f));
  if (a < 0) a += 360;
  if (a > 359) a -= 360;
  return a;
}
