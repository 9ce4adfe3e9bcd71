/*
 * Builds a vertex layout from flag bits and fills a device buffer of that layout by single
 * vertices or whole blocks. The constructor fixes stride, offsets and format, and the setters use
 * them to place their data. Callers lock, write through Put, unlock, then apply the buffer as the
 * device's vertex source. Normal, colour and texture coordinates go in before the position,
 * because vertex and vertexRhw step on to the next vertex.
 */
#include "engine/render/D3DVertexBuffer.h"

#include <cstdio>
#include <cstring>

#include "engine/render/DX8State.h"

namespace {
// Where the debugger output would go.
void DebugOutput(const char* text) { std::fprintf(stderr, "%s\n", text); }
}  // namespace

D3DVertexBuffer::D3DVertexBuffer(int count, int flags, int dynamic)
    : m_dynamic(dynamic != 0), m_count(count), m_flags(flags), m_pDevice(g_dx8.dev) {
  // Parts are appended in the order Direct3D fixes for a vertex format. With VB_XYZ, VB_NORMAL,
  // VB_COLOR and VB_TEX the normal starts at 12, the colour at 24, the texture coordinates at 28,
  // and the stride is 36. VB_XYZ wins if both position flags are set.
  if (flags & VB_XYZ) {
    m_positionSize = 3;
    m_stride = 12;
    m_fvf |= D3DFVF_XYZ;
  } else if (flags & VB_XYZRHW) {
    m_positionSize = 4;
    m_stride = 16;
    m_fvf |= D3DFVF_XYZRHW;
  }
  if (flags & VB_NORMAL) {
    m_normalOffset = m_stride;
    m_stride += 12;
    m_fvf |= D3DFVF_NORMAL;
  }
  if (flags & VB_COLOR) {
    m_colorOffset = m_stride;
    m_stride += 4;
    m_fvf |= D3DFVF_DIFFUSE;
  }
  if (flags & VB_TEX) {
    m_textureOffset = m_stride;
    m_stride += 8;
    m_fvf |= D3DFVF_TEX1;
  }
  if (m_pDevice) m_pDevice->AddRef();
  CreateDeviceBuffer();
}

D3DVertexBuffer::~D3DVertexBuffer() {
  ReleaseDeviceBuffer();
  if (m_pDevice) m_pDevice->Release();
}

void D3DVertexBuffer::CreateDeviceBuffer() {
  // An existing buffer is kept, so a repeated call neither leaks it nor loses its contents.
  if (m_pBuffer) return;
  HRESULT hr = D3DERR_INVALIDCALL;
  if (m_pDevice && m_count > 0 && m_stride > 0) {
    uint32_t usage = D3DUSAGE_WRITEONLY | (m_dynamic ? uint32_t(D3DUSAGE_DYNAMIC) : 0u);
    // Direct3D does not accept dynamic usage in the managed pool, hence the default pool for
    // dynamic buffers.
    hr = m_pDevice->CreateVertexBuffer(uint32_t(m_stride) * uint32_t(m_count), usage, m_fvf,
                                       m_dynamic ? D3DPOOL(D3DPOOL_DEFAULT) : D3DPOOL(D3DPOOL_MANAGED), &m_pBuffer);
  }
  if (FAILED(hr)) {
    m_pBuffer = nullptr;
    DebugOutput("D3DVertexBuffer::D3DVertexBuffer() --> creation of D3D vertex buffer failed !");
  }
}

void D3DVertexBuffer::ReleaseDeviceBuffer() {
  // Unlocking first also clears the write pointers, so later writes are dropped instead of
  // reaching released memory.
  if (m_locked) unlock();
  if (m_pBuffer) m_pBuffer->Release();
  m_pBuffer = nullptr;
}

bool D3DVertexBuffer::lock() {
  uint8_t* data = nullptr;
  // Discard gives up a dynamic buffer's old contents, so each vertex to be drawn must be written
  // again after this lock.
  HRESULT hr = m_pBuffer ? m_pBuffer->Lock(0, 0, &data, m_dynamic ? uint32_t(D3DLOCK_DISCARD) : 0u) : D3DERR_INVALIDCALL;
  if (FAILED(hr)) {
    DebugOutput("D3DVertexBuffer::lock() --> Unable to lock D3D Vertex Buffer.");
    return false;
  }
  m_locked = true;
  m_pLocked = data;
  m_pWrite = data;
  return true;
}

