// The ".font" glyph table of a bitmap font: where each glyph lies in the
// font's picture.
//
//   uint8 first    character code of glyph 0
//   uint8 count    number of glyph records
//   count x { uint16 x, uint16 y, uint8 w, uint8 h }   little-endian
//
// The reader adjusts every record as it reads it: y + 2, w + 1, h - 3 (each
// in its own width; a height below 3 becomes 0 rather than wrapping). The
// font baker writes the inverse, so the rectangles read back are the ones it
// drew.
#pragma once

#include <cstddef>
#include <cstdint>

enum { FONT_GLYPH_SLOTS = 256 };

struct FontGlyphTable {
  uint8_t first;
  uint8_t count;  // records actually read
  uint16_t x[FONT_GLYPH_SLOTS];
  uint16_t y[FONT_GLYPH_SLOTS];
  uint8_t w[FONT_GLYPH_SLOTS];
  uint8_t h[FONT_GLYPH_SLOTS];

  // All glyphs empty.
  void Clear();
  // The entry of character code c: (c - first) modulo 256.
  int IndexOf(unsigned char c) const { return static_cast<uint8_t>(c - first); }
};

// The adjustments of one record as read.
void AdjustGlyphRecord(uint16_t* y, uint8_t* w, uint8_t* h);

// Parses a table image. Entries beyond the records (and records cut short by
// the end of the data) stay empty. False only when not even the two header
// bytes are there.
bool ParseFontGlyphTable(const uint8_t* data, size_t size, FontGlyphTable& table);

// Reads "<base>.font" through the path resolver. False when it does not open
// (the table is then empty).
bool ReadFontGlyphTable(const char* path, FontGlyphTable& table);

// Glyph rectangles in texture coordinates for a picture of texW x texH pixels.
// A picture that is missing (a side of 0) gives all zero coordinates.
void ComputeGlyphTexCoords(const FontGlyphTable& table, int texW, int texH, float u[FONT_GLYPH_SLOTS],
                           float v[FONT_GLYPH_SLOTS], float du[FONT_GLYPH_SLOTS], float dv[FONT_GLYPH_SLOTS]);
