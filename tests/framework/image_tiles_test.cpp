// Screen pictures on a recording engine: how a picture is cut into
// power-of-two tiles, the sprites each draw call makes, clipping, and giving
// the textures back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/Sprite.h"
#include "engine/framework/TiledPicture.h"
#include "support/MessageCapture.h"
#include "support/RecordingEngine.h"
#include "support/TempDir.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

// The largest power of two that fits, capped at 256, is taken again and again. For 600 that is 256
// and 256, leaving 88, then 64, 16 and 8. Zero and negative lengths give no pieces.
TEST(SplitPow2Test, CutsGreedilyAndNeverPastItsCapacity) {
  struct Case {
    int length;
    std::vector<int> pieces;
  } cases[] = {
      {800, {256, 256, 256, 32}}, {600, {256, 256, 64, 16, 8}}, {256, {256}}, {257, {256, 1}},
      {1, {1}},                   {0, {}},                       {-5, {}},
  };
  for (const Case& c : cases) {
    int pieces[16];
    // Starting from -1 shows that the count is set even when there are no pieces.
    int count = -1;
    SplitPow2(c.length, count, pieces, 16);
    EXPECT_EQ(std::vector<int>(pieces, pieces + count), c.pieces) << c.length;
  }
  // A length of more pieces than there is room for stops at the room.
  int few[4] = {0, 0, 0, -1};
  int count = 0;
  // 5000 needs 21 pieces: nineteen of 256, then 128 and 8. With room for 3 it must stop there, and
  // the -1 in the fourth slot proves nothing was written past the end.
  SplitPow2(5000, count, few, 3);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(few[3], -1);
  // Zero still gives 1, the smallest tile side, and large lengths are held at 256.
  EXPECT_EQ(LargestPow2AtMost(0), 1);
  EXPECT_EQ(LargestPow2AtMost(255), 128);
  EXPECT_EQ(LargestPow2AtMost(100000), 256);
}

class TiledPictureTest : public TempDirTest {
 protected:
  // Drawing code reaches the engine through the global pointer, so the recorder is put there and
  // the former one restored afterwards. Pictures are locals of the test bodies and are gone before
  // TearDown runs, while the recorder is still in place.
  void SetUp() override { m_previous = g_pEngine, g_pEngine = &m_engine; }
  void TearDown() override { g_pEngine = m_previous; }
  void WritePicture(const std::string& name, int w, int h) {
    ASSERT_TRUE(picgen::WritePng(picgen::Picture(w, h, picgen::MakeRgba(1, 2, 3)), m_dir.Join(name),
                                 picgen::PngChannels::Rgb));
  }
  // Each inner list is one sprite in drawing order: x, y, width and height on screen, followed by
  // its texture coordinates.
  std::vector<std::vector<float>> Sprites() {
    std::vector<std::vector<float>> out;
    for (const EngineCall& c : m_engine.Calls("DrawSprite")) out.push_back(c.args);
    return out;
  }
  RecordingEngine m_engine;
  Engine* m_previous = nullptr;
};

TEST_F(TiledPictureTest, AScreenSizedPictureIsTwentyTilesRowByRow) {
  WritePicture("gfx/back.png", 800, 600);
  TiledPicture pic;
  pic.Load("gfx\\back.png");
  EXPECT_EQ(pic.m_nWidth, 800);
  EXPECT_EQ(pic.m_nHeight, 600);
  EXPECT_EQ(pic.m_nBpp, 24);
  // 800 splits into 4 columns and 600 into 5 rows. Tile index is row * 4 + column, so 3 ends the
  // first row and 19 is the bottom right corner, at y 256 + 256 + 64 + 16 = 592.
  ASSERT_EQ(pic.m_tiles.GetSize(), 20);
  EXPECT_EQ(pic.m_tiles[3].x, 768.0f);
  EXPECT_EQ(pic.m_tiles[3].w, 32.0f);
  EXPECT_EQ(pic.m_tiles[4].y, 256.0f);  // the second row starts
  EXPECT_EQ(pic.m_tiles[19].y, 592.0f);
  EXPECT_EQ(pic.m_tiles[19].h, 8.0f);
  std::vector<EngineCall> made = m_engine.Calls("CreateTexture");
  ASSERT_EQ(made.size(), 20u);
  EXPECT_EQ(made[3].args, (std::vector<float>{32, 256, 3}));

  pic.Draw(10, 20);
  std::vector<std::vector<float>> s = Sprites();
  ASSERT_EQ(s.size(), 20u);
  // Sprite 5 is the second column of the second row: 256 + 10 across and 256 + 20 down.
  EXPECT_EQ(s[5], (std::vector<float>{266, 276, 256, 256, 0, 0, 1, 1}));
  EXPECT_EQ(m_engine.Count("Texture.Bind"), 20);
}

