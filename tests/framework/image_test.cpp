// Decoded pictures: every format our generator writes loads top row first with
// the right channels, the TGA reader refuses what it cannot read, and the
// colour JPEG plus grey mask stands in for a missing picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/framework/Image.h"
#include "platform/MessageQueue.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

using picgen::MakeRgba;
using picgen::Picture;

namespace {

// Four quadrants: red top-left, green top-right, blue bottom-left, white
// bottom-right; alpha 255 at the top, 64 at the bottom.
Picture Quadrants(int w, int h) {
  // Drawing a different colour in each corner means a flipped, mirrored or channel-swapped load
  // always shows up at some corner. With 40 by 30 the borders lie at x 20 and y 15.
  Picture pic(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool right = x >= w / 2, bottom = y >= h / 2;
      int a = bottom ? 64 : 255;
      pic.Set(x, y, !bottom ? (right ? MakeRgba(0, 255, 0, a) : MakeRgba(255, 0, 0, a))
                            : (right ? MakeRgba(255, 255, 255, a) : MakeRgba(0, 0, 255, a)));
    }
  return pic;
}

struct Px {
  int r, g, b, a;
};

// The index counts whole pixels first and bytes last, so it needs rows packed without padding: in
// a 40 wide, 24 bit picture, (2, 2) starts at byte (2 * 40 + 2) * 3 = 246. Pictures without an
// alpha channel report 255, which lets one expected value serve both depths. The caller must have
// checked that the load succeeded, as m_pPixels is read unchecked.
Px PixelAt(const Image& img, int x, int y) {
  int bpp = img.BytesPerPixel();
  const unsigned char* p = img.m_pPixels + (static_cast<size_t>(y) * img.m_nWidth + x) * bpp;
  return Px{p[0], p[1], p[2], bpp == 4 ? p[3] : 255};
}

void ExpectNear(Px got, Px want, int tolerance, const char* where) {
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
  EXPECT_NEAR(got.a, want.a, tolerance) << where;
}

// A TGA file from its header fields and pixel bytes, as stored.
std::string Tga(int idLength, int mapType, int type, int w, int h, int bits, int descriptor,
                const std::vector<uint8_t>& pixels) {
  // The header is 18 bytes, and those not set below stay zero. Width and height are stored low
  // byte first, so a width of 65535 becomes FF FF and a height of 2 becomes 02 00.
  std::string s(18, '\0');
  s[0] = static_cast<char>(idLength);
  s[1] = static_cast<char>(mapType);
  s[2] = static_cast<char>(type);
  s[12] = static_cast<char>(w & 0xFF);
  s[13] = static_cast<char>(w >> 8);
  s[14] = static_cast<char>(h & 0xFF);
  s[15] = static_cast<char>(h >> 8);
  s[16] = static_cast<char>(bits);
  s[17] = static_cast<char>(descriptor);
  // The id field sits between header and pixels. Filling it with a visible letter means a reader
  // that fails to skip it picks up 73 as a colour, which no expected pixel contains.
  s += std::string(idLength, 'I');
  s.append(pixels.begin(), pixels.end());
  return s;
}

class ImageTest : public TempDirTest {};

struct FormatCase {
  const char* file;
  int bpp;        // after loading
  bool hasAlpha;  // the file keeps the alpha we drew
  int tolerance;  // JPEG is lossy
};

TEST_F(ImageTest, GeneratedPicturesLoadTopRowFirstWithTheirChannels) {
  const Picture pic = Quadrants(40, 30);
  ASSERT_TRUE(picgen::WritePng(pic, m_dir.Join("rgba.png"), picgen::PngChannels::Rgba));
  ASSERT_TRUE(picgen::WritePng(pic, m_dir.Join("rgb.png"), picgen::PngChannels::Rgb));
  ASSERT_TRUE(picgen::WriteJpeg(pic, m_dir.Join("colour.jpg"), 95));
  ASSERT_TRUE(picgen::WriteBmp(pic, m_dir.Join("colour.bmp")));
  ASSERT_TRUE(picgen::WriteTga(pic, m_dir.Join("bottom32.tga"), 32, false));
  ASSERT_TRUE(picgen::WriteTga(pic, m_dir.Join("top24.tga"), 24, true));
  ASSERT_TRUE(picgen::WriteTga(pic, m_dir.Join("upper.TGA"), 32, false));

  const FormatCase cases[] = {
      {"rgba.png", 32, true, 0},   {"rgb.png", 24, false, 0},      {"colour.jpg", 24, false, 12},
      {"colour.bmp", 24, false, 0}, {"bottom32.tga", 32, true, 0}, {"top24.tga", 24, false, 0},
      {"upper.TGA", 32, true, 0},  // read by the image library, not our reader
  };
  // Each corner is sampled two pixels in from the edge, well away from the quadrant borders. The
  // load is asserted rather than expected, because the pixel reads that follow need a buffer.
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.file);
    Image img;
    ASSERT_EQ(img.Load(c.file), 1);
    EXPECT_EQ(img.m_nWidth, 40);
    EXPECT_EQ(img.m_nHeight, 30);
    EXPECT_EQ(img.m_nBpp, c.bpp);
    // Only files that store alpha can return the 64 drawn in the bottom half; for the others
    // PixelAt fills in 255.
    int lowAlpha = c.hasAlpha ? 64 : 255;
    ExpectNear(PixelAt(img, 2, 2), {255, 0, 0, 255}, c.tolerance, "top left");
    ExpectNear(PixelAt(img, 37, 2), {0, 255, 0, 255}, c.tolerance, "top right");
    ExpectNear(PixelAt(img, 2, 27), {0, 0, 255, lowAlpha}, c.tolerance, "bottom left");
    ExpectNear(PixelAt(img, 37, 27), {255, 255, 255, lowAlpha}, c.tolerance, "bottom right");
  }
}

