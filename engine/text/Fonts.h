// The font handle everything draws text with. BitmapFont is the one kind; the
// engine makes fonts with Engine::LoadFont and keeps them until it shuts down.
// The game picks fonts by index from g_fonts.
#pragma once

#include "engine/text/FontTable.h"

class Font {
 public:
  // slot 0: the glyph table "<base>.font" beside the picture `path`
  virtual void Load(const char* path) = 0;
  // slot 1: binds the picture; text functions draw with this font from now on
  virtual void Select() = 0;
  // slot 2: does nothing (the engine calls it before destroying a font)
  virtual void Reserved2() = 0;
  // slot 3: sum of (glyph width + spacing); 0 for an empty or null text
  virtual int GetTextWidth(const char* text) = 0;
  // slot 4: height of the glyph of the character `ch` points to
  virtual int GetCharHeight(const char* ch) = 0;
  // slot 5: Select, then the formatted text at (x, y); `reserved` has no effect
  virtual void DrawString(int x, int y, int reserved, const char* fmt, ...) = 0;

  virtual ~Font() = default;
};

// The font of index `index` in g_fonts, falling back to font 0 when the index
// is outside the table or holds no font; null when font 0 is missing too.
Font* FontOrDefault(int index);