bool D3DVertexBuffer::unlock() {
  HRESULT hr = m_pBuffer ? m_pBuffer->Unlock() : D3DERR_INVALIDCALL;
  if (FAILED(hr)) DebugOutput("D3DVertexBuffer::unlock() --> Unable to unlock D3D Vertex Buffer.");
  // The lock state is cleared even if the device call failed, so a new lock is needed before more
  // writes.
  m_locked = false;
  m_pWrite = nullptr;
  m_pLocked = nullptr;
  return SUCCEEDED(hr);
}

bool D3DVertexBuffer::Put(int offset, const void* src, int bytes) {
  if (!m_locked || !m_pLocked || offset < 0 || bytes < 0) return false;
  size_t size = size_t(m_stride) * size_t(m_count);
  size_t at = size_t(m_pWrite - m_pLocked) + size_t(offset);
  // Testing at first keeps the unsigned subtraction from wrapping. With 4 vertices of 36 bytes the
  // size is 144: at 132, 12 bytes still fit and 16 are refused.
  if (at > size || size - at < size_t(bytes)) return false;
  std::memcpy(m_pLocked + at, src, size_t(bytes));
  return true;
}

void D3DVertexBuffer::vertexRhw(float x, float y, float z, float rhw) {
  const float v[4] = {x, y, z, rhw};
  if (Put(0, v, sizeof v)) m_pWrite += m_stride;
}

void D3DVertexBuffer::vertex(float x, float y, float z) {
  const float v[3] = {x, y, z};
  if (Put(0, v, sizeof v)) m_pWrite += m_stride;
}

void D3DVertexBuffer::normal(float x, float y, float z) {
  const float v[3] = {x, y, z};
  if (m_normalOffset >= 0) Put(m_normalOffset, v, sizeof v);
}

void D3DVertexBuffer::color(uint32_t c) {
  if (m_colorOffset >= 0) Put(m_colorOffset, &c, sizeof c);
}

void D3DVertexBuffer::texCoord(float u, float v) {
  const float t[2] = {u, v};
  if (m_textureOffset >= 0) Put(m_textureOffset, t, sizeof t);
}

bool D3DVertexBuffer::apply() {
  if (!m_pDevice || !m_pBuffer) return false;
  if (FAILED(m_pDevice->SetStreamSource(0, m_pBuffer, uint32_t(m_stride)))) return false;
  // In Direct3D 8 a vertex format code passed here selects fixed-function vertex processing.
  return SUCCEEDED(m_pDevice->SetVertexShader(m_fvf));
}

void D3DVertexBuffer::writeOffset(const void* src, int bytes, const float pos[3], const float uv[2]) {
  if (!Put(0, src, bytes)) return;
  // Only whole vertices are shifted: 80 bytes at stride 36 give 2, and the last 8 bytes stay as
  // copied. The write position still moves by all 80.
  int vertices = m_stride > 0 ? bytes / m_stride : 0;
  for (int i = 0; i < vertices; ++i) {
    uint8_t* p = m_pWrite + size_t(i) * m_stride;
    if (m_positionSize > 0 && pos) {
      float q[3];
      std::memcpy(q, p, sizeof q);
      for (int k = 0; k < 3; ++k) q[k] += pos[k];
      std::memcpy(p, q, sizeof q);
    }
    if (m_textureOffset >= 0 && uv) {
      uint8_t* t = m_pWrite + size_t(i) * m_stride + m_textureOffset;
      float tc[2];
      std::memcpy(tc, t, sizeof tc);
      tc[0] += uv[0];
      tc[1] += uv[1];
      std::memcpy(t, tc, sizeof tc);
    }
  }
  m_pWrite += bytes;
}

void D3DVertexBuffer::writeRaw(const void* src, int bytes) {
  if (Put(0, src, bytes)) m_pWrite += bytes;
}
