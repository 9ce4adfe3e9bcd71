// VertexBuffer on a device vertex buffer. Writes go only into locked memory:
// a write while unlocked, past the buffer's end or into a part the layout
// does not have is dropped.
#pragma once

#include "engine/render/VertexBuffer.h"
#include "platform/d3d/Direct3DDevice8.h"

class D3DVertexBuffer : public VertexBuffer {
 public:
  D3DVertexBuffer(int count, int flags, int dynamic);
  ~D3DVertexBuffer() override;

  bool lock() override;
  bool unlock() override;
  bool isLocked() override { return m_locked; }
  void* getStart() override { return m_pLocked; }
  int getCount() override { return m_count; }
  int getFlags() override { return m_flags; }
  int getStride() override { return m_stride; }
  void vertexRhw(float x, float y, float z, float rhw) override;
  void vertex(float x, float y, float z) override;
  void normal(float x, float y, float z) override;
  void color(uint32_t c) override;
  void texCoord(float u, float v) override;
  bool apply() override;
  void writeOffset(const void* src, int bytes, const float pos[3], const float uv[2]) override;
  void writeRaw(const void* src, int bytes) override;

  uint32_t GetVertexFormat() const { return m_fvf; }
  int GetPositionSize() const { return m_positionSize; }
  int GetNormalOffset() const { return m_normalOffset; }
  int GetColorOffset() const { return m_colorOffset; }
  int GetTextureOffset() const { return m_textureOffset; }
  IDirect3DVertexBuffer8* GetDeviceBuffer() const { return m_pBuffer; }
  bool IsDynamic() const { return m_dynamic; }

  // A dynamic buffer lives in the default pool: the reset cycle drops it and
  // makes a new (empty) one afterwards.
  void ReleaseDeviceBuffer();
  void CreateDeviceBuffer();

 private:
  // Copies into the locked memory at the write position plus `offset`; false
  // (nothing written) when it would leave it.
  bool Put(int offset, const void* src, int bytes);

  bool m_locked = false;
  bool m_dynamic;
  uint8_t* m_pLocked = nullptr;
  int m_count;
  uint8_t* m_pWrite = nullptr;
  int m_flags;
  int m_stride = 0;
  int m_positionSize = 0;
  int m_normalOffset = -1;  // -1: not in the layout
  int m_colorOffset = -1;
  int m_textureOffset = -1;
  IDirect3DVertexBuffer8* m_pBuffer = nullptr;
  IDirect3DDevice8* m_pDevice;
  uint32_t m_fvf = 0;
};
