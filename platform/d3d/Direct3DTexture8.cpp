/*
 * Writing pixels only sets a flag for the level; the GL work waits until GetGLTexture is asked for
 * the texture and calls Upload for the flagged levels. Surfaces reach their texture through a back
 * pointer to set those flags, so the pointer must be cleared before the texture goes. For render
 * targets the data flows the other way: BindFramebuffer points GL at level 0, and ReadGL fetches
 * the drawn pixels for CopyRects, which encodes them in the destination's format. Upload and
 * ReadGL put back the texture and framebuffer bindings they found, because the device keeps track
 * of its own.
 */
#include "platform/d3d/Direct3DTexture8.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d/D3DPixelFormats.h"
#include "platform/d3d/Direct3D8.h"
#include "platform/d3d/Direct3DDevice8.h"

namespace {

// Framebuffer objects are not in GL 2.1's core: fetched from the driver.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC del = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
  bool ok = false;
};

// The lookup runs on the first call only and its outcome is kept, failure included, so later calls
// cost one test.
const FramebufferCalls& Fbo() {
  static FramebufferCalls calls;
  static bool looked = false;
  if (!looked) {
    looked = true;
    calls.gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
    calls.del = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteFramebuffers"));
    calls.bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    calls.attach =
        reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    calls.status =
        reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
    // All or nothing: callers test this one flag and then use the five pointers without checking
    // each.
    calls.ok = calls.gen && calls.del && calls.bind && calls.attach && calls.status;
  }
  return calls;
}

// `internal` is what GL stores; `format` and `type` describe the texels in our memory.
struct GLFormat {
  GLint internal;
  GLenum format;
  GLenum type;
};

bool GLFormatOf(D3DFORMAT f, GLFormat* out) {
  switch (f) {
    case D3DFMT_A8R8G8B8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}; return true;
    case D3DFMT_X8R8G8B8: *out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE}; return true;
    case D3DFMT_R8G8B8: *out = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE}; return true;
    // 16-bit texels are widened to 8 bits a channel on upload, so sampling
    // gives exactly the widened stored values whatever the driver keeps.
    case D3DFMT_R5G6B5: *out = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    // The REV types put the first component in the lowest bits, so with GL_BGRA blue sits at the
    // bottom and the X or A bits on top, as in the D3D layout. For X formats the GL_RGB8 storage
    // drops those top bits, and sampling gives alpha 1.
    case D3DFMT_X1R5G5B5: *out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; return true;
    case D3DFMT_A1R5G5B5: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; return true;
    case D3DFMT_A4R4G4B4: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV}; return true;
    case D3DFMT_X4R4G4B4: *out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV}; return true;
    case D3DFMT_A8: *out = {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE}; return true;
    default: return false;
  }
}

// Keeps the device's idea of what GL has bound true across our own binds.
class TextureBindingGuard {
 public:
  TextureBindingGuard() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_previous); }
  ~TextureBindingGuard() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_previous)); }

 private:
  GLint m_previous = 0;
};

// Size assumes rows without padding, which matches the pitch of D3DPixelSurface: 4 x 2 texels of 4
// bytes give 32.
D3DSURFACE_DESC LevelDesc(uint32_t w, uint32_t h, uint32_t usage, D3DFORMAT format, D3DPOOL pool) {
  D3DSURFACE_DESC d = {};
  d.Format = format;
  d.Type = D3DRTYPE_SURFACE;
  d.Usage = usage;
  d.Pool = pool;
  d.Width = w;
  d.Height = h;
  d.Size = w * h * D3DFormatBytes(format);
  return d;
}

}  // namespace

// Halves the longer side down to 1, counting the starting level too: 256 x 64 takes eight halvings
// and gives 9, and 5 x 3 goes 5, 2, 1 and gives 3.
uint32_t D3DFullMipCount(uint32_t width, uint32_t height) {
  uint32_t n = 1, side = std::max(width, height);
  while (side > 1) {
    side >>= 1;
    ++n;
  }
  return n;
}

// --- Surfaces ------------------------------------------------------------------

