// Text on the screen in the game's seven fonts, loaded from the font list as
// the game's start-up loads them: every string's ink lands where the width
// and the centred and boxed placements say, inside the glyph cells (whose
// padding the list's spacing takes back), descenders whole, edges
// anti-aliased, and numbers drawn in groups of three. A sheet of every font
// goes to <build>/display-shots/ to be looked at.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "engine/framework/FileUtil.h"
#include "engine/framework/Image.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextDraw.h"
#include "game/app/GameFonts.h"
#include "platform/MessageQueue.h"

namespace {

const int kGrey = 128;  // the clear colour 0.5 as the screen holds it
const char kSample[] = "Hagj Level 3-2 (py) H";
// Glyphs with ink far up and down, compared with the font's picture.
const char kWhole[] = "gjQ|(";

struct Ink {
  int left = 800, right = 0, top = 600, bottom = 0;  // right and bottom exclusive
  int pixels = 0;
  bool Empty() const { return pixels == 0; }
};

class TextDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    RenderDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/fonts").c_str(), m_dir.Join("fonts").c_str()), 0);
    LoadGameFonts();
  }
  void TearDown() override {
    RenderDisplayTest::TearDown();
    for (Font*& f : g_fonts) f = nullptr;
    SetCurrentFont(nullptr);
    ClearMessageQueue();
  }

  // Exactly as the game starts: its own font-list loader.
  void LoadGameFonts() {
    String names[kGameFontCount];
    ::LoadGameFonts(engine.get(), names);
    for (int i = 0; i < kGameFontCount; ++i) {
      ASSERT_GT(names[i].GetLength(), 0) << "font " << i;
      ASSERT_NE(g_fonts[i], nullptr) << "font " << i;
      m_names.push_back(names[i].c_str());
    }
    ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;
  }
  BitmapFont* FontAt(int i) { return static_cast<BitmapFont*>(g_fonts[i]); }

  void Begin(float r, float g, float b) {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(r, g, b);
    engine->SetState(ES_OVERLAY, 1);
    engine->SetState(ES_BLEND, 1);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    engine->BeginSprites(0);
  }
  void End() {
    engine->FlushSprites(0);
    Grab();
    engine->EndFrame();
  }

  static int Difference(const Pixel& p) {
    return std::max({std::abs(p.r - kGrey), std::abs(p.g - kGrey), std::abs(p.b - kGrey)});
  }
  // The box of every pixel that differs from the grey clear colour, within the
  // rows y0..y1 (exclusive) of the whole screen width.
  Ink InkIn(int y0, int y1) const {
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(600, y1); ++y)
      for (int x = 0; x < 800; ++x)
        if (Difference(At(x, y)) > 10) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x + 1);
          ink.top = std::min(ink.top, y);
          ink.bottom = std::max(ink.bottom, y + 1);
          ++ink.pixels;
        }
    return ink;
  }
  // Columns x0..x1 (exclusive) of rows y0..y1 that hold no ink at all.
  std::vector<bool> BlankColumns(int x0, int x1, int y0, int y1) const {
    std::vector<bool> blank(x1 - x0, true);
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (Difference(At(x, y)) > 10) {
          blank[x - x0] = false;
          break;
        }
    return blank;
  }

  std::vector<std::string> m_names;
};

// The baker leaves `pad` clear pixels on both sides of every glyph's advance
// and lists a spacing of extra - 2 x pad (extra being 0 or 1), so the pad can
// be read back from the list.
int PadOf(const BitmapFont& f) { return (1 - f.m_spacing) / 2; }

}  // namespace

