/*
 * Lays text out with the current font and sends each glyph as a textured rectangle to a sink, by
 * default the current sprite batch. The formatted functions write into a local buffer and then
 * share the run code with the plain ones. The current font and the sink are state shared by all
 * these calls. SetCurrentFont changes only the pointer; it is the font's Select that also binds
 * the picture. Once a draw has opened a run it closes it, even when there is no font.
 */
#include "engine/text/TextDraw.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/text/BitmapFont.h"
#include "engine/render/SpriteBatch.h"

namespace {

// A whole string is one run of the current sprite batch, with the texture
// the font's Select bound.
class EngineSpriteSink : public GlyphSink {
 public:
  void BeginRun() override { CurrentSpriteBatch().BeginRun(); }
  void AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv) override {
    CurrentSpriteBatch().AddQuad(x, y, w, h, u, v, du, dv);
  }
  void EndRun() override { CurrentSpriteBatch().EndRun(); }
};

EngineSpriteSink g_engineSink;
// Never null: it starts at the engine sink and SetGlyphSink turns null into that sink, so the
// drawing code uses it unchecked.
GlyphSink* g_sink = &g_engineSink;
BitmapFont* g_currentFont = nullptr;

const int kFormatBuffer = 256;

// One glyph at the pen; the pen moves by its width, the spacing and `extra`.
inline void PutGlyph(const BitmapFont& f, unsigned char c, float& penX, float y, int extra) {
  const int i = f.GlyphIndex(c);
  g_sink->AddQuad(penX, y, f.m_glyphs.w[i], f.m_glyphs.h[i], f.m_u[i], f.m_v[i], f.m_du[i], f.m_dv[i]);
  // Width 8, spacing 1 and extra 2 move the pen by 11. A character without a glyph has width 0 and
  // moves it by the spacing and extra alone.
  penX += static_cast<float>(f.m_glyphs.w[i] + f.m_spacing + extra);
}

void DrawRun(float x, float y, const char* text, int extra) {
  g_sink->BeginRun();
  if (g_currentFont && text) {
    float pen = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
      PutGlyph(*g_currentFont, *p, pen, y, extra);
  }
  g_sink->EndRun();
}

int Advance(const BitmapFont& f, unsigned char c) { return f.GlyphWidth(c) + f.m_spacing; }

// Each round measures a line from p to q, moves q back to a blank if needed, draws the glyphs
// between and steps down. With every advance 10 and maxWidth 50, "abc defg" is measured to q = 5,
// moved back to the blank at 3, and drawn as "abc" and then "defg".
void DrawWrappedRun(int x, int y, int maxWidth, const char* text) {
  g_sink->BeginRun();
  const BitmapFont* f = g_currentFont;
  if (f && text) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const int n = static_cast<int>(std::strlen(text));
    int p = 0;
    float penY = static_cast<float>(y);
    while (p < n) {
      // Measure until the line is full or the text ends; at least one
      // character is always taken, so every line moves on.
      int sum = 0;
      int q = p;
      int lastHeight = 0;
      while (q < n) {
        sum += Advance(*f, s[q]);
        lastHeight = f->GlyphHeight(s[q]);
        ++q;
        if (sum >= maxWidth) break;
      }
      // Moving back is needed only when the break would split a word; at a blank or at the end of
      // the text q already stands right.
      if (q < n && s[q] != ' ') {
        int back = q - 1;
        while (back > p && s[back] != ' ') --back;
        if (back > p) q = back;
      }
      while (p < q && s[p] == ' ') ++p;
      // Leading blanks were skipped above, so the line starts flush at x; this drops blanks at the
      // start of the text as well.
      float pen = static_cast<float>(x);
      for (int i = p; i < q; ++i) PutGlyph(*f, s[i], pen, penY, 0);
      // The measuring loop may have run past the break, so the height is taken again from the last
      // glyph drawn. A line of blanks keeps the measured one.
      if (p < q) lastHeight = f->GlyphHeight(s[q - 1]);
      p = q;
      // A height of 16 moves the pen down by 13; heights of 3 or less move it by 0, so lines never
      // climb.
      const int step = lastHeight - 3;
      penY += static_cast<float>(step > 0 ? step : 0);
    }
  }
  g_sink->EndRun();
}

}  // namespace

