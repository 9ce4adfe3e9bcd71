// A vertex buffer: CPU memory that the caller locks and writes, sent to a GL
// buffer object before the first draw that follows a change.
#pragma once

#include <vector>

#include "platform/d3d/D3D8Types.h"
#include "platform/d3d/D3DResource.h"

class IDirect3DDevice8;

class IDirect3DVertexBuffer8 : public D3DUnknown {
 public:
  HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags);
  HRESULT Unlock();
  // Our own addition: Unlock after a discarding lock of which only the first
  // `bytes` were written; only those go to GL (the rest holds nothing).
  HRESULT UnlockWritten(uint32_t bytes);
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* out) const;

  bool IsLocked() const { return m_locked; }
  // The CPU copy (what tests read back).
  const uint8_t* Data() const { return m_data.data(); }
  uint32_t Size() const { return static_cast<uint32_t>(m_data.size()); }
  D3DPOOL Pool() const { return m_pool; }

  // Device side: the GL buffer holding the current contents of bytes
  // [begin, end), which a draw is about to read (0 without GL). The changed
  // bytes go up in one piece when the draw reads any of them.
  unsigned SyncGL(uint32_t begin, uint32_t end);

 private:
  friend class IDirect3DDevice8;
  IDirect3DVertexBuffer8(IDirect3DDevice8* device, uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool);
  ~IDirect3DVertexBuffer8() override;

  IDirect3DDevice8* m_device;
  std::vector<uint8_t> m_data;
  uint32_t m_usage;
  uint32_t m_fvf;
  D3DPOOL m_pool;
  bool m_locked = false;
  // Bytes changed since the last upload: [m_dirtyBegin, m_dirtyEnd).
  uint32_t m_dirtyBegin = 0;
  uint32_t m_dirtyEnd = 0;
  unsigned m_glBuffer = 0;
  bool m_glAllocated = false;
  // A discarding lock since the last upload: GL may drop the old storage.
  bool m_discarded = false;
  uint32_t m_lockOffset = 0;
  bool m_lockDiscards = false;
};
