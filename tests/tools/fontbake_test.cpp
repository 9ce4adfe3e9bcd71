// The font baker: glyph tables that the game's reader turns back into the
// cells that were drawn, glyph pictures with whole, anti-aliased glyphs, and
// the seven baked fonts of the game folder.
#include <gtest/gtest.h>

#include <IL/il.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/FontTableFile.h"
#include "tools/fontbake/lib/FontBaker.h"
#include "tools/fontbake/lib/FontList.h"
#include "tools/fontbake/lib/FontTableWriter.h"
#include "tools/fontbake/lib/PngImage.h"

using namespace fontbake;

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";

TEST(FontTableWriterTest, TheReaderGetsBackTheCellsThatWereWritten) {
  std::vector<GlyphCell> cells(3);
  // The first two cells sit on the limits that the next test steps past: row 2 and width 1 at the
  // low end, position 65535, width 255 and height 252 at the high end.
  cells[0].x = 0, cells[0].y = 2, cells[0].w = 1, cells[0].h = 0;
  cells[1].x = 65535, cells[1].y = 65535, cells[1].w = 255, cells[1].h = 252;
  cells[2].x = 300, cells[2].y = 40, cells[2].w = 17, cells[2].h = 23;
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeFontTable(32, cells, &bytes, &error)) << error;
  // A two-byte head, then six bytes for each cell: 20 in all.
  ASSERT_EQ(bytes.size(), 2u + 3 * 6);
  FontGlyphTable t;
  ASSERT_TRUE(ParseFontGlyphTable(bytes.data(), bytes.size(), t));
  EXPECT_EQ(t.first, 32);
  ASSERT_EQ(t.count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.x[i], cells[i].x) << i;
    EXPECT_EQ(t.y[i], cells[i].y) << i;
    EXPECT_EQ(t.w[i], cells[i].w) << i;
    EXPECT_EQ(t.h[i], cells[i].h) << i;
  }
}

TEST(FontTableWriterTest, CellsTheTableCannotHoldAreRefused) {
  // Each case breaks one limit and keeps its other values legal, so a failure points at the limit
  // named in `what`.
  struct Case {
    const char* what;
    int x, y, w, h;
  } cases[] = {
      {"above row 2", 0, 1, 5, 5}, {"no width", 0, 2, 0, 5},          {"wider than a byte after +1", 0, 2, 256, 5},
      {"too tall", 0, 2, 5, 253},  {"x beyond 16 bits", 65536, 2, 5, 5}, {"y beyond 16 bits as read", 0, 65536, 5, 5},
  };
  for (const Case& c : cases) {
    GlyphCell cell;
    cell.x = c.x, cell.y = c.y, cell.w = c.w, cell.h = c.h;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(EncodeFontTable(32, {cell}, &bytes, &error)) << c.what;
  }
  std::vector<uint8_t> bytes;
  // Codes 0 to 255 each fit a byte, but their number, 256, does not. The null error pointer shows
  // that the message is optional.
  EXPECT_FALSE(EncodeFontTable(0, std::vector<GlyphCell>(256, GlyphCell{0, 2, 4, 4, 4, 0, 0}), &bytes, nullptr));
}

// Alpha of the picture at (x, y).
int Alpha(const BakedFont& f, int x, int y) { return f.rgba[(static_cast<size_t>(y) * f.width + x) * 4 + 3]; }

// Rows of the cell that hold any ink.
void InkRows(const BakedFont& f, const GlyphCell& c, int* top, int* bottom) {
  *top = c.h;
  *bottom = -1;
  // Rows count from the cell's own top. A cell without ink keeps top == h and bottom == -1, which
  // the check of the space relies on.
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (Alpha(f, c.x + x, c.y + y) > 0) {
        *top = std::min(*top, y);
        *bottom = std::max(*bottom, y);
      }
}

