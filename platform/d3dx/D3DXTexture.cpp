/*
 * Turns picture files into descriptions and textures, and settles which size, level count and
 * format the device will accept. A description request decodes the whole file and leaves the
 * result in a single slot; a texture request for the same unchanged file takes it from there,
 * otherwise it decodes afresh. The pixels are then encoded into level 0 of a texture made through
 * the requirement check, and the lower levels are built from that. The slot, the decode count and
 * the image library's current image are shared without a lock, so these calls belong on one
 * thread.
 */
#include "platform/d3dx/D3DXTexture.h"

#include <IL/il.h>

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ImageLibrary.h"
#include "platform/Paths.h"
#include "platform/d3d/D3DPixelFormats.h"
#include "platform/d3d/Direct3D8.h"
#include "platform/d3d/Direct3DDevice8.h"
#include "platform/d3d/Direct3DTexture8.h"

namespace {

// Bounds the converted picture at 16384 x 16384 x 4 bytes, which is 1 GiB.
const int kMaxSide = 16384;
uint32_t g_decoded = 0;

// A decoded picture as R, G, B, A rows, top first. Gives the library image back.
class DecodedPicture {
 public:
  // Each early return leaves m_pixels null, which is how Ok() reports failure. The decode count
  // has already gone up by then, so it includes files that fail to load, but not a null path.
  explicit DecodedPicture(const char* path) {
    if (!path) return;
    ++g_decoded;
    EnsureImageLibrary();
    TakeImageLibraryError();
    ilGenImages(1, &m_name);
    // The il calls below act on whichever image is bound, so nothing else may be bound before the
    // pixels have been fetched.
    ilBindImage(m_name);
    std::string resolved = ResolvePath(path);
    if (!LoadCheckedPicture(resolved, nullptr)) return;
    m_width = ilGetInteger(IL_IMAGE_WIDTH);
    m_height = ilGetInteger(IL_IMAGE_HEIGHT);
    if (m_width <= 0 || m_height <= 0 || m_width > kMaxSide || m_height > kMaxSide) return;
    // Must be asked before the conversion: afterwards each picture is IL_RGBA and would seem to
    // have alpha.
    m_alpha = HasAlpha();
    if (!ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) return;
    // The pixels belong to the library's image, so this pointer is good for as long as this object
    // lives.
    m_pixels = ilGetData();
    m_fileFormat = FileFormat(path);
  }
  ~DecodedPicture() {
    if (m_name) ilDeleteImages(1, &m_name);
  }
  // A copy would delete the same image name twice.
  DecodedPicture(const DecodedPicture&) = delete;
  DecodedPicture& operator=(const DecodedPicture&) = delete;

  bool Ok() const { return m_pixels != nullptr; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Alpha() const { return m_alpha; }
  const uint8_t* Pixels() const { return m_pixels; }
  uint32_t Format() const { return m_fileFormat; }

 private:
  static bool HasAlpha() {
    ILint format = ilGetInteger(IL_IMAGE_FORMAT);
    if (format == IL_RGBA || format == IL_BGRA || format == IL_LUMINANCE_ALPHA) return true;
    // A palette picture keeps its alpha in the palette entries, so the palette type decides.
    if (format == IL_COLOUR_INDEX) {
      ILint pal = ilGetInteger(IL_PALETTE_TYPE);
      return pal == IL_PAL_RGBA32 || pal == IL_PAL_BGRA32;
    }
    return false;
  }
  // Goes by the extension, not the contents: "A.TGA" gives D3DXIFF_TGA. With a dot only in a
  // folder name, as in "a.b/pic", the extension comes out as "b/pic" and the answer is
  // D3DXIFF_OTHER.
  static uint32_t FileFormat(const char* path) {
    std::string p(path);
    size_t dot = p.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : p.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "bmp") return D3DXIFF_BMP;
    if (ext == "jpg" || ext == "jpeg") return D3DXIFF_JPG;
    if (ext == "tga") return D3DXIFF_TGA;
    if (ext == "png") return D3DXIFF_PNG;
    return D3DXIFF_OTHER;
  }

