// Pictures on screen, read back from the window: texel-exact sprites, tiled
// screen pictures and their clipping, the 16-bit formats, render targets and
// copies from them, the blend, and the TGA screenshot read by ImageMagick.
#include "render_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/framework/Image.h"
#include "engine/framework/Sprite.h"
#include "engine/framework/TiledPicture.h"
#include "engine/render/D3DTexture.h"
#include "engine/render/Texture.h"
#include "platform/d3d/D3DPixelFormats.h"
#include "platform/d3d/Direct3DTexture8.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

using picgen::MakeRgba;
using picgen::Picture;

namespace {

// Draws known pictures through the engine at known pixel positions and compares the grabbed frame
// with values worked out from the source. Begin opens a frame with a grey clear, a white draw
// colour and point sampling; End grabs the picture and then closes the frame. Drawing therefore
// goes between the two, and pixel checks come after End, because At reads what was grabbed.
// Sources enter either as raw RGBA bytes or as PNG files written to the test's own folder and
// loaded by the engine's picture classes.
const Pixel kBackground = {40, 40, 40, 255};

class PicturesTest : public RenderDisplayTest {
 protected:
  void Begin() {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f);
    // White leaves the texture's colours unchanged, so the screen can be compared directly with
    // the source bytes.
    engine->SetColor4f(1, 1, 1, 1);
    // Point sampling without mip levels keeps neighbouring texels from mixing. A test that wants
    // another filter sets it after Begin.
    engine->SetTextureFilter(0, D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_POINT);
  }
  void End() {
    Grab();
    engine->EndFrame();
  }
  // One step of tolerance, since the grey goes to the clear as a float (40 / 255) and comes back
  // as a byte.
  bool IsBackground(int x, int y) { return Near(At(x, y), kBackground.r, kBackground.g, kBackground.b, 1); }

  // The test card every picture test draws: a noisy gradient with marked corners.
  static Picture Card(int w, int h) {
    Picture pic(w, h);
    picgen::LinearGradient(pic, 0, 0, MakeRgba(20, 80, 200), static_cast<float>(w), static_cast<float>(h),
                           MakeRgba(250, 200, 60));
    // The noise on the gradient makes a picture that is shifted by a pixel differ from its source
    // nearly everywhere.
    picgen::AddNoise(pic, 0.2f, 9.0f, 2, 5);
    // Red marks the top left and blue the bottom left, so a flipped or mirrored picture is caught
    // at its corners.
    picgen::FillRect(pic, 0, 0, 16, 16, MakeRgba(255, 0, 0));
    picgen::FillRect(pic, 0, h - 16, 16, 16, MakeRgba(0, 0, 255));
    return pic;
  }
  // Every pixel of `pic` at (x0, y0) on the screen, within one step.
  int Mismatches(const Picture& pic, int x0, int y0, int maxReports = 5) {
    // The count covers the whole picture, but just the first maxReports differences are written
    // out: an 800 x 600 picture that is wrong throughout would otherwise give 480000 messages.
    int bad = 0;
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x) {
        picgen::Rgba c = pic.Get(x, y);
        if (!Near(At(x0 + x, y0 + y), c.r, c.g, c.b, 1)) {
          if (bad < maxReports) ADD_FAILURE() << "at (" << x << ", " << y << "): " << Near(At(x0 + x, y0 + y), c.r, c.g, c.b, 1).message();
          ++bad;
        }
      }
    return bad;
  }
};

