// Reading PNG pictures back (for previews and checks of the baked fonts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontbake {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top first

  void Resize(int w, int h, uint32_t fillRgba);
  // Blends a part of `src` in at (dx, dy), its colour multiplied by (r, g, b).
  void BlendFrom(const RgbaImage& src, int sx, int sy, int w, int h, int dx, int dy, float r, float g, float b);
};

// Any PNG, converted to 8-bit RGBA. False when it cannot be read.
bool ReadPngRgba(const std::string& path, RgbaImage* out);

}  // namespace fontbake