D3DPixelSurface::D3DPixelSurface(IDirect3DDevice8* device, const D3DSURFACE_DESC& desc, IDirect3DTexture8* texture,
                                 uint32_t level)
    : IDirect3DSurface8(device, TEXTURE_LEVEL, desc),
      m_texture(texture),
      m_level(level),
      m_pitch(desc.Width * D3DFormatBytes(desc.Format)),
      m_pixels(static_cast<size_t>(desc.Width * D3DFormatBytes(desc.Format)) * desc.Height, 0) {}

// The result is cleared before the other checks, so a refused lock leaves a null pointer and not a
// stale one. One lock at a time is allowed per surface, even for rectangles that do not overlap.
HRESULT D3DPixelSurface::LockRect(D3DLOCKED_RECT* out, const RECT* rect, uint32_t flags) {
  if (!out) return D3DERR_INVALIDCALL;
  out->pBits = nullptr;
  out->Pitch = 0;
  if (m_locked || IsGLTarget()) return D3DERR_INVALIDCALL;
  uint32_t x = 0, y = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
        uint32_t(rect->right) > m_desc.Width || uint32_t(rect->bottom) > m_desc.Height)
      return D3DERR_INVALIDCALL;
    x = rect->left;
    y = rect->top;
  }
  m_locked = true;
  // Remembered for UnlockRect, so that a read-only lock does not cause another upload.
  m_lockWrites = !(flags & D3DLOCK_READONLY);
  out->Pitch = static_cast<int>(m_pitch);
  // The pitch is that of the whole surface even for a partial lock. With 64 texels of 2 bytes a
  // row the pitch is 128, and a rectangle starting at (4, 3) begins at byte 3 * 128 + 4 * 2 = 392.
  out->pBits = m_pixels.data() + y * m_pitch + x * D3DFormatBytes(m_desc.Format);
  return D3D_OK;
}

HRESULT D3DPixelSurface::UnlockRect() {
  if (!m_locked) return D3DERR_INVALIDCALL;
  m_locked = false;
  if (m_lockWrites) MarkChanged();
  return D3D_OK;
}

void D3DPixelSurface::MarkChanged() {
  // An image surface, or a level that outlived its texture, has nothing to flag.
  if (m_texture) m_texture->MarkLevelChanged(m_level);
}

// Only level 0 qualifies, because that is the level BindFramebuffer attaches.
bool D3DPixelSurface::BindAsGLRenderTarget() {
  return m_texture && m_level == 0 && IsGLTarget() && m_texture->BindFramebuffer();
}

// --- Textures ------------------------------------------------------------------

IDirect3DTexture8::IDirect3DTexture8(IDirect3DDevice8* device, uint32_t width, uint32_t height, uint32_t levels,
                                     uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : m_device(device), m_format(format), m_usage(usage), m_pool(pool) {
  // Each side halves on its own and stops at 1, so 8 x 2 gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1. The
  // texture holds one reference to each level until its destructor.
  for (uint32_t i = 0; i < levels; ++i) {
    uint32_t w = std::max(width >> i, 1u), h = std::max(height >> i, 1u);
    m_levels.push_back(new D3DPixelSurface(device, LevelDesc(w, h, usage, format, pool), this, i));
  }
  m_changed.assign(levels, true);
  // Paired with the decrement in the destructor; both test the same pool, which does not change in
  // between.
  if (m_pool == D3DPOOL_DEFAULT) ++m_device->m_defaultPoolResources;
}

IDirect3DTexture8::~IDirect3DTexture8() {
  if ((m_glTexture || m_glFramebuffer) && m_device->HasGL()) {
    // GL names belong to a context, so the device's must be current before they are deleted.
    m_device->MakeCurrent();
    if (m_glFramebuffer && Fbo().ok) {
      GLuint fb = m_glFramebuffer;
      Fbo().del(1, &fb);
    }
    GLuint tex = m_glTexture;
    if (tex) glDeleteTextures(1, &tex);
  }
  // A caller may still hold a level from GetSurfaceLevel. Clearing the back pointer first keeps a
  // later UnlockRect on it from reaching the deleted texture.
  for (D3DPixelSurface* s : m_levels) {
    s->m_texture = nullptr;
    s->Release();
  }
  if (m_pool == D3DPOOL_DEFAULT) --m_device->m_defaultPoolResources;
}

HRESULT IDirect3DTexture8::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* out) const {
  if (!out || level >= m_levels.size()) return D3DERR_INVALIDCALL;
  return m_levels[level]->GetDesc(out);
}

