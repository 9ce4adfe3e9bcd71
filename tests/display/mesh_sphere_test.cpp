// Meshes on the screen: a generated sphere drawn with Mesh::Draw under one
// directional light is a shaded disc (brightest towards the light, ambient
// only on the far side) on the clear colour, pixel for pixel close to the
// lighting of a true sphere; and the game's test models drawn side by side.
#include "render_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unistd.h>

#include "engine/render/Mesh.h"
#include "platform/MessageQueue.h"
#include "platform/d3dx/D3DXMath.h"
#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/modelgen/lib/Shapes.h"

namespace {

const float kDistance = 5.0f;  // of the sphere's centre in front of the eye
const float kRadius = 1.0f;
const int kBackground[3] = {26, 26, 51};  // the clear colour (0.1, 0.1, 0.2)

Vec3 V(float x, float y, float z) {
  Vec3 v;
  v.Set(x, y, z);
  return v;
}

int Channel(float v) { return int(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255)); }

}  // namespace

class MeshPixelTest : public RenderDisplayTest {
 protected:
  void TearDown() override {
    RenderDisplayTest::TearDown();
    ClearMessageQueue();
  }

  void Begin() {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0.1f, 0.1f, 0.2f);
    engine->SetState(ES_TEXTURE, 0);  // meshes bind nothing: draw untextured
    engine->SetState(ES_SPECULAR, 0);
    Dev()->SetRenderState(D3DRS_AMBIENT, 0);
    engine->SetLightColors(kLightDiffuse, kLightAmbient, kNone);
    engine->SetMaterialColors(kMaterial, kMaterial);
    engine->SetLightDirection(kLightDir);
    MatrixStack::MatrixMode(MM_MODELVIEW);
    MatrixStack::LoadIdentity();
  }
  void End() {
    Grab();
    engine->EndFrame();
  }

  // The camera-space ray through the centre of pixel (px, py).
  void PixelRay(int px, int py, float dir[3]) {
    D3DMATRIX p;
    Dev()->GetTransform(D3DTS_PROJECTION, &p);
    float nx = (px + 0.5f) / 400.0f - 1.0f, ny = 1.0f - (py + 0.5f) / 300.0f;
    dir[0] = nx / p.m[0];
    dir[1] = ny / p.m[5];
    dir[2] = 1.0f;
  }
  // Where the sphere's centre and its rim at the side land on the screen.
  void SphereOnScreen(float* cx, float* cy, float* radius) {
    D3DMATRIX p;
    Dev()->GetTransform(D3DTS_PROJECTION, &p);
    *cx = 400.0f;
    *cy = 300.0f;
    // The silhouette's half angle, seen from the eye.
    float t = std::tan(std::asin(kRadius / kDistance));
    *radius = t * p.m[0] * 400.0f;
  }

  // What a true sphere shows at this pixel under the test light, or false
  // when the pixel's ray misses it.
  bool Expected(int px, int py, int rgb[3], float* lambert = nullptr) {
    float d[3];
    PixelRay(px, py, d);
    // |s d - c|^2 = r^2 with c = (0, 0, kDistance).
    float a = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    float b = -2 * d[2] * kDistance;
    float c = kDistance * kDistance - kRadius * kRadius;
    float disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    float s = (-b - std::sqrt(disc)) / (2 * a);
    float n[3] = {s * d[0], s * d[1], s * d[2] - kDistance};
    D3DXVec3Normalize(n, n);
    float l[3];
    D3DXVec3Normalize(l, kLightDir);
    float ndl = std::max(0.0f, -(n[0] * l[0] + n[1] * l[1] + n[2] * l[2]));
    for (int k = 0; k < 3; ++k) rgb[k] = Channel(kMaterial[k] * kLightAmbient[k] + kMaterial[k] * kLightDiffuse[k] * ndl);
    if (lambert) *lambert = ndl;
    return true;
  }

  Mesh* WriteAndLoadSphere() {
    std::string error;
    modelgen::ToolModel ball = modelgen::ToolModel::FromShape(modelgen::MakeSphere(kRadius, 48, 24));
    EXPECT_TRUE(modelgen::WriteModelFile(m_dir.Join("gfx/ball.mkf"), ball, "mkf0", &error)) << error;
    return engine->LoadMesh("gfx\\ball.mkf", 1.0f, 0);
  }

  static constexpr float kLightDiffuse[4] = {1, 1, 1, 1};
  static constexpr float kLightAmbient[4] = {0.15f, 0.15f, 0.15f, 1};
  static constexpr float kNone[4] = {0, 0, 0, 1};
  static constexpr float kMaterial[4] = {0.8f, 0.55f, 0.3f, 1};
  // From the upper left, in front: the light shines right, down and away.
  static constexpr float kLightDir[3] = {0.55f, -0.6f, 0.58f};
};

