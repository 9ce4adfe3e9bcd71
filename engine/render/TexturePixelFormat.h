// How a device pixel format stores its channels, for the texture code's own
// conversions. A 16-bit texel decodes channel by channel as
// ((texel & mask) >> shift) << (8 - bits) and encodes as
// ((value >> (8 - bits)) << shift) & mask.
#pragma once

#include <cstdint>

struct PixelFormatInfo {
  int32_t bitsPerPixel;
  int32_t bytesPerPixel;
  uint32_t redMask, greenMask, blueMask, alphaMask;
  int32_t redShift, greenShift, blueShift, alphaShift;  // lowest set bit (32 for an empty mask)
  int32_t redBits, greenBits, blueBits, alphaBits;      // run of set bits from the shift
};

void GetPixelFormatInfo(uint32_t format, PixelFormatInfo* info);

// R, G, B, A of a 16-bit texel, and the texel of R, G, B, A.
void DecodeTexel16(const PixelFormatInfo& info, uint16_t texel, uint8_t rgba[4]);
uint16_t EncodeTexel16(const PixelFormatInfo& info, const uint8_t rgba[4]);
