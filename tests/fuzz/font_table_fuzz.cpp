// A ".font" glyph table: parsed, turned into texture coordinates for the
// font's picture, and drawn with through a bitmap font.
#include "FuzzSupport.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontTableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::HeadlessEngine();
  FontGlyphTable table;
  table.Clear();
  if (!ParseFontGlyphTable(data, size, table)) return 0;
  static float u[FONT_GLYPH_SLOTS], v[FONT_GLYPH_SLOTS], du[FONT_GLYPH_SLOTS], dv[FONT_GLYPH_SLOTS];
  ComputeGlyphTexCoords(table, 256, 128, u, v, du, dv);
  BitmapFont font;
  font.SetGlyphs(table, 256, 128);
  font.DrawString(10, 10, 0, "%s", "Quorvish 0123 ~!");
  return 0;
}
