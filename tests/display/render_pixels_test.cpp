// What the device draws, read back from the window: clears, lighting against
// the fixed-function equation, culling, depth, blending, alpha test and
// vertex colours.
#include "render_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/d3dx/D3DXMath.h"

namespace {

struct ScreenVertex {  // XYZRHW | DIFFUSE
  float x, y, z, rhw;
  uint32_t color;
};
struct NormalVertex {  // XYZ | NORMAL
  float x, y, z, nx, ny, nz;
};
struct ColourVertex {  // XYZ | DIFFUSE
  float x, y, z;
  uint32_t color;
};

class PixelTest : public RenderDisplayTest {
 protected:
  void Begin(float r = 0.2f, float g = 0.2f, float b = 0.2f) {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(r, g, b);
  }
  void End() {
    Grab();
    engine->EndFrame();
  }

  // A screen rectangle, wound counter-clockwise on the screen so the engine's
  // default culling of clockwise triangles keeps it.
  void Rect(float x0, float y0, float x1, float y1, uint32_t color, float z = 0.5f) {
    ScreenVertex v[4] = {{x0, y0, z, 1, color}, {x0, y1, z, 1, color}, {x1, y1, z, 1, color}, {x1, y0, z, 1, color}};
    Dev()->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(ScreenVertex)), D3D_OK);
  }

  // Where a camera-space point lands on the screen.
  void Project(const float cam[3], float* sx, float* sy) {
    D3DMATRIX p;
    Dev()->GetTransform(D3DTS_PROJECTION, &p);
    float v[3] = {cam[0], cam[1], cam[2]};
    D3DXVec3TransformCoord(v, v, p.m);
    *sx = (v[0] + 1) * 400;
    *sy = (1 - v[1]) * 300;
  }
};

TEST_F(PixelTest, ClearToColorFillsTheViewportOnly) {
  Begin(1.0f, 0.5f, 0.0f);
  End();
  EXPECT_TRUE(Near(At(0, 0), 255, 127, 0, 0));
  EXPECT_TRUE(Near(At(799, 599), 255, 127, 0, 0));
  EXPECT_TRUE(Near(At(400, 300), 255, 127, 0, 0));

  Begin(0, 0, 1);
  engine->SetViewport(100, 50, 200, 100);
  engine->ClearToColor(0, 1, 0);
  End();
  EXPECT_TRUE(Near(At(100, 50), 0, 255, 0, 0));
  EXPECT_TRUE(Near(At(299, 149), 0, 255, 0, 0));
  EXPECT_TRUE(Near(At(99, 50), 0, 0, 255, 0));
  EXPECT_TRUE(Near(At(300, 100), 0, 0, 255, 0));
  EXPECT_TRUE(Near(At(150, 150), 0, 0, 255, 0));
}

TEST_F(PixelTest, UnlitVertexColoursAreBgraAndMissingColoursAreWhite) {
  Begin(0, 0, 0);
  Rect(10, 10, 110, 110, 0xFFFF0000);  // red
  Rect(120, 10, 220, 110, 0xFF0000FF);  // blue
  Rect(230, 10, 330, 110, 0xFF20A040);
  ScreenVertex v[4] = {{340, 10, 0.5f, 1, 0}, {340, 110, 0.5f, 1, 0}, {440, 110, 0.5f, 1, 0}, {440, 10, 0.5f, 1, 0}};
  Dev()->SetVertexShader(D3DFVF_XYZRHW);  // no colour: opaque white
  Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(ScreenVertex));
  // Unlit 3D drawing takes the vertex colours too, blended across the triangle.
  engine->SetState(ES_OVERLAY, 1);
  engine->SetRenderMode(ES_CULL_NONE);
  MatrixStack::LoadIdentity();
  MatrixStack::ApplyModelview();
  ColourVertex t[3] = {{-1.5f, -1.0f, -5, 0xFFFF0000}, {1.5f, -1.0f, -5, 0xFF00FF00}, {0, 1.0f, -5, 0xFF0000FF}};
  Dev()->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  Dev()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, t, sizeof(ColourVertex));
  End();
  EXPECT_TRUE(Near(At(60, 60), 255, 0, 0, 0));
  EXPECT_TRUE(Near(At(170, 60), 0, 0, 255, 0));
  EXPECT_TRUE(Near(At(280, 60), 0x20, 0xA0, 0x40, 0));
  EXPECT_TRUE(Near(At(390, 60), 255, 255, 255, 0));
  // Near the red corner of the triangle (lower left on the screen): mostly red.
  float cam[3] = {-1.3f, -0.9f, 5}, sx, sy;
  Project(cam, &sx, &sy);
  Pixel p = At(int(sx), int(sy));
  EXPECT_GT(p.r, 180);
  EXPECT_LT(p.b, 60);
}

