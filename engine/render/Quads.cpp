/*
 * Draws quads, billboards and lines by filling small arrays on the CPU and handing them straight
 * to the device, with no vertex buffer. Colour and texture setters write into the same global
 * vertices whose positions a draw later overwrites, so they must run before the draw, and their
 * values carry over to later draws. The free quad and the line load the modelview matrix first,
 * while the billboard builds its corners from the frame's camera axes. Without a device the draws
 * do nothing.
 */
#include "engine/render/Quads.h"

#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"

QuadVertex g_billboardQuad[4] = {};
QuadVertex g_freeQuad[4] = {};

namespace {

// The corners run round the rectangle, as a fan needs. With uv0 (0, 0) and uv1 (1, 1) they become
// (0, 1), (0, 0), (1, 0), (1, 1).
void SetCornerUV(QuadVertex* q, const float uv0[2], const float uv1[2]) {
  q[0].u = uv0[0];
  q[0].v = uv1[1];
  q[1].u = uv0[0];
  q[1].v = uv0[1];
  q[2].u = uv1[0];
  q[2].v = uv0[1];
  q[3].u = uv1[0];
  q[3].v = uv1[1];
}

void PaintCorners(QuadVertex* q, float r, float g, float b, float a) {
  uint32_t c = PackColor(r, g, b, a);
  for (int i = 0; i < 4; ++i) q[i].color = c;
}

void Place(QuadVertex& v, const Vec3& p) {
  v.x = p.x;
  v.y = p.y;
  v.z = p.z;
}

// p + (a x sa + b x sb) x size.
Vec3 Corner(const Vec3& p, const float a[3], float sa, const float b[3], float sb, float size) {
  Vec3 out;
  out.x = p.x + (a[0] * sa + b[0] * sb) * size;
  out.y = p.y + (a[1] * sa + b[1] * sb) * size;
  out.z = p.z + (a[2] * sa + b[2] * sb) * size;
  return out;
}

}  // namespace

void SetQuadUV(const float uv0[2], const float uv1[2]) { SetCornerUV(g_freeQuad, uv0, uv1); }

void DX8Engine::SetQuadColor(float r, float g, float b, float a) { PaintCorners(g_freeQuad, r, g, b, a); }

void DX8Engine::SetBillboardColor(float r, float g, float b, float a) { PaintCorners(g_billboardQuad, r, g, b, a); }

void DX8Engine::SetBillboardUV(const float uv0[2], const float uv1[2]) { SetCornerUV(g_billboardQuad, uv0, uv1); }

void DX8Engine::DrawQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev) return;
  MatrixStack::ApplyModelview();
  dev->SetVertexShader(QUAD_FVF);
  // A fan from p1: (p1, p0, p2) and (p1, p2, p3).
  Place(g_freeQuad[0], p1);
  // Colours and texture corners belong to the slot, not the argument: p0 sits in slot 1 and so
  // takes (uv0.u, uv0.v).
  Place(g_freeQuad[1], p0);
  Place(g_freeQuad[2], p2);
  Place(g_freeQuad[3], p3);
  dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, g_freeQuad, sizeof(QuadVertex));
}

// The offsets are plus and minus `size` along both axes, so with unit axes a size of 2 gives a
// square 4 units wide.
void DX8Engine::DrawBillboard(const Vec3& pos, float size) {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev) return;
  const float* r = g_dx8.billboardRight;
  const float* u = g_dx8.billboardUp;
  // Placed with the world transform as it stands: the frame's camera view.
  Place(g_billboardQuad[0], Corner(pos, u, 1.0f, r, -1.0f, size));
  Place(g_billboardQuad[1], Corner(pos, r, -1.0f, u, -1.0f, size));
  Place(g_billboardQuad[2], Corner(pos, r, 1.0f, u, -1.0f, size));
  Place(g_billboardQuad[3], Corner(pos, r, 1.0f, u, 1.0f, size));
  dev->SetVertexShader(QUAD_FVF);
  dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, g_billboardQuad, sizeof(QuadVertex));
}

void DX8Engine::DrawBillboardUV(const Vec3& pos, float size, const float uv0[2], const float uv1[2]) {
  SetBillboardUV(uv0, uv1);
  DrawBillboard(pos, size);
}

void DX8Engine::DrawLine(const Vec3& a, const Vec3& b, float width) {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev) return;
  MatrixStack::ApplyModelview();
  dev->SetVertexShader(D3DFVF_XYZ);
  // Bare positions, 12 bytes a point as the D3DFVF_XYZ stride requires; the colours set for quads
  // play no part.
  const float points[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  dev->DrawPrimitiveUP(D3DPT_LINELIST, 1, points, 12);
  (void)width;  // lines are always one pixel wide
}
