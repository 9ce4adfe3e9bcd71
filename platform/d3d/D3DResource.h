// Reference counting shared by the Direct3D-like objects: an object is
// destroyed when its last reference is released.
#pragma once

#include <cstdint>

class D3DUnknown {
 public:
  D3DUnknown() = default;
  D3DUnknown(const D3DUnknown&) = delete;
  D3DUnknown& operator=(const D3DUnknown&) = delete;

  uint32_t AddRef() { return ++m_refs; }
  uint32_t Release() {
    uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  uint32_t RefCount() const { return m_refs; }

 protected:
  virtual ~D3DUnknown() = default;

 private:
  uint32_t m_refs = 1;
};
