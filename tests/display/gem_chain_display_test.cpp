// The gem passes on the real engine: a red gem, a two-layer gem (green under
// blue), a yellow gem and a rainbow gem side by side, seen from a little
// above. Each shows in its colour, a second layer stands smaller above the
// first, and the rainbow gem shows its bands. QV_SAVE_SHOTS=1 keeps the
// picture.
#include <cmath>

#include "render_fixture.h"

#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/modelgen/lib/Shapes.h"
#include "tools/picgen/lib/PictureFiles.h"
#include "support/ResetModules.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"

namespace {

struct Centroid {
  double x = 0, y = 0;
  int n = 0;
  void Add(int px, int py) {
    x += px;
    y += py;
    ++n;
  }
  double X() const { return n ? x / n : -1; }
  double Y() const { return n ? y / n : -1; }
};

class GemChainDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    RenderDisplayTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ResetModules();
    g_pfnCallScript = nullptr;
    g_pfnCallScript3 = nullptr;
    // A ball of radius 9 model units: 0.12 world units at the gem scale.
    std::string error;
    modelgen::ToolModel ball = modelgen::ToolModel::FromShape(modelgen::MakeSphere(9.0f, 32, 16));
    ASSERT_TRUE(modelgen::WriteModelFile(m_dir.Join("gfx/shaiba.mkf"), ball, "mkf1", &error)) << error;
    // A flat disc under each gem for its shadow.
    modelgen::ToolModel disc = modelgen::ToolModel::FromShape(modelgen::MakeCylinder(2.6f, 0.02f, 24));
    ASSERT_TRUE(modelgen::WriteModelFile(m_dir.Join("gfx/shadow/shadow10.mkf"), disc, "mkf1", &error)) << error;
    WritePictures();
    LoadGemResources();
  }
  void TearDown() override {
    RenderDisplayTest::TearDown();
    ResetModules();
  }

  // The gem's pictures: a plain white ball (the layer colour shows as it
  // is), rainbow bands, a soft round shadow, and plain icons.
  void WritePictures() {
    using namespace picgen;
    Picture white(16, 16, MakeRgba(255, 255, 255));
    ASSERT_TRUE(WriteJpeg(white, m_dir.Join("gfx/shaiba5.jpg")));
    Picture bands(64, 64);
    const Rgba hues[4] = {MakeRgba(255, 40, 40), MakeRgba(40, 255, 40), MakeRgba(40, 40, 255), MakeRgba(255, 255, 40)};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) bands.Set(x, y, hues[(x / 8) % 4]);
    ASSERT_TRUE(WriteJpeg(bands, m_dir.Join("gfx/shaibaRainbow.jpg")));
    Picture blob(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
        blob.Set(x, y, MakeRgba(255, 255, 255, int(255 * std::max(0.0f, 1.0f - d))));
      }
    ASSERT_TRUE(WritePng(blob, m_dir.Join("gfx/shadow/flare2.png")));
    const char* others[] = {"gfx/shaiba_trail.png", "effects/star_5.png", "gfx/bonus_rollback.png",
                            "gfx/bonus_stop.png", "gfx/bonus_fireball.png", "gfx/bonus_eye.png",
                            "gfx/bonus_burning.png", "gfx/bonus_ice.png", "gfx/bonus_rock.png",
                            "gfx/bonus_rainbow.png", "gfx/bonus_random.png", "gfx/bonus_random_firing.png",
                            "gfx/bonus_money.png", "gfx/bonus_speed.png", "gfx/bonus_luck.png"};
    for (const char* name : others) {
      ASSERT_TRUE(MakeParentFolders(m_dir.Join(name)));
      ASSERT_TRUE(WritePng(white, m_dir.Join(name)));
    }
  }

  Gem Make(float x, std::initializer_list<int> colours) {
    Gem g;
    g.Init();
    g.m_layers = 0;
    for (int c : colours) g.m_colors[g.m_layers++] = c;
    g.SetAllLayerColors();
    g.m_segment = 2;  // on the track, not in the hole
    g.m_pathX = x;
    g.m_pathZ = 0.0f;
    g.m_height = 0.0f;
    g.m_rot.y = 0.0f;
    g.SetDrawPosition();
    return g;
  }
};

TEST_F(GemChainDisplayTest, GemsShowTheirColoursAndStackTheirLayers) {
  ASSERT_GT(g_gemTopHeight, 0.1f);
  ASSERT_LT(g_gemTopHeight, 0.14f);
  Gem gems[] = {Make(-0.45f, {0}), Make(-0.15f, {1, 2}), Make(0.15f, {3}), Make(0.45f, {0})};
  gems[3].m_rainbow = 1;

  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->ClearToColor(0.1f, 0.1f, 0.2f);
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  MatrixStack::Translate(0, -0.05f, -1.6f);
  MatrixStack::RotateX(25);
  engine->SetDefaultLighting(0);
  Gem::BeginDraw();
  for (Gem& g : gems) g.Draw();
  Gem::SetLight();
  Gem::BeginShadows();
  for (Gem& g : gems) {
    g.SetDrawPosition();
    g.DrawShadow();
  }
  Grab();
  engine->EndFrame();
  if (std::getenv("QV_SAVE_SHOTS")) SaveShot();

  // Each gem stands in its own column of the picture, 178 pixels apart.
  struct Quarter {
    Centroid red, green, blue, yellow;
  } q[4];
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const Pixel p = At(x, y);
      const bool hiR = p.r > 140, hiG = p.g > 140, hiB = p.b > 140;
      const bool loR = p.r < 90, loG = p.g < 90, loB = p.b < 90;
      const int column = (x - 44) / 178;
      if (column < 0 || column > 3) continue;
      Quarter& k = q[column];
      if (hiR && loG && loB) k.red.Add(x, y);
      if (hiG && loR && loB) k.green.Add(x, y);
      if (hiB && loR && loG) k.blue.Add(x, y);
      if (hiR && hiG && loB) k.yellow.Add(x, y);
    }
  // A red gem, nothing else there.
  EXPECT_GT(q[0].red.n, 300);
  EXPECT_EQ(q[0].green.n + q[0].blue.n + q[0].yellow.n, 0);
  // Green under blue: the blue layer is the smaller ball on top.
  EXPECT_GT(q[1].green.n, 300);
  EXPECT_GT(q[1].blue.n, 100);
  EXPECT_LT(q[1].blue.n, q[1].green.n);
  EXPECT_NEAR(q[1].blue.X(), q[1].green.X(), 15.0);
  EXPECT_LT(q[1].blue.Y(), q[1].green.Y() - 10.0);
  EXPECT_EQ(q[1].red.n, 0);
  // Yellow.
  EXPECT_GT(q[2].yellow.n, 300);
  EXPECT_EQ(q[2].blue.n + q[2].green.n, 0);
  // The rainbow gem shows its bands, not its colour index.
  EXPECT_GT(q[3].green.n, 20);
  EXPECT_GT(q[3].blue.n, 20);
  EXPECT_GT(q[3].yellow.n, 20);
}

}  // namespace