TEST_F(TiledPictureTest, ClippingDrawsTheRightPartsOfTiles) {
  WritePicture("bar.png", 800, 600);
  TiledPicture pic;
  pic.Load("bar.png");
  pic.DrawClippedX(0, 0, 300);
  std::vector<std::vector<float>> s = Sprites();
  ASSERT_EQ(s.size(), 10u);  // two columns in each of the five rows
  EXPECT_EQ(s[0], (std::vector<float>{0, 0, 256, 256, 0, 0, 1, 1}));
  // The limit cuts the second column after 300 - 256 = 44 pixels. The texture range shrinks by the
  // same share, so the picture is cut off and not squeezed.
  EXPECT_EQ(s[1], (std::vector<float>{256, 0, 44, 256, 0, 0, 44.0f / 256, 1}));

  struct Case {
    float limit;
    size_t sprites;
  } limits[] = {{800, 20}, {1000, 20}, {0, 0}, {256, 5}};
  // Limits beyond the picture draw it whole. A limit of 256 falls exactly on a tile edge, and the
  // column starting there must be left out instead of drawn with zero width.
  for (const Case& c : limits) {
    m_engine.Clear();
    pic.DrawClippedX(0, 0, c.limit);
    EXPECT_EQ(Sprites().size(), c.sprites) << c.limit;
  }

  m_engine.Clear();
  pic.DrawClippedY(0, 0, -10, 1000);
  EXPECT_EQ(Sprites().size(), 20u);
  m_engine.Clear();
  pic.DrawClippedY(0, 0, 100, 300);
  s = Sprites();
  ASSERT_EQ(s.size(), 8u);  // the first two rows of tiles, four columns each
  EXPECT_EQ(s[0], (std::vector<float>{0, 100, 256, 156, 0, 100.0f / 256, 1, 156.0f / 256}));
  // Sprite 4 opens the second row of tiles, which starts at 256 and so keeps 300 - 256 = 44
  // pixels.
  EXPECT_EQ(s[4], (std::vector<float>{0, 256, 256, 44, 0, 0, 1, 44.0f / 256}));
  m_engine.Clear();
  pic.DrawClippedY(0, 0, 300, 300);
  EXPECT_TRUE(Sprites().empty());
}

TEST_F(TiledPictureTest, ColumnsDrawOnlyTheTilesPartsBetweenTheirEdges) {
  WritePicture("strip.png", 300, 10);  // tiles 256, 32, 8, 4 wide
  TiledPicture pic;
  pic.Load("strip.png");
  // Columns 250 to 292 take the last 6 pixels of the first tile, all 32 of the second and 4 of the
  // third's 8, hence its 0.5. Screen x is the column plus 5, so the first part lands at 255.
  // Height 10 splits into 8 and 2, giving two rows.
  pic.DrawColumns(5, 7, 250, 292);
  std::vector<std::vector<float>> s = Sprites();
  ASSERT_EQ(s.size(), 6u);  // three tiles in each of the two rows
  EXPECT_EQ(s[0], (std::vector<float>{255, 7, 6, 8, 250.0f / 256, 0, 1, 1}));
  EXPECT_EQ(s[1], (std::vector<float>{261, 7, 32, 8, 0, 0, 1, 1}));
  EXPECT_EQ(s[2], (std::vector<float>{293, 7, 4, 8, 0, 0, 0.5f, 1}));
  struct Case {
    float from, to;
    size_t sprites;
  } cases[] = {{-50, 400, 8}, {0, 300, 8}, {300, 400, 0}, {-40, 0, 0}, {100, 100, 0}, {290, 295, 2}};
  // Ranges reaching outside are trimmed to the picture, and ranges that are empty or only touch an
  // edge draw nothing. 290 to 295 lies inside the 8 wide tile, so one part per row remains.
  for (const Case& c : cases) {
    m_engine.Clear();
    pic.DrawColumns(0, 0, c.from, c.to);
    EXPECT_EQ(Sprites().size(), c.sprites) << c.from << ".." << c.to;
  }
}