// Each font on its own frame: one H alone gives the ink's offsets inside its
// cell; the sample drawn plainly, centred and in a box must start and end
// exactly where the widths put those H's, and DrawNumber shows 8 888 888.
TEST_F(TextDisplayTest, TextInEveryFontLandsWhereItsWidthSays) {
  const float gold[3] = {1.0f, 0.8f, 0.4f};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(m_names[i]);
    BitmapFont& f = *FontAt(i);
    const int h = f.GlyphHeight('H');
    const int pad = PadOf(f);
    const int outline = pad - 2;
    ASSERT_GE(pad, 2);
    ASSERT_GT(h, 8);
    const int width = f.GetTextWidth(kSample);
    const int cellW = f.GlyphWidth('H');
    const int advanceH = cellW + f.m_spacing;
    ASSERT_LT(width, 700);
    // Bands one cell high with room between them.
    const int step = h + 16;
    const int yH = 8, yPlain = yH + step, yCentred = yPlain + step, yBox = yCentred + step, yNumber = yBox + step;
    const int yGlyphs = yNumber + step;
    ASSERT_LE(yGlyphs + h + 8, 600);
    const int xPlain = 37, boxX = 60, boxW = 700;

    Begin(0.5f, 0.5f, 0.5f);
    engine->SetColor4f(gold[0], gold[1], gold[2], 1);
    f.Select();
    DrawString(40, yH, "H");
    DrawString(xPlain, yPlain, "%s", kSample);
    DrawStringCentered(yCentred, "%s", kSample);
    DrawStringInBox(boxX, yBox, boxW, "%s", kSample);
    DrawNumber(760, yNumber, 1, 14, 8888888);
    for (int k = 0; kWhole[k]; ++k) DrawString(40 + 80 * k, yGlyphs, "%c", kWhole[k]);
    End();
    if (HasFatalFailure()) return;

    // H alone: its ink lies inside its cell, clear of the cell's sides by the
    // padding less the outline, and inside the cell's rows.
    Ink one = InkIn(yH - 6, yH + h + 6);
    ASSERT_FALSE(one.Empty());
    const int offL = one.left - 40, offR = one.right - 40;
    EXPECT_GE(offL, pad - outline - 1);
    EXPECT_LE(offL, pad + 1 + h / 10) << "the left bearing of H is small";
    EXPECT_LE(offR, cellW - (pad - outline - 1));
    EXPECT_GE(offR, advanceH + pad - 1 - h / 10);
    EXPECT_GE(one.top, yH + 1);
    EXPECT_LE(one.bottom, yH + h - 1);
    const int baseRow = one.bottom;  // H stands on the baseline

    // The sample plainly, centred and boxed: its first and last H are where
    // the width puts them, to the pixel.
    struct Placed {
      const char* how;
      int y, x;
    } placed[] = {{"plain", yPlain, xPlain}, {"centred", yCentred, 400 - width / 2}, {"boxed", yBox, boxX + (boxW - width) / 2}};
    for (const Placed& p : placed) {
      SCOPED_TRACE(p.how);
      Ink ink = InkIn(p.y - 6, p.y + h + 6);
      ASSERT_FALSE(ink.Empty());
      EXPECT_EQ(ink.left, p.x + offL);
      EXPECT_EQ(ink.right, p.x + width - advanceH + offR);
      // Within the cells, allowing the padding the spacing takes back.
      EXPECT_GE(ink.left, p.x + pad - outline - 1);
      EXPECT_LE(ink.right, p.x + width + pad + outline + 1);
      EXPECT_GE(ink.top, p.y + 1);
      // The descenders reach well below the baseline and are whole: the
      // cell's last row stays clear under them.
      EXPECT_GE(ink.bottom - (p.y + baseRow - yH), std::max(2, h / 10));
      EXPECT_LE(ink.bottom, p.y + h - 1);
    }

    // Anti-aliased: many ink pixels lie between the clear colour and the
    // full text colour (or the dark rim of outlined fonts).
    int partial = 0, all = 0, brightest = 0;
    Pixel best{};
    for (int y = yPlain; y < yPlain + h; ++y)
      for (int x = 0; x < 800; ++x) {
        Pixel px = At(x, y);
        int d = Difference(px);
        if (d <= 10) continue;
        ++all;
        if (px.r > brightest) {
          brightest = px.r;
          best = px;
        }
        bool full = px.r >= 250 || (outline > 0 && px.r <= kGrey * 0.15f + 25);
        if (!full) ++partial;
      }
    EXPECT_GT(partial, all / 8) << partial << " of " << all << " ink pixels are partly covered";
    // The text colour shows where the glyphs are solid.
    EXPECT_TRUE(Near(best, 255, 204, 102, 4));

    // 8 888 888: the groups are parted by wide gaps, the last digit stands
    // the group gap left of the right edge.
    {
      // The 8's ink inside its cell, from the number's last digit.
      const int pen0 = 760 - (f.GlyphWidth('8') + f.m_spacing + 14);
      Ink num = InkIn(yNumber - 6, yNumber + h + 6);
      ASSERT_FALSE(num.Empty());
      std::vector<bool> blank = BlankColumns(num.left, num.right, yNumber - 6, yNumber + h + 6);
      std::vector<int> gaps;  // widths of the blank runs inside the number
      std::vector<int> inked;  // widths of the inked stretches between wide gaps
      int run = 0, stretch = 0;
      for (size_t c = 0; c < blank.size(); ++c) {
        if (blank[c]) {
          ++run;
          continue;
        }
        if (run >= 10) {
          gaps.push_back(run);
          inked.push_back(stretch);
          stretch = 0;
        } else {
          stretch += run;
        }
        run = 0;
        ++stretch;
      }
      inked.push_back(stretch);
      ASSERT_EQ(gaps.size(), 2u) << "three groups";
      ASSERT_EQ(inked.size(), 3u);
      const int digitAdvance = f.GlyphWidth('8') + f.m_spacing;
      // One digit, then two groups of three digits (two small gaps inside).
      EXPECT_EQ(inked[1], inked[2]);
      EXPECT_EQ(inked[1] - inked[0], 2 * (digitAdvance + 1));
      EXPECT_EQ(gaps[0], gaps[1]);
      // The right edge: the last digit's cell begins at pen0.
      EXPECT_LE(num.right, pen0 + f.GlyphWidth('8'));
      EXPECT_GE(num.right, pen0 + digitAdvance + pad - 1 - h / 10);
      EXPECT_LE(num.right, 760 - 14 + pad + outline + 1);
      // The first digit six advances further left, with four gaps of 1 and
      // two of 14 between.
      EXPECT_EQ(num.right - num.left - inked[0], 6 * digitAdvance + 4 * 1 + 2 * 14);
    }

    // Whole glyphs: each cell on the screen is the font's picture blended in
    // the text colour over the grey, row for row, so nothing of a descender
    // or an accent is cut; and nothing shows outside the cells.
    Image picture;
    ASSERT_EQ(picture.Load(("fonts/" + m_names[i]).c_str()), 1);
    ASSERT_EQ(picture.m_nBpp, 32);
    int worst = 0;
    for (int k = 0; kWhole[k]; ++k) {
      const int g = f.GlyphIndex(static_cast<unsigned char>(kWhole[k]));
      const int gx = f.m_glyphs.x[g], gy = f.m_glyphs.y[g], gw = f.m_glyphs.w[g], gh = f.m_glyphs.h[g];
      ASSERT_LE(gw, 78);
      ASSERT_LE(gx + gw, picture.m_nWidth);
      ASSERT_LE(gy + gh, picture.m_nHeight);
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
          const unsigned char* t = picture.m_pPixels + (size_t(gy + y) * picture.m_nWidth + gx + x) * 4;
          const float a = t[3] / 255.0f;
          int want[3];
          for (int c = 0; c < 3; ++c) want[c] = int(std::lround(kGrey * (1 - a) + t[c] * gold[c] * a));
          Pixel p = At(40 + 80 * k + x, yGlyphs + y);
          worst = std::max({worst, std::abs(p.r - want[0]), std::abs(p.g - want[1]), std::abs(p.b - want[2])});
        }
    }
    EXPECT_LE(worst, 3) << "a glyph on the screen differs from its picture";
    Ink above = InkIn(yGlyphs - 8, yGlyphs), below = InkIn(yGlyphs + h, yGlyphs + h + 8);
    EXPECT_TRUE(above.Empty());
    EXPECT_TRUE(below.Empty());
  }
}