// Pixels are stored blue, green, red, alpha, so 10,20,30,40 must load as 30,20,10,40. Descriptor 8
// leaves the 0x20 origin bit clear, meaning the first stored row is the bottom one and has to end
// up last in memory.
TEST_F(ImageTest, TgaReaderSwapsToRgbAndPutsTheLastStoredRowFirst) {
  // Two rows of one pixel: stored first (the bottom) 10,20,30,40, then 1,2,3,4.
  m_dir.WriteFile("two.tga", Tga(0, 0, 2, 1, 2, 32, 8, {10, 20, 30, 40, 1, 2, 3, 4}));
  Image img;
  ASSERT_EQ(img.Load("two.tga"), 1);
  // The flag tells which reader handled the file; false here means LoadTGA did, so the bytes
  // compared below are its work and not the image library's.
  EXPECT_FALSE(img.m_bFromDevIL);
  ASSERT_EQ(img.m_nBpp, 32);
  const unsigned char want[] = {3, 2, 1, 4, 30, 20, 10, 40};
  EXPECT_EQ(std::memcmp(img.m_pPixels, want, 8), 0);

  // The header comes back to the caller; the rows stay in file order there.
  TgaHeader header;
  unsigned char* raw = LoadTGA("two.tga", &header);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(header.width, 1);
  EXPECT_EQ(header.height, 2);
  // 30 is the red of the row stored first. The channel swap is therefore done inside LoadTGA,
  // while the row flip comes later in Image::Load.
  EXPECT_EQ(raw[0], 30);
  EXPECT_EQ(raw[2], 10);
  // The caller owns the returned buffer and gives it back with free, not delete[].
  std::free(raw);
}

TEST_F(ImageTest, TgaReaderSkipsTheIdFieldAndHonoursTheTopOriginBit) {
  // Each row is a single 3 byte pixel. Descriptor 0x20 marks the first stored row as the top, so
  // only the channels change: 1,2,3 becomes 3,2,1 and stays in front.
  m_dir.WriteFile("id.tga", Tga(5, 0, 2, 1, 2, 24, 0x20, {1, 2, 3, 4, 5, 6}));
  Image img;
  ASSERT_EQ(img.Load("id.tga"), 1);
  const unsigned char want[] = {3, 2, 1, 6, 5, 4};  // stored top first: no flip
  EXPECT_EQ(std::memcmp(img.m_pPixels, want, 6), 0);
}

