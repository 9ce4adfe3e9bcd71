/*
 * Reads a glyph table file into parallel arrays and converts the glyph rectangles to texture
 * coordinates. The parser clears the table, limits the count to the records present and adjusts
 * each one as it is copied. Slots past the count stay zero, so a character the font lacks finds an
 * empty glyph.
 */
#include "engine/text/FontTableFile.h"

#include <cstdio>
#include <cstring>

#include "platform/FileSystem.h"

// Zeroing the bytes works because the struct holds only plain integers; a member with a
// constructor would break it.
void FontGlyphTable::Clear() { std::memset(this, 0, sizeof *this); }

void AdjustGlyphRecord(uint16_t* y, uint8_t* w, uint8_t* h) {
  *y = static_cast<uint16_t>(*y + 2);
  *w = static_cast<uint8_t>(*w + 1);
  *h = *h < 3 ? 0 : static_cast<uint8_t>(*h - 3);
}

bool ParseFontGlyphTable(const uint8_t* data, size_t size, FontGlyphTable& table) {
  table.Clear();
  if (!data || size < 2) return false;
  table.first = data[0];
  int count = data[1];
  // Only whole 6-byte records count: 20 bytes leave 18 after the header, so at most 3 records are
  // read even if the header claims more.
  size_t whole = (size - 2) / 6;
  if (static_cast<size_t>(count) > whole) count = static_cast<int>(whole);
  table.count = static_cast<uint8_t>(count);
  const uint8_t* r = data + 2;
  for (int i = 0; i < count; ++i, r += 6) {
    table.x[i] = static_cast<uint16_t>(r[0] | r[1] << 8);
    table.y[i] = static_cast<uint16_t>(r[2] | r[3] << 8);
    table.w[i] = r[4];
    table.h[i] = r[5];
    AdjustGlyphRecord(&table.y[i], &table.w[i], &table.h[i]);
  }
  return true;
}

bool ReadFontGlyphTable(const char* path, FontGlyphTable& table) {
  table.Clear();
  FILE* f = OpenFile(path, "rb");
  if (!f) return false;
  // The largest table is 2 + 255 x 6 bytes; anything after it is not read.
  uint8_t bytes[2 + 255 * 6];
  size_t got = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  // The result is not passed on: a file that opens but is too short leaves an empty table and
  // still gives true.
  ParseFontGlyphTable(bytes, got, table);
  return true;
}

void ComputeGlyphTexCoords(const FontGlyphTable& table, int texW, int texH, float u[FONT_GLYPH_SLOTS],
                           float v[FONT_GLYPH_SLOTS], float du[FONT_GLYPH_SLOTS], float dv[FONT_GLYPH_SLOTS]) {
  for (int i = 0; i < FONT_GLYPH_SLOTS; ++i) u[i] = v[i] = du[i] = dv[i] = 0.0f;
  if (texW <= 0 || texH <= 0) return;
  const float fw = static_cast<float>(texW);
  const float fh = static_cast<float>(texH);
  for (int i = 0; i < table.count; ++i) {
    u[i] = table.x[i] / fw;
    v[i] = table.y[i] / fh;
    du[i] = table.w[i] / fw;
    dv[i] = table.h[i] / fh;
  }
}
