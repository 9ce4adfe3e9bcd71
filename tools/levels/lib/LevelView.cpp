/*
 * Builds one matrix from world to clip space out of the engine's camera and a perspective
 * projection, and keeps its inverse. Project uses the first to find a pixel, Unproject the second
 * to send a ray back to the floor, so both agree on one camera.
 */
#include "tools/levels/lib/LevelView.h"

#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/MatrixStack.h"
#include "platform/d3dx/D3DXMath.h"

namespace levels {

namespace {

// Row vector times matrix, with the translation in elements 12 to 14, as D3DX lays it out.
void Transform4(const float v[4], const float m[16], float out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
}

}  // namespace

LevelView::LevelView(float elevation, float azimuth, float distance, float fov) {
  // The camera multiplies its view onto the modelview as the frame start does;
  // the engine's own modelview is put back afterwards.
  const int oldMode = MatrixStack::GetMode();
  // The mode is set before loading, so that the identity and later the saved matrix go to the
  // modelview.
  MatrixStack::MatrixMode(MM_MODELVIEW);
  float saved[16];
  std::memcpy(saved, MatrixStack::GetModelview(), sizeof saved);
  MatrixStack::LoadIdentity();
  Camera camera;
  camera.SetMode(CAM_GAME);
  camera.SetElevation(elevation);
  camera.SetAzimuth(azimuth);
  camera.SetDistance(distance);
  camera.Apply();
  float world[16];
  std::memcpy(world, MatrixStack::GetModelview(), sizeof world);
  MatrixStack::LoadMatrix(saved);
  MatrixStack::MatrixMode(oldMode);
  // The device gets the modelview with its third row negated.
  world[8] = -world[8];
  world[9] = -world[9];
  world[10] = -world[10];
  float projection[16];
  D3DXMatrixPerspectiveFovLH(projection, fov * 0.01745329f, 800.0f / 600.0f, 0.1f, 100.0f);
  D3DXMatrixMultiply(m_viewProj, world, projection);
  // A matrix without an inverse leaves the identity, so m_inverse is always filled.
  if (!D3DXMatrixInverse(m_inverse, nullptr, m_viewProj)) D3DXMatrixIdentity(m_inverse);
}

bool LevelView::Project(float x, float y, float z, float* sx, float* sy) const {
  const float v[4] = {x, y, z, 1.0f};
  float c[4];
  Transform4(v, m_viewProj, c);
  // c[3] is the depth in front of the eye; this also keeps the divisions below away from zero.
  // Points beside the screen still succeed.
  if (c[3] <= 0.1f) return false;
  *sx = (c[0] / c[3] + 1.0f) * 400.0f;
  *sy = (1.0f - c[1] / c[3]) * 300.0f;
  return true;
}

bool LevelView::Unproject(float sx, float sy, float* x, float* z) const {
  const float nx = sx / 400.0f - 1.0f, ny = 1.0f - sy / 300.0f;
  const float nearPoint[4] = {nx, ny, 0.0f, 1.0f}, farPoint[4] = {nx, ny, 1.0f, 1.0f};
  float a[4], b[4];
  Transform4(nearPoint, m_inverse, a);
  Transform4(farPoint, m_inverse, b);
  if (a[3] == 0.0f || b[3] == 0.0f) return false;
  for (int i = 0; i < 3; ++i) {
    a[i] /= a[3];
    b[i] /= b[3];
  }
  const float dy = b[1] - a[1];
  if (dy == 0.0f) return false;
  // With heights 5 and -15 at the two ends, dy is -20 and t is 0.25. A t above 1, floor beyond the
  // far plane, is accepted.
  const float t = -a[1] / dy;
  if (t <= 0.0f) return false;
  *x = a[0] + (b[0] - a[0]) * t;
  *z = a[2] + (b[2] - a[2]) * t;
  return true;
}

}  // namespace levels
