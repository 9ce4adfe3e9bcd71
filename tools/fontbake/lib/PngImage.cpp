/*
 * Keeps RGBA pictures in memory, four bytes per pixel with rows packed top first, and loads them
 * from PNG files. Resize, BlendFrom and ReadPngRgba all rely on rgba matching width * height * 4,
 * so the three fields must change together.
 */
#include "tools/fontbake/lib/PngImage.h"

#include <png.h>

#include <cstring>

namespace fontbake {

// Old pixels are not kept; the fill covers them all. The colour has red in its top byte, so
// 0xFF8000FF fills with 255, 128, 0, 255.
void RgbaImage::Resize(int w, int h, uint32_t fillRgba) {
  width = w;
  height = h;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t p = 0; p < rgba.size(); p += 4) {
    rgba[p] = static_cast<uint8_t>(fillRgba >> 24);
    rgba[p + 1] = static_cast<uint8_t>(fillRgba >> 16);
    rgba[p + 2] = static_cast<uint8_t>(fillRgba >> 8);
    rgba[p + 3] = static_cast<uint8_t>(fillRgba);
  }
}

void RgbaImage::BlendFrom(const RgbaImage& src, int sx, int sy, int w, int h, int dx, int dy, float r, float g,
                          float b) {
  const float tint[3] = {r, g, b};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int px = sx + x, py = sy + y, tx = dx + x, ty = dy + y;
      // Pixels outside either picture are skipped one by one, so a rectangle may hang over any
      // edge.
      if (px < 0 || py < 0 || px >= src.width || py >= src.height) continue;
      if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
      const uint8_t* s = &src.rgba[(static_cast<size_t>(py) * src.width + px) * 4];
      uint8_t* d = &rgba[(static_cast<size_t>(ty) * width + tx) * 4];
      float a = s[3] / 255.0f;
      // The tint scales only the source. With tint 1 and source alpha 51 (a = 0.2), 200 over 100
      // gives 80 + 40 + 0.5, cut to 120. Tints within 0..1 keep the sum inside a byte.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(d[c] * (1 - a) + s[c] * tint[c] * a + 0.5f);
      d[3] = 255;
    }
}

bool ReadPngRgba(const std::string& path, RgbaImage* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Asking for RGBA makes libpng convert other pixel layouts, and PNG_IMAGE_SIZE below depends on
  // it, so it must be set before the resize.
  image.format = PNG_FORMAT_RGBA;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgba.resize(PNG_IMAGE_SIZE(image));
  // Row stride 0 means tightly packed rows. If decoding fails, out already has the new size but no
  // valid picture.
  if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace fontbake
