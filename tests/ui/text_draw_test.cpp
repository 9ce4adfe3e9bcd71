// Bitmap fonts and the text functions: widths, placements, wrapping, the
// grouped numbers, bounded formatting and glyphs outside a font's range.
#include <cmath>
#include <string>

#include "UiFixture.h"
#include "engine/framework/String.h"
#include "engine/render/Texture.h"

namespace {

class TextTest : public UiTest {
 protected:
  TextTest() {
    // Glyphs 10 wide except 'a' 9 and 'b' 7; all 20 high.
    FontGlyphTable t = UniformGlyphs(10, 20);
    t.w['a' - 32] = 9;
    t.w['b' - 32] = 7;
    m_font.SetGlyphs(t, 1024, 32);
    m_font.Select();
    m_engine.Clear();
  }
  std::vector<RecordedRun> Runs() { return GlyphRuns(m_engine); }
  BitmapFont m_font;
};

}  // namespace

TEST_F(TextTest, WidthsAddSpacingAfterEveryGlyph) {
  m_font.m_spacing = 2;
  EXPECT_EQ(m_font.GetTextWidth("ab"), 20);
  EXPECT_EQ(m_font.GetTextWidth(""), 0);
  EXPECT_EQ(m_font.GetTextWidth(nullptr), 0);
  EXPECT_EQ(m_font.GetCharHeight("a"), 20);
}

TEST_F(TextTest, PlacementsOfTheTextFunctions) {
  // 101 pixels: ten glyphs of 10 and one of 1 ('a' made 1 wide).
  FontGlyphTable t = UniformGlyphs(10, 20);
  t.w['a' - 32] = 1;
  m_font.SetGlyphs(t, 1024, 32);
  DrawStringCentered(40, "%s", "XXXXXXXXXXa");
  DrawStringInBox(100, 50, 200, "%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6);
  DrawString(7.5f, 9, "AB");
  DrawStringSpaced(10, 20, 3, "AB");
  std::vector<RecordedRun> runs = Runs();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_FLOAT_EQ(runs[0].x[0], 350);
  EXPECT_FLOAT_EQ(runs[0].y[0], 40);
  EXPECT_FLOAT_EQ(runs[1].x[0], 170);
  EXPECT_EQ(runs[2].x, (std::vector<float>{7.5f, 17.5f}));
  EXPECT_EQ(runs[3].x, (std::vector<float>{10, 23}));
}

TEST_F(TextTest, NumbersAreRightAlignedInGroupsOfThree) {
  DrawNumber(500, 10, 1, 6, 1234);
  DrawNumber(500, 10, 1, 6, -5);
  DrawNumber(500, 10, 0, 4, 1234567);
  std::vector<RecordedRun> runs = Runs();
  ASSERT_EQ(runs.size(), 3u);
  // Last digit first: '4' at 484, '3' at 473, '2' at 462, '1' at 446.
  EXPECT_EQ(runs[0].x, (std::vector<float>{484, 473, 462, 446}));
  // '5', then the minus sign to its left.
  EXPECT_EQ(runs[1].x, (std::vector<float>{484, 473}));
  EXPECT_EQ(runs[2].x, (std::vector<float>{486, 476, 466, 452, 442, 432, 418}));
}

TEST_F(TextTest, WrappingBreaksAtBlanksAndAlwaysMovesOn) {
  struct Case {
    const char* text;
    int maxWidth;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // The first four characters reach the width: "aa" then "bb".
      {"XX YY", 40, {"XX", "YY"}},
      {"XX YY ZZ", 50, {"XX YY", "ZZ"}},
      {"XX YY ZZ", 39, {"XX", "YY", "ZZ"}},
      {"one two three", 80, {"one two", "three"}},
      // A word longer than the line is broken where the line is full.
      {"ABCDEFGHIJ", 40, {"ABCD", "EFGH", "IJ"}},
      // No width at all still draws one character a line.
      {"ABC", 0, {"A", "B", "C"}},
      {"AB", -20, {"A", "B"}},
      // Blanks at a line's start are skipped; a blank-only text draws nothing.
      {"   ", 20, {"", ""}},
      {"", 100, {}},
  };
  for (const Case& c : cases) {
    m_engine.Clear();
    DrawPlainStringWrapped(100, 200, c.maxWidth, c.text);
    std::vector<RecordedRun> runs = Runs();
    ASSERT_EQ(runs.size(), 1u) << c.text;
    // Lines from the glyphs' tops: each new line is h - 3 = 17 lower.
    std::vector<std::string> lines;
    std::string text = c.text;
    size_t next = 0;
    int lastLine = -1;
    const RecordedRun& r = runs[0];
    for (size_t i = 0; i < r.x.size(); ++i) {
      const int line = static_cast<int>(std::lround((r.y[i] - 200) / 17));
      while (lastLine < line) {
        lines.emplace_back();
        ++lastLine;
      }
      while (next < text.size() && text[next] == ' ' && lines.back().empty()) ++next;
      lines.back() += text[next++];
    }
    std::vector<std::string> want = c.lines;
    // Lines that drew nothing leave no glyph to show them.
    while (!want.empty() && want.back().empty()) want.pop_back();
    EXPECT_EQ(lines, want) << c.text << " in " << c.maxWidth;
    for (size_t i = 0; i < r.x.size(); ++i)
      if (i == 0 || r.y[i] != r.y[i - 1]) {
        EXPECT_FLOAT_EQ(r.x[i], 100) << c.text;
      }
  }
}

TEST_F(TextTest, EveryCallIsOneRunEvenWhenEmpty) {
  DrawString(0, 0, "%s", "");
  DrawPlainString(0, 0, "");
  DrawPlainStringWrapped(0, 0, 100, "");
  DrawString(0, 0, nullptr);
  EXPECT_EQ(m_engine.Count("GlyphRun.Begin"), 3);
  EXPECT_EQ(m_engine.Count("GlyphRun.End"), 3);
  EXPECT_EQ(m_engine.Count("Glyph"), 0);
}

TEST_F(TextTest, FormattedTextIsCutToItsBufferAndPlainTextIsNot) {
  const std::string big(600, 'X');
  DrawString(0, 0, "%s", big.c_str());
  DrawPlainString(0, 0, big.c_str());
  std::vector<RecordedRun> runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].x.size(), 255u);
  EXPECT_EQ(runs[1].x.size(), 600u);
}