TEST_F(PicturesTest, APointSampledSpriteCoversExactlyItsPixels) {
  // 8 x 8 texels, each its own colour; drawn 8 times larger.
  std::vector<uint8_t> texels(8 * 8 * 4);
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      uint8_t* p = &texels[(j * 8 + i) * 4];
      // Red tells the column and green the row, each from 10 to 220, while blue changes between
      // direct neighbours. A sample from the wrong texel shows up even at tolerance 0.
      p[0] = static_cast<uint8_t>(30 * i + 10);
      p[1] = static_cast<uint8_t>(30 * j + 10);
      p[2] = ((i + j) & 1) ? 250 : 120;
      p[3] = 255;
    }
  Texture* t = engine->CreateTexture(texels.data(), 8, 8, 4, 0, 0);
  Begin();
  engine->BeginSprites(0);
  t->Bind();
  engine->DrawSprite(100, 50, 64, 64, 0, 0, 1, 1);
  engine->FlushSprites(0);
  End();
  // Texel 0 on the first pixel; each texel covers 8 x 8 pixels; nothing outside.
  EXPECT_TRUE(Near(At(100, 50), 10, 10, 120, 0));
  EXPECT_TRUE(Near(At(107, 57), 10, 10, 120, 0));
  // Pixel 108 is the first of texel (1, 0): red 30 * 1 + 10 = 40, and blue 250 because i + j is
  // odd.
  EXPECT_TRUE(Near(At(108, 50), 40, 10, 250, 0));
  EXPECT_TRUE(Near(At(100, 58), 10, 40, 250, 0));
  // The last covered pixel, 100 + 63 and 50 + 63, shows texel (7, 7): 30 * 7 + 10 = 220 in red and
  // green, and blue 120 because 14 is even.
  EXPECT_TRUE(Near(At(163, 113), 220, 220, 120, 0));
  EXPECT_TRUE(IsBackground(99, 50));
  EXPECT_TRUE(IsBackground(100, 49));
  EXPECT_TRUE(IsBackground(164, 113));
  EXPECT_TRUE(IsBackground(163, 114));
}

