// A picture being drawn: RGBA bytes, top row first, rows packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

inline Rgba MakeRgba(int r, int g, int b, int a = 255) {
  auto c = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return Rgba{c(r), c(g), c(b), c(a)};
}

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, Rgba fill = Rgba{});

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

  // Unchecked: the caller keeps (x, y) inside.
  Rgba Get(int x, int y) const;
  void Set(int x, int y, Rgba c);
  // Checked: pixels outside are ignored.
  void Put(int x, int y, Rgba c);
  // Mixes `c` over the pixel by `coverage` (0..1) times c's alpha, keeping the
  // result's alpha the union of both.
  void Blend(int x, int y, Rgba c, float coverage = 1.0f);

  uint8_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_width * 4; }
  const uint8_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width * 4; }
  const std::vector<uint8_t>& Pixels() const { return m_pixels; }

  // Pixels (x, y) to (x + w, y + h), clipped to this picture.
  Picture Crop(int x, int y, int w, int h) const;

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint8_t> m_pixels;
};

}  // namespace picgen