TEST_F(TextTest, CharactersOutsideTheFontHaveEmptyGlyphs) {
  // Codes from 128 up and below the first glyph wrap round the 256 entries,
  // beyond the 96 read: they are empty, never out of the table.
  const char text[] = {'A', static_cast<char>(0xE9), static_cast<char>(0xFF), '\x01', 'B', 0};
  EXPECT_EQ(m_font.GetTextWidth(text), 20);
  EXPECT_EQ(m_font.GetCharHeight(text + 1), 0);
  DrawPlainString(0, 0, text);
  std::vector<EngineCall> glyphs = m_engine.Calls("Glyph");
  ASSERT_EQ(glyphs.size(), 5u);
  EXPECT_EQ(glyphs[1].args[2], 0);
  EXPECT_EQ(glyphs[4].args[0], 10);
}

TEST_F(TextTest, FontFilesLoadBesideTheirPicture) {
  // One record (x 10, y 20, w 8, h 12) for 'A'; the reader adds 2 to y, 1 to
  // w and takes 3 from h.
  const std::string table = std::string("A\x01", 2) + std::string("\x0a\x00\x14\x00\x08\x0c", 6);
  m_dir.MakeDir("Fonts");
  m_dir.WriteFile("Fonts/menu.font", table);
  BitmapFont f;
  f.Load("Fonts\\menu.png");
  EXPECT_EQ(m_boxes.Count(), 0u);
  EXPECT_EQ(f.m_glyphs.first, 'A');
  EXPECT_EQ(f.GlyphWidth('A'), 9);
  EXPECT_EQ(f.GlyphHeight('A'), 9);
  EXPECT_EQ(f.GlyphWidth('B'), 0);
  EXPECT_EQ(m_engine.Calls("LoadTexture").size(), 1u);
  EXPECT_EQ(m_engine.Calls("LoadTexture")[0].text, "Fonts\\menu.png");
  // Texture coordinates come from the picture's size.
  const int texW = f.m_pTexture ? f.m_pTexture->GetWidth() : 0;
  const int texH = f.m_pTexture ? f.m_pTexture->GetHeight() : 0;
  if (texW > 0 && texH > 0) {
    EXPECT_FLOAT_EQ(f.m_u[0], 10.0f / texW);
    EXPECT_FLOAT_EQ(f.m_v[0], 22.0f / texH);
    EXPECT_FLOAT_EQ(f.m_du[0], 9.0f / texW);
  }
  // Without a picture (no size) they are all zero, never infinite.
  f.SetGlyphs(f.m_glyphs, 0, 0);
  for (int i = 0; i < FONT_GLYPH_SLOTS; ++i) {
    EXPECT_TRUE(std::isfinite(f.m_u[i]) && std::isfinite(f.m_dv[i]));
    EXPECT_EQ(f.m_du[i], 0.0f);
  }

  // A missing table is shown and leaves a font without glyphs.
  BitmapFont missing;
  missing.Load("Fonts\\none.png");
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "Coudnt'found font file : <Fonts\\none.font>");
  EXPECT_EQ(missing.GetTextWidth("ABC"), 0);
}