constexpr float MeshPixelTest::kLightDiffuse[4];
constexpr float MeshPixelTest::kLightAmbient[4];
constexpr float MeshPixelTest::kNone[4];
constexpr float MeshPixelTest::kMaterial[4];
constexpr float MeshPixelTest::kLightDir[3];

TEST_F(MeshPixelTest, ALitSphereIsAShadedDiscBrighterTowardsTheLight) {
  Mesh* ball = WriteAndLoadSphere();
  ASSERT_NE(ball, nullptr);
  ASSERT_GT(ball->GetFaceCount(), 1000);
  Begin();
  MatrixStack::Translate(0, 0, -kDistance);  // negative z is in front of the eye
  ball->Draw();
  End();

  float cx, cy, r;
  SphereOnScreen(&cx, &cy, &r);
  ASSERT_GT(r, 100.0f);

  // The clear colour all around, right up to the rim.
  for (int corner = 0; corner < 4; ++corner) {
    int x = corner & 1 ? 799 : 0, y = corner & 2 ? 599 : 0;
    EXPECT_TRUE(Near(At(x, y), kBackground[0], kBackground[1], kBackground[2], 1)) << "corner " << corner;
  }
  int inside = 0, outside = 0;
  for (int a = 0; a < 360; a += 15) {
    float ca = std::cos(a * 3.14159265f / 180), sa = std::sin(a * 3.14159265f / 180);
    Pixel out = At(int(cx + 1.06f * r * ca), int(cy + 1.06f * r * sa));
    Pixel in = At(int(cx + 0.94f * r * ca), int(cy + 0.94f * r * sa));
    if (Near(out, kBackground[0], kBackground[1], kBackground[2], 1)) ++outside;
    if (!Near(in, kBackground[0], kBackground[1], kBackground[2], 1)) ++inside;
  }
  EXPECT_EQ(outside, 24);
  EXPECT_EQ(inside, 24);

  // The disc has the area of the sphere's silhouette.
  int covered = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (!Near(At(x, y), kBackground[0], kBackground[1], kBackground[2], 1)) ++covered;
  float area = 3.14159265f * r * r;
  EXPECT_NEAR(covered, area, area * 0.03f);

  // Pixel by pixel close to the true sphere's lighting (the mesh is lit per
  // vertex and shaded between them).
  int compared = 0, worst = 0;
  for (int y = int(cy - r); y <= int(cy + r); y += 7)
    for (int x = int(cx - r); x <= int(cx + r); x += 7) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      if (dx * dx + dy * dy > 0.9f * 0.9f * r * r) continue;
      int want[3];
      ASSERT_TRUE(Expected(x, y, want)) << x << ", " << y;
      Pixel p = At(x, y);
      int diff = std::max({std::abs(p.r - want[0]), std::abs(p.g - want[1]), std::abs(p.b - want[2])});
      worst = std::max(worst, diff);
      EXPECT_LE(diff, 8) << "pixel " << x << ", " << y << " is (" << p.r << ", " << p.g << ", " << p.b
                         << "), a sphere gives (" << want[0] << ", " << want[1] << ", " << want[2] << ")";
      ++compared;
    }
  EXPECT_GT(compared, 1500);
  std::printf("compared %d pixels, worst difference %d\n", compared, worst);

  // Brighter towards the light: along the diameter from the upper left to the
  // lower right the red channel falls, down to ambient only.
  int previous = 256;
  for (float f = -0.8f; f <= 0.81f; f += 0.2f) {
    Pixel p = At(int(cx + f * 0.7071f * r), int(cy + f * 0.7071f * r));
    float lambert = 0;
    int want[3];
    Expected(int(cx + f * 0.7071f * r), int(cy + f * 0.7071f * r), want, &lambert);
    if (lambert > 0.05f) {
      EXPECT_LT(p.r, previous) << "at " << f;
    }
    previous = p.r;
  }
  Pixel far = At(int(cx + 0.6f * r), int(cy + 0.6f * r));
  EXPECT_TRUE(Near(far, Channel(kMaterial[0] * 0.15f), Channel(kMaterial[1] * 0.15f), Channel(kMaterial[2] * 0.15f), 2));
  Pixel lit = At(int(cx - 0.45f * r), int(cy - 0.45f * r));
  EXPECT_GT(lit.r, 200);
  EXPECT_GT(lit.r, lit.g);
  EXPECT_GT(lit.g, lit.b);
}