TEST(FontBakerTest, GlyphsAreWholeAntiAliasedAndOnOneBaseline) {
  for (int outline : {0, 1}) {
    SCOPED_TRACE(outline);
    FontStyle style;
    style.ttfPath = std::string(kDejaVu) + "/DejaVuSans.ttf";
    style.pixelSize = 18;
    style.outline = outline;
    BakedFont f;
    std::string error;
    ASSERT_TRUE(BakeFont(style, &f, &error)) << error;
    EXPECT_EQ(f.clippedPixels, 0);
    // Zero here means a power of two: 256 & 255 is 0, while 300 & 299 is 296.
    EXPECT_EQ(f.width & (f.width - 1), 0);
    EXPECT_EQ(f.height & (f.height - 1), 0);
    ASSERT_EQ(f.glyphs.size(), 95u);
    // The cell is wider than the advance by the padding on both sides, and the negative spacing
    // takes that back. With pad 2 and advance 10 the cell is 14 wide, and 14 - 4 steps 10.
    EXPECT_EQ(f.spacing, -2 * f.pad);
    for (size_t i = 0; i < f.glyphs.size(); ++i) {
      const GlyphCell& c = f.glyphs[i];
      EXPECT_EQ(c.h, f.lineHeight);
      EXPECT_EQ(c.w, c.advance + 2 * f.pad);
      EXPECT_GE(c.y, 2);
      EXPECT_LE(c.x + c.w, f.width);
      EXPECT_LE(c.y + c.h, f.height);
      for (size_t j = 0; j < i; ++j) {  // no two cells share a pixel
        const GlyphCell& d = f.glyphs[j];
        // Cells that only touch count as apart: one at x 0 with width 10 ends where one at x 10
        // begins.
        bool apart = c.x + c.w <= d.x || d.x + d.w <= c.x || c.y + c.h <= d.y || d.y + d.h <= c.y;
        EXPECT_TRUE(apart) << i << " and " << j;
      }
    }
    // The table starts at code 32, so 'H' (72) is glyph 40. The lambda returns a copy of the cell.
    auto cell = [&](char ch) { return f.glyphs[static_cast<size_t>(ch - 32)]; };
    int top, bottom, gTop, gBottom;
    InkRows(f, cell('H'), &top, &bottom);
    InkRows(f, cell('g'), &gTop, &gBottom);
    // The rim may add a row under the stem, so the lower limit moves down with the outline.
    EXPECT_LE(bottom, f.baseline + outline);  // H stands on the baseline
    EXPECT_GE(bottom, f.baseline - 1);
    EXPECT_GT(gBottom, f.baseline + 2);      // g hangs below it, inside the cell
    EXPECT_LT(gBottom, f.lineHeight);
    EXPECT_GE(top, 1);
    // The line step the game uses (cell height - 3) clears the ink of a line.
    int deepest = 0;
    for (const GlyphCell& c : f.glyphs) {
      int t, b;
      InkRows(f, c, &t, &b);
      deepest = std::max(deepest, b);
    }
    EXPECT_LE(deepest, f.lineHeight - 3);
    // Anti-aliased edges: partial coverage appears.
    int partial = 0;
    // Binding the returned copy to a const reference keeps it alive to the end of the scope.
    const GlyphCell& o = cell('O');
    for (int y = 0; y < o.h; ++y)
      for (int x = 0; x < o.w; ++x) {
        int a = Alpha(f, o.x + x, o.y + y);
        // The comparison adds 1 or 0, so clear and solid pixels do not count; a glyph with hard
        // edges would leave the sum at 0.
        partial += a > 0 && a < 255;
      }
    EXPECT_GT(partial, 10);
    const GlyphCell& space = cell(' ');
    InkRows(f, space, &top, &bottom);
    // The space has no ink at all, yet must still advance so that words stand apart.
    EXPECT_EQ(bottom, -1);
    EXPECT_GT(space.advance, 2);
  }
}

TEST(FontBakerTest, OutlinedGlyphsAreWhiteOverADarkRim) {
  FontStyle style;
  style.ttfPath = std::string(kDejaVu) + "/DejaVuSans-Bold.ttf";
  style.pixelSize = 24;
  style.outline = 1;
  BakedFont f;
  ASSERT_TRUE(BakeFont(style, &f, nullptr));
  const GlyphCell& l = f.glyphs['l' - 32];
  int whiteSolid = 0, darkRim = 0;
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      const uint8_t* p = &f.rgba[(static_cast<size_t>(l.y + y) * f.width + l.x + x) * 4];
      // Red stands for the whole colour here. Blended pixels between letter and rim are left out:
      // red 150 at alpha 255 adds to neither count.
      if (p[3] == 255 && p[0] == 255) ++whiteSolid;
      if (p[3] > 128 && p[0] < 64) ++darkRim;
    }
  EXPECT_GT(whiteSolid, 20);
  EXPECT_GT(darkRim, 20);
}