void SetGlyphSink(GlyphSink* sink) { g_sink = sink ? sink : &g_engineSink; }
BitmapFont* GetCurrentFont() { return g_currentFont; }
void SetCurrentFont(BitmapFont* font) { g_currentFont = font; }

int CurrentTextWidth(const char* text) { return g_currentFont ? g_currentFont->GetTextWidth(text) : 0; }

void DrawPlainString(float x, float y, const char* text) { DrawRun(x, y, text, 0); }

void DrawPlainStringInBox(int x, int y, int boxWidth, const char* text) {
  // A text 60 wide in a box of 200 at x = 100 starts at 170. A text wider than the box makes the
  // difference negative and sticks out on both sides.
  const int left = x + (boxWidth - CurrentTextWidth(text)) / 2;
  DrawRun(static_cast<float>(left), static_cast<float>(y), text, 0);
}

void DrawPlainStringWrapped(int x, int y, int maxWidth, const char* text) { DrawWrappedRun(x, y, maxWidth, text); }

// A macro because va_start has to run in the variadic function itself. The buffer is declared
// outside the do block so that it is still in scope after it.
#define QV_FORMAT_INTO(buffer, fmt)                  \
  char buffer[kFormatBuffer];                        \
  do {                                               \
    va_list args;                                    \
    va_start(args, fmt);                             \
    std::vsnprintf(buffer, sizeof buffer, fmt, args); \
    va_end(args);                                    \
  } while (0)

void DrawString(float x, float y, const char* fmt, ...) {
  if (!fmt) return;
  QV_FORMAT_INTO(text, fmt);
  DrawRun(x, y, text, 0);
}

void DrawStringCentered(float y, const char* fmt, ...) {
  if (!fmt) return;
  QV_FORMAT_INTO(text, fmt);
  const int left = 400 - CurrentTextWidth(text) / 2;
  DrawRun(static_cast<float>(left), y, text, 0);
}

void DrawStringInBox(int x, int y, int boxWidth, const char* fmt, ...) {
  if (!fmt) return;
  QV_FORMAT_INTO(text, fmt);
  DrawPlainStringInBox(x, y, boxWidth, text);
}

void DrawStringWrapped(int x, int y, int maxWidth, const char* fmt, ...) {
  if (!fmt) return;
  QV_FORMAT_INTO(text, fmt);
  DrawWrappedRun(x, y, maxWidth, text);
}

void DrawStringSpaced(int x, int y, int extra, const char* fmt, ...) {
  if (!fmt) return;
  QV_FORMAT_INTO(text, fmt);
  DrawRun(static_cast<float>(x), static_cast<float>(y), text, extra);
}

void DrawNumber(int xRight, int y, int gap, int groupGap, int n) {
  // The longest 32-bit value, -2147483648, needs 12 bytes with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  g_sink->BeginRun();
  if (g_currentFont) {
    const BitmapFont& f = *g_currentFont;
    float pen = static_cast<float>(xRight);
    const int len = static_cast<int>(std::strlen(text));
    // Digits go from last to first, as only the right edge is known. Characters 0, 3, 6 and so on
    // from the right take groupGap: in 1234 these are the 4 and the 1. A minus sign counts as a
    // character, so in -123 it takes groupGap.
    for (int k = 0; k < len; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[len - 1 - k]);
      const int i = f.GlyphIndex(c);
      pen -= static_cast<float>(f.m_glyphs.w[i] + f.m_spacing + (k % 3 == 0 ? groupGap : gap));
      g_sink->AddQuad(pen, static_cast<float>(y), f.m_glyphs.w[i], f.m_glyphs.h[i], f.m_u[i], f.m_v[i], f.m_du[i],
                      f.m_dv[i]);
    }
  }
  g_sink->EndRun();
}
