/*
 * Turns shapes into per-pixel coverage and blends colours through it. Round shapes measure the
 * distance at each pixel centre, while polygons and arc ends count sample points inside; both give
 * masks that the combining functions treat as fractions, returning new masks and leaving their
 * inputs alone. Canvas fills walk the canvas, read the mask and pass through Blend, which keeps
 * colour unmultiplied by alpha until ToPicture rounds it to bytes. Fill order matters, since later
 * paint lies on top.
 */
#include "tools/gems/Canvas.h"

#include <algorithm>
#include <cmath>

namespace gems {

namespace {

const float kPi = 3.14159265358979f;
const int kSub = 4;  // samples per pixel side for shapes without a distance

float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// Coverage of a pixel by a shape whose signed distance at its centre is d.
float FromDistance(float d) { return Clamp01(0.5f - d); }

template <typename F>
Mask ByDistance(int w, int h, F distance) {
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m.Set(x, y, FromDistance(distance(x + 0.5f, y + 0.5f)));
  return m;
}

// With 4 by 4 samples, coverage moves in steps of 1/16.
template <typename F>
Mask BySamples(int w, int h, F inside) {
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int j = 0; j < kSub; ++j)
        for (int i = 0; i < kSub; ++i)
          if (inside(x + (i + 0.5f) / kSub, y + (j + 0.5f) / kSub)) ++hits;
      m.Set(x, y, static_cast<float>(hits) / (kSub * kSub));
    }
  return m;
}

// The result takes its size from a; where b is smaller, Get reads it as empty.
template <typename F>
Mask Combine(const Mask& a, const Mask& b, F f) {
  Mask m(a.W(), a.H());
  for (int y = 0; y < a.H(); ++y)
    for (int x = 0; x < a.W(); ++x) m.Set(x, y, Clamp01(f(a.Get(x, y), b.Get(x, y))));
  return m;
}

