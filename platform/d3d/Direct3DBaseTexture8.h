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

  // Device side: the sampling GL's texture object last got from the device
  // (filters and wrapping belong to the texture in GL). Unknown after the
  // texture's GL object is made.
  struct GLSampling {
    bool known = false;
    int minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    float anisotropy = 1.0f;
  };
  GLSampling m_glSampling;
};
