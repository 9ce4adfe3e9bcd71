// The device sends GL only what changed since the last draw and only the
// vertex bytes a draw reads. These frames change state between draws, switch
// textures with their own filtering, reset the device and touch GL behind its
// back, and check every draw still shows as its own state says.
#include "render_fixture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

struct NormalVertex {
  float x, y, z, nx, ny, nz;
};

class DeviceStateTest : public RenderDisplayTest {
 protected:
  IDirect3DDevice8* Dev() { return g_dx8.dev; }

  void Begin() {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0, 0, 0);
  }
  void End() {
    Grab();
    engine->EndFrame();
  }

  // A lit square facing the light at camera x, in the given material.
  void LitSquare(float x, const float colour[4]) {
    const float none[4] = {0, 0, 0, 1};
    engine->SetMaterialColors(none, colour);
    MatrixStack::LoadIdentity();
    MatrixStack::Translate(x, 0, 0);
    MatrixStack::ApplyModelview();
    NormalVertex v[4] = {{-0.2f, -0.2f, -6, 0, 0, 1}, {0.2f, -0.2f, -6, 0, 0, 1}, {0.2f, 0.2f, -6, 0, 0, 1},
                         {-0.2f, 0.2f, -6, 0, 0, 1}};
    Dev()->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    ASSERT_EQ(Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(NormalVertex)), D3D_OK);
  }
  void LitScene() {
    const float white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
    engine->SetLightColors(white, none, none);
    const float dir[3] = {0, 0, 1};
    engine->SetLightDirection(dir);
    Dev()->SetRenderState(D3DRS_AMBIENT, 0);
    Dev()->SetRenderState(D3DRS_SPECULARENABLE, 0);
    engine->SetRenderMode(ES_CULL_NONE);
  }
  // Where camera point (x, 0, 6) lands on the screen.
  Pixel AtCamera(float x) {
    D3DMATRIX p;
    Dev()->GetTransform(D3DTS_PROJECTION, &p);
    float v[3] = {x, 0, 6};
    D3DXVec3TransformCoord(v, v, p.m);
    return At(int((v[0] + 1) * 400), int((1 - v[1]) * 300));
  }

  // Two texels, black then white, stretched over 64 pixels of row y.
  void Stretched(Texture* t, int y) {
    engine->BeginSprites(0);
    t->Bind();
    engine->DrawSprite(0, float(y), 64, 4, 0, 0, 1, 1);
    engine->FlushSprites(0);
  }
  // True when row y has only black and white (no filtering between texels).
  bool Hard(int y) {
    for (int x = 0; x < 64; ++x) {
      int v = At(x, y + 1).r;
      if (v != 0 && v != 255) return false;
    }
    return true;
  }
};

TEST_F(DeviceStateTest, LitDrawsOfOneFrameEachShowTheirOwnMaterialAndPlace) {
  const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1};
  const float* order[5] = {red, green, blue, red, green};
  Begin();
  LitScene();
  for (int i = 0; i < 5; ++i) LitSquare(-1.0f + 0.5f * i, order[i]);
  End();
  for (int i = 0; i < 5; ++i) {
    Pixel p = AtCamera(-1.0f + 0.5f * i);
    EXPECT_TRUE(Near(p, int(order[i][0] * 255), int(order[i][1] * 255), int(order[i][2] * 255), 3))
        << "square " << i;
  }
  // Between them the background: no square was drawn twice or in another's place.
  EXPECT_TRUE(Near(AtCamera(-0.75f), 0, 0, 0, 0));
}