TEST(FontBakerTest, AMissingFontFileIsReported) {
  FontStyle style;
  style.ttfPath = "/nonexistent/font.ttf";
  BakedFont f;
  std::string error;
  EXPECT_FALSE(BakeFont(style, &f, &error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

// The game's picture decoder, as the texture loader sets it up.
bool DecodeWithImageLibrary(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgba) {
  // The library's settings are global and outlast the call, so they are made once per process.
  static bool started = false;
  if (!started) {
    ilInit();
    // Makes the library turn each picture to the origin chosen below, whatever row order its file
    // has; the comparison with the PNG reader's rows depends on it.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    started = true;
  }
  ILuint image;
  ilGenImages(1, &image);
  ilBindImage(image);
  bool ok = ilLoadImage(path.c_str()) && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
  if (ok) {
    *w = ilGetInteger(IL_IMAGE_WIDTH);
    *h = ilGetInteger(IL_IMAGE_HEIGHT);
    const uint8_t* data = ilGetData();
    // The pixels belong to the bound image, so they are copied out before it is deleted.
    rgba->assign(data, data + static_cast<size_t>(*w) * *h * 4);
  }
  ilDeleteImages(1, &image);
  return ok;
}

struct ListedFont {
  std::string name;
  int spacing;
};

// Reads pairs of picture name and spacing, split at white space, and stops at the first pair that
// does not parse. A file that cannot be opened gives an empty list, which the caller's count check
// catches.
std::vector<ListedFont> ReadFontList(const std::string& path) {
  std::ifstream in(path);
  std::vector<ListedFont> fonts;
  ListedFont f;
  while (in >> f.name >> f.spacing) fonts.push_back(f);
  return fonts;
}

TEST(GameFontsTest, SevenDistinctFontsAreInTheGameFolder) {
  const std::string game = QV_GAME_DIR;
  std::vector<ListedFont> fonts = ReadFontList(game + "/fonts/fonts.txt");
  ASSERT_EQ(fonts.size(), 7u);
  // Sets drop duplicates, so seven entries at the end prove that no two fonts share a name or a
  // cell height.
  std::set<std::string> names;
  std::set<int> heights;
  char here[4096];
  std::string previous = getcwd(here, sizeof here) ? here : ".";
  // The tables are opened by names relative to the game folder, so it has to be the current one.
  ASSERT_EQ(chdir(game.c_str()), 0);
  for (const ListedFont& f : fonts) {
    SCOPED_TRACE(f.name);
    names.insert(f.name);
    EXPECT_LT(f.name.size(), 256u);
    // Loaded the way the game does: "Fonts\" + name, table beside it.
    std::string base = "Fonts\\" + f.name.substr(0, f.name.rfind('.'));
    FontGlyphTable t;
    ASSERT_TRUE(ReadFontGlyphTable((base + ".font").c_str(), t));
    EXPECT_EQ(t.first, 32);
    EXPECT_EQ(t.count, 95);
    // One letter can stand for the font, as the loop below checks that all its cells have the same
    // height.
    heights.insert(t.h['A' - 32]);
    int w = 0, h = 0;
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(DecodeWithImageLibrary(game + "/fonts/" + f.name, &w, &h, &decoded));
    RgbaImage ours;
    ASSERT_TRUE(ReadPngRgba(game + "/fonts/" + f.name, &ours));
    EXPECT_EQ(w, ours.width);
    EXPECT_EQ(h, ours.height);
    EXPECT_TRUE(decoded == ours.rgba);  // top row first, alpha kept
    for (int i = 0; i < t.count; ++i) {
      EXPECT_LE(t.x[i] + t.w[i], w);
      EXPECT_LE(t.y[i] + t.h[i], h);
      EXPECT_EQ(t.h[i], t.h[0]);
    }
    // Text measures as the sum of the advances plus the list's spacing: the
    // spacing takes back the cells' padding.
    int width = 0;
    // Each character adds its cell width plus the usually negative spacing, which is its advance.
    for (char c : std::string("Score 1234")) width += t.w[t.IndexOf(static_cast<unsigned char>(c))] + f.spacing;
    EXPECT_GT(width, 0);
    // The text has ten characters, so this bounds their average advance by one cell height.
    EXPECT_LT(width, 10 * t.h[0]);
  }
  ASSERT_EQ(chdir(previous.c_str()), 0);
  EXPECT_EQ(names.size(), 7u);
  EXPECT_EQ(heights.size(), 7u) << "every font has its own size";
}

}  // namespace
