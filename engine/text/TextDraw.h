// Text drawing with the current font (the one last selected with
// Font::Select) into the open sprite batch: every call is one sprite run,
// whatever its length.
//
// The formatted functions follow printf rules into a 256-byte buffer (longer
// results are cut); a null format draws nothing. Text that comes from files
// or players is never a format: pass it to the Plain functions, which draw it
// whole.
#pragma once

class BitmapFont;

// Where glyph rectangles go. By default the engine's current sprite batch;
// tests put a recorder in its place.
class GlyphSink {
 public:
  virtual ~GlyphSink() = default;
  virtual void BeginRun() = 0;
  virtual void AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv) = 0;
  virtual void EndRun() = 0;
};
// Null puts the engine's sprite batch back.
void SetGlyphSink(GlyphSink* sink);

// The font the text functions draw with (null: nothing is drawn).
BitmapFont* GetCurrentFont();
void SetCurrentFont(BitmapFont* font);

void DrawString(float x, float y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
// x = 400 - width / 2: centred on the 800-pixel screen.
void DrawStringCentered(float y, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// x + (boxWidth - width) / 2.
void DrawStringInBox(int x, int y, int boxWidth, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
// Lines no wider than maxWidth, broken at the last blank that fits (a word
// longer than a line is broken where the line is full). Every line takes at
// least one character, so any maxWidth ends.
void DrawStringWrapped(int x, int y, int maxWidth, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
// Like DrawString with `extra` more pixels after every glyph.
void DrawStringSpaced(int x, int y, int extra, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
// The decimal digits of n right-aligned at xRight: `gap` between digits,
// `groupGap` between groups of three and to the right of the last digit.
void DrawNumber(int xRight, int y, int gap, int groupGap, int n);

// The same placements for text drawn as it is.
void DrawPlainString(float x, float y, const char* text);
void DrawPlainStringInBox(int x, int y, int boxWidth, const char* text);
void DrawPlainStringWrapped(int x, int y, int maxWidth, const char* text);
// Width of a text in the current font (0 without one).
int CurrentTextWidth(const char* text);
