/*
 * Paints fills, gradients, noise and simple shapes into a Picture, and moves alpha between
 * pictures. The whole-picture fills and gradients replace pixels through Set, while the shapes go
 * through Blend and so respect what lies beneath. Gradients and round shapes measure from pixel
 * centres, half a pixel in from the integer coordinates. Noise is built from hashed lattice
 * points, so it depends only on position and seed and keeps no state.
 */
#include "tools/picgen/lib/Draw.h"

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

// Limits come before the cast, because converting an out-of-range float to a byte is undefined.
// Adding 0.5 rounds to nearest: 127.5 becomes 128.
uint8_t Clamp8(float v) { return static_cast<uint8_t>(v <= 0.0f ? 0 : v >= 255.0f ? 255 : v + 0.5f); }

float Clamp01(float t) { return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t; }

// The arithmetic is unsigned, so overflow wraps and negative coordinates are fine.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// 24 bits are kept because a float holds such integers exactly; the largest gives exactly 1.
float Lattice(int x, int y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

// Blends the four surrounding lattice values. floor, unlike a plain cast, also rounds down below
// zero: -0.25 lies in cell -1 at fraction 0.75. The s-shaped weights are flat at both ends, which
// avoids creases along the lattice lines.
float SmoothNoise(float x, float y, uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
  float top = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * sx;
  float bottom = Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * sx;
  return top + (bottom - top) * sy;
}

// Coverage of a pixel by a shape whose signed distance (negative inside) at
// the pixel's centre is d.
float Coverage(float d) { return Clamp01(0.5f - d); }

}  // namespace

Rgba Mix(Rgba a, Rgba b, float t) {
  t = Clamp01(t);
  return Rgba{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
              Clamp8(a.a + (b.a - a.a) * t)};
}

// A k above 1 brightens until channels stop at 255, which can shift the hue; a negative k gives
// black.
Rgba Shade(Rgba c, float k) { return Rgba{Clamp8(c.r * k), Clamp8(c.g * k), Clamp8(c.b * k), c.a}; }

void Fill(Picture& pic, Rgba c) {
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) pic.Set(x, y, c);
}

// Projects each pixel centre onto the line. From (0, 0) to (10, 0), the pixel at x = 4 gets t =
// 4.5 * 10 / 100 = 0.45. Mix clamps t, so the end colours continue past both ends; a line of no
// length gives c0 everywhere.
void LinearGradient(Picture& pic, float x0, float y0, Rgba c0, float x1, float y1, Rgba c1) {
  float dx = x1 - x0, dy = y1 - y0;
  float len2 = dx * dx + dy * dy;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      float t = len2 > 0.0f ? ((x + 0.5f - x0) * dx + (y + 0.5f - y0) * dy) / len2 : 0.0f;
      pic.Set(x, y, Mix(c0, c1, t));
    }
}

// A radius of zero or less paints everything with the outer colour.
void RadialGradient(Picture& pic, float cx, float cy, float radius, Rgba inner, Rgba outer) {
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      pic.Set(x, y, Mix(inner, outer, radius > 0.0f ? d / radius : 1.0f));
    }
}

// An odd sum of column and row picks c1: with cell 8, pixel (8, 0) gives 1 and pixel (8, 8) gives
// 2, so c0. The minimum of 1 prevents a division by zero.
void Checker(Picture& pic, int cell, Rgba c0, Rgba c1) {
  cell = std::max(cell, 1);
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) pic.Set(x, y, ((x / cell + y / cell) & 1) ? c1 : c0);
}

// Each octave has half the feature size and half the weight of the one before, and its own seed so
// the layers don't repeat each other. Dividing by the total weight, 1.75 for three octaves, keeps
// the result in 0..1. The feature size stops at one pixel.
float Noise(float x, float y, float scale, int octaves, uint32_t seed) {
  float sum = 0.0f, weight = 0.0f, amp = 1.0f;
  float s = std::max(scale, 1.0f);
  for (int o = 0; o < std::max(octaves, 1); ++o) {
    sum += SmoothNoise(x / s, y / s, seed + o * 7919u) * amp;
    weight += amp;
    amp *= 0.5f;
    s = std::max(s * 0.5f, 1.0f);
  }
  return sum / weight;
}

// Noise of 0.75 becomes n = 0.5, so an amount of 0.2 multiplies the colour by 1.1. Because it
// multiplies, black pixels stay black.
void AddNoise(Picture& pic, float amount, float scale, int octaves, uint32_t seed) {
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      float n = Noise(static_cast<float>(x), static_cast<float>(y), scale, octaves, seed) * 2.0f - 1.0f;
      pic.Set(x, y, Shade(pic.Get(x, y), 1.0f + n * amount));
    }
}