TEST_F(ImageTest, TgaReaderRefusesWhatItCannotRead) {
  // Sixteen bytes are enough for 2 by 2 pixels at 32 bits, so the small cases that share this
  // buffer are refused for their header field and not for missing data. The "too wide" case
  // likewise brings its full row, leaving only the width to object to.
  std::vector<uint8_t> four(2 * 2 * 4, 7);
  // The short header is built with an explicit length of 5, since a plain C string would end at
  // its first zero byte. In the "huge" case 65535 * 65535 * 4 is 17179344900, which does not fit
  // in 32 bits, so a size computed in that range would wrap.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"short header", std::string("\0\0\2\0\0", 5)},
      {"truncated pixels", Tga(0, 0, 2, 2, 2, 32, 0, {1, 2, 3, 4, 5})},
      {"colour map", Tga(0, 1, 2, 2, 2, 32, 0, four)},
      {"run-length coded", Tga(0, 0, 10, 2, 2, 32, 0, four)},
      {"grey", Tga(0, 0, 3, 2, 2, 32, 0, four)},
      {"16 bits", Tga(0, 0, 2, 2, 2, 16, 0, four)},
      {"zero height", Tga(0, 0, 2, 2, 0, 32, 0, four)},
      {"huge", Tga(0, 0, 2, 65535, 65535, 32, 0, four)},
      {"too wide", Tga(0, 0, 2, kMaxTgaSide + 1, 1, 24, 0, std::vector<uint8_t>((kMaxTgaSide + 1) * 3, 1))},
  };
  // Every case goes through both entry points: LoadTGA must return null, and Image::Load must
  // return 0 and leave the picture empty, with no buffer and no dimensions left over from the
  // refused header.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_dir.WriteFile("bad.tga", c.bytes);
    TgaHeader header;
    EXPECT_EQ(LoadTGA("bad.tga", &header), nullptr);
    Image img;
    EXPECT_EQ(img.Load("bad.tga"), 0);
    EXPECT_EQ(img.m_pPixels, nullptr);
    EXPECT_EQ(img.m_nWidth, 0);
    EXPECT_EQ(img.m_nHeight, 0);
  }
  EXPECT_EQ(LoadTGA("missing.tga", nullptr), nullptr);
}

TEST_F(ImageTest, DamagedLibraryPicturesFailCleanly) {
  ASSERT_TRUE(picgen::WritePng(Quadrants(64, 64), m_dir.Join("whole.png")));
  std::string whole = m_dir.ReadFile("whole.png");
  // A third of the file still begins with the PNG signature, so it is recognised as a PNG and
  // fails only while being decoded. The noise file fails earlier, having no signature at all.
  m_dir.WriteFile("cut.png", whole.substr(0, whole.size() / 3));
  m_dir.WriteFile("noise.png", std::string(300, '\x5a'));
  m_dir.WriteFile("empty.jpg", "");
  for (const char* name : {"cut.png", "noise.png", "empty.jpg", "missing.png"}) {
    SCOPED_TRACE(name);
    Image img;
    EXPECT_EQ(img.Load(name), 0);
    EXPECT_EQ(img.m_pPixels, nullptr);
    EXPECT_EQ(img.m_nWidth, 0);
  }
}