TEST_F(PixelTest, TransformedVerticesAreTexelExactPixels) {
  Begin(0, 0, 0);
  // With the sprite convention (edges at pixel centres minus a half) a rect
  // from 9.5 to 41.5 covers exactly the pixels 10 to 41.
  Rect(9.5f, 19.5f, 41.5f, 35.5f, 0xFFFFFFFF);
  End();
  EXPECT_TRUE(Near(At(10, 20), 255, 255, 255, 0));
  EXPECT_TRUE(Near(At(41, 35), 255, 255, 255, 0));
  EXPECT_TRUE(Near(At(9, 20), 0, 0, 0, 0));
  EXPECT_TRUE(Near(At(42, 20), 0, 0, 0, 0));
  EXPECT_TRUE(Near(At(10, 19), 0, 0, 0, 0));
  EXPECT_TRUE(Near(At(10, 36), 0, 0, 0, 0));
}

TEST_F(PixelTest, CullingFollowsTheWindingSeenOnTheScreen) {
  MatrixStack::MatrixMode(MM_MODELVIEW);
  struct Case {
    int mode;
    bool drawsClockwise, drawsCounterClockwise;
  } cases[] = {{ES_CULL_CW, false, true}, {ES_CULL_CCW, true, false}, {ES_CULL_NONE, true, true}};
  for (const Case& c : cases) {
    Begin(0, 0, 0);
    engine->SetState(ES_OVERLAY, 1);
    engine->SetRenderMode(c.mode);
    MatrixStack::LoadIdentity();
    MatrixStack::ApplyModelview();
    // Two triangles in the world; which one is clockwise on the screen is
    // worked out from their projected corners.
    ColourVertex a[3] = {{-2.0f, -0.5f, -6, 0xFFFFFFFF}, {-0.5f, -0.5f, -6, 0xFFFFFFFF}, {-2.0f, 1.0f, -6, 0xFFFFFFFF}};
    ColourVertex b[3] = {{0.5f, -0.5f, -6, 0xFFFFFFFF}, {0.5f, 1.0f, -6, 0xFFFFFFFF}, {2.0f, -0.5f, -6, 0xFFFFFFFF}};
    Dev()->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    Dev()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, a, sizeof(ColourVertex));
    Dev()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, b, sizeof(ColourVertex));
    End();
    // World to camera is the uploaded world matrix (third row negated).
    D3DMATRIX w;
    Dev()->GetTransform(D3DTS_WORLD, &w);
    for (ColourVertex* t : {a, b}) {
      float sx[3], sy[3], cx = 0, cy = 0;
      for (int i = 0; i < 3; ++i) {
        float cam[3] = {t[i].x, t[i].y, t[i].z};
        D3DXVec3TransformCoord(cam, cam, w.m);
        Project(cam, &sx[i], &sy[i]);
        cx += sx[i] / 3;
        cy += sy[i] / 3;
      }
      float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
      bool clockwise = area > 0;  // y grows downwards
      bool expected = clockwise ? c.drawsClockwise : c.drawsCounterClockwise;
      EXPECT_EQ(At(int(cx), int(cy)).r > 128, expected)
          << "mode " << c.mode << (clockwise ? " clockwise" : " counter-clockwise") << " triangle";
    }
    engine->SetState(ES_OVERLAY, 0);
  }
}

