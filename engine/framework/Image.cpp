/*
 * Turns picture files into one heap block of pixels that the Image owns and releases with
 * std::free. Load picks the reader by the file name's ending, while LoadSeparated merges a colour
 * file and an optional mask into four bytes per pixel. Both drop the old picture first, so a
 * failed load leaves the object empty. CopyRect and FlipVertical then work on the packed rows,
 * taking the pixel size from m_nBpp.
 */
#include "engine/framework/Image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "platform/FileSystem.h"
#include "platform/ImageDecode.h"
#include "platform/MessageQueue.h"
#include "platform/ImageLibrary.h"

void InitImageLibrary() { EnsureImageLibrary(); }

namespace {

// Its only instance is a global, so the constructor runs during static initialization and starts
// the library without a call from elsewhere.
struct ImageLibraryStarter {
  ImageLibraryStarter() { InitImageLibrary(); }
} g_imageLibraryStarter;

// The comparison is case-sensitive and asks for no dot: "a.TGA" goes to the image library, "a.tga"
// to LoadTGA.
bool EndsWithLowerTga(const char* path) {
  size_t len = std::strlen(path);
  return len >= 3 && std::strcmp(path + len - 3, "tga") == 0;
}

// Low byte first, whatever the machine's own byte order: 0x20, 0x03 gives 0x0320 = 800.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Splits `path` into its folder (no trailing separator, no drive letter) and
// its file name without extension.
void SplitPath(const char* path, std::string& folder, std::string& name) {
  std::string p(path);
  // "c:\data\gem.v2.png" becomes "\data\gem.v2.png", which splits into folder "\data" and name
  // "gem".
  if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
  size_t slash = p.find_last_of("\\/");
  std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
  folder = slash == std::string::npos ? std::string() : p.substr(0, slash);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // The first dot ends the name, not the last one, so "gem.v2" and "gem.v3" share the name "gem".
  size_t dot = file.find('.');
  name = dot == std::string::npos ? file : file.substr(0, dot);
}

// "folder\file", or just "file" for an empty folder, which must not turn into
// a path from the root.
std::string JoinPath(const std::string& folder, const std::string& file) {
  return folder.empty() ? file : folder + "\\" + file;
}

// A picture our check refused before the image library saw it.
void LogRefused(const char* path, const std::string& why) {
  if (!why.empty()) g_log.Printf("PICTURE %s REFUSED: %s\n", path, why.c_str());
}

}  // namespace

Image::Image() { Clear(); }

Image::~Image() { Free(); }

// Overwrites the pointer without freeing it, so a picture that holds pixels must go through Free
// first.
void Image::Clear() {
  m_pPixels = nullptr;
  m_nWidth = 0;
  m_nHeight = 0;
  m_nBpp = 0;
  m_bFromDevIL = false;
  m_ilImage = 0;
}

// Leaves the size and depth as they were; Load and LoadSeparated follow it with Clear to zero
// those too.
void Image::Free() {
  std::free(m_pPixels);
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
  // Without bit 5 the file stores its bottom row first, and an Image keeps the top row first.
  // Descriptor 0x08 is flipped, 0x28 is not.
  if (!(header.descriptor & 0x20)) FlipVertical();
  return 1;
}

int Image::LoadWithLibrary(const char* path) {
  DecodedImage decoded;
  std::string refused;
  if (!DecodeImageFile(path, IMAGE_DECODE_NATIVE, &decoded, nullptr, &refused)) {
    LogRefused(path, refused);
    return 0;
  }
  // The block changes owner here: the Image's Free will release it, so it must not be freed in
  // this method.
  m_pPixels = decoded.pixels;
  m_nWidth = decoded.width;
  m_nHeight = decoded.height;
  // Channels are one byte each, so 3 channels give 24 bits and 4 give 32.
  m_nBpp = decoded.channels * 8;
  m_bFromDevIL = true;
  return 1;
}

bool Image::SeparatedExists(const char* path) {
  std::string folder, name;
  SplitPath(path ? path : "", folder, name);
  return FileExists(JoinPath(folder, name + ".jpg").c_str());
}

// Only logs and answers; loading the separated form is left to the caller.
bool Image::FallBackAfterUndecoded(const char* path) {
  g_log.Printf("PICTURE NOT DECODED: %s \n", path ? path : "");
  return SeparatedExists(path);
}