TEST_F(DeviceStateTest, EachTextureKeepsTheFilteringItWasLastDrawnWith) {
  uint8_t two[8] = {0, 0, 0, 255, 255, 255, 255, 255};
  Texture* a = engine->CreateTexture(two, 2, 1, 4, 0, 0);
  Texture* b = engine->CreateTexture(two, 2, 1, 4, 0, 0);
  Begin();
  engine->SetColor4f(1, 1, 1, 1);
  engine->SetTextureFilter(0, D3DTEXF_NONE, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
  Stretched(a, 0);
  engine->SetTextureFilter(0, D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_POINT);
  Stretched(b, 10);
  Stretched(a, 20);  // point now, though `a` was last given linear
  engine->SetTextureFilter(0, D3DTEXF_NONE, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
  Stretched(b, 30);
  End();
  EXPECT_FALSE(Hard(0));
  EXPECT_TRUE(Hard(10));
  EXPECT_TRUE(Hard(20));
  EXPECT_FALSE(Hard(30));
}

TEST_F(DeviceStateTest, SpriteBatchesSendOnlyTheVerticesTheyWrote) {
  uint8_t white[4] = {255, 255, 255, 255}, red[4] = {255, 0, 0, 255};
  Texture* w = engine->CreateTexture(white, 1, 1, 4, 0, 0);
  Texture* r = engine->CreateTexture(red, 1, 1, 4, 0, 0);
  Begin();
  engine->SetColor4f(1, 1, 1, 1);
  engine->SetTextureFilter(0, D3DTEXF_NONE, D3DTEXF_POINT, D3DTEXF_POINT);
  uint64_t before = Dev()->GetStats().uploadedBytes;
  engine->BeginSprites(0);
  w->Bind();
  engine->DrawSprite(10, 10, 20, 20, 0, 0, 1, 1);
  engine->FlushSprites(0);
  EXPECT_EQ(Dev()->GetStats().uploadedBytes - before, 6u * sizeof(SpriteVertex));
  // A second batch in the same frame, in runs of two textures: three sprites'
  // bytes, and the first batch's square stays where it was drawn.
  before = Dev()->GetStats().uploadedBytes;
  engine->BeginSprites(0);
  r->Bind();
  engine->DrawSprite(40, 10, 20, 20, 0, 0, 1, 1);
  w->Bind();
  engine->DrawSprite(70, 10, 20, 20, 0, 0, 1, 1);
  r->Bind();
  engine->DrawSprite(100, 10, 20, 20, 0, 0, 1, 1);
  engine->FlushSprites(0);
  EXPECT_EQ(Dev()->GetStats().uploadedBytes - before, 18u * sizeof(SpriteVertex));
  End();
  EXPECT_TRUE(Near(At(20, 20), 255, 255, 255, 0));
  EXPECT_TRUE(Near(At(50, 20), 255, 0, 0, 0));
  EXPECT_TRUE(Near(At(80, 20), 255, 255, 255, 0));
  EXPECT_TRUE(Near(At(110, 20), 255, 0, 0, 0));
  EXPECT_TRUE(Near(At(130, 20), 0, 0, 0, 0));
}

TEST_F(DeviceStateTest, AfterAResetAndAfterForeignGLCallsEverythingIsSentAgain) {
  const float red[4] = {1, 0, 0, 1};
  auto frame = [&] {
    Begin();
    LitScene();
    LitSquare(0, red);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    engine->SetState(ES_TEXTURE, 0);
    engine->BeginSprites(0);
    engine->SetColor4f(0, 0, 1, 0.5f);
    engine->DrawSprite(10, 10, 20, 20, 0, 0, 1, 1);
    engine->FlushSprites(0);
    End();
  };
  frame();
  Pixel square = AtCamera(0), sprite = At(20, 20);
  EXPECT_GT(square.r, 200);
  EXPECT_NEAR(sprite.b, 128, 2);

  Dev()->ScriptReadyToReset();
  EXPECT_EQ(engine->BeginFrame(), 0);
  ASSERT_EQ(Dev()->GetStats().resets, 1);
  frame();
  EXPECT_TRUE(Near(AtCamera(0), square.r, square.g, square.b, 0));
  EXPECT_TRUE(Near(At(20, 20), sprite.r, sprite.g, sprite.b, 0));

  // Someone else's GL calls: the device is told, and draws as before.
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  glDisable(GL_LIGHTING);
  Dev()->ForgetGLState();
  frame();
  EXPECT_TRUE(Near(AtCamera(0), square.r, square.g, square.b, 0));
  EXPECT_TRUE(Near(At(20, 20), sprite.r, sprite.g, sprite.b, 0));
}

}  // namespace
