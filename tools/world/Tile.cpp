/*
 * Colour arithmetic, repeating noise and a square canvas that is painted, shaded and turned into a
 * picture. The noise rests on Hash alone, so equal inputs give equal results. Lattice indices are
 * wrapped to the period before hashing, which makes the noise repeat over u, v 0..1. Colours may
 * leave 0..1 on the way, and ToPicture clamps them at the end.
 */
#include "tools/world/Tile.h"

#include <algorithm>
#include <cmath>

namespace world {

Col Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}
// t is not clamped: values outside 0..1 carry on past a or b.
Col Lerp(Col a, Col b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Col operator*(Col c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// The edges may come in either order, a larger e0 giving a falling ramp, but they must differ or
// the division is by zero.
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
// 24 bits fit a float exactly, so the result stays below 1; all 32 could round up to it.
float Rand01(uint32_t a, uint32_t b, uint32_t c) { return (Hash(a, b, c) & 0xFFFFFF) / 16777216.0f; }

namespace {
// In C++ the remainder keeps the sign: -1 % 5 is -1, which the second step turns into 4.
int Wrap(int i, int n) { return ((i % n) + n) % n; }
}  // namespace

float TileNoise(float u, float v, int period, uint32_t seed) {
  float x = u * period, y = v * period;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int i, int j) { return Rand01(Wrap(i, period), Wrap(j, period), seed); };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Doubling the period keeps whole cells in each octave, so the sum still repeats. Dividing by the
// weights, 1.75 for three octaves, holds it within 0..1; octaves must be at least 1.
float TileFbm(float u, float v, int period, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += TileNoise(u, v, period << o, seed + 101u * o) * amp;
    weight += amp;
    amp *= 0.5f;
  }
  return sum / weight;
}

CellHit TileCells(float u, float v, int period, float jitter, uint32_t seed) {
  float x = u * period, y = v * period;
  int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  CellHit hit;
  hit.f1 = hit.f2 = 1e9f;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int gx = cx + i, gy = cy + j;
      // The wrapped index picks the point, the unwrapped one places it: with period 5, cell 5
      // takes cell 0's point but lies next to cell 4.
      uint32_t wx = Wrap(gx, period), wy = Wrap(gy, period);
      float px = gx + 0.5f + (Rand01(wx, wy, seed) - 0.5f) * jitter;
      float py = gy + 0.5f + (Rand01(wx, wy, seed + 1) - 0.5f) * jitter;
      float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < hit.f1) {
        hit.f2 = hit.f1;
        hit.f1 = d;
        hit.id = Hash(wx, wy, seed + 2);
      } else if (d < hit.f2) {
        hit.f2 = d;
      }
    }
  return hit;
}

void TileCanvas::Splat(float cx, float cy, float rx, float ry, float angle, Col c, float alpha, float softness) {
  float r = std::max(rx, ry);
  float ca = std::cos(angle), sa = std::sin(angle);
  int x0 = static_cast<int>(std::floor(cx - r - 1)), x1 = static_cast<int>(std::ceil(cx + r + 1));
  int y0 = static_cast<int>(std::floor(cy - r - 1)), y1 = static_cast<int>(std::ceil(cy + r + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float lx = (dx * ca + dy * sa) / rx, ly = (-dx * sa + dy * ca) / ry;
      float d = std::sqrt(lx * lx + ly * ly);
      if (d >= 1) continue;
      // softness is the faded share of the radius: at 0.25, full alpha holds up to d = 0.75 and is
      // halved at 0.875.
      float k = alpha * Smooth(1.0f, 1.0f - softness, d);
      Col& p = At(x, y);
      p = Lerp(p, c, k);
    }
}

void TileCanvas::Relief(const std::vector<float>& height, float strength) {
  // Neighbours wrap round the edges, so the shading leaves no seam. height must hold m_n * m_n
  // values, row by row.
  auto h = [&](int x, int y) { return height[static_cast<size_t>(Wrap(y, m_n)) * m_n + Wrap(x, m_n)]; };
  for (int y = 0; y < m_n; ++y)
    for (int x = 0; x < m_n; ++x) {
      float dx = h(x + 1, y) - h(x - 1, y), dy = h(x, y + 1) - h(x, y - 1);
      // Light from the upper left: slopes rising to it are lit.
      float k = 1.0f + strength * (-dx - dy) * 0.7071f;
      // The floor of 0.2 keeps steep slopes facing away from turning black or negative.
      At(x, y) = At(x, y) * std::max(0.2f, k);
    }
}

picgen::Picture TileCanvas::ToPicture() const {
  picgen::Picture pic(m_n, m_n);
  for (int y = 0; y < m_n; ++y)
    for (int x = 0; x < m_n; ++x) {
      const Col& c = m_px[static_cast<size_t>(y) * m_n + x];
      pic.Set(x, y, picgen::MakeRgba(static_cast<int>(Clamp01(c.r) * 255 + 0.5f), static_cast<int>(Clamp01(c.g) * 255 + 0.5f),
                                     static_cast<int>(Clamp01(c.b) * 255 + 0.5f)));
    }
  return pic;
}

}  // namespace world