TEST_F(PicturesTest, FiltersAreTakenAtEachDrawAndMipLevelsAreBuilt) {
  // A 64 x 64 checker of single texels: its 8 x 8 level is an even grey.
  std::vector<uint8_t> checker(64 * 64 * 4);
  for (int i = 0; i < 64 * 64; ++i) {
    // Each 2 x 2 block holds two black and two white texels, so averaging gives about 128 in the
    // next level and leaves the smaller levels even.
    uint8_t v = ((i % 64 + i / 64) & 1) ? 255 : 0;
    checker[i * 4] = checker[i * 4 + 1] = checker[i * 4 + 2] = v;
    checker[i * 4 + 3] = 255;
  }
  Texture* fine = engine->CreateTexture(checker.data(), 64, 64, 4, 0, 0);
  // Four texels, two black then two white, stretched over 64 pixels.
  uint8_t four[16] = {0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  Texture* coarse = engine->CreateTexture(four, 4, 1, 4, 0, 0);
  Begin();
  engine->BeginSprites(0);
  // Begin turned mip filtering off, so this sprite, shrunk eight times, still picks single texels
  // of the full-size level: pure black or pure white.
  fine->Bind();
  engine->DrawSprite(0, 0, 8, 8, 0, 0, 1, 1);
  engine->FlushSprites(0);
  // The first batch is flushed before the filter changes, so the two draws must differ by filter
  // alone. The checker stays bound for the second one.
  engine->SetTextureFilter(0, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT);
  engine->BeginSprites(0);
  engine->DrawSprite(20, 0, 8, 8, 0, 0, 1, 1);
  engine->FlushSprites(0);
  engine->SetTextureFilter(0, D3DTEXF_NONE, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
  engine->BeginSprites(0);
  coarse->Bind();
  // Each texel is 16 pixels wide, which puts the texel centres at x 8, 24, 40 and 56. The two
  // inner ones are the black and white ends of the ramp.
  engine->DrawSprite(0, 40, 64, 4, 0, 0, 1, 1);
  engine->FlushSprites(0);
  End();
  for (int x = 0; x < 8; ++x) {
    int v = At(x, 3).r;
    EXPECT_TRUE(v == 0 || v == 255) << "no mip filter, x " << x << ": " << v;
    EXPECT_NEAR(At(20 + x, 3).r, 128, 2) << "from the 8 x 8 level, x " << x;
  }
  // Linear magnification runs from black to white between the texel centres
  // at x 24 and 40.
  EXPECT_LE(At(20, 41).r, 2);
  EXPECT_GE(At(44, 41).r, 253);
  // The ramp climbs 255 over 16 pixels, about 16 a pixel, so a tolerance of 8 allows for half a
  // pixel of sampling offset.
  EXPECT_NEAR(At(32, 41).r, 128, 8);
  EXPECT_LT(At(28, 41).r, At(32, 41).r);
  EXPECT_LT(At(32, 41).r, At(36, 41).r);
}

TEST_F(PicturesTest, AWholeScreenTiledPictureMatchesItsSourceWithoutSeams) {
  Picture card = Card(800, 600);
  ASSERT_TRUE(picgen::WritePng(card, m_dir.Join("gfx/card.png"), picgen::PngChannels::Rgb));
  TiledPicture pic;
  // The file was written with a forward slash and is loaded with a backslash, so the load also
  // depends on the engine translating its path separators.
  pic.Load("gfx\\card.png");
  ASSERT_EQ(pic.m_tiles.GetSize(), 20);
  Begin();
  engine->BeginSprites(0);
  pic.Draw(0, 0);
  engine->FlushSprites(0);
  End();
  EXPECT_TRUE(Near(At(0, 0), 255, 0, 0, 0));    // the top row on top
  EXPECT_TRUE(Near(At(0, 599), 0, 0, 255, 0));
  // Comparing the full 800 x 600 pixels covers the borders between the tiles, where a gap or a
  // doubled column would appear.
  EXPECT_EQ(Mismatches(card, 0, 0), 0);
  pic.Release();
  EXPECT_EQ(pic.m_tiles.GetSize(), 0);
}

TEST_F(PicturesTest, ClippedPicturesStopWhereTheyShould) {
  Picture card = Card(400, 300);
  ASSERT_TRUE(picgen::WritePng(card, m_dir.Join("bar.png"), picgen::PngChannels::Rgba));
  TiledPicture pic;
  pic.Load("bar.png");
  Begin();
  engine->BeginSprites(0);
  pic.DrawClippedX(0, 0, 300);    // the first 300 columns
  // Clipping in y does not move the picture: its row 100 lands on screen row 100, and rows 0 to 99
  // stay grey.
  pic.DrawClippedY(400, 0, 100, 200);  // rows 100 to 199 at their own rows
  engine->FlushSprites(0);
  End();
  EXPECT_EQ(Mismatches(card.Crop(0, 0, 300, 300), 0, 0), 0);
  for (int y : {0, 150, 299}) {
    // Column 300 is the first one cut off, and 399 is the last that an unclipped picture would
    // have painted.
    EXPECT_TRUE(IsBackground(300, y)) << y;
    EXPECT_TRUE(IsBackground(399, y)) << y;
  }
  EXPECT_EQ(Mismatches(card.Crop(0, 100, 400, 100), 400, 100), 0);
  for (int x : {400, 600, 799}) {
    EXPECT_TRUE(IsBackground(x, 99)) << x;
    EXPECT_TRUE(IsBackground(x, 200)) << x;
  }
  pic.Release();
}

TEST_F(PicturesTest, SixteenBitFormatsSampleBackToTheirPackedValues) {
  const D3DFORMAT formats[] = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4};
  // Opaque colours that use every bit pattern of the channels.
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 16; ++i) {
    // i * 17 repeats the same four bits twice (0x00, 0x11 up to 0xFF), so a 4-bit red channel
    // meets each of its values once.
    pixels.push_back(static_cast<uint8_t>(i * 17));
    pixels.push_back(static_cast<uint8_t>(255 - i * 16));
    pixels.push_back(static_cast<uint8_t>((i * 97) & 0xFF));
    pixels.push_back(255);
  }
  for (D3DFORMAT f : formats) {
    SCOPED_TRACE(GetFormatName(f));
    // The engine takes the format for a new texture from this global, so it has to be set before
    // CreateTexture. It is put back after the loop for the tests that follow.
    g_dx8.alphaTextureFormat = f;
    Texture* t = engine->CreateTexture(pixels.data(), 16, 1, 4, 0, 0);
    IDirect3DTexture8* tex = static_cast<D3DTexture*>(t)->DeviceTexture();
    ASSERT_NE(tex, nullptr);
    D3DLOCKED_RECT r;
    ASSERT_EQ(tex->LockRect(0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
    // 16 texels of two bytes make 32. They are copied out because the locked pointer must not be
    // used after UnlockRect.
    std::vector<uint8_t> packed(static_cast<uint8_t*>(r.pBits), static_cast<uint8_t*>(r.pBits) + 32);
    tex->UnlockRect(0);
    Begin();
    engine->BeginSprites(0);
    t->Bind();
    engine->DrawSprite(0, 0, 16 * 4, 4, 0, 0, 1, 1);
    engine->FlushSprites(0);
    End();
    for (int i = 0; i < 16; ++i) {
      // Each texel is four pixels wide; the second of them stays clear of the texel's edges.
      Pixel p = At(i * 4 + 1, 1);
      uint8_t rgba[4] = {static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.b), 255};
      uint8_t again[2] = {0, 0};
      // Packing the screen colour again avoids depending on how 4, 5 or 6 bits were widened to 8:
      // the same packed value must come back.
      D3DEncodePixel(f, rgba, again);
      uint16_t want = packed[i * 2] | (packed[i * 2 + 1] << 8);
      uint16_t got = again[0] | (again[1] << 8);
      // The screen gives no texture alpha, so the alpha or unused bits are masked away: none in
      // 5-6-5, the top four in the 4-bit formats, the top one in the 5-bit formats.
      uint16_t colourBits = f == D3DFMT_R5G6B5 ? 0xFFFF : f == D3DFMT_A4R4G4B4 || f == D3DFMT_X4R4G4B4 ? 0x0FFF : 0x7FFF;
      EXPECT_EQ(got & colourBits, want & colourBits) << "texel " << i;
    }
    engine->DeleteTexture(t);
  }
  g_dx8.alphaTextureFormat = D3DFMT_A8R8G8B8;
}

TEST_F(PicturesTest, ARenderTargetAndItsCopyAreTheRightWayUp) {
  Texture* rt = engine->CreateRenderTarget(128, 128);
  ASSERT_NE(rt, nullptr);
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->SetRenderTarget(rt);
  ASSERT_EQ(engine->m_bRenderTargets, 1);
  engine->ClearToColor(0, 0, 1);  // blue below
  // With texturing off the sprites take the plain draw colour. It must be on again before the
  // target and its copy are drawn below.
  engine->SetState(ES_TEXTURE, 0);
  engine->BeginSprites(0);
  engine->SetColor4f(1, 0, 0, 1);
  engine->DrawSprite(0, 0, 128, 32, 0, 0, 1, 1);  // red on top
  // The colour changes inside one batch, so each sprite has to keep the colour that was set when
  // it was drawn.
  engine->SetColor4f(0, 1, 0, 1);
  // Green is drawn last and covers the red in the top left corner, so the checks below sample away
  // from that corner.
  engine->DrawSprite(0, 0, 16, 128, 0, 0, 1, 1);  // green on the left
  engine->FlushSprites(0);
  engine->SetState(ES_TEXTURE, 1);
  engine->SetRenderTarget(nullptr);
  Texture* copy = engine->CreateTextureFromPart(rt, 0, 0, 128, 128, 0);

  // The copy's memory: row 0 is the top.
  IDirect3DTexture8* tex = static_cast<D3DTexture*>(copy)->DeviceTexture();
  ASSERT_NE(tex, nullptr);
  D3DLOCKED_RECT r;
  ASSERT_EQ(tex->LockRect(0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
  const uint8_t* bits = static_cast<const uint8_t*>(r.pBits);
  auto texel = [&](int x, int y) { return bits + y * r.Pitch + x * 4; };  // B, G, R, X
  EXPECT_EQ(texel(64, 0)[2], 255);
  EXPECT_EQ(texel(64, 0)[0], 0);
  // The bottom row must still show the blue clear; an upside-down copy would have red here.
  EXPECT_EQ(texel(64, 127)[0], 255);
  EXPECT_EQ(texel(0, 64)[1], 255);
  // Blue at the right edge rules out a mirrored copy, which would have the green strip here.
  EXPECT_EQ(texel(127, 64)[0], 255);
  tex->UnlockRect(0);

  // Both drawn on the screen: red on top, green on the left.
  engine->ClearToColor(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f);
  engine->SetColor4f(1, 1, 1, 1);
  engine->BeginSprites(0);
  rt->Bind();
  engine->DrawSprite(100, 100, 128, 128, 0, 0, 1, 1);
  copy->Bind();
  engine->DrawSprite(300, 100, 128, 128, 0, 0, 1, 1);
  engine->FlushSprites(0);
  End();
  for (int x0 : {100, 300}) {
    SCOPED_TRACE(x0);
    EXPECT_TRUE(Near(At(x0 + 64, 105), 255, 0, 0));
    EXPECT_TRUE(Near(At(x0 + 64, 220), 0, 0, 255));
    EXPECT_TRUE(Near(At(x0 + 4, 180), 0, 255, 0));
  }
}

TEST_F(PicturesTest, ABlendedTextureDrawsWithTheBlendArithmetic) {
  std::vector<uint8_t> base(4 * 4 * 4), other(4 * 4 * 4);
  for (int i = 0; i < 16; ++i) {
    uint8_t* b = &base[i * 4];
    uint8_t* o = &other[i * 4];
    // The three channels cover different cases: red has a changing partner, green changes against
    // a fixed 128, and blue meets 255, which must leave it at 90.
    b[0] = 200;
    b[1] = static_cast<uint8_t>(i * 16);
    b[2] = 90;
    b[3] = 255;
    o[0] = static_cast<uint8_t>(255 - i * 16);
    o[1] = 128;
    o[2] = 255;
    o[3] = 255;
  }
  Texture* a = engine->CreateTexture(base.data(), 4, 4, 4, 0, 0);
  Texture* b = engine->CreateTexture(other.data(), 4, 4, 4, 0, 0);
  a->BlendFrom(b, 0.75f);
  Begin();
  engine->BeginSprites(0);
  a->Bind();
  engine->DrawSprite(0, 0, 4, 4, 0, 0, 1, 1);
  engine->FlushSprites(0);
  End();
  const long double c = 0.003921569f;
  auto blend = [&](int mine, int theirs) {
    // The result is cut off, not rounded, and the check allows no tolerance. For red at i = 15,
    // mine is 200 and theirs 15: (1 - (1 - 15 / 255) * 0.75) * 200 = 58.8, which gives 58.
    return static_cast<int>((1.0L - (1.0L - theirs * c) * 0.75f) * (mine * c) * 255.0L);
  };
  for (int i = 0; i < 16; ++i) {
    Pixel p = At(i % 4, i / 4);
    EXPECT_TRUE(Near(p, blend(base[i * 4], other[i * 4]), blend(base[i * 4 + 1], other[i * 4 + 1]),
                     blend(base[i * 4 + 2], other[i * 4 + 2]), 0))
        << i;
  }
}

TEST_F(PicturesTest, TheScreenshotOpensInImageMagickAndMatchesTheBackBuffer) {
  Picture card = Card(800, 600);
  ASSERT_TRUE(picgen::WritePng(card, m_dir.Join("card.png"), picgen::PngChannels::Rgb));
  Sprite sprite;
  sprite.Load("card.png");
  ASSERT_EQ(sprite.m_nWidth, 800);
  Begin();
  engine->BeginSprites(0);
  sprite.Draw(0, 0);
  engine->FlushSprites(0);
  // Saved while the frame is still open, so the file and the grab in End show the same picture.
  engine->SaveScreenshot("shot.tga", 0, 0, 800, 600);
  End();
  std::string file = m_dir.ReadFile("shot.tga");
  // An 18-byte TGA header and three bytes a pixel, with nothing after them: 1440018 bytes.
  ASSERT_EQ(file.size(), 18u + 800 * 600 * 3);
  // Byte 17 is the TGA image descriptor; bit 5 set means that the first row stored is the top one.
  EXPECT_EQ(static_cast<uint8_t>(file[17]), 0x20);  // rows from the top
  std::string convert = "convert " + m_dir.Join("shot.tga") + " " + m_dir.Join("shot.png") + " 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  Image back;
  ASSERT_EQ(back.Load("shot.png"), 1);
  ASSERT_EQ(back.m_nWidth, 800);
  ASSERT_EQ(back.m_nHeight, 600);
  int bad = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      // The step comes from the loaded image, so the comparison works whether or not the converted
      // PNG carries an alpha channel.
      const unsigned char* p = back.m_pPixels + (static_cast<size_t>(y) * 800 + x) * back.BytesPerPixel();
      Pixel s = At(x, y);
      if (p[0] != s.r || p[1] != s.g || p[2] != s.b) ++bad;
    }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(back.m_pPixels[0], 255);  // the red corner is at the top left
  sprite.Release();
  // The second call runs on a sprite that is already released and must get through without a
  // crash.
  sprite.Release();
}

}  // namespace
