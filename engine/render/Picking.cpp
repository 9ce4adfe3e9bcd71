// The mouse ray and the projection of a world point onto the 800 x 600 screen,
// both from the camera of the frame start.
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "platform/Input.h"
#include "platform/d3dx/D3DXMath.h"

void DX8Engine::ComputeMouseRay() {
  // The platform maps the cursor onto the virtual screen, whatever the window's size.
  int cx = 0, cy = 0;
  GetCursorClientPos(g_dx8.hWnd, &cx, &cy);
  const float* p = g_dx8.frameProjection;
  float x = (2.0f * float(cx) * 0.00125f - 1.0f) / p[0];
  float y = -((2.0f * float(cy) * 0.0016666667f - 1.0f) / p[5]);
  const float* m = g_dx8.frameWorldInverse;
  m_rayOrigin.Set(m[12], m[13], m[14]);
  m_rayDir.Set(x * m[0] + y * m[4] + m[8], x * m[1] + y * m[5] + m[9], x * m[2] + y * m[6] + m[10]);
}

void DX8Engine::ProjectToScreen(const Vec3& p, float out[2]) {
  float v[3] = {p.x, p.y, p.z};
  D3DXVec3TransformCoord(v, v, g_dx8.frameWorld);
  D3DXVec3TransformCoord(v, v, g_dx8.frameProjection);
  out[0] = (v[0] + 1.0f) * 400.0f;
  out[1] = (1.0f - v[1]) * 300.0f;
}