HRESULT IDirect3DTexture8::GetSurfaceLevel(uint32_t level, IDirect3DSurface8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  m_levels[level]->AddRef();
  *out = m_levels[level];
  return D3D_OK;
}

HRESULT IDirect3DTexture8::LockRect(uint32_t level, D3DLOCKED_RECT* out, const RECT* rect, uint32_t flags) {
  if (level >= m_levels.size()) {
    if (out) out->pBits = nullptr;
    return D3DERR_INVALIDCALL;
  }
  return m_levels[level]->LockRect(out, rect, flags);
}

HRESULT IDirect3DTexture8::UnlockRect(uint32_t level) {
  if (level >= m_levels.size()) return D3DERR_INVALIDCALL;
  return m_levels[level]->UnlockRect();
}

// Touches no GL state, so it works without a context, and many changes between two draws cost one
// upload.
void IDirect3DTexture8::MarkLevelChanged(uint32_t level) {
  if (level >= m_levels.size()) return;
  m_changed[level] = true;
}

// Each level is made from the one just above it, so the loop must run from large to small. Level 0
// is only read and its flag stays as it was.
void IDirect3DTexture8::RegenerateMips() {
  uint32_t bytes = D3DFormatBytes(m_format);
  for (size_t i = 1; i < m_levels.size(); ++i) {
    const D3DPixelSurface* src = m_levels[i - 1];
    D3DPixelSurface* dst = m_levels[i];
    D3DSURFACE_DESC sd, dd;
    src->GetDesc(&sd);
    dst->GetDesc(&dd);
    for (uint32_t y = 0; y < dd.Height; ++y)
      for (uint32_t x = 0; x < dd.Width; ++x) {
        unsigned sum[4] = {0, 0, 0, 0};
        for (uint32_t j = 0; j < 2; ++j)
          for (uint32_t i2 = 0; i2 < 2; ++i2) {
            // Clamping handles a side that is already 1: columns 0 and 1 both become 0, and the
            // texel counts twice. The sum therefore has four samples in every case.
            uint32_t sx = std::min(x * 2 + i2, sd.Width - 1), sy = std::min(y * 2 + j, sd.Height - 1);
            uint8_t rgba[4];
            // Averaging is done on separate 8-bit channels, since packed 16-bit texels cannot be
            // added as they are.
            D3DDecodePixel(m_format, src->Bits() + sy * src->Pitch() + sx * bytes, rgba);
            for (int c = 0; c < 4; ++c) sum[c] += rgba[c];
          }
        uint8_t avg[4];
        // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives 11 where 43 /
        // 4 would give 10.
        for (int c = 0; c < 4; ++c) avg[c] = static_cast<uint8_t>((sum[c] + 2) / 4);
        D3DEncodePixel(m_format, avg, dst->Bits() + y * dst->Pitch() + x * bytes);
      }
    m_changed[i] = true;
  }
}

// Does not make the context current itself; the caller must have done so. A format without a GL
// match returns early and leaves the texture name at 0.
void IDirect3DTexture8::Upload() {
  GLFormat f;
  if (!GLFormatOf(m_format, &f)) return;
  if (!m_glTexture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    m_glTexture = name;
  }
  TextureBindingGuard guard;
  glBindTexture(GL_TEXTURE_2D, m_glTexture);
  if (!m_glAllocated) {
    m_glSampling.known = false;
    // GL expects a chain down to 1 x 1 by default. Without this limit a shorter chain would be
    // incomplete and could not be sampled with a mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_levels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  bool target = (m_usage & D3DUSAGE_RENDERTARGET) != 0;
  for (size_t i = 0; i < m_levels.size(); ++i) {
    // The first pass gives storage to every level whatever its flag; later passes resend only the
    // changed ones.
    if (!m_changed[i] && m_glAllocated) continue;
    D3DSURFACE_DESC d;
    m_levels[i]->GetDesc(&d);
    if (target) {
      // Drawn into by GL; the colour channels are all a target needs.
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), m_format == D3DFMT_A8R8G8B8 ? GL_RGBA8 : GL_RGB8,
                   d.Width, d.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), f.internal, d.Width, d.Height, 0, f.format, f.type,
                   m_levels[i]->Bits());
    }
    m_changed[i] = false;
  }
  m_glAllocated = true;
}

