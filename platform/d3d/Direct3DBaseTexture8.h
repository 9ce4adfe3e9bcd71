// What the device needs of a texture to draw with it. The texture code derives
// its textures from this class.
#pragma once

#include "platform/d3d/D3D8Types.h"
#include "platform/d3d/D3DResource.h"

class IDirect3DBaseTexture8 : public D3DUnknown {
 public:
  virtual D3DRESOURCETYPE GetType() const { return D3DRTYPE_TEXTURE; }
  virtual uint32_t GetLevelCount() const = 0;
  // The GL texture name, made current by the device before drawing (0: none).
  // Called with the device's GL context current; uploads pending pixels first.
  virtual unsigned GetGLTexture() = 0;
};
