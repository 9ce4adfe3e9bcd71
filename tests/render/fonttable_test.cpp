// The ".font" glyph table reader: the adjustments made to every record, the
// lookup by unsigned character code, short and missing files, and texture
// coordinates for a missing picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/FontTableFile.h"
#include "support/TempDir.h"

namespace {

// Packs one six-byte record: x and y as 16-bit values with the low byte first, then w and h as
// single bytes. An x of 300 becomes 0x2C, 0x01.
std::string Record(int x, int y, int w, int h) {
  return std::string{static_cast<char>(x & 0xFF), static_cast<char>(x >> 8), static_cast<char>(y & 0xFF),
                     static_cast<char>(y >> 8),   static_cast<char>(w),      static_cast<char>(h)};
}

const uint8_t* Data(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(FontTableTest, RecordsAreAdjustedAsTheyAreRead) {
  // The braces make a two-character string, first code then record count; with parentheses it
  // would be 65 copies of the character 3. In the second record y is 65535 + 2, which wraps to 1,
  // and w is 255 + 1, which wraps to 0.
  std::string file = std::string{'A', 3} + Record(10, 20, 8, 12) + Record(300, 65535, 255, 2) + Record(1, 0, 0, 3);
  FontGlyphTable t;
  ASSERT_TRUE(ParseFontGlyphTable(Data(file), file.size(), t));
  EXPECT_EQ(t.first, 'A');
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(t.x[0], 10);
  EXPECT_EQ(t.y[0], 22);
  EXPECT_EQ(t.w[0], 9);
  EXPECT_EQ(t.h[0], 9);
  EXPECT_EQ(t.x[1], 300);
  EXPECT_EQ(t.y[1], 1);  // 16-bit field wraps
  EXPECT_EQ(t.w[1], 0);  // 8-bit field wraps
  EXPECT_EQ(t.h[1], 0);  // too low to take 3 from: no glyph height rather than 255
  EXPECT_EQ(t.h[2], 0);
  EXPECT_EQ(t.w[3], 0);  // beyond the records: empty
}

TEST(FontTableTest, GlyphsAreLookedUpByUnsignedCodeModulo256) {
  FontGlyphTable t;
  t.Clear();
  t.first = 32;
  EXPECT_EQ(t.IndexOf('A'), 33);
  EXPECT_EQ(t.IndexOf(static_cast<unsigned char>(static_cast<char>(-23))), 201);  // 233 - 32
  EXPECT_EQ(t.IndexOf('\n'), 234);                                              // wraps below first
}

TEST(FontTableTest, AShortFileKeepsOnlyItsWholeRecords) {
  // The header promises five records, but the third is cut to four of its six bytes, so the count
  // must come down to 2.
  std::string file = std::string{32, 5} + Record(1, 2, 3, 4) + Record(5, 6, 7, 8) + Record(9, 9, 9, 9).substr(0, 4);
  FontGlyphTable t;
  ASSERT_TRUE(ParseFontGlyphTable(Data(file), file.size(), t));
  EXPECT_EQ(t.count, 2);
  EXPECT_EQ(t.x[1], 5);
  EXPECT_EQ(t.x[2], 0);
  EXPECT_EQ(t.w[2], 0);
  // One byte cannot hold the two-byte header. The failed call must also clear the count of 2 left
  // in the same table.
  EXPECT_FALSE(ParseFontGlyphTable(Data(file), 1, t));
  EXPECT_EQ(t.count, 0);
}

TEST(FontTableTest, TextureCoordinatesAreZeroWithoutAPicture) {
  std::string file = std::string{32, 1} + Record(64, 30, 15, 19);
  FontGlyphTable t;
  ASSERT_TRUE(ParseFontGlyphTable(Data(file), file.size(), t));
  float u[256], v[256], du[256], dv[256];
  // The reader has turned the record into x 64, y 32, w 16, h 16, so u is 64 / 256 and v is 32 /
  // 128.
  ComputeGlyphTexCoords(t, 256, 128, u, v, du, dv);
  EXPECT_FLOAT_EQ(u[0], 0.25f);
  EXPECT_FLOAT_EQ(v[0], 0.25f);
  EXPECT_FLOAT_EQ(du[0], 16.0f / 256);
  EXPECT_FLOAT_EQ(dv[0], 16.0f / 128);
  EXPECT_EQ(du[1], 0.0f);
  // The arrays still hold the results of the first call, so zeros here show that they are written
  // again and that no division by a zero size takes place.
  ComputeGlyphTexCoords(t, 0, 0, u, v, du, dv);
  EXPECT_EQ(u[0], 0.0f);
  EXPECT_EQ(dv[0], 0.0f);
}

TEST(FontTableTest, FilesAreFoundThroughThePathResolver) {
  TempDir dir;
  dir.WriteFile("fonts/menu.font", std::string{32, 1} + Record(4, 6, 8, 10));
  FontGlyphTable t;
  // The path differs from the written file in case and in its separator, so it opens only if the
  // resolver maps both.
  ASSERT_TRUE(ReadFontGlyphTable("Fonts\\menu.font", t));
  EXPECT_EQ(t.y[0], 8);
  EXPECT_FALSE(ReadFontGlyphTable("Fonts\\none.font", t));
  EXPECT_EQ(t.count, 0);
}

}  // namespace