TEST_F(ImageTest, CopyRectGivesPackedRowsAndLeavesOutsideBytesAlone) {
  // Every pixel spells out its own position: red is x and green is y. Blue is their sum, masked
  // because it can reach 199 + 99 = 298, beyond a byte.
  Picture pic(200, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) pic.Set(x, y, MakeRgba(x, y, (x + y) & 0xFF));
  ASSERT_TRUE(picgen::WritePng(pic, m_dir.Join("ramp.png"), picgen::PngChannels::Rgb));
  Image img;
  ASSERT_EQ(img.Load("ramp.png"), 1);
  ASSERT_EQ(img.m_nBpp, 24);

  // 192 is 64 pixels of 3 bytes, the row step of the packed block. Row 37, column 63 starts at
  // byte 37 * 192 + 189 = 7293 and must hold 127, 37, 164.
  std::vector<unsigned char> block(64 * 192);
  img.CopyRect(64, 0, 64, 64, block.data());
  for (int row : {0, 37, 63})
    for (int col : {0, 63}) {
      const unsigned char* p = &block[row * 192 + col * 3];
      EXPECT_EQ(p[0], 64 + col);
      EXPECT_EQ(p[1], row);
      EXPECT_EQ(p[2], (64 + col + row) & 0xFF);
    }

  // A block reaching past the right and bottom edges copies only what exists.
  std::vector<unsigned char> edge(16 * 16 * 3, 0xEE);
  // From (192, 90) only 8 columns and 10 rows lie inside the 200 by 100 picture. The destination
  // still steps 16 pixels per row, so column 7 of row 9 is the last pixel written, while column 8
  // and row 10 keep their 0xEE filling.
  img.CopyRect(192, 90, 16, 16, edge.data());
  EXPECT_EQ(edge[0], 192);
  EXPECT_EQ(edge[(9 * 16 + 7) * 3], 199);
  EXPECT_EQ(edge[(0 * 16 + 8) * 3], 0xEE);
  EXPECT_EQ(edge[(10 * 16 + 0) * 3], 0xEE);
}

// An odd number of rows leaves the middle one in place. Rows are 3 bytes long, so bytes 0, 3 and 6
// are the first channel of each row.
TEST_F(ImageTest, FlipVerticalSwapsRowsAroundTheMiddle) {
  m_dir.WriteFile("three.tga", Tga(0, 0, 2, 1, 3, 24, 0x20, {1, 1, 1, 2, 2, 2, 3, 3, 3}));
  Image img;
  ASSERT_EQ(img.Load("three.tga"), 1);
  img.FlipVertical();
  EXPECT_EQ(img.m_pPixels[0], 3);
  EXPECT_EQ(img.m_pPixels[3], 2);
  EXPECT_EQ(img.m_pPixels[6], 1);
  img.Free();
  img.Free();  // a second free does nothing
  EXPECT_EQ(img.m_pPixels, nullptr);
}

// --- The separated form: colour JPEG plus grey PNG mask ---

class SeparatedTest : public TempDirTest {
 protected:
  // The tests ask for this picture under .tga and .png names, so finding it depends on
  // LoadSeparated exchanging the extension for .jpg.
  void SetUp() override {
    Picture colour(32, 16, MakeRgba(200, 100, 50));
    ASSERT_TRUE(picgen::WriteJpeg(colour, m_dir.Join("gfx/panel.jpg"), 100));
  }
  // The mask differs from left to right and in its last row only, so neither a mirrored nor an
  // upside-down mask can pass. At 32 by 16, columns 0 to 15 hold 128, the rest 0, and row 15 holds
  // 255 throughout.
  void WriteMask(const std::string& path, int w, int h) {
    Picture mask(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t v = static_cast<uint8_t>(x < w / 2 ? 128 : 0);
        if (y == h - 1) v = 255;
        mask.Set(x, y, {v, v, v, 255});
      }
    ASSERT_TRUE(picgen::WritePng(mask, m_dir.Join(path), picgen::PngChannels::Grey));
  }
};

TEST_F(SeparatedTest, WithoutAMaskThePictureIsOpaque) {
  Image img;
  ASSERT_EQ(img.LoadSeparated("gfx\\panel.tga"), 1);
  EXPECT_EQ(img.m_nWidth, 32);
  EXPECT_EQ(img.m_nHeight, 16);
  EXPECT_EQ(img.m_nBpp, 32);
  EXPECT_FALSE(img.m_bFromDevIL);
  for (int i = 0; i < 32 * 16; ++i) ASSERT_EQ(img.m_pPixels[i * 4 + 3], 255) << i;
  ExpectNear(PixelAt(img, 5, 5), {200, 100, 50, 255}, 4, "colour");
}