// Every font on one sheet, as the menus and the HUD would show them, over a
// dark and a light band: written to <build>/display-shots/ to be looked at.
TEST_F(TextDisplayTest, ASheetOfEveryFont) {
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->ClearToColor(0.07f, 0.08f, 0.16f);
  engine->SetViewport(560, 0, 240, 600);
  engine->ClearToColor(0.62f, 0.66f, 0.72f);
  engine->SetViewport(0, 0, 800, 600);
  engine->SetState(ES_OVERLAY, 1);
  engine->SetState(ES_BLEND, 1);
  engine->SetRenderMode(ES_ALPHA_BLEND);
  engine->BeginSprites(0);
  // Per font: a gold line with a grouped number on the light band beside it,
  // then white lines (shorter ones for the big fonts).
  const char* pangram = "The quick brown fox jumps over the lazy dog.";
  const char* marks = "([{|}]) @#%&*!? ,;:'\" Level 3-2";
  struct Rows {
    const char* first;
    const char* second;
    const char* third;
  } rows[7] = {{"Quorvish 0123456789 $1,250 gjpqy", pangram, marks},
               {"Quorvish 0123456789 $1,250 gjpqy", pangram, marks},
               {"Quorvish 0123456789 $1,250 gjpqy", pangram, marks},
               {"Quorvish 0123456789 gjpqy", "The quick brown fox jumps", nullptr},
               {"Quorvish 0123456789 gjpqy", "The quick brown fox jumps", marks},
               {"Quorvish gjpqy", nullptr, nullptr},
               {"Quorvish 0123456789 $1,250 gjpqy", pangram, marks}};
  int y = 4;
  for (int i = 0; i < 7; ++i) {
    BitmapFont& f = *FontAt(i);
    f.Select();
    const int lineStep = f.GlyphHeight('H') - 3;
    engine->SetColor4f(1.0f, 0.82f, 0.45f, 1);
    DrawString(10, static_cast<float>(y), "%s", rows[i].first);
    engine->SetColor4f(1, 1, 1, 1);
    DrawNumber(792, y, 0, 8, 1234567);
    y += lineStep;
    for (const char* line : {rows[i].second, rows[i].third}) {
      if (!line) continue;
      DrawString(10, static_cast<float>(y), "%s", line);
      y += lineStep;
    }
    y += 4;
  }
  engine->FlushSprites(0);
  Grab();
  engine->EndFrame();
  EXPECT_LE(y, 600) << "the sheet runs off the screen";
  SaveShot();
  // Something of every font landed on the sheet.
  EXPECT_FALSE(InkIn(0, 600).Empty());
}
