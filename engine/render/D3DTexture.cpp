/*
 * Owns one Direct3D 8 texture and fills it from an image file, from pixels in memory, from part of
 * another texture or as an empty render target. A new picture replaces the old through Release,
 * which also takes the old one's bytes off the engine's total. File and memory pictures add their
 * bytes through CountBytes; copied parts and render targets are not counted. Load remembers its
 * arguments so that Reload can repeat it. Creation can fail and leave m_pTexture null, so the
 * methods here test it before using the picture.
 */
#include "engine/render/D3DTexture.h"

#include <cstring>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Image.h"
#include "engine/framework/Log.h"
#include "engine/render/DX8State.h"
#include "engine/render/Engine.h"
#include "engine/render/TexturePixelFormat.h"
#include "platform/d3d/Direct3DTexture8.h"
#include "platform/d3dx/D3DXTexture.h"

namespace {

// The blend's constant, 1/255 in single precision, and its products in long
// double, as the blend has always been computed.
const float kByteScale = 0.003921569f;

// Reads one texel as four bytes in the order blue, green, red, alpha.
void ReadTexel(const uint8_t* p, const PixelFormatInfo& info, uint8_t bgra[4]) {
  // The 32-bit formats are taken to lie in memory as blue, green, red, alpha, so the bytes copy
  // straight over.
  if (info.bytesPerPixel == 4) {
    std::memcpy(bgra, p, 4);
  } else if (info.bytesPerPixel == 2) {
    uint8_t rgba[4];
    // The 16-bit texel is stored low byte first. Its alpha is not used: it reads as 255, which
    // BlendByte takes as 1.
    DecodeTexel16(info, static_cast<uint16_t>(p[0] | (p[1] << 8)), rgba);
    bgra[0] = rgba[2];
    bgra[1] = rgba[1];
    bgra[2] = rgba[0];
    bgra[3] = 255;
  } else {
    // Other texel sizes read as zeros, and WriteTexel leaves such texels alone.
    std::memset(bgra, 0, 4);
  }
}

void WriteTexel(uint8_t* p, const PixelFormatInfo& info, const uint8_t bgra[4]) {
  if (info.bytesPerPixel == 4) {
    std::memcpy(p, bgra, 4);
  } else if (info.bytesPerPixel == 2) {
    const uint8_t rgba[4] = {bgra[2], bgra[1], bgra[0], bgra[3]};
    uint16_t t = EncodeTexel16(info, rgba);
    p[0] = static_cast<uint8_t>(t & 0xFF);
    p[1] = static_cast<uint8_t>(t >> 8);
  }
}

// Scales mine by a factor running from 1 at t = 0 to other / 255 at t = 1. With mine 200, other 0
// and t 0.25 the factor is 0.75 and the result 150. The fraction is cut off, and t must lie
// between 0 and 1 for the result to fit a byte.
uint8_t BlendByte(uint8_t mine, uint8_t other, float t) {
  long double c = kByteScale;
  long double v = (1.0L - (1.0L - other * c) * t) * (mine * c) * 255.0L;
  return static_cast<uint8_t>(static_cast<int>(v));
}

}  // namespace

D3DTexture::D3DTexture()
    : m_byteCount(0), m_pTexture(nullptr), m_bHasAlpha(0), m_nWidth(0), m_nHeight(0), m_nFlags(0), m_nParam(0) {}

D3DTexture::~D3DTexture() { Release(); }

// Overwrites this texture's own count, so the old picture must be released first or its bytes
// would stay in the engine's total.
void D3DTexture::CountBytes(int bytes) {
  m_byteCount = bytes;
  if (g_pEngine) g_pEngine->m_textureBytes += bytes;
}

int D3DTexture::Load(const char* path, int flags, int param) {
  // Flags of 5 are stored as 3 with no parameter, so Reload passes the changed values.
  if (flags == 5) {
    flags = 3;
    param = 0;
  }
  m_name = path;
  m_nFlags = flags;
  m_nParam = param;
  return LoadFile(path);
}

