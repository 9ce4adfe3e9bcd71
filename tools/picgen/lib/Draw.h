// Drawing operations for generated pictures. Everything is deterministic: the
// same calls give the same bytes on every machine, so pictures can be checked.
#pragma once

#include <cstdint>

#include "tools/picgen/lib/Picture.h"

namespace picgen {

// Linear mix of two colours, t in 0..1 (clamped).
Rgba Mix(Rgba a, Rgba b, float t);
// Multiplies r, g, b by `k` (alpha kept).
Rgba Shade(Rgba c, float k);

void Fill(Picture& pic, Rgba c);
// Colour c0 at (x0, y0) to c1 at (x1, y1), constant across the line's normal.
void LinearGradient(Picture& pic, float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
// `inner` at the centre to `outer` at `radius` and beyond.
void RadialGradient(Picture& pic, float cx, float cy, float radius, Rgba inner, Rgba outer);
// Squares of side `cell` alternating c0 (at the top-left) and c1.
void Checker(Picture& pic, int cell, Rgba c0, Rgba c1);

// Smooth value noise in 0..1 with `octaves` layers; `scale` is the size of the
// coarsest feature in pixels.
float Noise(float x, float y, float scale, int octaves, uint32_t seed);
// Brightens or darkens every pixel by up to +-amount (0..1) of noise.
void AddNoise(Picture& pic, float amount, float scale, int octaves, uint32_t seed);

// Shapes, blended over the picture with anti-aliased edges.
void FillRect(Picture& pic, int x, int y, int w, int h, Rgba c);
void FillCircle(Picture& pic, float cx, float cy, float r, Rgba c);
void FillRoundedRect(Picture& pic, float x, float y, float w, float h, float radius, Rgba c);
void StrokeRect(Picture& pic, int x, int y, int w, int h, int width, Rgba c);
// A raised edge `width` pixels wide: light on the top and left, dark on the
// bottom and right, fading inwards.
void Bevel(Picture& pic, int x, int y, int w, int h, int width, Rgba light, Rgba dark);

// Replaces every pixel's alpha (the colour is kept).
void SetAlpha(Picture& pic, uint8_t a);
// Alpha from a grey picture of the same size (its red channel).
void AlphaFromGrey(Picture& pic, const Picture& grey);
// A grey picture whose grey is this picture's alpha.
Picture AlphaAsGrey(const Picture& pic);

}  // namespace picgen
