// A surface: the back buffer, the depth-stencil buffer, or a level of a
// texture (made by the texture code, which derives from this class).
#pragma once

#include "platform/d3d/D3D8Types.h"
#include "platform/d3d/D3DResource.h"

class IDirect3DDevice8;

class IDirect3DSurface8 : public D3DUnknown {
 public:
  enum Kind { BACK_BUFFER, DEPTH_STENCIL, TEXTURE_LEVEL };

  IDirect3DSurface8(IDirect3DDevice8* device, Kind kind, const D3DSURFACE_DESC& desc)
      : m_device(device), m_kind(kind), m_desc(desc) {}

  HRESULT GetDesc(D3DSURFACE_DESC* out) const {
    if (!out) return D3DERR_INVALIDCALL;
    *out = m_desc;
    return D3D_OK;
  }
  Kind GetKind() const { return m_kind; }
  IDirect3DDevice8* GetDevice() const { return m_device; }

  // A texture level makes itself the GL drawing target (a framebuffer object);
  // false when it cannot. The back buffer and depth buffer are the window's.
  virtual bool BindAsGLRenderTarget() { return false; }

 protected:
  IDirect3DDevice8* m_device;
  Kind m_kind;
  D3DSURFACE_DESC m_desc;
};