TEST_F(PixelTest, DepthTestIsLessOrEqual) {
  Begin(0, 0, 0);
  engine->SetState(ES_BLEND, 0);
  Rect(10, 10, 110, 110, 0xFFFF0000, 0.8f);  // far red, then near green over it
  Rect(10, 10, 110, 110, 0xFF00FF00, 0.3f);
  Rect(120, 10, 220, 110, 0xFF00FF00, 0.3f);  // near green, then far red behind it
  Rect(120, 10, 220, 110, 0xFFFF0000, 0.8f);
  Rect(230, 10, 330, 110, 0xFF0000FF, 0.5f);  // equal depth: the later one wins
  Rect(230, 10, 330, 110, 0xFFFFFF00, 0.5f);
  // With depth writes off the near square still hides behind nothing, but
  // leaves no depth: a later far square covers it.
  engine->SetState(ES_DEPTH_WRITE, 0);
  Rect(340, 10, 440, 110, 0xFF00FF00, 0.3f);
  engine->SetState(ES_DEPTH_WRITE, 1);
  Rect(340, 10, 440, 110, 0xFFFF0000, 0.8f);
  End();
  EXPECT_TRUE(Near(At(60, 60), 0, 255, 0, 0));
  EXPECT_TRUE(Near(At(170, 60), 0, 255, 0, 0));
  EXPECT_TRUE(Near(At(280, 60), 255, 255, 0, 0));
  EXPECT_TRUE(Near(At(390, 60), 255, 0, 0, 0));

  // In perspective: the nearer of two overlapping quads hides the other,
  // whichever is drawn first, and the depth clear of the next frame resets it.
  for (int order = 0; order < 2; ++order) {
    Begin(0, 0, 0);
    engine->SetState(ES_OVERLAY, 1);
    engine->SetState(ES_DEPTH_WRITE, 1);
    Dev()->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    engine->SetState(ES_BLEND, 0);
    engine->SetRenderMode(ES_CULL_NONE);
    MatrixStack::LoadIdentity();
    MatrixStack::ApplyModelview();
    ColourVertex nearQuad[4] = {{-1, -1, -4, 0xFF00FF00}, {1, -1, -4, 0xFF00FF00}, {1, 1, -4, 0xFF00FF00}, {-1, 1, -4, 0xFF00FF00}};
    ColourVertex farQuad[4] = {{-2, -2, -8, 0xFFFF0000}, {2, -2, -8, 0xFFFF0000}, {2, 2, -8, 0xFFFF0000}, {-2, 2, -8, 0xFFFF0000}};
    Dev()->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ColourVertex* first = order == 0 ? nearQuad : farQuad;
    ColourVertex* second = order == 0 ? farQuad : nearQuad;
    Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, first, sizeof(ColourVertex));
    Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, second, sizeof(ColourVertex));
    End();
    EXPECT_TRUE(Near(At(400, 300), 0, 255, 0, 0)) << "order " << order;
    engine->SetState(ES_OVERLAY, 0);
  }
}

TEST_F(PixelTest, AlphaAndAdditiveBlending) {
  Begin(0.2f, 0.2f, 0.2f);  // 51
  engine->SetRenderMode(ES_ALPHA_BLEND);
  Rect(10, 10, 110, 110, 0x80FF0000);
  engine->SetRenderMode(ES_ADDITIVE);
  Rect(120, 10, 220, 110, 0x80FF0000);
  Rect(230, 10, 330, 110, 0xFF808080);  // adds up past white in no channel
  engine->SetState(ES_BLEND, 0);
  Rect(340, 10, 440, 110, 0x80FF0000);  // blending off: drawn as it is
  End();
  const float a = 128.0f / 255.0f;
  EXPECT_TRUE(Near(At(60, 60), int(255 * a + 51 * (1 - a) + 0.5f), int(51 * (1 - a) + 0.5f), int(51 * (1 - a) + 0.5f)));
  EXPECT_TRUE(Near(At(170, 60), int(51 + 255 * a + 0.5f), 51, 51));
  EXPECT_TRUE(Near(At(280, 60), 51 + 128, 51 + 128, 51 + 128));
  EXPECT_TRUE(Near(At(390, 60), 255, 0, 0));
}

TEST_F(PixelTest, AlphaTestDropsAlphaOfOneAndBelow) {
  Begin(0, 0, 0);
  engine->SetState(ES_BLEND, 0);
  Rect(10, 10, 110, 110, 0x00FFFFFF);
  Rect(120, 10, 220, 110, 0x01FFFFFF);
  Rect(230, 10, 330, 110, 0x02FFFFFF);
  engine->SetState(ES_ALPHA_TEST, 0);
  Rect(340, 10, 440, 110, 0x00FFFFFF);
  End();
  EXPECT_TRUE(Near(At(60, 60), 0, 0, 0, 0));
  EXPECT_TRUE(Near(At(170, 60), 0, 0, 0, 0));
  EXPECT_TRUE(Near(At(280, 60), 255, 255, 255, 0));
  EXPECT_TRUE(Near(At(390, 60), 255, 255, 255, 0));
}

