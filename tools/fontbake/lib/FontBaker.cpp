#include "tools/fontbake/lib/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace fontbake {

namespace {

struct Raster {
  int w = 0, h = 0, left = 0, top = 0, advance = 0;
  std::vector<uint8_t> cov;  // w x h coverage
};

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

int NextPow2(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

// Outline coverage around the glyph: the strongest neighbouring coverage,
// weaker with distance, within `radius` pixels.
std::vector<float> Dilate(const std::vector<float>& glyph, int w, int h, int radius) {
  std::vector<float> out(glyph.size(), 0.0f);
  float reach = radius + 0.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float best = 0;
      for (int dy = -radius - 1; dy <= radius + 1; ++dy)
        for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
          int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          float weight = std::clamp(reach + 0.5f - d, 0.0f, 1.0f);
          best = std::max(best, glyph[sy * w + sx] * weight);
        }
      out[y * w + x] = best;
    }
  return out;
}

}  // namespace

bool BakeFont(const FontStyle& style, BakedFont* out, std::string* error) {
  *out = BakedFont();
  if (style.firstChar < 0 || style.lastChar > 255 || style.lastChar < style.firstChar ||
      style.lastChar - style.firstChar + 1 > 255)
    return Fail(error, "character range does not fit a font table");
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return Fail(error, "FreeType does not start");
  FT_Face face;
  if (FT_New_Face(lib, style.ttfPath.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    return Fail(error, "cannot read " + style.ttfPath);
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize));

  std::vector<Raster> rasters;
  int maxTop = 0, maxBelow = 0;
  for (int c = style.firstChar; c <= style.lastChar; ++c) {
    Raster r;
    if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
      FT_GlyphSlot g = face->glyph;
      r.w = static_cast<int>(g->bitmap.width);
      r.h = static_cast<int>(g->bitmap.rows);
      r.left = g->bitmap_left;
      r.top = g->bitmap_top;
      r.advance = static_cast<int>((g->advance.x + 32) >> 6);
      r.cov.resize(static_cast<size_t>(r.w) * r.h);
      for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) r.cov[y * r.w + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
      if (r.h > 0) {
        maxTop = std::max(maxTop, r.top);
        maxBelow = std::max(maxBelow, r.h - r.top);
      }
    }
    rasters.push_back(std::move(r));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  // Cell layout: pad around the advance; the line height holds the tallest
  // and the deepest ink of the set, the outline, a little leading, and the
  // three rows the reader's line step leaves out.
  const int o = std::max(0, style.outline);
  out->pad = 2 + o;
  const int leading = std::max(1, style.pixelSize / 8);
  const int topPad = o + 1 + leading / 2;
  out->lineHeight = topPad + maxTop + maxBelow + o + (leading - leading / 2) + 3;
  out->baseline = topPad + maxTop;
  out->spacing = style.extraSpacing - 2 * out->pad;
  out->first = style.firstChar;
  if (out->lineHeight > 252) return Fail(error, "font too tall for the table");

  // Shelf packing in character order, two clear pixels between cells; the
  // first row starts at y 2 (the table stores y - 2).
  const int gap = 2;
  std::vector<GlyphCell> cells(rasters.size());
  for (size_t i = 0; i < rasters.size(); ++i) {
    cells[i].advance = rasters[i].advance;
    cells[i].w = rasters[i].advance + 2 * out->pad;
    cells[i].h = out->lineHeight;
    if (cells[i].w > 255) return Fail(error, "glyph too wide for the table");
  }
  int width = 64, usedHeight = 0;
  for (;;) {
    int x = gap, y = gap;
    for (GlyphCell& c : cells) {
      if (x + c.w + gap > width) {
        x = gap;
        y += out->lineHeight + gap;
      }
      c.x = x;
      c.y = y;
      x += c.w + gap;
    }
    usedHeight = y + out->lineHeight + gap;
    if (usedHeight <= width || width >= 2048) break;
    width *= 2;
  }
  out->width = width;
  out->height = NextPow2(usedHeight);
  if (usedHeight > 2048) return Fail(error, "glyphs do not fit a 2048-pixel picture");

  out->rgba.assign(static_cast<size_t>(out->width) * out->height * 4, 0);
  // Plain glyphs are white with coverage as alpha (white under transparent
  // pixels too, so filtering shows no dark fringe); outlined ones are white
  // over a dark rim.
  for (size_t i = 0; i < rasters.size(); ++i) {
    const Raster& r = rasters[i];
    GlyphCell& c = cells[i];
    std::vector<float> glyph(static_cast<size_t>(c.w) * c.h, 0.0f);
    int inkLeft = c.w, inkRight = 0;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        float v = r.cov[y * r.w + x] / 255.0f;
        if (v <= 0) continue;
        int cx = out->pad + r.left + x;
        int cy = out->baseline - r.top + y;
        if (cx < 0 || cy < 0 || cx >= c.w || cy >= c.h) {
          ++out->clippedPixels;
          continue;
        }
        glyph[cy * c.w + cx] = v;
        inkLeft = std::min(inkLeft, cx);
        inkRight = std::max(inkRight, cx + 1);
      }
    std::vector<float> rim = o > 0 ? Dilate(glyph, c.w, c.h, o) : std::vector<float>();
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        float g = glyph[y * c.w + x];
        uint8_t* px = &out->rgba[(static_cast<size_t>(c.y + y) * out->width + c.x + x) * 4];
        if (o == 0) {
          px[0] = px[1] = px[2] = 255;
          px[3] = static_cast<uint8_t>(std::lround(g * 255));
          continue;
        }
        float rimAlpha = 0.85f * rim[y * c.w + x];
        float a = g + rimAlpha * (1 - g);
        float white = a > 0 ? g / a : 0;
        px[0] = px[1] = px[2] = static_cast<uint8_t>(std::lround(white * 255));
        px[3] = static_cast<uint8_t>(std::lround(a * 255));
        if (a > 0) {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x + 1);
        }
      }
    if (inkRight > 0) {
      c.inkLeft = inkLeft;
      c.inkRight = inkRight;
    }
  }
  // Cells between glyphs stay clear; the spaces between them in plain fonts
  // are white at zero alpha as well.
  if (o == 0)
    for (size_t p = 0; p < out->rgba.size(); p += 4)
      if (out->rgba[p + 3] == 0) out->rgba[p] = out->rgba[p + 1] = out->rgba[p + 2] = 255;
  out->glyphs = cells;
  return true;
}

}  // namespace fontbake
