// Textures and lockable surfaces of the device. Every texture level and image
// surface keeps its pixels in memory, top row first, in its own format; a lock
// hands out that copy, and the texture goes up to GL again before it is next
// drawn. The lower levels of the mip chain are rebuilt from level 0 only when
// asked (RegenerateMips, D3DXFilterTexture), as in Direct3D.
// A render-target texture lives in GL only: it is drawn into through a
// framebuffer object (upside down, so that its row 0 is the top like every
// other texture) and cannot be locked; copies read it back from GL.
#pragma once

#include <vector>

#include "platform/d3d/Direct3DBaseTexture8.h"
#include "platform/d3d/Direct3DSurface8.h"

class IDirect3DTexture8;

// A texture level or an image surface (no texture).
class D3DPixelSurface : public IDirect3DSurface8 {
 public:
  // `rect` null locks the whole surface. Refused while locked, for render
  // targets, and for rectangles outside the surface.
  HRESULT LockRect(D3DLOCKED_RECT* out, const RECT* rect, uint32_t flags);
  HRESULT UnlockRect();

  bool BindAsGLRenderTarget() override;

  IDirect3DTexture8* GetTexture() const { return m_texture; }
  uint32_t Level() const { return m_level; }
  uint32_t Pitch() const { return m_pitch; }
  uint8_t* Bits() { return m_pixels.data(); }
  const uint8_t* Bits() const { return m_pixels.data(); }
  bool IsLocked() const { return m_locked; }
  // A level of a render-target texture: its pixels are in GL.
  bool IsGLTarget() const { return (m_desc.Usage & D3DUSAGE_RENDERTARGET) != 0; }
  // Called by the pixel copies after they wrote into the memory copy.
  void MarkChanged();

 private:
  friend class IDirect3DTexture8;
  friend class IDirect3DDevice8;
  D3DPixelSurface(IDirect3DDevice8* device, const D3DSURFACE_DESC& desc, IDirect3DTexture8* texture,
                  uint32_t level);
  ~D3DPixelSurface() override = default;

  IDirect3DTexture8* m_texture;  // null for an image surface; cleared when the texture goes
  uint32_t m_level;
  uint32_t m_pitch;
  std::vector<uint8_t> m_pixels;
  bool m_locked = false;
  bool m_lockWrites = false;
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
 public:
  uint32_t GetLevelCount() const override { return static_cast<uint32_t>(m_levels.size()); }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* out) const;
  // Adds a reference to the surface for the caller.
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** out);
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* out, const RECT* rect, uint32_t flags);
  HRESULT UnlockRect(uint32_t level);

  unsigned GetGLTexture() override;

  D3DFORMAT Format() const { return m_format; }
  uint32_t Usage() const { return m_usage; }
  D3DPOOL Pool() const { return m_pool; }
  D3DPixelSurface* Level(uint32_t level) { return level < m_levels.size() ? m_levels[level] : nullptr; }
  IDirect3DDevice8* GetDevice() const { return m_device; }

  // Rebuilds levels 1 and below from level 0 (a box filter).
  void RegenerateMips();
  // Level `level` changed in memory: it goes up again before the next draw.
  void MarkLevelChanged(uint32_t level);
  // Makes GL draw into level 0 (render targets only). False without GL or
  // when the framebuffer cannot be made.
  bool BindFramebuffer();
  // Reads w x h pixels at (x, y) of a render target from GL as R, G, B, A,
  // top row first. False without GL.
  bool ReadGL(int x, int y, int w, int h, uint8_t* rgba);

 private:
  friend class IDirect3DDevice8;
  IDirect3DTexture8(IDirect3DDevice8* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                    D3DFORMAT format, D3DPOOL pool);
  ~IDirect3DTexture8() override;
  void Upload();

  IDirect3DDevice8* m_device;
  D3DFORMAT m_format;
  uint32_t m_usage;
  D3DPOOL m_pool;
  std::vector<D3DPixelSurface*> m_levels;
  std::vector<bool> m_changed;
  unsigned m_glTexture = 0;
  unsigned m_glFramebuffer = 0;
  bool m_glAllocated = false;
};

// The number of levels of a full mip chain for a w x h texture.
uint32_t D3DFullMipCount(uint32_t width, uint32_t height);