// The fixed-function lighting equation with a directional light and a
// distant viewer, in camera space: ambient Ma (Ga + La), diffuse Md Ld (N.L),
// specular Ms Ls (N.H)^P with H = norm(L + V), V = (0, 0, -1) towards the eye.
struct Lighting {
  float ma[3], md[3], ms[3], power;
  float ga[3], la[3], ld[3], ls[3];
  float toLight[3];
  int Channel(int c, const float n[3]) const {
    float ndl = n[0] * toLight[0] + n[1] * toLight[1] + n[2] * toLight[2];
    float primary = ma[c] * (ga[c] + la[c]) + md[c] * ld[c] * std::max(0.0f, ndl);
    float spec = 0;
    if (ndl > 0) {
      float h[3] = {toLight[0], toLight[1], toLight[2] - 1.0f};
      D3DXVec3Normalize(h, h);
      float ndh = std::max(0.0f, n[0] * h[0] + n[1] * h[1] + n[2] * h[2]);
      spec = ms[c] * ls[c] * std::pow(ndh, power);
    }
    float v = std::min(1.0f, primary) + std::min(1.0f, spec);
    return int(std::lround(std::min(1.0f, v) * 255));
  }
};

TEST_F(PixelTest, LitQuadsMatchTheLightingEquationIncludingTheHighlight) {
  const float diffuse[4] = {1, 1, 1, 1}, ambient[4] = {0.1f, 0.1f, 0.1f, 1}, specular[4] = {0.8f, 0.8f, 0.8f, 1};
  Lighting eq = {{0.5f, 0.4f, 0.3f}, {0.5f, 0.4f, 0.3f}, {0.5f, 0.5f, 0.5f}, 7,
                 {64 / 255.0f, 64 / 255.0f, 64 / 255.0f}, {0.1f, 0.1f, 0.1f}, {1, 1, 1}, {0.8f, 0.8f, 0.8f}, {}};
  const float dir[3] = {0.5f, -0.5f, 0.9f};
  float d[3];
  D3DXVec3Normalize(d, dir);
  for (int i = 0; i < 3; ++i) eq.toLight[i] = -d[i];
  float half[3] = {eq.toLight[0], eq.toLight[1], eq.toLight[2] - 1};
  D3DXVec3Normalize(half, half);

  // Camera-space normals of the five quads: towards the light, along the
  // half vector (the highlight), towards the eye, away from the light, none.
  float normals[5][3] = {{eq.toLight[0], eq.toLight[1], eq.toLight[2]},
                         {half[0], half[1], half[2]},
                         {0, 0, -1},
                         {-eq.toLight[0], -eq.toLight[1], -eq.toLight[2]},
                         {0, 0, 0}};
  Begin(0, 0, 0);
  engine->SetLightColors(diffuse, ambient, specular);
  engine->SetColor4f(0.5f, 0.4f, 0.3f, 1.0f);
  engine->SetRenderMode(ES_CULL_NONE);
  MatrixStack::MatrixMode(MM_MODELVIEW);
  float centres[5][2];
  for (int q = 0; q < 5; ++q) {
    float x = -1.6f + 0.8f * q;
    MatrixStack::LoadIdentity();
    MatrixStack::Translate(x, 0, -6);
    MatrixStack::ApplyModelview();
    // The vertex normal that the world matrix turns into the wanted one:
    // normals go through the inverse transpose of the world matrix.
    D3DMATRIX w;
    Dev()->GetTransform(D3DTS_WORLD, &w);
    float n[3];
    D3DXVec3TransformNormal(n, normals[q], w.m);  // w is its own inverse transpose here (a mirror and a move)
    NormalVertex v[4] = {{-0.3f, -0.3f, 0, n[0], n[1], n[2]},
                         {0.3f, -0.3f, 0, n[0], n[1], n[2]},
                         {0.3f, 0.3f, 0, n[0], n[1], n[2]},
                         {-0.3f, 0.3f, 0, n[0], n[1], n[2]}};
    if (q == 4) {
      float p[12] = {-0.3f, -0.3f, 0, 0.3f, -0.3f, 0, 0.3f, 0.3f, 0, -0.3f, 0.3f, 0};
      Dev()->SetVertexShader(D3DFVF_XYZ);
      Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, p, 12);
    } else {
      Dev()->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
      Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(NormalVertex));
    }
    float cam[3] = {x, 0, 6};
    Project(cam, &centres[q][0], &centres[q][1]);
  }
  End();
  if (std::getenv("QV_SAVE_SHOTS")) SaveShot(".five");
  const char* names[5] = {"towards the light", "highlight", "towards the eye", "away", "no normal"};
  for (int q = 0; q < 5; ++q) {
    Pixel p = At(int(centres[q][0]), int(centres[q][1]));
    EXPECT_TRUE(Near(p, eq.Channel(0, normals[q]), eq.Channel(1, normals[q]), eq.Channel(2, normals[q])))
        << names[q];
  }
  // The highlight is where the normal meets the half vector: brighter than
  // the quad that faces the light straight on.
  EXPECT_GT(At(int(centres[1][0]), int(centres[1][1])).b, At(int(centres[0][0]), int(centres[0][1])).b);

  // Specular off: the highlight goes.
  Begin(0, 0, 0);
  engine->SetState(ES_SPECULAR, 0);
  engine->SetRenderMode(ES_CULL_NONE);
  MatrixStack::LoadIdentity();
  MatrixStack::Translate(-0.8f, 0, -6);
  MatrixStack::ApplyModelview();
  D3DMATRIX w;
  Dev()->GetTransform(D3DTS_WORLD, &w);
  float n[3];
  D3DXVec3TransformNormal(n, half, w.m);
  NormalVertex v[4] = {{-0.3f, -0.3f, 0, n[0], n[1], n[2]},
                       {0.3f, -0.3f, 0, n[0], n[1], n[2]},
                       {0.3f, 0.3f, 0, n[0], n[1], n[2]},
                       {-0.3f, 0.3f, 0, n[0], n[1], n[2]}};
  Dev()->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
  Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(NormalVertex));
  End();
  Lighting flat = eq;
  for (float& s : flat.ms) s = 0;
  Pixel p = At(int(centres[1][0]), int(centres[1][1]));
  EXPECT_TRUE(Near(p, flat.Channel(0, half), flat.Channel(1, half), flat.Channel(2, half)));
}