// For "data\gem.tga" the colour comes from "data\gem.jpg" and the alpha from "data\_gem.png".
int Image::LoadSeparated(const char* path) {
  Free();
  Clear();
  std::string folder, name;
  SplitPath(path ? path : "", folder, name);
  std::string colourPath = JoinPath(folder, name + ".jpg");
  std::string maskPath = JoinPath(folder, "_" + name + ".png");

  if (!FileExists(colourPath.c_str())) {
    ShowMessage("ERROR! texture file <%s> and it's jpg version not found!", path ? path : "");
    // Missing required data is a failed run: it ends through the quit
    // message, so the shut-down still runs in order.
    PostQuitMessage(1);
    return 0;
  }

  DecodedImage colour, mask;
  unsigned error = 0;
  std::string refused;
  bool decoded = DecodeImageFile(colourPath.c_str(), IMAGE_DECODE_RGB, &colour, &error, &refused);
  // The library's error code is logged even when the decode succeeded; only the return value
  // decides whether loading goes on.
  if (error) g_log.Printf("IL ERROR CODE = %0x name=%s\n", error, colourPath.c_str());
  LogRefused(colourPath.c_str(), refused);
  if (!decoded) return 0;
  int w = colour.width, h = colour.height;
  const unsigned char* rgb = colour.pixels;

  // Stays null when the mask is absent, undecodable or of another size, and the picture then
  // becomes fully opaque.
  const unsigned char* grey = nullptr;
  if (FileExists(maskPath.c_str()) &&
      DecodeImageFile(maskPath.c_str(), IMAGE_DECODE_LUMINANCE, &mask, nullptr, &refused)) {
    // The merge reads both pictures with the same pixel index, so a mask of another size would be
    // misaligned or read past its end.
    if (mask.width == w && mask.height == h)
      grey = mask.pixels;
    else
      g_log.Printf("MASK %s IS %dx%d, PICTURE IS %dx%d: MASK IGNORED\n", maskPath.c_str(), mask.width, mask.height,
                   w, h);
  }

  // Widening w before the multiplication keeps the product from being computed in int.
  size_t count = static_cast<size_t>(w) * h;
  unsigned char* out = static_cast<unsigned char*>(std::malloc(count * 4));
  if (out) {
    for (size_t i = 0; i < count; ++i) {
      // Three source bytes become four: pixel 2 reads bytes 6 to 8, writes bytes 8 to 10 and puts
      // its alpha in byte 11.
      out[i * 4] = rgb[i * 3];
      out[i * 4 + 1] = rgb[i * 3 + 1];
      out[i * 4 + 2] = rgb[i * 3 + 2];
      out[i * 4 + 3] = grey ? grey[i] : 255;
    }
  }
  // rgb and grey point into these blocks, so they are released only after the merge, and before
  // the check on out so that a failed allocation frees them too.
  std::free(mask.pixels);
  std::free(colour.pixels);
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
  // Clips the rectangle to the picture. With a picture 10 wide, x = -2 and w = 5, x0 is 0 and x1
  // is 3: three pixels are copied, starting at column 2 of dst.
  int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  int x1 = x + w > m_nWidth ? m_nWidth : x + w;
  int y1 = y + h > m_nHeight ? m_nHeight : y + h;
  if (x1 <= x0 || y1 <= y0) return;
  // The two pitches differ: source rows span the whole picture, destination rows the requested w,
  // even where clipping shortens the copy.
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
  // Each pass swaps a pair of rows from the outside in. A height of 5 needs two swaps and the
  // middle row stays.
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
  // The header is read as bytes and unpacked field by field, so padding in TgaHeader cannot shift
  // the values.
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
  // The ID field lies between the header and the pixels; unskipped, its bytes would be read as
  // colours.
  if (ok && h.idLength) ok = std::fseek(f, h.idLength, SEEK_CUR) == 0;
  unsigned char* pixels = nullptr;
  if (ok) {
    uint64_t bytesPerPixel = h.bitsPerPixel / 8;
    // The side limit caps this at 8192 * 8192 * 4 = 268435456 bytes, which also fits a 32-bit
    // size_t.
    uint64_t size = static_cast<uint64_t>(h.width) * h.height * bytesPerPixel;
    pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(size), 1));
    // A file with fewer pixel bytes than its header promises fails as a whole; no partial picture
    // is returned.
    ok = pixels && std::fread(pixels, 1, static_cast<size_t>(size), f) == size;
    if (ok) {
      // The file stores blue, green, red. Swapping the outer two bytes gives RGB, and a fourth
      // byte, if present, stays in place.
      for (uint64_t i = 0; i < size; i += bytesPerPixel) {
        unsigned char blue = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = blue;
      }
    }
  }
  std::fclose(f);
  // Failures after opening meet here, once the file is closed. The caller's header is written only
  // on success.
  if (!ok) {
    std::free(pixels);
    return nullptr;
  }
  if (header) *header = h;
  return pixels;
}
