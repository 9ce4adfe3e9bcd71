// The texture and surface formats of the device: sizes, and conversion of one
// pixel to and from R, G, B, A bytes. 16-bit channels widen by repeating their
// top bits, so a value narrowed again gives back the stored bits.
#pragma once

#include <cstdint>

#include "platform/d3d/D3D8Types.h"

// Bytes per pixel; 0 for a format textures cannot have.
uint32_t D3DFormatBytes(D3DFORMAT format);
// Formats textures and image surfaces can be made in.
bool D3DIsTextureFormat(D3DFORMAT format);
bool D3DFormatHasAlpha(D3DFORMAT format);

// One stored pixel to R, G, B, A (formats without alpha give 255).
void D3DDecodePixel(D3DFORMAT format, const uint8_t* src, uint8_t rgba[4]);
// R, G, B, A to one stored pixel.
void D3DEncodePixel(D3DFORMAT format, const uint8_t rgba[4], uint8_t* dst);
