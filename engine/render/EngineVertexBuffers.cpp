// The engine's vertex-buffer list: create, draw, delete.
#include "engine/render/D3DVertexBuffer.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"

namespace {
int IndexOf(VertexBuffer* vb) {
  for (int i = 0; i < g_dx8.vertexBuffers.GetSize(); ++i)
    if (g_dx8.vertexBuffers[i] == vb) return i;
  return -1;
}
}  // namespace

VertexBuffer* DX8Engine::CreateVertexBuffer(int count, int flags, int dynamic) {
  VertexBuffer* vb = new D3DVertexBuffer(count, flags, dynamic);
  g_dx8.vertexBuffers.Add(vb);
  return vb;
}

bool DX8Engine::DrawVertexBuffer(int type, VertexBuffer* vb, int start, int count) {
  if (!vb || !g_dx8.dev) return false;
  D3DPRIMITIVETYPE pt;
  switch (type) {
    case 1: pt = D3DPT_LINELIST; break;
    case 2: pt = D3DPT_LINESTRIP; break;
    case 3: pt = D3DPT_TRIANGLELIST; break;
    case 4: pt = D3DPT_TRIANGLESTRIP; break;
    case 5: pt = D3DPT_TRIANGLEFAN; break;
    // Type 0 and unknown values are drawn as points.
    default: pt = D3DPT_POINTLIST; break;
  }
  if (!vb->apply()) return false;
  // Checked before the unsigned casts, where -1 would become 4294967295.
  if (start < 0 || count < 0) return false;
  // The count is in primitives, not vertices: type 3 with a count of 2 reads six vertices from
  // start.
  return SUCCEEDED(g_dx8.dev->DrawPrimitive(pt, uint32_t(start), uint32_t(count)));
}

// Returns 1 after deleting a listed buffer and 0 for any other pointer, null included.
int DX8Engine::DeleteVertexBuffer(VertexBuffer* vb) {
  int i = IndexOf(vb);
  if (i < 0) return 0;
  delete vb;
  g_dx8.vertexBuffers.RemoveAt(i);
  return 1;
}

void DestroyListedVertexBuffers() {
  for (int i = 0; i < g_dx8.vertexBuffers.GetSize(); ++i) delete g_dx8.vertexBuffers[i];
  g_dx8.vertexBuffers.SetSize(0);
}

// Releases the device side of the dynamic buffers before a reset; the objects stay listed, so
// pointers to them remain valid and RestoreListedVertexBuffers can create their buffers again.
void InvalidateListedVertexBuffers() {
  for (int i = 0; i < g_dx8.vertexBuffers.GetSize(); ++i) {
    // The cast holds because CreateVertexBuffer adds only D3DVertexBuffer objects.
    auto* vb = static_cast<D3DVertexBuffer*>(g_dx8.vertexBuffers[i]);
    if (vb->IsDynamic()) vb->ReleaseDeviceBuffer();
  }
}

void RestoreListedVertexBuffers() {
  for (int i = 0; i < g_dx8.vertexBuffers.GetSize(); ++i) {
    auto* vb = static_cast<D3DVertexBuffer*>(g_dx8.vertexBuffers[i]);
    if (vb->IsDynamic()) vb->CreateDeviceBuffer();
  }
}