int D3DTexture::LoadFile(const char* path) {
  if (!path) return 0;
  IDirect3DDevice8* dev = g_dx8.dev;
  D3DXIMAGE_INFO info;
  // A file that cannot be decoded is logged; its JPEG twin stands in when
  // there is one, else the texture stays without a picture.
  bool exists = FileExists(path);
  // Only the header is read here, so a file that fails this test has not yet cost the texture its
  // old picture.
  if (exists && SUCCEEDED(D3DXGetImageInfoFromFile(path, &info))) {
    g_log.Printf("FILE_TEXTURE %s  %s  \n", path, GetFormatName(info.Format));
    // Only a file in A8R8G8B8 gets the format with alpha.
    D3DFORMAT format = info.Format == D3DFMT_A8R8G8B8 ? g_dx8.alphaTextureFormat : g_dx8.textureFormat;
    Release();
    IDirect3DTexture8* tex = nullptr;
    HRESULT hr = dev ? D3DXCreateTextureFromFileEx(dev, path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, format,
                                                   D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                   nullptr, &tex)
                     : D3DERR_INVALIDCALL;
    // This is the size in the file; the surface may differ, which is why BlendFrom compares both.
    m_nWidth = info.Width;
    m_nHeight = info.Height;
    if (FAILED(hr)) {
      g_log.Printf("ERROR HR=%d \n", hr);
      return 0;
    }
    m_pTexture = tex;
    // An estimate of four bytes a pixel whatever the format, without the smaller levels: 256 x 256
    // counts as 262144.
    CountBytes(static_cast<int>(info.Width * info.Height * 4));
    return 1;
  }

  // A file that is not there skips this test and goes straight to LoadSeparated.
  if (exists && !Image::FallBackAfterUndecoded(path)) return 0;
  Image img;
  if (!img.LoadSeparated(path)) return 0;
  g_log.Printf("LOAD SEPARATED: %s w=%d h=%d \n", path, img.m_nWidth, img.m_nHeight);
  CreateFromPixels(img.m_pPixels, img.m_nWidth, img.m_nHeight, 4, 5, 0);
  // CreateFromPixels returns nothing, so success is read from the pointer.
  return m_pTexture ? 1 : 0;
}

void D3DTexture::Bind() {
  g_dx8.currentTexture = this;
  // With spriteFilling set only currentTexture changes, and the device keeps the texture it has.
  if (!g_dx8.spriteFilling && g_dx8.dev) g_dx8.dev->SetTexture(0, m_pTexture);
}

int D3DTexture::Reload() {
  Release();
  // Load assigns to m_name, so it is given a copy; a pointer into m_name itself could change under
  // it.
  return Load(String(m_name).c_str(), m_nFlags, m_nParam);
}

// Does nothing without a picture, so it may be called repeatedly.
void D3DTexture::Release() {
  if (!m_pTexture) return;
  if (g_pEngine) g_pEngine->m_textureBytes -= m_byteCount;
  m_byteCount = 0;
  // The device must not keep drawing with a texture the engine gave up.
  if (g_dx8.dev) {
    IDirect3DBaseTexture8* bound = nullptr;
    g_dx8.dev->GetTexture(0, &bound);
    if (bound) {
      if (bound == m_pTexture) g_dx8.dev->SetTexture(0, nullptr);
      // GetTexture added a reference, which must be given back or the bound texture would never be
      // freed.
      bound->Release();
    }
  }
  m_pTexture->Release();
  m_pTexture = nullptr;
}