// The right and bottom ends are exclusive. Clipping first keeps the loops inside the picture, and
// a width or height of zero or less draws nothing.
void FillRect(Picture& pic, int x, int y, int w, int h, Rgba c) {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, pic.Width()), y1 = std::min(y + h, pic.Height());
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) pic.Blend(i, j, c);
}

// The distance to the rim sets the coverage: full from half a pixel inside, one half on the rim,
// none from half a pixel outside.
void FillCircle(Picture& pic, float cx, float cy, float r, Rgba c) {
  int x0 = std::max(static_cast<int>(std::floor(cx - r - 1)), 0);
  int y0 = std::max(static_cast<int>(std::floor(cy - r - 1)), 0);
  int x1 = std::min(static_cast<int>(std::ceil(cx + r + 1)), pic.Width());
  int y1 = std::min(static_cast<int>(std::ceil(cy + r + 1)), pic.Height());
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) pic.Blend(x, y, c, Coverage(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r));
}

void FillRoundedRect(Picture& pic, float x, float y, float w, float h, float radius, Rgba c) {
  // Half the shorter side is the most the radius can be; beyond that the shrunk box would have a
  // negative size.
  radius = std::min(std::max(radius, 0.0f), std::min(w, h) * 0.5f);
  float hx = w * 0.5f, hy = h * 0.5f;
  float cx = x + hx, cy = y + hy;
  int x0 = std::max(static_cast<int>(std::floor(x)), 0), y0 = std::max(static_cast<int>(std::floor(y)), 0);
  int x1 = std::min(static_cast<int>(std::ceil(x + w)), pic.Width());
  int y1 = std::min(static_cast<int>(std::ceil(y + h)), pic.Height());
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) {
      // Distance to a box shrunk by the radius, minus the radius.
      float qx = std::fabs(i + 0.5f - cx) - (hx - radius), qy = std::fabs(j + 0.5f - cy) - (hy - radius);
      // Only corners have both parts above zero. For a 20 by 10 box with radius 4, a pixel centre
      // 9 across and 4 down from the middle has qx = qy = 3, so outside is 4.24, d is 0.24 and
      // coverage about 0.26.
      float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
      pic.Blend(i, j, c, Coverage(d));
    }
}

void StrokeRect(Picture& pic, int x, int y, int w, int h, int width, Rgba c) {
  FillRect(pic, x, y, w, width, c);
  FillRect(pic, x, y + h - width, w, width, c);
  // The side strips leave out the rows of the top and bottom strips, so a translucent colour isn't
  // blended twice at the corners. This needs h to be at least twice the width.
  FillRect(pic, x, y + width, width, h - 2 * width, c);
  FillRect(pic, x + w - width, y + width, width, h - 2 * width, c);
}

// Each pixel belongs to its nearest edge, and a tie goes to the light side. Strength falls evenly
// inwards: a width of 4 gives 1, 0.75, 0.5 and 0.25.
void Bevel(Picture& pic, int x, int y, int w, int h, int width, Rgba light, Rgba dark) {
  width = std::max(width, 1);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int fromLeft = i, fromTop = j, fromRight = w - 1 - i, fromBottom = h - 1 - j;
      int nearLight = std::min(fromLeft, fromTop), nearDark = std::min(fromRight, fromBottom);
      if (std::min(nearLight, nearDark) >= width) continue;
      bool lit = nearLight <= nearDark;
      float strength = 1.0f - static_cast<float>(lit ? nearLight : nearDark) / width;
      pic.Blend(x + i, y + j, lit ? light : dark, strength);
    }
}

void SetAlpha(Picture& pic, uint8_t a) {
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) pic.Row(y)[x * 4 + 3] = a;
}

// Only the area common to both pictures changes; pixels beyond it keep their alpha.
void AlphaFromGrey(Picture& pic, const Picture& grey) {
  int w = std::min(pic.Width(), grey.Width()), h = std::min(pic.Height(), grey.Height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pic.Row(y)[x * 4 + 3] = grey.Row(y)[x * 4];
}

Picture AlphaAsGrey(const Picture& pic) {
  Picture out(pic.Width(), pic.Height());
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      uint8_t a = pic.Row(y)[x * 4 + 3];
      // Full alpha keeps the grey visible, and AlphaFromGrey can read the values back from red.
      out.Set(x, y, Rgba{a, a, a, 255});
    }
  return out;
}

}  // namespace picgen