  ILuint m_name = 0;
  int m_width = 0, m_height = 0;
  bool m_alpha = false;
  const uint8_t* m_pixels = nullptr;
  uint32_t m_fileFormat = D3DXIFF_OTHER;
};

// The picture last decoded for its description, kept for the texture made
// from the same file next (the engine asks for both in a row), so each file
// is decoded once. Known by its resolved path, size and change time.
struct KeptPicture {
  std::string path;
  off_t size = -1;
  time_t changed = 0;
  long changedNs = 0;
  std::unique_ptr<DecodedPicture> picture;
};

KeptPicture& Kept() {
  static KeptPicture kept;
  return kept;
}

// The outputs are written only on success, so callers must test the result before reading them.
bool Stat(const std::string& resolved, off_t* size, time_t* changed, long* changedNs) {
  struct stat st;
  if (stat(resolved.c_str(), &st) != 0) return false;
  *size = st.st_size;
  *changed = st.st_mtim.tv_sec;
  *changedNs = st.st_mtim.tv_nsec;
  return true;
}

// The decoded picture of `path`: the kept one when it is of this very file
// (handed over, so it is used once), else decoded now.
std::unique_ptr<DecodedPicture> Decode(const char* path) {
  KeptPicture& k = Kept();
  if (path && k.picture) {
    std::string resolved = ResolvePath(path);
    off_t size;
    time_t changed;
    long ns;
    // The order counts: Stat fills size, changed and ns, and the && keeps them from being read
    // when it fails. The nanoseconds catch a file rewritten at the same size within one second.
    bool same = resolved == k.path && Stat(resolved, &size, &changed, &ns) && size == k.size &&
                changed == k.changed && ns == k.changedNs;
    // Taken out of the slot whether it matches or not. A stale picture is freed at the end of this
    // block, before the new file is decoded. The function never returns null; failure shows in
    // Ok().
    std::unique_ptr<DecodedPicture> pic = std::move(k.picture);
    k.path.clear();
    if (same) return pic;
  }
  return std::unique_ptr<DecodedPicture>(new DecodedPicture(path));
}

void Keep(const char* path, std::unique_ptr<DecodedPicture> pic) {
  KeptPicture& k = Kept();
  k.picture.reset();
  k.path = ResolvePath(path);
  // If the file cannot be examined, the picture is dropped and the next request decodes again.
  if (Stat(k.path, &k.size, &k.changed, &k.changedNs)) k.picture = std::move(pic);
}

void FillInfo(const DecodedPicture& pic, D3DXIMAGE_INFO* info) {
  if (!info) return;
  info->Width = pic.Width();
  info->Height = pic.Height();
  info->Depth = 1;
  info->MipLevels = 1;
  // Describes the picture, not the texture: an opaque one is reported as R8G8B8 but is made as
  // X8R8G8B8 when no format is asked for.
  info->Format = pic.Alpha() ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
  info->ResourceType = D3DRTYPE_TEXTURE;
  info->ImageFileFormat = pic.Format();
}

}  // namespace

HRESULT D3DXGetImageInfoFromFile(const char* path, D3DXIMAGE_INFO* info) {
  if (!info) return D3DERR_INVALIDCALL;
  std::unique_ptr<DecodedPicture> pic = Decode(path);
  if (!pic->Ok()) return D3DERR_INVALIDCALL;
  FillInfo(*pic, info);
  // Comes last because it gives `pic` away.
  Keep(path, std::move(pic));
  return D3D_OK;
}