TEST_F(MeshPixelTest, DrawVariantsPlaceTheSphereWhereTheMatrixSays) {
  Mesh* ball = WriteAndLoadSphere();
  ASSERT_NE(ball, nullptr);
  Begin();
  // Left: moved; right: squashed flat in y; the middle stays empty.
  ball->DrawAt(V(-1.6f, 0, -8));
  ball->DrawScaled(V(1.6f, 0, -8), V(0.5f, 0.2f, 0.5f));
  End();
  auto Projected = [&](float x, float y, float z, float* sx, float* sy) {
    D3DMATRIX p;
    Dev()->GetTransform(D3DTS_PROJECTION, &p);
    float v[3] = {x, y, z};
    D3DXVec3TransformCoord(v, v, p.m);
    *sx = (v[0] + 1) * 400;
    *sy = (1 - v[1]) * 300;
  };
  float lx, ly, rx, ry;
  Projected(-1.6f, 0, 8, &lx, &ly);
  Projected(1.6f, 0, 8, &rx, &ry);
  auto Background = [&](float x, float y) {
    return bool(Near(At(int(x), int(y)), kBackground[0], kBackground[1], kBackground[2], 1));
  };
  EXPECT_FALSE(Background(lx, ly));
  EXPECT_FALSE(Background(rx, ry));
  EXPECT_TRUE(Background(400, 300));
  // The squashed one is wide but low.
  float px, py;
  Projected(1.6f + 0.4f, 0, 8, &px, &py);
  EXPECT_FALSE(Background(px, ry));
  Projected(1.6f, 0.3f, 8, &px, &py);
  EXPECT_TRUE(Background(rx, py));
  Projected(-1.6f, 0.8f, 8, &px, &py);
  EXPECT_FALSE(Background(lx, py));
}

// The generated test models, side by side, for a look
// (QV_SAVE_SHOTS=1 keeps the picture).
TEST_F(MeshPixelTest, TheGamesTestModelsDrawAsSolidShapes) {
  std::string here = m_dir.Path();
  if (access(QV_TEST_DATA_DIR "/gfx/test/stand.mkg", R_OK) != 0)
    GTEST_SKIP() << "the test models are not generated";
  ASSERT_EQ(chdir(QV_TEST_DATA_DIR), 0);
  struct Item {
    const char* path;
    float scale;
    float x;
  } items[] = {{"gfx\\test\\sphere.mkf", 0.02f, -2.2f}, {"gfx\\test\\gem.mkf", 0.02f, 0}, {"gfx\\test\\stand.mkg", 0.02f, 2.2f}};
  Mesh* meshes[3];
  for (int i = 0; i < 3; ++i) meshes[i] = engine->LoadMesh(items[i].path, items[i].scale, MESH_ALIGN_CENTRE);
  ASSERT_EQ(chdir(here.c_str()), 0);
  ASSERT_EQ(boxes.Count(), 0u) << "a test model is missing: " << boxes.Boxes()[0].text;
  Begin();
  for (int i = 0; i < 3; ++i) {
    float b[6];
    meshes[i]->GetBounds(b);
    float size = std::max({b[3] - b[0], b[4] - b[1], b[5] - b[2]});
    ASSERT_GT(size, 0.0f) << items[i].path;
    float s = 1.6f / size;
    // A three-quarter view from a little above.
    MatrixStack::PushMatrix();
    MatrixStack::Translate(items[i].x, 0, -7);
    MatrixStack::RotateX(-20);
    MatrixStack::RotateY(35);
    MatrixStack::Scale(s, s, s);
    meshes[i]->Draw();
    MatrixStack::PopMatrix();
  }
  End();
  D3DMATRIX p;
  Dev()->GetTransform(D3DTS_PROJECTION, &p);
  for (int i = 0; i < 3; ++i) {
    float v[3] = {items[i].x, 0, 7};
    D3DXVec3TransformCoord(v, v, p.m);
    Pixel c = At(int((v[0] + 1) * 400), 300);
    EXPECT_FALSE(Near(c, kBackground[0], kBackground[1], kBackground[2], 1)) << items[i].path;
  }
  if (std::getenv("QV_SAVE_SHOTS")) SaveShot(".models");
}
