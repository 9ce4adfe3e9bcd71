// Rasterises a TrueType font with FreeType into a glyph picture for the
// game's bitmap fonts.
//
// Every glyph gets a cell of the font's full line height, so all glyphs share
// one baseline, and of its advance plus `pad` pixels on either side, so ink
// that reaches past the advance (a 'j' tail, an outline) is not cut. The game
// draws cells side by side advancing by cell width + spacing; the font list
// therefore carries a spacing of -2 * pad (plus any extra letter spacing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontbake {

struct FontStyle {
  std::string ttfPath;
  int pixelSize = 16;
  int outline = 0;        // pixels of dark outline around the glyphs (0: none)
  int extraSpacing = 0;   // letter spacing on top of the font's advances
  int firstChar = 32;
  int lastChar = 126;
};

struct GlyphCell {
  int x = 0, y = 0, w = 0, h = 0;  // the cell in the picture, pixels
  int advance = 0;
  int inkLeft = 0, inkRight = 0;   // ink columns within the cell, for checks (right exclusive)
};

struct BakedFont {
  int width = 0, height = 0;   // picture size (powers of two)
  std::vector<uint8_t> rgba;   // rows top first, straight alpha
  int first = 0;
  std::vector<GlyphCell> glyphs;  // first .. last
  int pad = 0;
  int lineHeight = 0;      // cell height
  int baseline = 0;        // row of the baseline within a cell
  int spacing = 0;         // for the font list: extraSpacing - 2 * pad
  int clippedPixels = 0;   // ink that did not fit its cell (should be 0)
};

// False with a reason when the font cannot be read or does not fit.
bool BakeFont(const FontStyle& style, BakedFont* out, std::string* error);

}  // namespace fontbake
