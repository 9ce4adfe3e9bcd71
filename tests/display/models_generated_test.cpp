// Generated models lit on the screen: the generated test sphere, gem,
// stand group and ring (read from its pre-processed twin), with a quantised
// torus and a float-layout cylinder written here, each in its own colour
// under one light. Every model is a solid shape
// inside its own slot, brighter on the side the light comes from; the
// picture goes to <build>/display-shots/ to be looked at.
#include "render_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unistd.h>

#include "engine/render/Mesh.h"
#include "engine/render/MkfMesh.h"
#include "platform/MessageQueue.h"
#include "platform/d3dx/D3DXMath.h"
#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/modelgen/lib/ShapeOps.h"
#include "tools/modelgen/lib/Shapes.h"

namespace {

const int kBackground[3] = {31, 36, 56};  // the clear colour (0.12, 0.14, 0.22)

struct Slot {
  const char* path;  // as the game names it
  float scale;
  float colour[3];
  float x, y;  // where it stands, in front of the eye
  float turnX, turnY;
};

class ModelsDisplayTest : public RenderDisplayTest {
 protected:
  void TearDown() override {
    RenderDisplayTest::TearDown();
    ClearMessageQueue();
  }

  // Where a point in front of the eye lands on the screen.
  void Project(float x, float y, float z, int* sx, int* sy) {
    D3DMATRIX p;
    Dev()->GetTransform(D3DTS_PROJECTION, &p);
    float v[3] = {x, y, z};  // the stack's -z in front is +z for the projection
    D3DXVec3TransformCoord(v, v, p.m);
    *sx = int((v[0] + 1) * 400);
    *sy = int((1 - v[1]) * 300);
  }
  bool Background(int x, int y) const {
    return bool(Near(At(x, y), kBackground[0], kBackground[1], kBackground[2], 2));
  }
  static int Brightness(const Pixel& p) { return p.r + p.g + p.b; }
};

}  // namespace