// The pointers for size, levels and format are optional, and the values behind them are replaced
// in place. They may have changed even when the call fails.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, uint32_t* width, uint32_t* height,
                                     uint32_t* mipLevels, uint32_t usage, D3DFORMAT* format, D3DPOOL pool) {
  if (!device) return D3DERR_INVALIDCALL;
  D3DCAPS8 caps;
  device->GetDeviceCaps(&caps);
  if (width) {
    if (*width == 0 || *width == D3DX_DEFAULT) *width = 256;
    // A limit of 0 is taken as no limit.
    if (caps.MaxTextureWidth && *width > caps.MaxTextureWidth) *width = caps.MaxTextureWidth;
  }
  if (height) {
    if (*height == 0 || *height == D3DX_DEFAULT) *height = 256;
    if (caps.MaxTextureHeight && *height > caps.MaxTextureHeight) *height = caps.MaxTextureHeight;
  }
  if (mipLevels && width && height) {
    // Counted after the size has been clamped, so the chain fits the final size.
    uint32_t full = D3DFullMipCount(*width, *height);
    if (*mipLevels == 0 || *mipLevels == D3DX_DEFAULT || *mipLevels > full) *mipLevels = full;
  }
  if (!format) return D3D_OK;
  IDirect3D8* d3d = nullptr;
  device->GetDirect3D(&d3d);
  D3DDEVICE_CREATION_PARAMETERS cp;
  device->GetCreationParameters(&cp);
  D3DFORMAT adapterFormat = device->PresentParameters().BackBufferFormat;
  auto takes = [&](D3DFORMAT f) {
    return D3DIsTextureFormat(f) &&
           SUCCEEDED(d3d->CheckDeviceFormat(cp.AdapterOrdinal, cp.DeviceType, adapterFormat, usage,
                                            D3DRTYPE_TEXTURE, f));
  };
  HRESULT hr = D3D_OK;
  if (!takes(*format)) {
    // Tried in order, and the first accepted format wins. A request with alpha falls back to the
    // plain list if none of these is accepted, losing its alpha unless a later entry has it.
    const D3DFORMAT withAlpha[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
    const D3DFORMAT plain[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8};
    bool found = false;
    if (D3DFormatHasAlpha(*format))
      for (D3DFORMAT f : withAlpha)
        if (!found && takes(f)) {
          *format = f;
          found = true;
        }
    for (D3DFORMAT f : plain)
      if (!found && takes(f)) {
        *format = f;
        found = true;
      }
    if (!found) hr = D3DERR_NOTAVAILABLE;
  }
  // GetDirect3D added a reference, which is given back here on success and failure alike.
  d3d->Release();
  (void)pool;
  return hr;
}

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, uint32_t width, uint32_t height, uint32_t mipLevels,
                          uint32_t usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** out) {
  if (!device || !out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  // The arguments are this function's own copies, so the adjusted values reach CreateTexture but
  // not the caller.
  HRESULT hr = D3DXCheckTextureRequirements(device, &width, &height, &mipLevels, usage, &format, pool);
  if (FAILED(hr)) return hr;
  return device->CreateTexture(width, height, mipLevels, usage, format, pool, out);
}

HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice8* device, const char* path, uint32_t width, uint32_t height,
                                    uint32_t mipLevels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                    uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                    void* palette, IDirect3DTexture8** out) {
  if (!device || !out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  std::unique_ptr<DecodedPicture> decoded = Decode(path);
  const DecodedPicture& pic = *decoded;
  if (!pic.Ok()) return D3DERR_INVALIDCALL;
  FillInfo(pic, info);
  // Pictures keep their own size: the device takes any size.
  width = pic.Width();
  height = pic.Height();
  if (format == D3DFMT_UNKNOWN || format == D3DX_DEFAULT) format = pic.Alpha() ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  HRESULT hr = D3DXCreateTexture(device, width, height, mipLevels, usage, format, pool, out);
  if (FAILED(hr)) return hr;
  IDirect3DTexture8* tex = *out;
  D3DLOCKED_RECT locked;
  hr = tex->LockRect(0, &locked, nullptr, 0);
  if (FAILED(hr)) {
    // The caller must not be left with a texture that has no picture in it.
    tex->Release();
    *out = nullptr;
    return hr;
  }
  // The format is read back because the requirement check may have replaced the one asked for.
  D3DSURFACE_DESC desc;
  tex->GetLevelDesc(0, &desc);
  uint32_t bytes = D3DFormatBytes(desc.Format);
  uint8_t* bits = static_cast<uint8_t*>(locked.pBits);
  // Source rows are packed at 4 bytes a pixel, while target rows are Pitch bytes apart. In a
  // picture 64 wide, x = 3, y = 2 is read from byte (2 * 64 + 3) * 4 = 524.
  for (uint32_t y = 0; y < desc.Height; ++y)
    for (uint32_t x = 0; x < desc.Width; ++x)
      D3DEncodePixel(desc.Format, pic.Pixels() + (static_cast<size_t>(y) * pic.Width() + x) * 4,
                     bits + y * locked.Pitch + x * bytes);
  tex->UnlockRect(0);
  // Done after unlocking, when level 0 holds the finished picture from which the others are made.
  if (mipFilter != D3DX_FILTER_NONE) D3DXFilterTexture(tex, nullptr, 0, mipFilter);
  (void)filter;
  (void)colorKey;
  (void)palette;
  return D3D_OK;
}

HRESULT D3DXFilterTexture(IDirect3DTexture8* texture, const void* palette, uint32_t srcLevel, uint32_t filter) {
  if (!texture || srcLevel != 0) return D3DERR_INVALIDCALL;
  (void)palette;
  (void)filter;  // always a box filter
  texture->RegenerateMips();
  return D3D_OK;
}

uint32_t D3DXDecodedPictureCount() { return g_decoded; }
