// Seamless picture making for the world's pictures: noise and cell patterns
// that repeat over the picture's width and height (floors tile across the
// arena, roads along the track, skies around the sphere), and a float canvas
// whose splats wrap around its edges. Everything is deterministic.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picgen/lib/Picture.h"

namespace world {

struct Col {
  float r = 0, g = 0, b = 0;
};
Col Hex(uint32_t rgb);
Col Lerp(Col a, Col b, float t);
Col operator*(Col c, float k);
Col operator+(Col a, Col b);

float Clamp01(float v);
float Smooth(float e0, float e1, float x);
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float Rand01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// Value noise in 0..1 over u, v in 0..1 repeating with `period` cells, and
// the sum of `octaves` layers, each twice as fine.
float TileNoise(float u, float v, int period, uint32_t seed);
float TileFbm(float u, float v, int period, int octaves, uint32_t seed);

// Cells around jittered points on a `period` x `period` grid that wraps:
// distance to the nearest and second-nearest point (in cell units) and the
// nearest point's id.
struct CellHit {
  float f1 = 0, f2 = 0;
  uint32_t id = 0;
};
CellHit TileCells(float u, float v, int period, float jitter, uint32_t seed);

// A float picture with wrap-around drawing.
class TileCanvas {
 public:
  explicit TileCanvas(int size) : m_n(size), m_px(static_cast<size_t>(size) * size) {}
  int N() const { return m_n; }
  Col& At(int x, int y) { return m_px[Index(x, y)]; }
  const Col& At(int x, int y) const { return m_px[Index(x, y)]; }

  // Fills every pixel from f(u, v) with u, v at the pixel centres in 0..1.
  template <typename F>
  void Paint(F f) {
    for (int y = 0; y < m_n; ++y)
      for (int x = 0; x < m_n; ++x) At(x, y) = f((x + 0.5f) / m_n, (y + 0.5f) / m_n);
  }
  // A soft ellipse at (cx, cy) in pixels, half axes rx, ry, turned by `angle`
  // radians, mixed in by `alpha` at its middle; it wraps around the edges.
  void Splat(float cx, float cy, float rx, float ry, float angle, Col c, float alpha, float softness = 0.35f);
  // A lit relief: each pixel darkened or brightened by the slope of the
  // height field (same size, wraps) towards a light from the upper left.
  void Relief(const std::vector<float>& height, float strength);

  picgen::Picture ToPicture() const;

 private:
  size_t Index(int x, int y) const {
    x = ((x % m_n) + m_n) % m_n;
    y = ((y % m_n) + m_n) % m_n;
    return static_cast<size_t>(y) * m_n + x;
  }
  int m_n;
  std::vector<Col> m_px;
};

}  // namespace world