TEST_F(SeparatedTest, TheMaskGivesAlphaAtTheSamePosition) {
  WriteMask("gfx/_panel.png", 32, 16);
  Image img;
  ASSERT_EQ(img.LoadSeparated("C:gfx\\panel.png"), 1);  // a drive letter is dropped
  // Column 3 is in the left half and column 20 in the right. Were the mask applied upside down,
  // row 0 would read 255 at both places.
  EXPECT_EQ(PixelAt(img, 3, 0).a, 128);
  EXPECT_EQ(PixelAt(img, 20, 0).a, 0);
  EXPECT_EQ(PixelAt(img, 20, 15).a, 255);  // bottom row: the mask's last row
  ExpectNear(PixelAt(img, 20, 0), {200, 100, 50, 0}, 4, "colour kept under a clear mask");
}

TEST_F(SeparatedTest, AMaskOfAnotherSizeIsIgnored) {
  // Had this mask been used, column 3 would read 128. Reading 255 on both sides shows it is
  // dropped whole rather than stretched or applied to part of the picture.
  WriteMask("gfx/_panel.png", 16, 16);
  Image img;
  ASSERT_EQ(img.LoadSeparated("gfx\\panel.tga"), 1);
  EXPECT_EQ(PixelAt(img, 3, 0).a, 255);
  EXPECT_EQ(PixelAt(img, 20, 0).a, 255);
}

TEST_F(SeparatedTest, ANameWithoutFolderStaysInTheCurrentFolder) {
  Picture colour(8, 8, MakeRgba(10, 200, 10));
  ASSERT_TRUE(picgen::WriteJpeg(colour, m_dir.Join("loose.jpg"), 100));
  WriteMask("_loose.png", 8, 8);
  Image img;
  ASSERT_EQ(img.LoadSeparated("loose.tga"), 1);
  EXPECT_EQ(img.m_nWidth, 8);
  EXPECT_EQ(PixelAt(img, 0, 0).a, 128);
}

TEST_F(SeparatedTest, ADamagedJpegIsLoggedAndGivesNoPicture) {
  m_dir.MakeDir("_save");
  // The bytes open like a JPEG but hold no picture data. The requested name ends in .tga, yet the
  // log line names the .jpg that was tried.
  m_dir.WriteFile("gfx/broken.jpg", std::string("\xFF\xD8\xFF\xE0 not really", 15));
  Image img;
  EXPECT_EQ(img.LoadSeparated("gfx\\broken.tga"), 0);
  EXPECT_EQ(img.m_pPixels, nullptr);
  EXPECT_EQ(img.m_nWidth, 0);
  // Our own check refuses it before the image library sees it.
  EXPECT_NE(m_dir.ReadFile("_save/log.txt").find("PICTURE gfx\\broken.jpg REFUSED: "), std::string::npos)
      << m_dir.ReadFile("_save/log.txt");
}

// The run ends through the quit message (code 1), so the shut-down still
// runs in order; the picture is simply not there.
TEST_F(SeparatedTest, AMissingJpegShowsItsMessageAndEndsTheRunWithCodeOne) {
  // The queue is shared between tests. Clearing it first keeps an older quit message from passing
  // the check below, and clearing it at the end keeps this one from reaching a later test.
  ClearMessageQueue();
  MessageCapture boxes;
  Image img;
  EXPECT_EQ(img.LoadSeparated("gfx\\nothing.tga"), 0);
  EXPECT_EQ(img.m_pPixels, nullptr);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "ERROR! texture file <gfx\\nothing.tga> and it's jpg version not found!");
  ASSERT_TRUE(QuitMessageWaiting());
  MSG msg;
  // Other messages may be queued ahead of the quit, so they are taken off until it appears; its
  // wParam carries the exit code.
  while (PeekMessage(&msg) && msg.message != WM_QUIT) {
  }
  EXPECT_EQ(msg.message, static_cast<uint32_t>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 1u);
  ClearMessageQueue();
}

}  // namespace