unsigned IDirect3DTexture8::GetGLTexture() {
  if (!m_device->HasGL()) return 0;
  bool pending = !m_glAllocated;
  // Flags are ignored for render targets: their newest pixels are in GL, and Upload would replace
  // them with empty storage.
  if (!(m_usage & D3DUSAGE_RENDERTARGET))
    for (bool c : m_changed) pending = pending || c;
  if (pending) Upload();
  return m_glTexture;
}

// On success the framebuffer stays bound for the caller to draw into; on failure the earlier
// binding is in place.
bool IDirect3DTexture8::BindFramebuffer() {
  if (!(m_usage & D3DUSAGE_RENDERTARGET) || !m_device->HasGL() || !Fbo().ok) return false;
  if (!m_glAllocated) {
    Upload();
    // A new target starts black and clear.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fb = 0;
    Fbo().gen(1, &fb);
    m_glFramebuffer = fb;
    Fbo().bind(GL_FRAMEBUFFER, fb);
    Fbo().attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_glTexture, 0);
    bool complete = Fbo().status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
      // glClear obeys the scissor box, so the test is switched off to reach the whole target. It
      // and the clear colour are then put back for the device's own drawing.
      GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
      GLfloat clear[4];
      glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      glClearColor(clear[0], clear[1], clear[2], clear[3]);
      if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    Fbo().bind(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
      Fbo().del(1, &fb);
      m_glFramebuffer = 0;
    }
  }
  if (!m_glFramebuffer) return false;
  Fbo().bind(GL_FRAMEBUFFER, m_glFramebuffer);
  return true;
}

// The old binding is saved before BindFramebuffer changes it and restored whether or not the read
// worked, so a copy in mid-frame does not redirect later draws.
bool IDirect3DTexture8::ReadGL(int x, int y, int w, int h, uint8_t* rgba) {
  if (!(m_usage & D3DUSAGE_RENDERTARGET) || !m_device->HasGL() || !Fbo().ok) return false;
  m_device->MakeCurrent();
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  bool ok = BindFramebuffer();
  if (ok) {
    // With a pixel pack buffer bound, GL would take `rgba` as an offset into that buffer and not
    // as a pointer.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Rows must be packed tightly for CopyRects: 3 pixels take 12 bytes, which an alignment of 8
    // would pad to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Targets are drawn upside down, so GL's row 0 is the picture's top row.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  Fbo().bind(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return ok;
}

// --- The device's texture calls -------------------------------------------------

HRESULT IDirect3DDevice8::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (width == 0 || height == 0 || !D3DIsTextureFormat(format)) return D3DERR_INVALIDCALL;
  // A limit of 0 in the caps counts as no limit.
  if ((m_caps.MaxTextureWidth && width > m_caps.MaxTextureWidth) ||
      (m_caps.MaxTextureHeight && height > m_caps.MaxTextureHeight))
    return D3DERR_INVALIDCALL;
  bool target = (usage & D3DUSAGE_RENDERTARGET) != 0;
  if (target && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  HRESULT hr = m_d3d->CheckDeviceFormat(m_creation.AdapterOrdinal, m_creation.DeviceType, m_params.BackBufferFormat,
                                        usage, D3DRTYPE_TEXTURE, format);
  if (FAILED(hr)) return hr;
  uint32_t full = D3DFullMipCount(width, height);
  // Zero asks for the full chain and larger requests are cut to it: 20 levels for 256 x 64 become
  // 9.
  if (levels == 0 || levels > full) levels = full;
  if (target) levels = 1;
  *out = new IDirect3DTexture8(this, width, height, levels, usage, format, pool);
  return D3D_OK;
}

// With no texture and a usage of 0, the surface can be locked and its changes flag nothing.
HRESULT IDirect3DDevice8::CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                             IDirect3DSurface8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (width == 0 || height == 0 || !D3DIsTextureFormat(format)) return D3DERR_INVALIDCALL;
  *out = new D3DPixelSurface(this, LevelDesc(width, height, 0, format, D3DPOOL_SYSTEMMEM), nullptr, 0);
  return D3D_OK;
}

