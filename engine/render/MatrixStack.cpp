/*
 * Keeps the matrices in memory and decides when the device sees them. Transforms build a temporary
 * matrix and multiply it into the one the mode selects; a projection change is uploaded at once,
 * while a modelview change waits for ApplyModelview, LoadMatrix, LoadIdentity or MultMatrix.
 * Drawing after Translate, Scale, a rotation or PopMatrix therefore needs ApplyModelview first.
 * Push and pop save the matrix of the current mode on one shared stack, so a pop must run in the
 * mode of its push.
 */
#include "engine/render/MatrixStack.h"

#include <cstring>

#include "engine/framework/Log.h"
#include "engine/render/DX8State.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Minus pi / 180: 90 degrees becomes about -1.5708 radians.
const float kDegToRad = -0.01745329f;  // angles are negated

// Mode 0 counts as modelview, since only MM_PROJECTION is tested for. Stack entries at or above
// depth hold no meaningful data.
struct State {
  int mode = 0;
  float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float stack[MatrixStack::DEPTH][16];
  int depth = 0;
};

State& S() {
  static State s;
  return s;
}

bool ProjectionMode() { return S().mode == MM_PROJECTION; }
float* Current() { return ProjectionMode() ? S().projection : S().modelview; }

void UploadProjection() {
  if (!g_dx8.dev) return;
  D3DMATRIX m;
  std::memcpy(m.m, S().projection, sizeof m.m);
  g_dx8.dev->SetTransform(D3DTS_PROJECTION, &m);
}

// Negates the third row in a copy, so the stored modelview keeps its own signs and repeated
// uploads don't flip it back. After Translate(0, 0, 5) from identity, a vertex at z = 2 arrives at
// -2 - 5 = -7.
void UploadModelview() {
  if (!g_dx8.dev) return;
  D3DMATRIX m;
  std::memcpy(m.m, S().modelview, sizeof m.m);
  m.m[8] = -m.m[8];
  m.m[9] = -m.m[9];
  m.m[10] = -m.m[10];
  g_dx8.dev->SetTransform(D3DTS_WORLD, &m);
}

// current = t x current; the projection goes to the device at once.
void PreMultiply(const float t[16]) {
  float* c = Current();
  D3DXMatrixMultiply(c, t, c);
  if (ProjectionMode()) UploadProjection();
}

}  // namespace

void MatrixStack::MatrixMode(int mode) { S().mode = mode; }

void MatrixStack::LoadIdentity() { LoadMatrix(D3DXMATRIX{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}); }

void MatrixStack::LoadMatrix(const float m[16]) {
  // memmove, because m may be the very matrix being loaded, as returned by GetModelview.
  std::memmove(Current(), m, 16 * sizeof(float));
  if (ProjectionMode())
    UploadProjection();
  else
    UploadModelview();
}

void MatrixStack::MultMatrix(const float m[16]) {
  D3DXMatrixMultiply(S().modelview, m, S().modelview);
  UploadModelview();
}

void MatrixStack::Translate(float x, float y, float z) {
  float t[16];
  PreMultiply(D3DXMatrixTranslation(t, x, y, -z));
}

void MatrixStack::Scale(float x, float y, float z) {
  float t[16];
  PreMultiply(D3DXMatrixScaling(t, x, y, z));
}

void MatrixStack::RotateX(float deg) {
  float t[16];
  PreMultiply(D3DXMatrixRotationX(t, deg * kDegToRad));
}

void MatrixStack::RotateY(float deg) {
  float t[16];
  PreMultiply(D3DXMatrixRotationY(t, deg * kDegToRad));
}

void MatrixStack::RotateZ(float deg) {
  float t[16];
  PreMultiply(D3DXMatrixRotationZ(t, deg * kDegToRad));
}

void MatrixStack::RotateAxis(float deg, float x, float y, float z) {
  float t[16];
  const float axis[3] = {x, y, z};
  PreMultiply(D3DXMatrixRotationAxis(t, axis, deg * kDegToRad));
}

void MatrixStack::PushMatrix() {
  State& s = S();
  if (s.depth >= DEPTH) {
    g_log.Printf("MatrixStack::PushMatrix(): stack full, push refused\n");
    return;
  }
  std::memcpy(s.stack[s.depth++], Current(), 16 * sizeof(float));
}

void MatrixStack::PopMatrix() {
  State& s = S();
  if (s.depth <= 0) {
    g_log.Printf("MatrixStack::PopMatrix(): stack empty, pop refused\n");
    return;
  }
  std::memcpy(Current(), s.stack[--s.depth], 16 * sizeof(float));
  if (ProjectionMode()) UploadProjection();
}

void MatrixStack::ApplyModelview() { UploadModelview(); }

int MatrixStack::GetMode() { return S().mode; }
const float* MatrixStack::GetModelview() { return S().modelview; }
const float* MatrixStack::GetProjection() { return S().projection; }
int MatrixStack::GetDepth() { return S().depth; }

// Changes only the stored state; the device keeps its last transforms until the next upload.
void MatrixStack::Reset() {
  State& s = S();
  s.mode = 0;
  D3DXMatrixIdentity(s.modelview);
  D3DXMatrixIdentity(s.projection);
  s.depth = 0;
}
