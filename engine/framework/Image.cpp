#include "engine/framework/Image.h"

#include <IL/il.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "platform/FileSystem.h"
#include "platform/ImageLibrary.h"
#include "platform/Paths.h"

void InitImageLibrary() { EnsureImageLibrary(); }

namespace {

struct ImageLibraryStarter {
  ImageLibraryStarter() { InitImageLibrary(); }
} g_imageLibraryStarter;

// The image library refuses nothing on size; pictures this large are damage.
const int kMaxLibrarySide = 16384;

bool EndsWithLowerTga(const char* path) {
  size_t len = std::strlen(path);
  return len >= 3 && std::strcmp(path + len - 3, "tga") == 0;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Splits `path` into its folder (no trailing separator, no drive letter) and
// its file name without extension.
void SplitPath(const char* path, std::string& folder, std::string& name) {
  std::string p(path);
  if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
  size_t slash = p.find_last_of("\\/");
  std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
  folder = slash == std::string::npos ? std::string() : p.substr(0, slash);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  size_t dot = file.find('.');
  name = dot == std::string::npos ? file : file.substr(0, dot);
}

// "folder\file", or just "file" for an empty folder, which must not turn into
// a path from the root.
std::string JoinPath(const std::string& folder, const std::string& file) {
  return folder.empty() ? file : folder + "\\" + file;
}

// Loads `path` into a new bound library image. 0 (and nothing kept) on failure.
ILuint LoadLibraryImage(const char* path) {
  EnsureImageLibrary();
  TakeImageLibraryError();
  ILuint name = 0;
  ilGenImages(1, &name);
  ilBindImage(name);
  std::string resolved = ResolvePath(path);
  std::string why;
  if (!LoadCheckedPicture(resolved, &why)) {
    // A missing file is the callers' to report; a damaged one is logged here.
    if (FileExists(path)) g_log.Printf("PICTURE %s REFUSED: %s\n", path, why.c_str());
    ilDeleteImages(1, &name);
    return 0;
  }
  int w = ilGetInteger(IL_IMAGE_WIDTH), h = ilGetInteger(IL_IMAGE_HEIGHT);
  if (w <= 0 || h <= 0 || w > kMaxLibrarySide || h > kMaxLibrarySide) {
    ilDeleteImages(1, &name);
    return 0;
  }
  return name;
}

}  // namespace

Image::Image() { Clear(); }

Image::~Image() { Free(); }

void Image::Clear() {
  m_pPixels = nullptr;
  m_nWidth = 0;
  m_nHeight = 0;
  m_nBpp = 0;
  m_bFromDevIL = false;
  m_ilImage = 0;
}

void Image::Free() {
  if (m_bFromDevIL) {
    ILuint name = m_ilImage;
    ilDeleteImages(1, &name);
  } else {
    std::free(m_pPixels);
  }
  m_pPixels = nullptr;
  m_bFromDevIL = false;
  m_ilImage = 0;
}

int Image::Load(const char* path) {
  Free();
  Clear();
  if (!path) return 0;
  if (!EndsWithLowerTga(path)) return LoadWithLibrary(path);

  TgaHeader header;
  unsigned char* rows = LoadTGA(path, &header);
  if (!rows) return 0;
  m_pPixels = rows;
  m_nWidth = header.width;
  m_nHeight = header.height;
  m_nBpp = header.bitsPerPixel;
  if (!(header.descriptor & 0x20)) FlipVertical();
  return 1;
}

int Image::LoadWithLibrary(const char* path) {
  ILuint name = LoadLibraryImage(path);
  if (!name) return 0;
  int bpp = ilGetInteger(IL_IMAGE_BITS_PER_PIXEL);
  bool rgba = bpp == 32;
  if (!ilConvertImage(rgba ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE) || !ilGetData()) {
    ilDeleteImages(1, &name);
    return 0;
  }
  m_ilImage = name;
  m_bFromDevIL = true;
  m_pPixels = ilGetData();
  m_nWidth = ilGetInteger(IL_IMAGE_WIDTH);
  m_nHeight = ilGetInteger(IL_IMAGE_HEIGHT);
  m_nBpp = rgba ? 32 : 24;
  return 1;
}

int Image::LoadSeparated(const char* path) {
  Free();
  Clear();
  std::string folder, name;
  SplitPath(path ? path : "", folder, name);
  std::string colourPath = JoinPath(folder, name + ".jpg");
  std::string maskPath = JoinPath(folder, "_" + name + ".png");

  if (!FileExists(colourPath.c_str())) {
    ShowMessage("ERROR! texture file <%s> and it's jpg version not found!", path ? path : "");
    std::exit(1);  // missing required data is a failed start
  }

  ILuint colour = LoadLibraryImage(colourPath.c_str());
  unsigned error = TakeImageLibraryError();
  if (error) g_log.Printf("IL ERROR CODE = %0x name=%s\n", error, colourPath.c_str());
  if (!colour) return 0;
  ilBindImage(colour);
  if (!ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE) || !ilGetData()) {
    ilDeleteImages(1, &colour);
    return 0;
  }
  int w = ilGetInteger(IL_IMAGE_WIDTH), h = ilGetInteger(IL_IMAGE_HEIGHT);
  const unsigned char* rgb = ilGetData();

