/*
 * Saves part of a surface by copying it into a temporary image surface of the same format, locking
 * that copy and converting it row by row into file pixels. The byte count per pixel chosen from
 * the format drives the header, the row size and the pixel writer, so the three must agree. The
 * file is committed only after every write has succeeded, and the copy is unlocked and released
 * whether or not writing worked.
 */
#include "engine/render/Screenshot.h"

#include <vector>

#include "platform/SafeFile.h"
#include "platform/d3d/Direct3DDevice8.h"
#include "platform/d3d/Direct3DTexture8.h"

namespace {

// Bytes per written pixel, 0 for formats that are not written.
int WrittenBytes(D3DFORMAT format) {
  // The 16-bit formats are widened to 8 bits a channel, so a one-bit alpha still costs a whole
  // byte.
  switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5: return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5: return 4;
    default: return 0;
  }
}

void WritePixel(D3DFORMAT format, const uint8_t* texel, uint8_t* out) {
  // The low two bytes as one little-endian word, used only by the 16-bit formats. Output order is
  // blue, green, red, alpha.
  uint32_t p = texel[0] | (texel[1] << 8);
  switch (format) {
    case D3DFMT_X8R8G8B8:
      out[0] = texel[0];
      out[1] = texel[1];
      out[2] = texel[2];
      break;
    case D3DFMT_A8R8G8B8:
      out[0] = texel[0];
      out[1] = texel[1];
      out[2] = texel[2];
      out[3] = texel[3];
      break;
    case D3DFMT_R5G6B5:
      // Channels are shifted to the top of their byte and the low bits stay zero: white, 0xFFFF,
      // becomes 248, 252, 248 rather than 255.
      out[0] = static_cast<uint8_t>((p & 0x1F) << 3);
      out[1] = static_cast<uint8_t>((p >> 3) & 0xFC);
      out[2] = static_cast<uint8_t>((p >> 8) & 0xF8);
      break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      out[0] = static_cast<uint8_t>((p & 0x1F) << 3);
      out[1] = static_cast<uint8_t>((p >> 2) & 0xF8);
      out[2] = static_cast<uint8_t>((p >> 7) & 0xF8);
      if (format == D3DFMT_A1R5G5B5) out[3] = (p & 0x8000) ? 0xFF : 0;
      break;
    default: break;
  }
}

}  // namespace

bool SaveSurfaceTGA(IDirect3DDevice8* device, const char* path, IDirect3DSurface8* surface, int x, int y, int w,
                    int h) {
  // The header stores width and height in two bytes each, hence the limit of 65535.
  if (!device || !path || !surface || w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return false;
  D3DSURFACE_DESC desc;
  surface->GetDesc(&desc);
  IDirect3DSurface8* copy = nullptr;
  // CopyRects does not convert between formats, so the copy must have the source's own.
  if (FAILED(device->CreateImageSurface(w, h, desc.Format, &copy)) || !copy) return false;
  RECT rect = {x, y, x + w, y + h};
  POINT at = {0, 0};
  D3DPixelSurface* pixels = static_cast<D3DPixelSurface*>(copy);
  D3DLOCKED_RECT locked;
  if (FAILED(device->CopyRects(surface, &rect, 1, copy, &at)) ||
      FAILED(pixels->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    copy->Release();
    return false;
  }

  SafeFileWriter writer;
  FILE* f = writer.Open(path, "wb");
  bool ok = f != nullptr;
  if (ok) {
    int bytes = WrittenBytes(desc.Format);
    // Type 2 is uncompressed true colour. Sizes go low byte first: a width of 800 (0x0320) is
    // stored as 0x20, 0x03.
    uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    header[12] = static_cast<uint8_t>(w & 0xFF);
    header[13] = static_cast<uint8_t>(w >> 8);
    header[14] = static_cast<uint8_t>(h & 0xFF);
    header[15] = static_cast<uint8_t>(h >> 8);
    header[16] = bytes == 4 ? 32 : 24;
    // Rows from the top, with the alpha bits declared for 32-bit pixels.
    header[17] = bytes == 4 ? 0x28 : 0x20;
    ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    if (bytes) {
      uint32_t texelBytes = desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8 ? 4 : 2;
      std::vector<uint8_t> row(static_cast<size_t>(w) * bytes);
      for (int j = 0; j < h && ok; ++j) {
        // Rows are stepped by the pitch, which may be larger than the width times the texel size.
        const uint8_t* src = static_cast<const uint8_t*>(locked.pBits) + j * locked.Pitch;
        for (int i = 0; i < w; ++i) WritePixel(desc.Format, src + i * texelBytes, &row[static_cast<size_t>(i) * bytes]);
        ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
      }
    }
    ok = ok && writer.Commit();
  }
  pixels->UnlockRect();
  copy->Release();
  return ok;
}
