// Textures on the device's memory model (no window): loading, the JPEG plus
// mask stand-in, pixel textures in every format, the byte counter, copies,
// blends, render targets, the texture list and the TGA screenshot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/D3DTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TexturePixelFormat.h"
#include "platform/d3d/Direct3DTexture8.h"
#include "platform/d3dx/D3DXTexture.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

using picgen::MakeRgba;
using picgen::Picture;

namespace {

class TextureTest : public HeadlessEngineTest {
 protected:
  D3DTexture* Made(Texture* t) { return static_cast<D3DTexture*>(t); }
  // Level `level` of a texture as bytes, read through a lock.
  std::vector<uint8_t> Texels(Texture* t, uint32_t level = 0) {
    IDirect3DTexture8* tex = Made(t)->DeviceTexture();
    D3DLOCKED_RECT r;
    EXPECT_EQ(tex->LockRect(level, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
    D3DSURFACE_DESC d;
    tex->GetLevelDesc(level, &d);
    std::vector<uint8_t> out(static_cast<const uint8_t*>(r.pBits),
                             static_cast<const uint8_t*>(r.pBits) + r.Pitch * d.Height);
    tex->UnlockRect(level);
    return out;
  }
  void WriteTexels(Texture* t, const std::vector<uint8_t>& bytes) {
    IDirect3DTexture8* tex = Made(t)->DeviceTexture();
    D3DLOCKED_RECT r;
    ASSERT_EQ(tex->LockRect(0, &r, nullptr, 0), D3D_OK);
    std::memcpy(r.pBits, bytes.data(), bytes.size());
    tex->UnlockRect(0);
  }
  D3DFORMAT FormatOf(Texture* t) {
    D3DSURFACE_DESC d;
    Made(t)->DeviceTexture()->GetLevelDesc(0, &d);
    return d.Format;
  }
};

TEST_F(TextureTest, AFileTextureCountsItsBytesUntilDeleted) {
  Picture pic(256, 128, MakeRgba(10, 20, 30, 128));
  ASSERT_TRUE(picgen::WritePng(pic, m_dir.Join("gfx/alpha.png")));
  int before = engine->m_textureBytes;
  uint32_t decoded = D3DXDecodedPictureCount();
  Texture* t = engine->LoadTexture("gfx\\alpha.png", 5, 9);
  EXPECT_EQ(D3DXDecodedPictureCount() - decoded, 1u) << "the file is decoded once for its format and pixels";
  ASSERT_NE(Made(t)->DeviceTexture(), nullptr);
  EXPECT_EQ(engine->m_textureBytes - before, 131072);
  EXPECT_EQ(t->GetWidth(), 256);
  EXPECT_EQ(t->GetHeight(), 128);
  EXPECT_EQ(FormatOf(t), D3DFMT_A8R8G8B8);
  EXPECT_EQ(Made(t)->m_nFlags, 3);
  EXPECT_EQ(Made(t)->m_nParam, 0);
  EXPECT_NE(LogText().find("FILE_TEXTURE gfx\\alpha.png  D3DFMT_A8R8G8B8  \n"), std::string::npos);
  // Texels are stored B, G, R, A.
  std::vector<uint8_t> texels = Texels(t);
  EXPECT_EQ(texels[0], 30);
  EXPECT_EQ(texels[2], 10);
  EXPECT_EQ(texels[3], 128);
  // A full mip chain; level 1 is made from level 0.
  EXPECT_EQ(Made(t)->DeviceTexture()->GetLevelCount(), 9u);
  EXPECT_EQ(Texels(t, 1)[2], 10);

  t->Reload();
  t->Reload();
  EXPECT_EQ(engine->m_textureBytes - before, 131072);
  EXPECT_EQ(engine->IsTextureLoaded(t), 1);
  engine->DeleteTexture(t);
  EXPECT_EQ(engine->m_textureBytes, before);
  EXPECT_EQ(engine->IsTextureLoaded(t), 0);
  engine->DeleteTexture(t);  // not listed any more: ignored
}

TEST_F(TextureTest, APictureWithoutAlphaUsesThePlainFormat) {
  ASSERT_TRUE(picgen::WriteJpeg(Picture(8, 8, MakeRgba(200, 0, 0)), m_dir.Join("plain.jpg")));
  Texture* t = engine->LoadTexture("plain.jpg", 0, 0);
  EXPECT_EQ(FormatOf(t), D3DFMT_X8R8G8B8);
  EXPECT_NE(LogText().find("FILE_TEXTURE plain.jpg  D3DFMT_R8G8B8  \n"), std::string::npos);
}

TEST_F(TextureTest, AMissingOrDamagedPictureTakesItsJpegAndMask) {
  ASSERT_TRUE(picgen::WriteJpeg(Picture(16, 8, MakeRgba(0, 0, 250)), m_dir.Join("gfx/box.jpg"), 100));
  Picture mask(16, 8, MakeRgba(128, 128, 128));
  ASSERT_TRUE(picgen::WritePng(mask, m_dir.Join("gfx/_box.png"), picgen::PngChannels::Grey));
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    if (damaged) m_dir.WriteFile("gfx/box.png", "not a picture");
    int before = engine->m_textureBytes;
    Texture* t = engine->LoadTexture("gfx\\box.png", 5, 0);
    ASSERT_NE(Made(t)->DeviceTexture(), nullptr);
    EXPECT_EQ(t->GetWidth(), 16);
    EXPECT_EQ(Made(t)->m_bHasAlpha, 1);
    EXPECT_EQ(FormatOf(t), D3DFMT_A8R8G8B8);
    EXPECT_EQ(engine->m_textureBytes - before, 16 * 4 * 8 * 2);  // pitch x height x 2
    EXPECT_EQ(Texels(t)[3], 128);
    engine->DeleteTexture(t);
  }
  EXPECT_NE(LogText().find("LOAD SEPARATED: gfx\\box.png w=16 h=8 \n"), std::string::npos);
}

// Without a JPEG to stand in, a file that does not decode leaves a listed
// texture with no picture, logged and without a box; the program goes on.
TEST_F(TextureTest, AnUndecodablePictureWithoutItsJpegIsAMissingTexture) {
  m_dir.WriteFile("gfx/bad.png", "not a picture");
  int before = engine->m_textureBytes;
  Texture* t = engine->LoadTexture("gfx\\bad.png", 5, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(engine->IsTextureLoaded(t), 1);
  EXPECT_EQ(Made(t)->DeviceTexture(), nullptr);
  EXPECT_EQ(engine->m_textureBytes, before);
  EXPECT_EQ(t->Reload(), 0);
  t->Bind();  // binds nothing
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_NE(LogText().find("] : PICTURE NOT DECODED: gfx\\bad.png \n"), std::string::npos) << LogText();
  EXPECT_EQ(LogText().find("LOAD SEPARATED"), std::string::npos);
  engine->DeleteTexture(t);
}

TEST_F(TextureTest, PixelTexturesInEveryFormatHoldThePackedValues) {
  // One pixel of R 0xF8, G 0xFC, B 0x08, A 0x80 (exact in every 16-bit layout
  // that has the channel).
  const uint8_t rgba[4] = {0xF8, 0xFC, 0x08, 0x80};
  struct Case {
    D3DFORMAT format;
    int bytesPerPixel;
    std::vector<uint8_t> texel;
  } cases[] = {
      {D3DFMT_A8R8G8B8, 4, {0x08, 0xFC, 0xF8, 0x80}},
      {D3DFMT_A8R8G8B8, 3, {0x08, 0xFC, 0xF8, 0xFF}},  // 3-byte pixels: opaque
      {D3DFMT_X8R8G8B8, 4, {0x08, 0xFC, 0xF8, 0x80}},
      {D3DFMT_R5G6B5, 4, {0xE1, 0xFF}},                 // 11111 111111 00001
      {D3DFMT_X1R5G5B5, 4, {0xE1, 0xFF}},               // 1 11111 11111 00001: shares A1R5G5B5's masks
      {D3DFMT_A1R5G5B5, 3, {0xE1, 0xFF}},               // alpha 255 sets the top bit
      {D3DFMT_A1R5G5B5, 4, {0xE1, 0xFF}},               // and so does 0x80
      {D3DFMT_A4R4G4B4, 4, {0xF0, 0x8F}},               // 1000 1111 1111 0000
      {D3DFMT_R8G8B8, 4, {0x08, 0xFC, 0xF8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << GetFormatName(c.format) << " from " << c.bytesPerPixel << " bytes");
    g_dx8.textureFormat = c.format;
    g_dx8.alphaTextureFormat = c.format;
    uint8_t pixel[4] = {rgba[0], rgba[1], rgba[2], rgba[3]};
    Texture* t = engine->CreateTexture(pixel, 1, 1, c.bytesPerPixel, 0, 0);
    ASSERT_NE(Made(t)->DeviceTexture(), nullptr);
    EXPECT_EQ(FormatOf(t), c.format);
    std::vector<uint8_t> got = Texels(t);
    got.resize(c.texel.size());
    EXPECT_EQ(got, c.texel);
    engine->DeleteTexture(t);
  }
}

TEST_F(TextureTest, UnusablePixelsMakeNoTextureAndCountNothing) {
  uint8_t pixel[4] = {1, 2, 3, 4};
  int before = engine->m_textureBytes;
  struct Case {
    const uint8_t* pixels;
    int w, h, bpp;
  } cases[] = {{nullptr, 4, 4, 4}, {pixel, 0, 4, 4}, {pixel, 4, -1, 4}, {pixel, 1, 1, 2}, {pixel, 1, 1, 5}};
  for (const Case& c : cases) {
    Texture* t = engine->CreateTexture(c.pixels, c.w, c.h, c.bpp, 0, 0);
    EXPECT_EQ(Made(t)->DeviceTexture(), nullptr);
    EXPECT_EQ(engine->IsTextureLoaded(t), 1);  // listed all the same
  }
  // Too large for the device.
  std::vector<uint8_t> wide(70000 * 4);
  EXPECT_EQ(Made(engine->CreateTexture(wide.data(), 70000, 1, 4, 0, 0))->DeviceTexture(), nullptr);
  EXPECT_EQ(engine->m_textureBytes, before);
}

// The picture decoded for a file's description is used for the texture made
// from that file next, and only while the file is as it was.
TEST_F(TextureTest, AFileChangedAfterItsDescriptionIsDecodedAgain) {
  ASSERT_TRUE(picgen::WritePng(Picture(8, 8, MakeRgba(10, 20, 30, 255)), m_dir.Join("gfx/a.png")));
  ASSERT_TRUE(picgen::WritePng(Picture(16, 8, MakeRgba(200, 20, 30, 255)), m_dir.Join("gfx/b.png")));
  D3DXIMAGE_INFO info;
  ASSERT_EQ(D3DXGetImageInfoFromFile("gfx\\a.png", &info), D3D_OK);
  // Another file next is decoded for itself.
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileEx(g_dx8.dev, "gfx\\b.png", D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info,
                                        nullptr, &tex),
            D3D_OK);
  EXPECT_EQ(info.Width, 16u);
  tex->Release();
  // The same file, rewritten between the two calls.
  ASSERT_EQ(D3DXGetImageInfoFromFile("gfx\\a.png", &info), D3D_OK);
  ASSERT_TRUE(picgen::WritePng(Picture(4, 4, MakeRgba(0, 250, 0, 255)), m_dir.Join("gfx/a.png")));
  uint32_t decoded = D3DXDecodedPictureCount();
  ASSERT_EQ(D3DXCreateTextureFromFileEx(g_dx8.dev, "gfx\\a.png", D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info,
                                        nullptr, &tex),
            D3D_OK);
  EXPECT_EQ(D3DXDecodedPictureCount() - decoded, 1u);
  EXPECT_EQ(info.Width, 4u);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits)[1], 250);  // green, B G R A
  tex->UnlockRect(0);
  tex->Release();
}

TEST_F(TextureTest, LowerMipLevelsAreRebuiltOnlyWhenAsked) {
  std::vector<uint8_t> pixels(4 * 4 * 4, 0);
  pixels[0] = 40;  // red of the top-left pixel: its 2 x 2 block averages 10
  Texture* t = engine->CreateTexture(pixels.data(), 4, 4, 4, 0, 0);
  IDirect3DTexture8* dt = Made(t)->DeviceTexture();
  ASSERT_EQ(dt->GetLevelCount(), 3u);
  // A texture built from pixels asks for its lower levels (texels are BGRA).
  EXPECT_EQ(Texels(t, 1)[2], 10);
  std::vector<uint8_t> level0 = Texels(t);
  // Top-left 2 x 2 block: blue bytes 0, 100, 200, 100 -> 100.
  level0[0] = 0;
  level0[4] = 100;
  level0[16] = 200;
  level0[20] = 100;
  WriteTexels(t, level0);
  // An unlock alone leaves them as they were ...
  EXPECT_EQ(Texels(t, 1)[0], 0);
  EXPECT_EQ(Texels(t, 2)[0], 0);
  // ... until they are asked for.
  ASSERT_EQ(D3DXFilterTexture(dt, nullptr, 0, D3DX_DEFAULT), D3D_OK);
  EXPECT_EQ(Texels(t, 1)[0], 100);
  EXPECT_EQ(Texels(t, 2)[0], 25);
  EXPECT_EQ(D3DXFilterTexture(dt, nullptr, 1, D3DX_DEFAULT), D3DERR_INVALIDCALL);
}

TEST_F(TextureTest, BlendFromFollowsTheMultiplyArithmetic) {
  std::vector<uint8_t> base = {200, 100, 50, 255, 0, 1, 254, 255};
  Texture* a = engine->CreateTexture(base.data(), 2, 1, 4, 0, 0);
  std::vector<uint8_t> grey = {128, 128, 128, 128, 255, 255, 255, 255};
  Texture* b = engine->CreateTexture(grey.data(), 2, 1, 4, 0, 0);
  std::vector<uint8_t> before = Texels(a);
  a->BlendFrom(b, 0.5f);
  std::vector<uint8_t> after = Texels(a);
  const long double c = 0.003921569f;
  for (int i = 0; i < 8; ++i) {
    long double o = Texels(b)[i];
    long double v = (1.0L - (1.0L - o * c) * 0.5f) * (before[i] * c) * 255.0L;
    EXPECT_EQ(after[i], static_cast<int>(v)) << i;
  }
  // A white other keeps each byte or takes one off it.
  for (int i = 4; i < 8; ++i) EXPECT_LE(before[i] - after[i], 1) << i;

  // A black other at full strength clears everything.
  std::vector<uint8_t> black(8, 0);
  Texture* k = engine->CreateTexture(black.data(), 2, 1, 4, 0, 0);
  a->BlendFrom(k, 1.0f);
  for (uint8_t v : Texels(a)) EXPECT_EQ(v, 0);

  // Other sizes, itself and a texture without a device texture: nothing.
  std::vector<uint8_t> four(16, 9);
  Texture* small = engine->CreateTexture(four.data(), 1, 4, 4, 0, 0);
  b->BlendFrom(small, 1.0f);
  b->BlendFrom(b, 1.0f);
  b->BlendFrom(engine->CreateTexture(nullptr, 2, 1, 4, 0, 0), 1.0f);
  EXPECT_EQ(Texels(b)[0], 128);
}

TEST_F(TextureTest, BlendFromWorksChannelByChannelAcrossFormats) {
  g_dx8.alphaTextureFormat = D3DFMT_R5G6B5;
  uint8_t red[4] = {255, 0, 0, 255};
  Texture* sixteen = engine->CreateTexture(red, 1, 1, 4, 0, 0);  // R5G6B5
  g_dx8.alphaTextureFormat = D3DFMT_A8R8G8B8;
  uint8_t white[4] = {255, 255, 255, 255};
  Texture* full = engine->CreateTexture(white, 1, 1, 4, 0, 0);
  // Blending white with red at full strength keeps red and clears green and blue.
  full->BlendFrom(sixteen, 1.0f);
  std::vector<uint8_t> got = Texels(full);
  EXPECT_EQ(got[0], 0);    // blue
  EXPECT_EQ(got[1], 0);    // green
  EXPECT_GE(got[2], 245);  // red (the 16-bit red reads as 0xF8)
}

TEST_F(TextureTest, APartOfATextureIsCopiedAndLogged) {
  std::vector<uint8_t> pixels(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    pixels[i * 4] = static_cast<uint8_t>(i);
    pixels[i * 4 + 3] = 255;
  }
  Texture* src = engine->CreateTexture(pixels.data(), 8, 8, 4, 0, 0);
  int before = engine->m_textureBytes;
  Texture* part = engine->CreateTextureFromPart(src, 2, 3, 4, 2, -1);
  ASSERT_NE(Made(part)->DeviceTexture(), nullptr);
  EXPECT_EQ(part->GetWidth(), 4);
  EXPECT_EQ(part->GetHeight(), 2);
  EXPECT_EQ(Made(part)->DeviceTexture()->GetLevelCount(), 3u);
  EXPECT_EQ(Made(engine->CreateTextureFromPart(src, 0, 0, 4, 4, 0))->DeviceTexture()->GetLevelCount(), 1u);
  EXPECT_EQ(engine->m_textureBytes, before);  // copies count nothing
  std::vector<uint8_t> got = Texels(part);
  EXPECT_EQ(got[2], 3 * 8 + 2);         // red byte of the first texel
  EXPECT_EQ(got[(4 + 3) * 4 + 2], 4 * 8 + 5);  // last texel
  EXPECT_NE(LogText().find("TEXTURE_FROM_PART  D3DFMT_A8R8G8B8  \n"), std::string::npos);

  // A rectangle outside the source is refused by the copy.
  Texture* outside = engine->CreateTextureFromPart(src, 6, 6, 4, 4, 0);
  EXPECT_EQ(Texels(outside)[0], 0);
  EXPECT_NE(LogText().find("ERROR HR="), std::string::npos);
}

TEST_F(TextureTest, RenderTargetsAreListedOnlyWhileTheyWork) {
  Texture* rt = engine->CreateRenderTarget(64, 32);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(engine->IsTextureLoaded(rt), 1);
  std::string log = LogText();
  size_t at = log.find("CREATE RENDER TARGET TEXTURE 64x32 ... ");
  ASSERT_NE(at, std::string::npos);
  // The result follows on the same line, after its own time stamp.
  std::string line = log.substr(at, log.find('\n', at) - at);
  EXPECT_EQ(line.substr(line.size() - 6), " : OK ") << line;
  // Its pixels live on the device: no lock.
  D3DLOCKED_RECT r;
  EXPECT_NE(Made(rt)->DeviceTexture()->LockRect(0, &r, nullptr, 0), D3D_OK);
  EXPECT_EQ(r.pBits, nullptr);
  // Blending into it finds no lock and leaves it alone.
  uint8_t px[4] = {1, 2, 3, 4};
  rt->BlendFrom(engine->CreateTexture(px, 1, 1, 4, 0, 0), 1.0f);

  engine->SetRenderTarget(rt);
  IDirect3DSurface8* current = nullptr;
  Dev()->GetRenderTarget(&current);
  EXPECT_EQ(current, Made(rt)->DeviceTexture()->Level(0));
  current->Release();
  // Deleting the target being drawn sends drawing back to the back buffer.
  engine->DeleteTexture(rt);
  Dev()->GetRenderTarget(&current);
  EXPECT_EQ(current, g_dx8.backBuffer);
  current->Release();
  EXPECT_EQ(engine->m_bRenderTargets, 1);

  engine->m_bRenderTargets = 0;
  EXPECT_EQ(engine->CreateRenderTarget(64, 32), nullptr);

  engine->m_bRenderTargets = 1;
  EXPECT_EQ(engine->CreateRenderTarget(0, 32), nullptr);
  EXPECT_NE(LogText().find("\n ERROR: Unable to create texture for render target! \n"), std::string::npos);
}

TEST_F(TextureTest, SettingATargetWithoutADeviceTextureTurnsRenderTargetsOff) {
  Texture* empty = engine->CreateTexture(nullptr, 1, 1, 4, 0, 0);
  engine->SetRenderTarget(empty);
  EXPECT_EQ(engine->m_bRenderTargets, 0);
  EXPECT_NE(LogText().find("ERROR! COULD NOT Set Render Target! \n"), std::string::npos);
}

TEST_F(TextureTest, DeletingTheCurrentTextureLeavesNothingStaleToRebind) {
  uint8_t px[4] = {1, 2, 3, 4};
  Texture* t = engine->CreateTexture(px, 1, 1, 4, 0, 0);
  t->Bind();
  IDirect3DBaseTexture8* bound = nullptr;
  Dev()->GetTexture(0, &bound);
  EXPECT_EQ(bound, Made(t)->DeviceTexture());
  if (bound) bound->Release();
  engine->DeleteTexture(t);
  Dev()->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
  engine->SetState(ES_TEXTURE, 0);
  engine->SetState(ES_TEXTURE, 1);
  Dev()->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
  EXPECT_EQ(g_dx8.currentTexture, nullptr);
}

TEST_F(TextureTest, BindingWhileSpritesFillOnlyRecordsTheTexture) {
  uint8_t px[4] = {1, 2, 3, 4};
  Texture* t = engine->CreateTexture(px, 1, 1, 4, 0, 0);
  g_dx8.spriteFilling = true;
  t->Bind();
  g_dx8.spriteFilling = false;
  EXPECT_EQ(g_dx8.currentTexture, t);
  IDirect3DBaseTexture8* bound = nullptr;
  Dev()->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
}

TEST_F(TextureTest, ShutdownGivesBackEveryTextureAndItsBytes) {
  uint8_t px[4] = {1, 2, 3, 4};
  engine->CreateTexture(px, 1, 1, 4, 0, 0);
  engine->CreateRenderTarget(16, 16);
  EXPECT_GT(engine->m_textureBytes, 0);
  engine->Shutdown();
  EXPECT_EQ(engine->m_textureBytes, 0);
  EXPECT_EQ(g_dx8.textures.GetSize(), 0);
  engine->Shutdown();
}

// --- The TGA screenshot of a surface ---

std::string TgaOf(IDirect3DDevice8* dev, D3DFORMAT format, const std::vector<uint8_t>& texels, int w, int h,
                  const std::string& path) {
  IDirect3DTexture8* tex = nullptr;
  EXPECT_EQ(dev->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &tex), D3D_OK);
  D3DLOCKED_RECT r;
  tex->LockRect(0, &r, nullptr, 0);
  std::memcpy(r.pBits, texels.data(), texels.size());
  tex->UnlockRect(0);
  IDirect3DSurface8* level = nullptr;
  tex->GetSurfaceLevel(0, &level);
  EXPECT_TRUE(SaveSurfaceTGA(dev, path.c_str(), level, 0, 0, w, h));
  level->Release();
  tex->Release();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string bytes;
  if (f) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

TEST_F(TextureTest, TheScreenshotWritesEachFormatAsItsTableSays) {
  struct Case {
    D3DFORMAT format;
    std::vector<uint8_t> texel;
    int bits, descriptor;
    std::vector<uint8_t> written;
  } cases[] = {
      {D3DFMT_X8R8G8B8, {1, 2, 3, 4}, 24, 0x20, {1, 2, 3}},
      {D3DFMT_A8R8G8B8, {1, 2, 3, 4}, 32, 0x28, {1, 2, 3, 4}},
      {D3DFMT_R5G6B5, {0xE1, 0xFF}, 24, 0x20, {0x08, 0xFC, 0xF8}},
      {D3DFMT_X1R5G5B5, {0xE1, 0x7F}, 24, 0x20, {0x08, 0xF8, 0xF8}},
      {D3DFMT_A1R5G5B5, {0xE1, 0xFF}, 32, 0x28, {0x08, 0xF8, 0xF8, 0xFF}},
      {D3DFMT_A1R5G5B5, {0xE1, 0x7F}, 32, 0x28, {0x08, 0xF8, 0xF8, 0x00}},
      {D3DFMT_A4R4G4B4, {0xF0, 0x8F}, 24, 0x20, {}},  // header only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GetFormatName(c.format));
    std::vector<uint8_t> texels;
    for (int i = 0; i < 6; ++i) texels.insert(texels.end(), c.texel.begin(), c.texel.end());
    std::string file = TgaOf(Dev(), c.format, texels, 3, 2, m_dir.Join("shot.tga"));
    ASSERT_EQ(file.size(), 18 + 6 * c.written.size());
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[12], 3);
    EXPECT_EQ(file[14], 2);
    EXPECT_EQ(static_cast<uint8_t>(file[16]), c.bits);
    EXPECT_EQ(static_cast<uint8_t>(file[17]), c.descriptor);
    if (!c.written.empty()) {
      EXPECT_EQ(std::vector<uint8_t>(file.begin() + 18, file.begin() + 18 + c.written.size()), c.written);
    }
  }
  EXPECT_EQ(m_dir.List(), std::vector<std::string>({"_save", "shot.tga"}));  // no temporary left
}