  ILuint mask = 0;
  const unsigned char* grey = nullptr;
  if (FileExists(maskPath.c_str())) {
    mask = LoadLibraryImage(maskPath.c_str());
    if (mask && ilConvertImage(IL_LUMINANCE, IL_UNSIGNED_BYTE) && ilGetData()) {
      int mw = ilGetInteger(IL_IMAGE_WIDTH), mh = ilGetInteger(IL_IMAGE_HEIGHT);
      if (mw == w && mh == h)
        grey = ilGetData();
      else
        g_log.Printf("MASK %s IS %dx%d, PICTURE IS %dx%d: MASK IGNORED\n", maskPath.c_str(), mw, mh, w, h);
    }
  }

  size_t count = static_cast<size_t>(w) * h;
  unsigned char* out = static_cast<unsigned char*>(std::malloc(count * 4));
  if (out) {
    for (size_t i = 0; i < count; ++i) {
      out[i * 4] = rgb[i * 3];
      out[i * 4 + 1] = rgb[i * 3 + 1];
      out[i * 4 + 2] = rgb[i * 3 + 2];
      out[i * 4 + 3] = grey ? grey[i] : 255;
    }
  }
  if (mask) ilDeleteImages(1, &mask);
  ilDeleteImages(1, &colour);
  if (!out) return 0;
  m_pPixels = out;
  m_nWidth = w;
  m_nHeight = h;
  m_nBpp = 32;
  m_bFromDevIL = false;
  return 1;
}

void Image::CopyRect(int x, int y, int w, int h, unsigned char* dst) const {
  if (!m_pPixels || !dst || w <= 0 || h <= 0) return;
  int bpp = BytesPerPixel();
  int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  int x1 = x + w > m_nWidth ? m_nWidth : x + w;
  int y1 = y + h > m_nHeight ? m_nHeight : y + h;
  if (x1 <= x0 || y1 <= y0) return;
  size_t srcPitch = static_cast<size_t>(m_nWidth) * bpp, dstPitch = static_cast<size_t>(w) * bpp;
  for (int row = y0; row < y1; ++row)
    std::memcpy(dst + (row - y) * dstPitch + static_cast<size_t>(x0 - x) * bpp,
                m_pPixels + row * srcPitch + static_cast<size_t>(x0) * bpp, static_cast<size_t>(x1 - x0) * bpp);
}

void Image::FlipVertical() {
  if (!m_pPixels || m_nHeight < 2) return;
  size_t pitch = static_cast<size_t>(m_nWidth) * BytesPerPixel();
  unsigned char* temp = static_cast<unsigned char*>(std::malloc(pitch));
  if (!temp) return;
  for (int i = 0; i < m_nHeight / 2; ++i) {
    unsigned char* a = m_pPixels + i * pitch;
    unsigned char* b = m_pPixels + (m_nHeight - 1 - i) * pitch;
    std::memcpy(temp, a, pitch);
    std::memcpy(a, b, pitch);
    std::memcpy(b, temp, pitch);
  }
  std::free(temp);
}

unsigned char* LoadTGA(const char* path, TgaHeader* header) {
  FILE* f = path ? OpenFile(path, "rb") : nullptr;
  if (!f) {
    std::printf("ERROR: file couldn't opened at path <%s>\n", path ? path : "");
    return nullptr;
  }
  uint8_t raw[18];
  TgaHeader h;
  bool ok = std::fread(raw, 1, 18, f) == 18;
  if (ok) {
    h.idLength = raw[0];
    h.colorMapType = raw[1];
    h.imageType = raw[2];
    std::memcpy(h.colorMapSpec, raw + 3, 5);
    h.xOrigin = Le16(raw + 8);
    h.yOrigin = Le16(raw + 10);
    h.width = Le16(raw + 12);
    h.height = Le16(raw + 14);
    h.bitsPerPixel = raw[16];
    h.descriptor = raw[17];
    // Only uncompressed true colour without a colour map, of a sane size.
    ok = h.colorMapType == 0 && h.imageType == 2 && (h.bitsPerPixel == 24 || h.bitsPerPixel == 32) &&
         h.width > 0 && h.height > 0 && h.width <= kMaxTgaSide && h.height <= kMaxTgaSide;
  }
  if (ok && h.idLength) ok = std::fseek(f, h.idLength, SEEK_CUR) == 0;
  unsigned char* pixels = nullptr;
  if (ok) {
    uint64_t bytesPerPixel = h.bitsPerPixel / 8;
    uint64_t size = static_cast<uint64_t>(h.width) * h.height * bytesPerPixel;
    pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(size), 1));
    ok = pixels && std::fread(pixels, 1, static_cast<size_t>(size), f) == size;
    if (ok) {
      for (uint64_t i = 0; i < size; i += bytesPerPixel) {
        unsigned char blue = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = blue;
      }
    }
  }
  std::fclose(f);
  if (!ok) {
    std::free(pixels);
    return nullptr;
  }
  if (header) *header = h;
  return pixels;
}
