/*
 * Loads a font's glyph table and picture, derives texture coordinates from both, and measures or
 * draws text with them. Select binds the picture and makes this the current font, which the text
 * drawing functions then read; DrawString selects first for that reason. The table and the
 * picture's size have to be known before the coordinates are computed.
 */
#include "engine/text/BitmapFont.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "engine/framework/String.h"
#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"
#include "engine/render/Texture.h"

Font* FontOrDefault(int index) {
  if (index >= 0 && index < FONT_TABLE_SIZE && g_fonts[index]) return g_fonts[index];
  return g_fonts[0];
}

BitmapFont::BitmapFont() : m_spacing(0), m_pTexture(nullptr) {
  m_glyphs.Clear();
  for (int i = 0; i < FONT_GLYPH_SLOTS; ++i) m_u[i] = m_v[i] = m_du[i] = m_dv[i] = 0.0f;
}

// The picture belongs to the engine's texture list, which gives it back at
// shut-down before the device goes.
BitmapFont::~BitmapFont() {
  // Without this, later text calls would follow a pointer to a destroyed font.
  if (GetCurrentFont() == this) SetCurrentFont(nullptr);
}

void BitmapFont::Load(const char* path) {
  String p(path ? path : "");
  String base(p);
  String ext;
  // The last dot splits the path: "a/b.tga" gives base "a/b" and ext "tga". With no dot the whole
  // path is the base and ext stays empty.
  const char* dot = p.m_pText ? std::strrchr(p.m_pText, '.') : nullptr;
  if (dot) {
    base.Truncate(static_cast<int>(dot - p.m_pText));
    ext = dot + 1;
  }
  LoadFile(base, ext);
}

void BitmapFont::LoadFile(const char* base, const char* ext) {
  g_log.Printf("LOAD FONT %s \n", base);
  String tablePath = String(base) + ".font";
  if (!ReadFontGlyphTable(tablePath, m_glyphs)) {
    ShowMessage("Coudnt'found font file : <%s>", tablePath.c_str());
    return;
  }
  // Without an engine or a picture the size stays 0, which makes the texture coordinates 0; the
  // glyph widths remain, so text can still be measured.
  int texW = 0, texH = 0;
  if (g_pEngine) {
    String picture = String(base) + "." + ext;
    m_pTexture = g_pEngine->LoadTexture(picture, 1, 0);
    if (m_pTexture) {
      texW = m_pTexture->GetWidth();
      texH = m_pTexture->GetHeight();
    }
  }
  ComputeGlyphTexCoords(m_glyphs, texW, texH, m_u, m_v, m_du, m_dv);
}

void BitmapFont::SetGlyphs(const FontGlyphTable& table, int texW, int texH) {
  m_glyphs = table;
  ComputeGlyphTexCoords(m_glyphs, texW, texH, m_u, m_v, m_du, m_dv);
}

void BitmapFont::Select() {
  if (m_pTexture) m_pTexture->Bind();
  SetCurrentFont(this);
}

// The spacing is added after the last glyph too: two glyphs 8 wide with spacing 1 give 18.
int BitmapFont::GetTextWidth(const char* text) {
  if (!text) return 0;
  int width = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    width += GlyphWidth(*p) + m_spacing;
  return width;
}

int BitmapFont::GetCharHeight(const char* ch) {
  if (!ch) return 0;
  return GlyphHeight(static_cast<unsigned char>(*ch));
}

void BitmapFont::DrawString(int x, int y, int, const char* fmt, ...) {
  if (!fmt) return;
  char buffer[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  Select();
  DrawPlainString(static_cast<float>(x), static_cast<float>(y), buffer);
}