TEST_F(PixelTest, VertexColoursStandInForTheDiffuseMaterialOnlyWhenPresent) {
  Begin(0, 0, 0);
  const float white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
  engine->SetLightColors(white, none, none);
  engine->SetColor4f(0.0f, 0.0f, 1.0f, 1.0f);  // a blue material
  Dev()->SetRenderState(D3DRS_AMBIENT, 0);
  engine->SetRenderMode(ES_CULL_NONE);
  MatrixStack::LoadIdentity();
  MatrixStack::ApplyModelview();
  // A red vertex colour facing the light fully: the diffuse comes from the vertex.
  const float dir[3] = {0, 0, 1};
  engine->SetLightDirection(dir);  // the light shines into the screen
  struct LitColourVertex {
    float x, y, z, nx, ny, nz;
    uint32_t color;
  } v[4] = {{-1.5f, -0.5f, -6, 0, 0, 1, 0xFFFF0000}, {-0.5f, -0.5f, -6, 0, 0, 1, 0xFFFF0000},
            {-0.5f, 0.5f, -6, 0, 0, 1, 0xFFFF0000}, {-1.5f, 0.5f, -6, 0, 0, 1, 0xFFFF0000}};
  Dev()->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
  Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(LitColourVertex));
  // The same quad without colours takes the blue material.
  NormalVertex u[4] = {{0.5f, -0.5f, -6, 0, 0, 1}, {1.5f, -0.5f, -6, 0, 0, 1}, {1.5f, 0.5f, -6, 0, 0, 1},
                       {0.5f, 0.5f, -6, 0, 0, 1}};
  Dev()->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
  Dev()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, u, sizeof(NormalVertex));
  End();
  float left[3] = {-1, 0, 6}, right[3] = {1, 0, 6}, lx, ly, rx, ry;
  Project(left, &lx, &ly);
  Project(right, &rx, &ry);
  Pixel a = At(int(lx), int(ly)), b = At(int(rx), int(ry));
  EXPECT_GT(a.r, 200);
  EXPECT_LT(a.b, 30);
  EXPECT_LT(b.r, 30);
  EXPECT_GT(b.b, 200);
}

}  // namespace