uint8_t To8(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

Colour Rgb(int r, int g, int b, float a) { return Colour{r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// The clamp makes gradients hold their end colours beyond their range.
Colour Lerp(Colour a, Colour b, float t) {
  t = Clamp01(t);
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Mask::Total() const {
  float t = 0;
  for (float v : m_v) t += v;
  return t;
}

Mask Circle(int w, int h, float cx, float cy, float r) {
  return ByDistance(w, h, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

Mask Ring(int w, int h, float cx, float cy, float r0, float r1) {
  return ByDistance(w, h, [=](float x, float y) {
    const float d = std::hypot(x - cx, y - cy);
    return std::max(r0 - d, d - r1);
  });
}

Mask Capsule(int w, int h, Pt a, Pt b, float hw) {
  return ByDistance(w, h, [=](float x, float y) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // Projects the point onto the segment. Clamping to its ends is what rounds them, and a segment
    // of no length becomes a circle around a.
    float t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0f;
    t = Clamp01(t);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) - hw;
  });
}

Mask Polygon(int w, int h, const std::vector<Pt>& p) {
  return BySamples(w, h, [&p](float x, float y) {
    int winding = 0;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
      const Pt a = p[i], b = p[(i + 1) % n];
      const float side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
      // Counting an edge only from its upper end up to, but not including, its lower end keeps a
      // corner shared by two edges from counting twice. Corners may run either way round.
      if (a.y <= y) {
        if (b.y > y && side > 0) ++winding;
      } else if (b.y <= y && side < 0) {
        --winding;
      }
    }
    return winding != 0;
  });
}

Mask Arc(int w, int h, float cx, float cy, float r0, float r1, float a0, float a1) {
  const float span = a1 - a0;
  Mask wedge = BySamples(w, h, [=](float x, float y) {
    // Angles are measured from a0 and wrapped into 0 to 360, so arcs may cross zero. For 160 to
    // 450 the span is 290: a point at 90 becomes 290 and is in, one at 120 becomes 320 and is out.
    float a = std::atan2(y - cy, x - cx) * 180.0f / kPi - a0;
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a <= span;
  });
  return Intersect(Ring(w, h, cx, cy, r0, r1), wedge);
}

Mask Union(const Mask& a, const Mask& b) {
  // Overlapping soft edges add up without passing 1: 0.5 and 0.5 give 0.75.
  return Combine(a, b, [](float u, float v) { return u + v - u * v; });
}

Mask Minus(const Mask& a, const Mask& b) {
  // Soft pixels do not cancel: a mask minus itself keeps 0.25 where it was 0.5.
  return Combine(a, b, [](float u, float v) { return u * (1.0f - v); });
}

Mask Intersect(const Mask& a, const Mask& b) {
  return Combine(a, b, [](float u, float v) { return u * v; });
}

Mask Scaled(const Mask& a, float k) {
  return Combine(a, a, [k](float u, float) { return u * k; });
}

Mask Grow(const Mask& a, float radius) {
  Mask m(a.W(), a.H());
  // One pixel more than the rounded-up radius leaves room for the soft rim.
  const int r = static_cast<int>(std::ceil(radius)) + 1;
  for (int y = 0; y < a.H(); ++y)
    for (int x = 0; x < a.W(); ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const float v = a.Get(x + dx, y + dy);
          // The reach is at most 1, so a neighbour no stronger than the best so far cannot improve
          // it; skipping it saves the square root.
          if (v <= best) continue;
          const float reach = FromDistance(std::hypot(static_cast<float>(dx), static_cast<float>(dy)) - radius);
          best = std::max(best, v * reach);
        }
      m.Set(x, y, best);
    }
  return m;
}

Mask Shifted(const Mask& a, int dx, int dy) {
  Mask m(a.W(), a.H());
  for (int y = 0; y < a.H(); ++y)
    for (int x = 0; x < a.W(); ++x) m.Set(x, y, a.Get(x - dx, y - dy));
  return m;
}

Mask Blurred(const Mask& a, int radius) {
  Mask m(a.W(), a.H());
  // Divides by the whole window even at the picture's border, where outside pixels read as zero,
  // so shapes fade there.
  const float n = static_cast<float>((2 * radius + 1) * (2 * radius + 1));
  for (int y = 0; y < a.H(); ++y)
    for (int x = 0; x < a.W(); ++x) {
      float sum = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) sum += a.Get(x + dx, y + dy);
      m.Set(x, y, sum / n);
    }
  return m;
}

Pt Polar(float cx, float cy, float r, float deg) {
  const float a = deg * kPi / 180.0f;
  return Pt{cx + r * std::cos(a), cy + r * std::sin(a)};
}

Paint LinearPaint(Pt p0, Colour c0, Pt p1, Colour c1) {
  return [=](float x, float y) {
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 0.0f;
    return Lerp(c0, c1, t);
  };
}

Paint RadialPaint(Pt centre, float r, Colour c0, Colour c1) {
  return [=](float x, float y) { return Lerp(c0, c1, std::hypot(x - centre.x, y - centre.y) / r); };
}

void Canvas::Blend(int x, int y, Colour c, float k) {
  // Coverage and the colour's own alpha multiply into one weight. Leaving at zero also avoids
  // dividing by a zero total alpha below.
  k = Clamp01(k * c.a);
  if (k <= 0) return;
  Colour& d = m_px[static_cast<size_t>(y) * m_w + x];
  const float a = k + d.a * (1.0f - k);
  if (a <= 0) return;
  // Straight-alpha "over": the colour is weighted by how much each brings.
  const float under = d.a * (1.0f - k);
  // White at half coverage over a clear pixel gives alpha 0.5 and stays white; without the
  // division it would turn grey.
  d.r = (c.r * k + d.r * under) / a;
  d.g = (c.g * k + d.g * under) / a;
  d.b = (c.b * k + d.b * under) / a;
  d.a = a;
}

void Canvas::Fill(const Mask& m, Colour c) {
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) Blend(x, y, c, m.Get(x, y));
}

void Canvas::Fill(const Mask& m, const Paint& paint) {
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) {
      const float k = m.Get(x, y);
      if (k > 0) Blend(x, y, paint(x + 0.5f, y + 0.5f), k);
    }
}

void Canvas::Over(const Canvas& top) {
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) {
      const Colour c = top.Get(x, y);
      // The top's alpha goes in as coverage, with the colour made opaque; passing it in both
      // places would square it, turning 0.5 into 0.25.
      Blend(x, y, Colour{c.r, c.g, c.b, 1.0f}, c.a);
    }
}

Mask Canvas::Coverage() const {
  Mask m(m_w, m_h);
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) m.Set(x, y, Get(x, y).a);
  return m;
}

picgen::Picture Canvas::ToPicture() const {
  picgen::Picture pic(m_w, m_h);
  for (int y = 0; y < m_h; ++y)
    for (int x = 0; x < m_w; ++x) {
      const Colour c = Get(x, y);
      pic.Set(x, y, picgen::Rgba{To8(c.r), To8(c.g), To8(c.b), To8(c.a)});
    }
  return pic;
}

}  // namespace gems