TEST_F(ModelsDisplayTest, GeneratedModelsAreLitSolidShapes) {
  if (access(QV_TEST_DATA_DIR "/gfx/test/stand.mkg", R_OK) != 0)
    GTEST_SKIP() << "the test models are not generated";
  // The generated test models beside two written here: a ring in the
  // quantised layout and a capped tube stored large for the loader's scale.
  ASSERT_EQ(symlink(QV_TEST_DATA_DIR "/gfx", m_dir.Join("gfx").c_str()), 0);
  std::string error;
  modelgen::ToolModel ring = modelgen::ToolModel::FromShape(modelgen::MakeTorus(0.6f, 0.22f, 48, 20));
  ASSERT_TRUE(modelgen::WriteModelFile(m_dir.Join("made/ring.mkf"), ring, "mkf4", &error)) << error;
  modelgen::Shape tube = modelgen::MakeCylinder(30.0f, 70.0f, 40);
  modelgen::TransformShape(tube, modelgen::Mat4::Translation(0, 35.0f, 0));
  ASSERT_TRUE(modelgen::WriteModelFile(m_dir.Join("made/tube.mkf"), modelgen::ToolModel::FromShape(tube), "mkf1",
                                       &error))
      << error;

  const float z = 9.0f;  // every model this far in front of the eye
  Slot slots[] = {
      {"gfx\\test\\sphere.mkf", 0.02f, {0.85f, 0.35f, 0.25f}, -2.3f, 0.95f, 0, 0},
      {"gfx\\test\\gem.mkf", 1.0f, {0.3f, 0.75f, 0.4f}, 0, 0.95f, 30, 20},
      {"gfx\\test\\stand.mkg", 0.02f, {0.8f, 0.7f, 0.35f}, 2.3f, 0.95f, 20, 30},
      {"made\\ring.mkf", 1.0f, {0.35f, 0.5f, 0.9f}, -2.3f, -1.1f, 60, 0},
      {"made\\tube.mkf", 0.02f, {0.75f, 0.75f, 0.8f}, 0, -1.1f, 25, 0},
      // Read from its pre-processed twin "twin.mkfo".
      {"gfx\\test\\twin.mkf", 0.02f, {0.8f, 0.35f, 0.75f}, 2.3f, -1.1f, 50, 20},
  };
  const int n = sizeof slots / sizeof slots[0];
  Mesh* meshes[n];
  for (int i = 0; i < n; ++i) {
    meshes[i] = engine->LoadMesh(slots[i].path, slots[i].scale, MESH_ALIGN_CENTRE);
    ASSERT_NE(meshes[i], nullptr);
    EXPECT_GT(meshes[i]->GetFaceCount(), 20) << slots[i].path;
  }
  ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;
  EXPECT_EQ(meshes[2]->GetSubMeshCount(), 2);
  // The twin was read in place of the plain file: its own animation, not the
  // default one a scaled "mkf1" model gets, and the same size.
  const ModelBody& twin = static_cast<MkfMesh*>(meshes[5])->m_body;
  ASSERT_EQ(twin.anims.GetSize(), 1);
  EXPECT_STREQ(twin.anims[0].name.c_str(), "spin");
  float twinBox[6];
  meshes[5]->GetBounds(twinBox);
  EXPECT_NEAR(twinBox[3] - twinBox[0], (40.0f + 15.0f) * 2 * 0.02f, 0.02f);

  const float light[4] = {0.85f, 0.85f, 0.85f, 1}, ambient[4] = {0.25f, 0.25f, 0.28f, 1};
  const float shine[4] = {0.3f, 0.3f, 0.3f, 1};
  const float lightDir[3] = {0.5f, -0.55f, 0.67f};  // from the upper left, behind the eye
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->ClearToColor(0.12f, 0.14f, 0.22f);
  engine->SetState(ES_TEXTURE, 0);
  engine->SetState(ES_SPECULAR, 1);
  Dev()->SetRenderState(D3DRS_AMBIENT, 0);
  // Each model is sized by the modelview, which would scale its normals too.
  Dev()->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
  engine->SetLightColors(light, ambient, light);
  engine->SetLightDirection(lightDir);
  engine->SetMaterialSpecular(30.0f, shine);
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  float size[n];
  for (int i = 0; i < n; ++i) {
    float b[6];
    meshes[i]->GetBounds(b);
    size[i] = std::max({b[3] - b[0], b[4] - b[1], b[5] - b[2]});
    ASSERT_GT(size[i], 0.0f) << slots[i].path;
    const float s = 1.5f / size[i];
    const float c[4] = {slots[i].colour[0], slots[i].colour[1], slots[i].colour[2], 1};
    engine->SetMaterialColors(c, c);
    MatrixStack::PushMatrix();
    MatrixStack::Translate(slots[i].x, slots[i].y, -z);
    MatrixStack::RotateX(slots[i].turnX);
    MatrixStack::RotateY(slots[i].turnY);
    MatrixStack::Scale(s, s, s);
    meshes[i]->Draw();
    MatrixStack::PopMatrix();
  }
  Grab();
  Dev()->SetRenderState(D3DRS_NORMALIZENORMALS, 0);
  engine->EndFrame();
  SaveShot();

  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(slots[i].path);
    int cx, cy, edgeX, edgeY;
    Project(slots[i].x, slots[i].y, z, &cx, &cy);
    // Half the slot: the models stand 2.3 apart at least, each 1.5 across
    // at most along its longest side (its diagonal may reach a little more).
    Project(slots[i].x + 1.1f, slots[i].y + 1.05f, z, &edgeX, &edgeY);
    const int rx = edgeX - cx, ry = cy - edgeY;
    ASSERT_GT(rx, 40);
    // Its ink: covered pixels in the slot, and the box they fill.
    int covered = 0, left = 800, right = 0, top = 600, bottom = 0;
    for (int y = std::max(0, cy - ry); y < std::min(600, cy + ry); ++y)
      for (int x = std::max(0, cx - rx); x < std::min(800, cx + rx); ++x)
        if (!Background(x, y)) {
          ++covered;
          left = std::min(left, x);
          right = std::max(right, x + 1);
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
        }
    ASSERT_GT(covered, 1500) << "the model shows";
    // Clear of the slot's sides: nothing runs into its neighbours.
    EXPECT_GT(left, cx - rx);
    EXPECT_LT(right, cx + rx);
    EXPECT_GT(top, cy - ry);
    EXPECT_LT(bottom, cy + ry);
    // Lit: the rim towards the light (upper left) is brighter than the rim
    // away from it, which is still above black (ambient). The rims are the
    // bands of the box's diagonal beyond a third of its reach either way.
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    const int reach = (right - left + bottom - top) / 2;
    long litSum = 0, darkSum = 0;
    int litCount = 0, darkCount = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        if (Background(x, y)) continue;
        const int along = (x - midX) + (y - midY);
        if (along < -reach / 3) {
          litSum += Brightness(At(x, y));
          ++litCount;
        } else if (along > reach / 3) {
          darkSum += Brightness(At(x, y));
          ++darkCount;
        }
      }
    ASSERT_GT(litCount, 100);
    ASSERT_GT(darkCount, 100);
    const int lit = int(litSum / litCount), dark = int(darkSum / darkCount);
    EXPECT_GT(lit, dark + 40) << "upper left " << lit << ", lower right " << dark;
    EXPECT_GT(dark, 30);
    // Its own colour: on average the material's strongest channel leads.
    long sum[3] = {0, 0, 0};
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (!Background(x, y)) {
          Pixel p = At(x, y);
          sum[0] += p.r;
          sum[1] += p.g;
          sum[2] += p.b;
        }
    const float* col = slots[i].colour;
    const int lead = int(std::max_element(col, col + 3) - col);
    if (col[lead] > 0.2f + std::max({col[(lead + 1) % 3], col[(lead + 2) % 3]})) {
      EXPECT_GT(sum[lead], sum[(lead + 1) % 3] * 11 / 10);
      EXPECT_GT(sum[lead], sum[(lead + 2) % 3] * 11 / 10);
    }
  }
  // The ring's hole shows the background through it.
  int rx, ry;
  Project(slots[3].x, slots[3].y, z, &rx, &ry);
  EXPECT_TRUE(Background(rx, ry));
}