void D3DTexture::CreateFromPixels(const uint8_t* pixels, int w, int h, int bytesPerPixel, int flags, int param) {
  IDirect3DDevice8* dev = g_dx8.dev;
  // Bad input is turned away before Release, so the old picture stays.
  if (!dev || !pixels || w <= 0 || h <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)) return;
  Release();
  m_bHasAlpha = bytesPerPixel == 4 ? 1 : 0;
  D3DFORMAT format = m_bHasAlpha ? g_dx8.alphaTextureFormat : g_dx8.textureFormat;

  IDirect3DTexture8* tex = nullptr;
  HRESULT hr = D3DXCreateTexture(dev, w, h, 0, 0, format, D3DPOOL_MANAGED, &tex);
  uint32_t cw = w, ch = h, mips = 0;
  D3DFORMAT proposed = format;
  // The answer is only logged; whether the texture is usable is decided by hr and the size check
  // below.
  HRESULT check = D3DXCheckTextureRequirements(dev, &cw, &ch, &mips, 0, &proposed, D3DPOOL_MANAGED);
  if (FAILED(check))
    g_log.Printf("ERROR HR=%d \n", check);
  else if (proposed != format)
    g_log.Printf("ERROR format unsupported - change to D3DFMT number %d \n", proposed);
  m_nWidth = w;
  m_nHeight = h;
  if (FAILED(hr) || !tex) {
    g_log.Printf("ERROR HR=%d \n", hr);
    return;
  }
  D3DSURFACE_DESC desc;
  tex->GetLevelDesc(0, &desc);
  if (desc.Width != static_cast<uint32_t>(w) || desc.Height != static_cast<uint32_t>(h)) {
    // The device could not take the size: the pixels would not fit.
    g_log.Printf("ERROR HR=%d \n", D3DERR_INVALIDCALL);
    tex->Release();
    return;
  }

  D3DLOCKED_RECT locked;
  hr = tex->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD);
  if (FAILED(hr) || !locked.pBits) {
    g_log.Printf("ERROR HR=%d \n", hr);
    tex->Release();
    return;
  }
  // Taken over only once the lock has succeeded, so the failure paths above release tex and leave
  // no picture.
  m_pTexture = tex;
  // Counts level 0 twice: a pitch of 1024 bytes and 256 rows give 524288.
  CountBytes(locked.Pitch * h * 2);

  PixelFormatInfo info;
  GetPixelFormatInfo(desc.Format, &info);
  // Without channel masks there is nothing to encode a 16-bit texel by.
  bool table16 = info.bytesPerPixel == 2 && info.redMask != 0;
  for (int y = 0; y < h; ++y) {
    // Rows are found through the pitch, which may be larger than the width in bytes; the source
    // rows are packed.
    uint8_t* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
    const uint8_t* src = pixels + static_cast<size_t>(y) * w * bytesPerPixel;
    for (int x = 0; x < w; ++x, src += bytesPerPixel) {
      uint8_t a = bytesPerPixel == 4 ? src[3] : 255;
      if (info.bytesPerPixel == 4) {
        // The source holds red, green, blue; the texture's memory order is blue first.
        row[x * 4] = src[2];
        row[x * 4 + 1] = src[1];
        row[x * 4 + 2] = src[0];
        row[x * 4 + 3] = a;
      } else if (table16) {
        const uint8_t rgba[4] = {src[0], src[1], src[2], a};
        uint16_t t = EncodeTexel16(info, rgba);
        row[x * 2] = static_cast<uint8_t>(t & 0xFF);
        row[x * 2 + 1] = static_cast<uint8_t>(t >> 8);
      } else if (desc.Format == D3DFMT_R8G8B8) {
        row[x * 3] = src[2];
        row[x * 3 + 1] = src[1];
        row[x * 3 + 2] = src[0];
      }
    }
  }
  tex->UnlockRect(0);
  // The lower levels from level 0, for drawing with mip filtering.
  D3DXFilterTexture(tex, nullptr, 0, D3DX_DEFAULT);
}

