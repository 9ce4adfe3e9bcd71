/*
 * Holds a picture as rows of four-byte RGBA pixels and gives access to single pixels, blending and
 * cropping. Get and Set make no bounds check of their own, so their callers must stay inside; Put
 * and Blend skip outside pixels.
 */
#include "tools/picgen/lib/Picture.h"

#include <algorithm>

namespace picgen {

// Negative sizes become 0. The pixel store is sized from the clamped members, so they must be
// declared before it.
Picture::Picture(int width, int height, Rgba fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height * 4) {
  for (size_t i = 0; i < m_pixels.size(); i += 4) {
    m_pixels[i] = fill.r;
    m_pixels[i + 1] = fill.g;
    m_pixels[i + 2] = fill.b;
    m_pixels[i + 3] = fill.a;
  }
}

Rgba Picture::Get(int x, int y) const {
  const uint8_t* p = Row(y) + x * 4;
  return Rgba{p[0], p[1], p[2], p[3]};
}

void Picture::Set(int x, int y, Rgba c) {
  uint8_t* p = Row(y) + x * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Picture::Put(int x, int y, Rgba c) {
  if (Contains(x, y)) Set(x, y, c);
}

void Picture::Blend(int x, int y, Rgba c, float coverage) {
  if (!Contains(x, y) || coverage <= 0.0f) return;
  // Opacity is coverage times the colour's own alpha.
  float k = std::min(coverage, 1.0f) * (c.a / 255.0f);
  Rgba d = Get(x, y);
  auto mix = [k](uint8_t under, uint8_t over) {
    return static_cast<uint8_t>(under + (over - under) * k + 0.5f);
  };
  // What was still transparent is covered by the share k, so an opaque pixel stays opaque.
  float alpha = d.a / 255.0f + k * (1.0f - d.a / 255.0f);
  Set(x, y, Rgba{mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b), static_cast<uint8_t>(alpha * 255.0f + 0.5f)});
}

// The result holds only the part inside the picture: asking for 10 columns from x = -2 gives 8.
Picture Picture::Crop(int x, int y, int w, int h) const {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, m_width), y1 = std::min(y + h, m_height);
  Picture out(std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  for (int j = 0; j < out.Height(); ++j)
    std::copy(Row(y0 + j) + x0 * 4, Row(y0 + j) + x1 * 4, out.Row(j));
  return out;
}

}  // namespace picgen
