// The offscreen back buffer through the device's life: a reset to another
// back-buffer size makes it anew at that size (and tells the window the new
// picture size), the engine's own reset cycle keeps frames drawing, and a
// render target in between sends drawing back into it afterwards.
#include "render_fixture.h"

#include "engine/render/Texture.h"
#include "platform/PlatformWindow.h"
#include "platform/d3d/Direct3DTexture8.h"

namespace {

class PresentResetTest : public RenderDisplayTest {
 protected:
  void ColouredSprite(float x, float y, float w, float h, float r, float g, float b) {
    engine->SetColor4f(r, g, b, 1);
    engine->DrawSprite(x, y, w, h, 0, 0, 1, 1);
  }
  std::vector<uint8_t> Read(int x, int y, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 7);
    EXPECT_TRUE(Dev()->ReadBackBuffer(x, y, w, h, px.data()));
    return px;
  }
  static Pixel PixelOf(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST_F(PresentResetTest, AResetToAnotherSizeMakesTheBackBufferAnewAtThatSize) {
  EXPECT_EQ(m_window->pictureWidth, 800);
  EXPECT_EQ(m_window->pictureHeight, 600);

  // The engine's reset cycle with a 640 x 480 back buffer in the same window.
  g_dx8.presentParams.BackBufferWidth = 640;
  g_dx8.presentParams.BackBufferHeight = 480;
  Dev()->ScriptReadyToReset();
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(Dev()->GetStats().resets, 1);
  ASSERT_TRUE(Dev()->DrawsOffscreen());
  EXPECT_EQ(m_window->pictureWidth, 640);
  EXPECT_EQ(m_window->pictureHeight, 480);
  D3DVIEWPORT8 vp;
  Dev()->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 640u);
  EXPECT_EQ(vp.Height, 480u);

  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->ClearToColor(0, 0, 1);
  engine->SetState(ES_TEXTURE, 0);
  engine->BeginSprites(0);
  // Transformed vertices address the 800 x 600 virtual screen, now spread
  // over the 640 x 480 buffer: this sprite covers its right half.
  ColouredSprite(400, 0, 400, 600, 1, 0, 0);
  engine->FlushSprites(0);
  std::vector<uint8_t> px = Read(0, 0, 641, 481);
  engine->EndFrame();
  EXPECT_TRUE(Near(PixelOf(px, 641, 100, 240), 0, 0, 255));
  EXPECT_TRUE(Near(PixelOf(px, 641, 319, 240), 0, 0, 255));
  EXPECT_TRUE(Near(PixelOf(px, 641, 320, 240), 255, 0, 0));
  EXPECT_TRUE(Near(PixelOf(px, 641, 639, 479), 255, 0, 0));
  // Past the buffer's edge nothing is read.
  Pixel past = PixelOf(px, 641, 640, 100);
  EXPECT_EQ(past.r + past.g + past.b + past.a, 0);
  past = PixelOf(px, 641, 100, 480);
  EXPECT_EQ(past.r + past.g + past.b + past.a, 0);

  // And back to the full size: every pixel of 800 x 600 drawn again.
  // (The frame left the sprite buffer bound to stream 0; that is no hindrance.)
  g_dx8.presentParams.BackBufferWidth = 800;
  g_dx8.presentParams.BackBufferHeight = 600;
  Dev()->ScriptReadyToReset();
  EXPECT_EQ(engine->BeginFrame(), 0);
  EXPECT_EQ(m_window->pictureWidth, 800);
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->ClearToColor(0, 1, 0);
  Grab();
  engine->EndFrame();
  EXPECT_TRUE(Near(At(0, 0), 0, 255, 0));
  EXPECT_TRUE(Near(At(799, 599), 0, 255, 0));
}

TEST_F(PresentResetTest, AfterARenderTargetDrawingGoesBackIntoTheBackBufferItWasIn) {
  Texture* rt = engine->CreateRenderTarget(64, 64);
  ASSERT_NE(rt, nullptr);
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->ClearToColor(0.25f, 0.25f, 0.25f);
  engine->SetState(ES_TEXTURE, 0);
  engine->BeginSprites(0);
  ColouredSprite(10, 10, 20, 20, 1, 1, 0);  // before the target
  engine->FlushSprites(0);

  engine->SetRenderTarget(rt);
  engine->ClearToColor(1, 0, 1);
  engine->SetRenderTarget(nullptr);
  // The back buffer still holds the frame so far and can be read meanwhile.
  std::vector<uint8_t> px = Read(0, 0, 40, 40);
  EXPECT_TRUE(Near(PixelOf(px, 40, 15, 15), 255, 255, 0));
  EXPECT_TRUE(Near(PixelOf(px, 40, 35, 35), 64, 64, 64, 1));

  engine->BeginSprites(0);
  ColouredSprite(100, 10, 20, 20, 0, 1, 1);  // after it
  engine->FlushSprites(0);
  engine->SetState(ES_TEXTURE, 1);
  engine->SetColor4f(1, 1, 1, 1);
  engine->BeginSprites(0);
  rt->Bind();
  engine->DrawSprite(200, 10, 64, 64, 0, 0, 1, 1);
  engine->FlushSprites(0);
  Grab();
  engine->EndFrame();
  EXPECT_TRUE(Near(At(15, 15), 255, 255, 0));
  EXPECT_TRUE(Near(At(105, 15), 0, 255, 255));
  EXPECT_TRUE(Near(At(230, 40), 255, 0, 255));
  EXPECT_TRUE(Near(At(300, 300), 64, 64, 64, 1));

  // A copy of the back buffer after the present is the frame, texel for texel.
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(Dev()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC d;
  back->GetDesc(&d);
  IDirect3DSurface8* copy = nullptr;
  ASSERT_EQ(Dev()->CreateImageSurface(800, 600, d.Format, &copy), D3D_OK);
  ASSERT_EQ(Dev()->CopyRects(back, nullptr, 0, copy, nullptr), D3D_OK);
  D3DLOCKED_RECT r;
  ASSERT_EQ(static_cast<D3DPixelSurface*>(copy)->LockRect(&r, nullptr, D3DLOCK_READONLY), D3D_OK);
  const uint8_t* bits = static_cast<const uint8_t*>(r.pBits);
  EXPECT_EQ(bits[15 * r.Pitch + 15 * 4 + 2], 255);   // red of the yellow
  EXPECT_EQ(bits[15 * r.Pitch + 105 * 4 + 2], 0);    // no red in the cyan
  EXPECT_EQ(bits[15 * r.Pitch + 105 * 4 + 0], 255);
  static_cast<D3DPixelSurface*>(copy)->UnlockRect();
  copy->Release();
  back->Release();
}

}  // namespace