TEST_F(TiledPictureTest, LoadingAgainGivesBackTheTilesItHeld) {
  WritePicture("a.png", 300, 10);
  TiledPicture pic;
  pic.Load("a.png");
  ASSERT_EQ(pic.m_tiles.GetSize(), 8);  // 256 + 32 + 8 + 4 by 8 + 2
  pic.Load("a.png");
  // The second load must give back the first 8 textures, leaving only the 8 new ones alive;
  // otherwise every reload would leak a set.
  EXPECT_EQ(m_engine.Count("DeleteTexture"), 8);
  EXPECT_EQ(m_engine.textures.size(), 8u);
  pic.Release();
  EXPECT_EQ(pic.m_tiles.GetSize(), 0);
  EXPECT_EQ(pic.m_nWidth, 300);  // the size stays
  EXPECT_TRUE(m_engine.textures.empty());
  pic.Release();
  // 8 from the reload and 8 from the first Release. The second Release adds none, so no texture is
  // deleted twice.
  EXPECT_EQ(m_engine.Count("DeleteTexture"), 16);
}

TEST_F(TiledPictureTest, ADamagedPictureFallsBackToItsJpeg) {
  m_dir.WriteFile("gfx/panel.png", "broken");
  ASSERT_TRUE(picgen::WriteJpeg(picgen::Picture(64, 32), m_dir.Join("gfx/panel.jpg")));
  TiledPicture pic;
  pic.Load("gfx\\panel.png");
  EXPECT_EQ(pic.m_nBpp, 32);
  ASSERT_EQ(pic.m_tiles.GetSize(), 1);
  EXPECT_EQ(m_engine.Calls("CreateTexture")[0].args, (std::vector<float>{64, 32, 4}));
}

// A file that is there but does not decode, with no JPEG to stand in, is no
// picture: logged, no box, and the program goes on.
TEST_F(TiledPictureTest, AnUndecodablePictureWithoutItsJpegIsMissingAndLogged) {
  m_dir.MakeDir("_save");
  MessageCapture boxes;
  // The three bodies fail at different points: no PNG signature, a signature with nothing usable
  // after it, and no bytes at all.
  const char* bodies[] = {"broken", "\x89PNG\r\n\x1a\n and then nothing", ""};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    m_dir.WriteFile("gfx/panel.png", body);
    TiledPicture pic;
    pic.Load("gfx\\panel.png");
    EXPECT_EQ(pic.m_tiles.GetSize(), 0);
    EXPECT_EQ(pic.m_nWidth, 0);
    EXPECT_EQ(pic.m_nHeight, 0);
    // Callers may draw a picture that failed to load; with no tiles this must simply do nothing.
    pic.Draw(0, 0);
  }
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(m_engine.Count("CreateTexture"), 0);
  const std::string log = m_dir.ReadFile("_save/log.txt");
  EXPECT_NE(log.find("] : PICTURE NOT DECODED: gfx\\panel.png \n"), std::string::npos) << log;
  EXPECT_EQ(log.find("LOAD SEPARATED"), std::string::npos) << log;
}

TEST_F(TiledPictureTest, ASpriteIsOneLoadedTextureAtItsOwnOrAGivenSize) {
  Sprite s;
  s.Load("gfx\\icon.png");
  ASSERT_EQ(m_engine.Calls("LoadTexture").size(), 1u);
  EXPECT_EQ(m_engine.Calls("LoadTexture")[0].args, (std::vector<float>{5, 0}));
  EXPECT_EQ(s.m_nWidth, 64);  // what the recording texture reports
  // Draw uses the size taken from the texture at load, 64 by 64, whereas DrawSized replaces it and
  // still shows the whole texture.
  s.Draw(5, 6);
  s.DrawSized(1, 2, 3, 4);
  std::vector<std::vector<float>> d = Sprites();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], (std::vector<float>{5, 6, 64, 64, 0, 0, 1, 1}));
  EXPECT_EQ(d[1], (std::vector<float>{1, 2, 3, 4, 0, 0, 1, 1}));
  s.Release();
  // The first Release forgets the texture, so this one must not delete it again.
  s.Release();
  EXPECT_EQ(m_engine.Count("DeleteTexture"), 1);
  s.Draw(0, 0);  // nothing held: nothing drawn
  EXPECT_EQ(Sprites().size(), 2u);
}

}  // namespace
