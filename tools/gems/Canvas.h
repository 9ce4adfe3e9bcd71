// Anti-aliased shapes for the gem pictures and icons: coverage masks built
// from circles, rings, thick lines and polygons, combined like stencils, and a
// float canvas that paints colours through them with straight alpha, so soft
// edges over a clear background keep their colour.
#pragma once

#include <functional>
#include <vector>

#include "tools/picgen/lib/Picture.h"

namespace gems {

struct Pt {
  float x = 0, y = 0;
};

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};
Colour Rgb(int r, int g, int b, float a = 1.0f);
Colour Lerp(Colour a, Colour b, float t);

// Coverage 0..1 per pixel; pixel (x, y) has its centre at (x + 0.5, y + 0.5).
class Mask {
 public:
  Mask(int w, int h) : m_w(w), m_h(h), m_v(static_cast<size_t>(w) * h, 0.0f) {}
  int W() const { return m_w; }
  int H() const { return m_h; }
  float Get(int x, int y) const { return Inside(x, y) ? m_v[Index(x, y)] : 0.0f; }
  void Set(int x, int y, float v) { m_v[Index(x, y)] = v; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }
  float Total() const;

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * m_w + x; }
  int m_w, m_h;
  std::vector<float> m_v;
};

// Shapes (sizes in pixels).
Mask Circle(int w, int h, float cx, float cy, float r);
Mask Ring(int w, int h, float cx, float cy, float r0, float r1);
// A line of half width `hw` with round ends.
Mask Capsule(int w, int h, Pt a, Pt b, float hw);
// A simple or self-touching polygon, filled by the non-zero rule.
Mask Polygon(int w, int h, const std::vector<Pt>& points);
// A ring band from angle a0 to a1 (degrees, screen angles: 0 along +x, 90
// down), going the way of increasing angle.
Mask Arc(int w, int h, float cx, float cy, float r0, float r1, float a0, float a1);

Mask Union(const Mask& a, const Mask& b);
Mask Minus(const Mask& a, const Mask& b);
Mask Intersect(const Mask& a, const Mask& b);
Mask Scaled(const Mask& a, float k);
// Grown by `radius` pixels (a soft-edged dilation).
Mask Grow(const Mask& a, float radius);
// Moved by whole pixels.
Mask Shifted(const Mask& a, int dx, int dy);
// A box blur of the given radius, for soft shadows.
Mask Blurred(const Mask& a, int radius);

// A point at a screen angle (degrees) and radius around a centre.
Pt Polar(float cx, float cy, float r, float deg);

using Paint = std::function<Colour(float x, float y)>;
// Colour c0 at p0 to c1 at p1, constant across.
Paint LinearPaint(Pt p0, Colour c0, Pt p1, Colour c1);
// c0 at the centre to c1 at radius r.
Paint RadialPaint(Pt centre, float r, Colour c0, Colour c1);

class Canvas {
 public:
  Canvas(int w, int h) : m_w(w), m_h(h), m_px(static_cast<size_t>(w) * h, Colour{0, 0, 0, 0}) {}
  int W() const { return m_w; }
  int H() const { return m_h; }
  Colour Get(int x, int y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }
  void Set(int x, int y, Colour c) { m_px[static_cast<size_t>(y) * m_w + x] = c; }

  // Paints through the mask, "over" what is there.
  void Fill(const Mask& m, Colour c);
  void Fill(const Mask& m, const Paint& paint);
  // Puts another canvas of the same size over this one.
  void Over(const Canvas& top);
  // Where anything is painted.
  Mask Coverage() const;

  picgen::Picture ToPicture() const;

 private:
  void Blend(int x, int y, Colour c, float k);
  int m_w, m_h;
  std::vector<Colour> m_px;
};

}  // namespace gems
