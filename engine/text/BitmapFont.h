// A font drawn from a picture of glyphs and its ".font" table (FontTableFile.h
// tells the layout and the adjustments made on reading).
#pragma once

#include <cstdint>

#include "engine/text/FontTableFile.h"
#include "engine/text/Fonts.h"

class Texture;

class BitmapFont : public Font {
 public:
  BitmapFont();
  ~BitmapFont() override;
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  void Load(const char* path) override;
  void Select() override;
  void Reserved2() override {}
  int GetTextWidth(const char* text) override;
  int GetCharHeight(const char* ch) override;
  void DrawString(int x, int y, int reserved, const char* fmt, ...) override;

  // Reads "<base>.font", then the picture "<base>.<ext>" through the engine.
  void LoadFile(const char* base, const char* ext);
  // Glyphs from a table already read (tests and tools); texture coordinates
  // for a picture of texW x texH pixels.
  void SetGlyphs(const FontGlyphTable& table, int texW, int texH);

  // Glyph entry of a character: (c - first) modulo 256.
  int GlyphIndex(unsigned char c) const { return m_glyphs.IndexOf(c); }
  int GlyphWidth(unsigned char c) const { return m_glyphs.w[GlyphIndex(c)]; }
  int GlyphHeight(unsigned char c) const { return m_glyphs.h[GlyphIndex(c)]; }

  int32_t m_spacing;          // extra pixels after every glyph, from the font list
  Texture* m_pTexture;        // the glyph picture, owned by the engine's texture list
  FontGlyphTable m_glyphs;    // first, count, x, y, w, h
  float m_u[FONT_GLYPH_SLOTS];
  float m_v[FONT_GLYPH_SLOTS];
  float m_du[FONT_GLYPH_SLOTS];
  float m_dv[FONT_GLYPH_SLOTS];
};
