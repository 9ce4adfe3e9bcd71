// Our check in front of the image library: pictures our generator writes
// pass with their sides; damaged, cut, oversized or unknown ones are refused
// before the library sees them (it hung on a 6-byte JPEG and allocated
// 2.3 GB for a 455-byte one), and the loaders then give no picture and log
// why.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/framework/Image.h"
#include "platform/PictureHeader.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

class PictureCheckTest : public TempDirTest {
 protected:
  void SetUp() override { m_dir.MakeDir("_save"); }

  Bytes Written(const char* name, bool (*write)(const picgen::Picture&, const std::string&)) {
    picgen::Picture pic(13, 7, picgen::MakeRgba(10, 200, 90, 160));
    EXPECT_TRUE(write(pic, m_dir.Join(name)));
    std::ifstream in(m_dir.Join(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Png(const picgen::Picture& p, const std::string& f) { return picgen::WritePng(p, f); }
  static bool Jpeg(const picgen::Picture& p, const std::string& f) { return picgen::WriteJpeg(p, f); }
  static bool Bmp(const picgen::Picture& p, const std::string& f) { return picgen::WriteBmp(p, f); }
  static bool Tga(const picgen::Picture& p, const std::string& f) { return picgen::WriteTga(p, f, 32); }
  static bool Tga24(const picgen::Picture& p, const std::string& f) { return picgen::WriteTga(p, f, 24, true); }

  MessageCapture m_boxes;
};

bool Check(const Bytes& b, bool tga, PictureHeader* h = nullptr, std::string* why = nullptr) {
  return CheckPictureBytes(b.data(), b.size(), tga, h, why);
}

TEST_F(PictureCheckTest, OurPicturesPassWithTheirKindAndSides) {
  struct Case {
    const char* name;
    bool (*write)(const picgen::Picture&, const std::string&);
    PictureKind kind;
  } cases[] = {{"a.png", Png, PICTURE_PNG},
               {"a.jpg", Jpeg, PICTURE_JPEG},
               {"a.bmp", Bmp, PICTURE_BMP},
               {"a.tga", Tga, PICTURE_TGA},
               {"b.tga", Tga24, PICTURE_TGA}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes b = Written(c.name, c.write);
    PictureHeader h;
    std::string why;
    ASSERT_TRUE(Check(b, c.kind == PICTURE_TGA, &h, &why)) << why;
    EXPECT_EQ(h.kind, c.kind);
    EXPECT_EQ(h.width, 13);
    EXPECT_EQ(h.height, 7);
    // Every cut of the stream is incomplete. (A JPEG may carry bytes after
    // its end marker; ours end on it.)
    for (size_t n = 0; n < b.size(); ++n) {
      Bytes cut(b.begin(), b.begin() + static_cast<long>(n));
      EXPECT_FALSE(Check(cut, c.kind == PICTURE_TGA)) << "cut to " << n;
    }
  }
}

TEST_F(PictureCheckTest, SidesBeyond8192AndUnknownKindsAreRefused) {
  Bytes png = Written("big.png", Png);
  Bytes tooWide = png;
  tooWide[16] = 0, tooWide[17] = 0, tooWide[18] = 0x20, tooWide[19] = 0x01;  // width 8193
  EXPECT_FALSE(Check(tooWide, false));
  Bytes atLimit = png;
  atLimit[16] = 0, atLimit[17] = 0, atLimit[18] = 0x20, atLimit[19] = 0x00;  // 8192: the header passes
  EXPECT_TRUE(Check(atLimit, false));
  Bytes zeroHigh = png;
  zeroHigh[20] = zeroHigh[21] = zeroHigh[22] = zeroHigh[23] = 0;
  EXPECT_FALSE(Check(zeroHigh, false));

  // The 455-byte JPEG fuzzing found asked for 60000 x 60000.
  Bytes jpeg = Written("big.jpg", Jpeg);
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = 0xEA, jpeg[i + 6] = 0x60, jpeg[i + 7] = 0xEA, jpeg[i + 8] = 0x60;
      break;
    }
  std::string why;
  EXPECT_FALSE(Check(jpeg, false, nullptr, &why));
  EXPECT_EQ(why, "JPEG sides out of range");

  Bytes tga = Written("big.tga", Tga);
  tga[12] = 0x01, tga[13] = 0x20;  // 8193
  EXPECT_FALSE(Check(tga, true));
  EXPECT_FALSE(Check(Written("c.tga", Tga), false)) << "no signature and not named .tga";
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(Check(gif, false, nullptr, &why));
  EXPECT_EQ(why, "not a picture of a kind we read");
}

TEST_F(PictureCheckTest, DamagedStreamsAreRefused) {
  const Bytes jpeg = Written("d.jpg", Jpeg);
  const Bytes png = Written("d.png", Png);
  Bytes noEnd = jpeg;
  noEnd.resize(noEnd.size() - 2);  // the end marker gone
  Bytes pngNoEnd = png;
  pngNoEnd.resize(pngNoEnd.size() - 12);  // the IEND chunk gone
  Bytes hugeChunk = png;
  hugeChunk[33] = 0x7F;  // the chunk after the header claims 2 GB
  const Bytes sixBytes = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};  // the 6-byte JPEG that hung the library
  // Found by fuzzing: a BMP whose colours-used word is 2^32 - 1 made the
  // library ask for 4 GB of palette.
  Bytes palette = Written("d.bmp", Bmp);
  palette[46] = palette[47] = palette[48] = palette[49] = 0xFF;
  const Bytes cases[] = {noEnd, pngNoEnd, hugeChunk, sixBytes, palette};
  for (const Bytes& b : cases) EXPECT_FALSE(Check(b, false));
}

TEST_F(PictureCheckTest, TheLoadersGiveNoPictureAndLogTheRefusal) {
  m_dir.WriteFile("gfx/six.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10", 6));
  Image img;
  EXPECT_EQ(img.Load("gfx\\six.jpg"), 0);
  EXPECT_EQ(img.m_pPixels, nullptr);
  const std::string log = m_dir.ReadFile("_save/log.txt");
  EXPECT_NE(log.find("PICTURE gfx\\six.jpg REFUSED: JPEG"), std::string::npos) << log;
  // A good picture named as another kind is read as what it holds.
  Written("gfx/really_png.jpg", Png);
  ASSERT_EQ(img.Load("gfx\\really_png.jpg"), 1);
  EXPECT_EQ(img.m_nWidth, 13);
}

}  // namespace