TEST_F(TextureTest, AScreenshotWithoutADrawingDeviceIsLoggedOrBlack) {
  engine->SaveScreenshot("shot.tga", 0, 0, 4, 4);
  std::string file = m_dir.ReadFile("shot.tga");
  ASSERT_EQ(file.size(), 18u + 4 * 4 * 3);  // the back buffer: X8R8G8B8, nothing drawn without GL
  engine->Shutdown();
  engine->SaveScreenshot("none.tga", 0, 0, 4, 4);
  EXPECT_FALSE(m_dir.Exists("none.tga"));
  EXPECT_NE(LogText().find("ERROR: Can't get render target! \n"), std::string::npos);
}

TEST(PixelFormatInfoTest, MasksGiveShiftsAndBitCounts) {
  PixelFormatInfo i;
  GetPixelFormatInfo(D3DFMT_R5G6B5, &i);
  EXPECT_EQ(i.bitsPerPixel, 16);
  EXPECT_EQ(i.redShift, 11);
  EXPECT_EQ(i.greenBits, 6);
  EXPECT_EQ(i.alphaShift, 32);
  EXPECT_EQ(i.alphaBits, 0);
  GetPixelFormatInfo(D3DFMT_A4R4G4B4, &i);
  EXPECT_EQ(i.alphaShift, 12);
  EXPECT_EQ(i.alphaBits, 4);
  uint8_t rgba[4];
  DecodeTexel16(i, 0x8FF0, rgba);
  EXPECT_EQ(rgba[0], 0xF0);
  EXPECT_EQ(rgba[2], 0x00);
  EXPECT_EQ(rgba[3], 0x80);
  EXPECT_EQ(EncodeTexel16(i, rgba), 0x8FF0);
  GetPixelFormatInfo(D3DFMT_R8G8B8, &i);
  EXPECT_EQ(i.bytesPerPixel, 3);
  GetPixelFormatInfo(50, &i);
  EXPECT_EQ(i.bitsPerPixel, 16);
  EXPECT_EQ(i.redMask, 0u);
}

}  // namespace
