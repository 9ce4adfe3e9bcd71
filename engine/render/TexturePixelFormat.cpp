/*
 * Turns a Direct3D format code into channel masks, then derives from each mask the shift and width
 * that the texel conversions use. GetPixelFormatInfo has to fill the struct before DecodeTexel16
 * or EncodeTexel16 can work with it; nothing is kept between calls. Formats given no masks here
 * still get a pixel size, but their channels decode as 0 and encode to no bits.
 */
#include "engine/render/TexturePixelFormat.h"

#include <cstring>

#include "platform/d3d/D3D8Types.h"

namespace {

// Measures the lowest run of set bits: 0x7E0 gives shift 5 and 6 bits. The limits at 32 keep 1u
// from being shifted by its full width, which is undefined.
void MaskRun(uint32_t mask, int32_t* shift, int32_t* bits) {
  int s = 0;
  while (s < 32 && !(mask & (1u << s))) ++s;
  int n = 0;
  while (s + n < 32 && (mask & (1u << (s + n)))) ++n;
  *shift = s;
  *bits = n;
}

// The value lands in the high bits of the byte and the low bits stay 0, so a full 5-bit channel of
// 31 becomes 248, not 255.
uint8_t DecodeChannel(uint16_t texel, uint32_t mask, int shift, int bits) {
  if (!mask || shift >= 32) return 0;
  return static_cast<uint8_t>(((texel & mask) >> shift) << (8 - bits));
}

// Low bits are dropped without rounding: in 5 bits, 255 becomes 31 and 7 becomes 0.
uint32_t EncodeChannel(uint8_t value, uint32_t mask, int shift, int bits) {
  if (!mask || shift >= 32) return 0;
  return (static_cast<uint32_t>(value >> (8 - bits)) << shift) & mask;
}

}  // namespace

void GetPixelFormatInfo(uint32_t format, PixelFormatInfo* info) {
  std::memset(info, 0, sizeof *info);
  uint32_t masks[4] = {0, 0, 0, 0};
  switch (format) {
    case D3DFMT_R8G8B8:
      info->bitsPerPixel = 24;
      masks[0] = 0xFF0000;
      masks[1] = 0xFF00;
      masks[2] = 0xFF;
      break;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: info->bitsPerPixel = 32; break;
    case D3DFMT_R5G6B5:
      info->bitsPerPixel = 16;
      masks[0] = 0xF800;
      masks[1] = 0x7E0;
      masks[2] = 0x1F;
      break;
    // Both layouts share these masks; a set top bit decodes to alpha 128, which is 1 << 7.
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      info->bitsPerPixel = 16;
      masks[0] = 0x7C00;
      masks[1] = 0x3E0;
      masks[2] = 0x1F;
      masks[3] = 0x8000;
      break;
    case D3DFMT_A4R4G4B4:
      info->bitsPerPixel = 16;
      masks[0] = 0xF00;
      masks[1] = 0xF0;
      masks[2] = 0xF;
      masks[3] = 0xF000;
      break;
    default: info->bitsPerPixel = 16; break;
  }
  info->bytesPerPixel = info->bitsPerPixel / 8;
  info->redMask = masks[0];
  info->greenMask = masks[1];
  info->blueMask = masks[2];
  info->alphaMask = masks[3];
  MaskRun(masks[0], &info->redShift, &info->redBits);
  MaskRun(masks[1], &info->greenShift, &info->greenBits);
  MaskRun(masks[2], &info->blueShift, &info->blueBits);
  MaskRun(masks[3], &info->alphaShift, &info->alphaBits);
}

void DecodeTexel16(const PixelFormatInfo& i, uint16_t texel, uint8_t rgba[4]) {
  rgba[0] = DecodeChannel(texel, i.redMask, i.redShift, i.redBits);
  rgba[1] = DecodeChannel(texel, i.greenMask, i.greenShift, i.greenBits);
  rgba[2] = DecodeChannel(texel, i.blueMask, i.blueShift, i.blueBits);
  rgba[3] = DecodeChannel(texel, i.alphaMask, i.alphaShift, i.alphaBits);
}

uint16_t EncodeTexel16(const PixelFormatInfo& i, const uint8_t rgba[4]) {
  uint32_t t = EncodeChannel(rgba[0], i.redMask, i.redShift, i.redBits) |
               EncodeChannel(rgba[1], i.greenMask, i.greenShift, i.greenBits) |
               EncodeChannel(rgba[2], i.blueMask, i.blueShift, i.blueBits) |
               EncodeChannel(rgba[3], i.alphaMask, i.alphaShift, i.alphaBits);
  return static_cast<uint16_t>(t);
}