void D3DTexture::BlendFrom(const Texture* other, float t) {
  // The cast is unchecked, so other must really be a D3DTexture.
  const D3DTexture* o = static_cast<const D3DTexture*>(other);
  // Blending with itself is refused because the same level would have to be locked twice.
  if (!o || o == this || !m_pTexture || !o->m_pTexture) return;
  if (o->m_nWidth != m_nWidth || o->m_nHeight != m_nHeight) return;
  D3DSURFACE_DESC mine, theirs;
  m_pTexture->GetLevelDesc(0, &mine);
  o->m_pTexture->GetLevelDesc(0, &theirs);
  if (mine.Width != theirs.Width || mine.Height != theirs.Height) return;

  D3DLOCKED_RECT a, b;
  if (FAILED(m_pTexture->LockRect(0, &a, nullptr, 0))) return;
  if (FAILED(o->m_pTexture->LockRect(0, &b, nullptr, D3DLOCK_READONLY))) {
    // The first lock must be undone here, or this texture would stay locked.
    m_pTexture->UnlockRect(0);
    return;
  }
  PixelFormatInfo fa, fb;
  GetPixelFormatInfo(mine.Format, &fa);
  GetPixelFormatInfo(theirs.Format, &fb);
  for (uint32_t y = 0; y < mine.Height; ++y) {
    uint8_t* rowA = static_cast<uint8_t*>(a.pBits) + y * a.Pitch;
    const uint8_t* rowB = static_cast<const uint8_t*>(b.pBits) + y * b.Pitch;
    for (uint32_t x = 0; x < mine.Width; ++x) {
      uint8_t ta[4], tb[4];
      ReadTexel(rowA + x * fa.bytesPerPixel, fa, ta);
      ReadTexel(rowB + x * fb.bytesPerPixel, fb, tb);
      for (int c = 0; c < 4; ++c) ta[c] = BlendByte(ta[c], tb[c], t);
      WriteTexel(rowA + x * fa.bytesPerPixel, fa, ta);
    }
  }
  o->m_pTexture->UnlockRect(0);
  m_pTexture->UnlockRect(0);
  // Only level 0 was blended, so the smaller levels are built again from it.
  D3DXFilterTexture(m_pTexture, nullptr, 0, D3DX_DEFAULT);
}

void D3DTexture::Reserved6() {}

void D3DTexture::CreateFromPart(Texture* src, int x, int y, int w, int h, int mips) {
  m_nWidth = w;
  m_nHeight = h;
  D3DTexture* from = static_cast<D3DTexture*>(src);
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev || !from || !from->m_pTexture || w <= 0 || h <= 0) return;
  D3DSURFACE_DESC desc;
  from->m_pTexture->GetLevelDesc(0, &desc);
  g_log.Printf("TEXTURE_FROM_PART  %s  \n", GetFormatName(desc.Format));
  Release();
  IDirect3DTexture8* tex = nullptr;
  // The source's format is kept because CopyRects does not convert. With mips at -1 the full chain
  // of levels is made, otherwise just one.
  HRESULT hr = D3DXCreateTexture(dev, w, h, mips == -1 ? 0 : 1, 0, desc.Format, D3DPOOL_MANAGED, &tex);
  if (FAILED(hr) || !tex) {
    g_log.Printf("ERROR HR=%d \n", hr);
    return;
  }
  m_pTexture = tex;
  IDirect3DSurface8* source = nullptr;
  IDirect3DSurface8* target = nullptr;
  from->m_pTexture->GetSurfaceLevel(0, &source);
  tex->GetSurfaceLevel(0, &target);
  // The right and bottom edges are exclusive: x 16 and w 64 cover columns 16 to 79.
  RECT rect = {x, y, x + w, y + h};
  POINT at = {0, 0};
  hr = dev->CopyRects(source, &rect, 1, target, &at);
  if (FAILED(hr)) g_log.Printf("ERROR HR=%d \n", hr);
  else if (mips == -1) D3DXFilterTexture(tex, nullptr, 0, D3DX_DEFAULT);
  // GetSurfaceLevel added a reference to each surface, and these give them back.
  if (source) source->Release();
  if (target) target->Release();
}

void D3DTexture::CreateRenderTarget(int w, int h) {
  m_nWidth = w;
  m_nHeight = h;
  g_log.Printf("CREATE RENDER TARGET TEXTURE %dx%d ... ", w, h);
  Release();
  IDirect3DTexture8* tex = nullptr;
  // Render targets must live in the default pool, whose contents do not survive a device reset.
  HRESULT hr = g_dx8.dev && w > 0 && h > 0
                   ? g_dx8.dev->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, g_dx8.renderTargetFormat,
                                              D3DPOOL_DEFAULT, &tex)
                   : D3DERR_INVALIDCALL;
  if (SUCCEEDED(hr) && tex) {
    m_pTexture = tex;
    g_log.Printf("OK \n");
  } else {
    g_log.Printf("\n ERROR: Unable to create texture for render target! \n");
    // One failure turns the flag off for the whole engine, not just for this texture.
    if (g_pEngine) g_pEngine->m_bRenderTargets = 0;
  }
}