// Copies between equal formats without scaling. Every rectangle is checked in a first pass, so a
// bad one refuses the call before any pixel is written.
HRESULT IDirect3DDevice8::CopyRects(IDirect3DSurface8* src, const RECT* srcRects, uint32_t count,
                                    IDirect3DSurface8* dst, const POINT* dstPoints) {
  D3DPixelSurface* to = dynamic_cast<D3DPixelSurface*>(dst);
  // A null `dst` fails the cast and ends here too. Refusing `src == dst` also means the row copies
  // below never overlap, as memcpy requires.
  if (!src || !to || to->IsGLTarget() || to->IsLocked() || src == dst) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC sd, dd;
  src->GetDesc(&sd);
  to->GetDesc(&dd);
  if (sd.Format != dd.Format) return D3DERR_INVALIDCALL;
  uint32_t bytes = D3DFormatBytes(sd.Format);
  if (!bytes) return D3DERR_INVALIDCALL;
  D3DPixelSurface* from = dynamic_cast<D3DPixelSurface*>(src);
  if (from && from->IsLocked()) return D3DERR_INVALIDCALL;
  bool backBuffer = src->GetKind() == IDirect3DSurface8::BACK_BUFFER;
  if (!from && !backBuffer) return D3DERR_INVALIDCALL;
  // The back buffer can be read while it is the target being drawn.
  if (backBuffer && m_gl && src != m_renderTarget) return D3DERR_INVALIDCALL;

  RECT whole = {0, 0, static_cast<int32_t>(sd.Width), static_cast<int32_t>(sd.Height)};
  POINT origin = {0, 0};
  // The whole surface is copied when there are no rectangles; of `dstPoints` only the first entry
  // is then used.
  if (!srcRects || count == 0) {
    srcRects = &whole;
    count = 1;
    if (!dstPoints) dstPoints = &origin;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const RECT& r = srcRects[i];
    // Without points each rectangle lands at its own source position.
    POINT p = dstPoints ? dstPoints[i] : POINT{r.left, r.top};
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top || uint32_t(r.right) > sd.Width ||
        uint32_t(r.bottom) > sd.Height || p.x < 0 || p.y < 0 || uint32_t(p.x + (r.right - r.left)) > dd.Width ||
        uint32_t(p.y + (r.bottom - r.top)) > dd.Height)
      return D3DERR_INVALIDCALL;
  }

  for (uint32_t i = 0; i < count; ++i) {
    const RECT& r = srcRects[i];
    POINT p = dstPoints ? dstPoints[i] : POINT{r.left, r.top};
    int w = r.right - r.left, h = r.bottom - r.top;
    uint8_t* out = to->Bits() + p.y * to->Pitch() + p.x * bytes;
    // Without GL even a render target is read from its memory copy.
    bool fromGL = m_gl && (backBuffer || from->IsGLTarget());
    if (fromGL) {
      std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
      bool read = false;
      if (backBuffer) {
        read = ReadBackBuffer(r.left, r.top, w, h, rgba.data());
      } else if (from->GetTexture()) {
        read = from->GetTexture()->ReadGL(r.left, r.top, w, h, rgba.data());
      }
      if (!read) return D3DERR_INVALIDCALL;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          D3DEncodePixel(sd.Format, &rgba[(static_cast<size_t>(y) * w + x) * 4], out + y * to->Pitch() + x * bytes);
    } else if (from) {
      // Row by row, because the two surfaces may differ in width and so in pitch.
      for (int y = 0; y < h; ++y)
        std::memcpy(out + y * to->Pitch(), from->Bits() + (r.top + y) * from->Pitch() + r.left * bytes,
                    static_cast<size_t>(w) * bytes);
    } else {
      // A back buffer without GL holds nothing to read.
      for (int y = 0; y < h; ++y) std::memset(out + y * to->Pitch(), 0, static_cast<size_t>(w) * bytes);
    }
  }
  // Flags the destination's level once, after all rectangles, so its texture goes up again.
  to->MarkChanged();
  return D3D_OK;
}
