/*
 * Converts single pixels between the stored formats and R, G, B, A bytes. The 8-bit-per-channel
 * formats and A8 are handled directly by byte position; the 16-bit ones share a table of bit
 * widths and shifts, which both decoding and encoding read, so the two directions stay in step.
 */
#include "platform/d3d/D3DPixelFormats.h"

namespace {

struct Layout {
  // A width of 0 marks a channel the format lacks: it decodes as 255 and its bits are stored as 0.
  int bits[4];   // r, g, b, a
  int shift[4];
};

bool Layout16(D3DFORMAT format, Layout* out) {
  switch (format) {
    case D3DFMT_R5G6B5: *out = {{5, 6, 5, 0}, {11, 5, 0, 0}}; return true;
    case D3DFMT_X1R5G5B5: *out = {{5, 5, 5, 0}, {10, 5, 0, 15}}; return true;
    case D3DFMT_A1R5G5B5: *out = {{5, 5, 5, 1}, {10, 5, 0, 15}}; return true;
    case D3DFMT_X4R4G4B4: *out = {{4, 4, 4, 0}, {8, 4, 0, 12}}; return true;
    case D3DFMT_A4R4G4B4: *out = {{4, 4, 4, 4}, {8, 4, 0, 12}}; return true;
    default: return false;
  }
}

// Shifts the value to the top of the byte, then copies its leading bits downwards until all eight
// are filled. Five-bit 16 becomes 128, then 128 | 4 = 132; 31 becomes 255.
uint8_t Widen(uint32_t v, int bits) {
  if (bits >= 8) return static_cast<uint8_t>(v);
  uint32_t out = v << (8 - bits);
  for (int have = bits; have < 8; have += bits) out |= out >> bits;
  return static_cast<uint8_t>(out);
}

}  // namespace

uint32_t D3DFormatBytes(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: return 2;
    case D3DFMT_A8: return 1;
    default: return 0;
  }
}

// D3DFormatBytes decides, so a format added there counts as a texture format at once and needs
// decoding and encoding too.
bool D3DIsTextureFormat(D3DFORMAT format) { return D3DFormatBytes(format) != 0; }

bool D3DFormatHasAlpha(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4 ||
         format == D3DFMT_A8;
}

void D3DDecodePixel(D3DFORMAT format, const uint8_t* src, uint8_t rgba[4]) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      rgba[0] = src[2];
      rgba[1] = src[1];
      rgba[2] = src[0];
      rgba[3] = format == D3DFMT_A8R8G8B8 ? src[3] : 255;
      return;
    case D3DFMT_R8G8B8:
      rgba[0] = src[2];
      rgba[1] = src[1];
      rgba[2] = src[0];
      rgba[3] = 255;
      return;
    case D3DFMT_A8:
      rgba[0] = rgba[1] = rgba[2] = 0;
      rgba[3] = src[0];
      return;
    default: break;
  }
  Layout l;
  // Unknown formats read as opaque black; the encoder leaves `dst` untouched for them.
  if (!Layout16(format, &l)) {
    rgba[0] = rgba[1] = rgba[2] = 0;
    rgba[3] = 255;
    return;
  }
  // The low byte comes first in memory, whatever the host's byte order.
  uint32_t p = src[0] | (src[1] << 8);
  for (int c = 0; c < 4; ++c)
    rgba[c] = l.bits[c] ? Widen((p >> l.shift[c]) & ((1u << l.bits[c]) - 1), l.bits[c]) : 255;
}

void D3DEncodePixel(D3DFORMAT format, const uint8_t rgba[4], uint8_t* dst) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      dst[0] = rgba[2];
      dst[1] = rgba[1];
      dst[2] = rgba[0];
      dst[3] = format == D3DFMT_A8R8G8B8 ? rgba[3] : 255;
      return;
    case D3DFMT_R8G8B8:
      dst[0] = rgba[2];
      dst[1] = rgba[1];
      dst[2] = rgba[0];
      return;
    case D3DFMT_A8: dst[0] = rgba[3]; return;
    default: break;
  }
  Layout l;
  if (!Layout16(format, &l)) return;
  uint32_t p = 0;
  for (int c = 0; c < 4; ++c) {
    // Keeps the top bits, which undoes Widen: 132 >> 3 is 16 again.
    if (l.bits[c]) p |= static_cast<uint32_t>(rgba[c] >> (8 - l.bits[c])) << l.shift[c];
  }
  dst[0] = static_cast<uint8_t>(p & 0xFF);
  dst[1] = static_cast<uint8_t>(p >> 8);
}
