// The current colour (material and vertex colour), the material, light 0.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"

namespace {

// Drives the engine's colour, material and light setters on a headless device and checks where
// each value lands. Colour calls feed two places: floats go unchanged into the device's material,
// while a packed ARGB copy is kept in g_dx8. The two helpers return snapshots of the device state,
// so a test has to read again after each engine call to see its effect.
class ColoursTest : public HeadlessEngineTest {
 protected:
  D3DMATERIAL8 Material() {
    D3DMATERIAL8 m = {};
    Dev()->GetMaterial(&m);
    return m;
  }
  D3DLIGHT8 Light() {
    D3DLIGHT8 l = {};
    Dev()->GetLight(0, &l);
    return l;
  }
};

// Each channel is multiplied by 255, cut to an integer and masked to eight bits, with no clamping
// or rounding. So 0.5 gives 127.5 and 0x7F, while 1.5 gives 382, which wraps to 126 or 0x7E. Alpha
// takes the top byte.
TEST(ColourPacking, IntegerPartTimes255ModuloTheByte) {
  struct Case {
    float r, g, b, a;
    uint32_t packed;
  } cases[] = {
      {1, 0.5f, 0, 1, 0xFFFF7F00},    {0, 0, 0, 0, 0x00000000},       {1, 1, 1, 1, 0xFFFFFFFF},
      {1.5f, 0, 0, 1, 0xFF7E0000},    {0.999f, 0.001f, 0.5f, 0.25f, 0x3FFE007F},
      {2.0f, 0, 0, 0, 0x00FE0000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PackColor(c.r, c.g, c.b, c.a), c.packed) << c.r << " " << c.g << " " << c.b << " " << c.a;
}

TEST_F(ColoursTest, SetColor4fSetsMaterialAndVertexColour) {
  engine->SetColor4f(1, 0.5f, 0, 1);
  EXPECT_EQ(g_dx8.vertexColor, 0xFFFF7F00u);
  D3DMATERIAL8 m = Material();
  EXPECT_EQ(m.Diffuse.g, 0.5f);
  EXPECT_EQ(m.Ambient.g, 0.5f);
  engine->SetColor4f(1.5f, 0, 0, 1);
  // The packed red wraps to 126, while the material below keeps the unclamped 1.5.
  EXPECT_EQ((g_dx8.vertexColor >> 16) & 0xFF, 126u);
  EXPECT_EQ(Material().Diffuse.r, 1.5f);
  const float c[4] = {0.2f, 0.4f, 0.6f, 0.8f};
  engine->SetColor4fv(c);
  EXPECT_EQ(Material().Diffuse.a, 0.8f);
  EXPECT_EQ(g_dx8.vertexColor, PackColor(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST_F(ColoursTest, SetAlphaChangesTheMaterialButNotTheVertexColour) {
  engine->SetColor4f(1, 1, 1, 1);
  engine->SetAlpha(0.5f);
  EXPECT_EQ(g_dx8.vertexColor, 0xFFFFFFFFu);
  D3DMATERIAL8 m = Material();
  EXPECT_EQ(m.Diffuse.a, 0.5f);
  EXPECT_EQ(m.Ambient.a, 0.5f);
  EXPECT_EQ(m.Ambient.r, 1.0f);
}

TEST_F(ColoursTest, SetColorARGBAndTheSelector) {
  engine->SetColorARGB(0x80FF0000);
  EXPECT_EQ(g_dx8.vertexColor, 0x80FF0000u);
  D3DMATERIAL8 m = Material();
  EXPECT_EQ(m.Diffuse.r, 1.0f);
  EXPECT_EQ(m.Diffuse.g, 0.0f);
  EXPECT_FLOAT_EQ(m.Diffuse.a, 128.0f / 255.0f);
  engine->SetColor(EC_VERTEX, 0, 0, 1, 1);
  EXPECT_EQ(g_dx8.vertexColor, 0xFF0000FFu);
  engine->SetColor(EC_CLEAR, 1, 0, 0, 1);
  EXPECT_EQ(g_dx8.clearColor, 0xFFFF0000u);
  engine->SetColor(2, 0, 1, 0, 1);  // neither: nothing
  EXPECT_EQ(g_dx8.vertexColor, 0xFF0000FFu);
  EXPECT_EQ(g_dx8.clearColor, 0xFFFF0000u);
}

TEST_F(ColoursTest, DefaultLightingAndTheLightOperations) {
  D3DLIGHT8 l = Light();
  EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(l.Specular.r, 0.8f);
  EXPECT_EQ(l.Ambient.g, 0.9f);
  // The default direction is stored normalised: the length is the square root of 1.31, about
  // 1.145, so x is near 0.437 and z near 0.786.
  float n = std::sqrt(0.25f + 0.25f + 0.81f);
  EXPECT_NEAR(l.Direction.x, 0.5f / n, 1e-6);
  EXPECT_NEAR(l.Direction.z, 0.9f / n, 1e-6);
  D3DMATERIAL8 m = Material();
  EXPECT_EQ(m.Specular.r, 0.5f);
  EXPECT_EQ(m.Power, 7.0f);
  EXPECT_EQ(m.Emissive.a, 0.0f);

  const float dir[3] = {0, -2, 0};
  engine->SetLightDirection(dir);
  // The setter normalises too, so a length of 2 comes back as 1.
  EXPECT_EQ(Light().Direction.y, -1.0f);
  const float d[4] = {0.1f, 0.2f, 0.3f, 1}, a[4] = {0.4f, 0.5f, 0.6f, 1}, s[4] = {0.7f, 0.8f, 0.9f, 1};
  engine->SetLightColors(d, a, s);
  l = Light();
  EXPECT_EQ(l.Diffuse.g, 0.2f);
  EXPECT_EQ(l.Ambient.g, 0.5f);
  EXPECT_EQ(l.Specular.g, 0.8f);
  // Ambient comes first here, whereas SetLightColors takes diffuse first. Swapped arguments would
  // show as 0.3 in Ambient.b.
  engine->SetMaterialColors(a, d);
  EXPECT_EQ(Material().Ambient.b, 0.6f);
  EXPECT_EQ(Material().Diffuse.b, 0.3f);
  engine->SetMaterialSpecular(20, s);
  EXPECT_EQ(Material().Power, 20.0f);
  EXPECT_EQ(Material().Specular.r, 0.7f);
  const float amb[4] = {0.5f, 0.25f, 1, 1};
  engine->SetAmbientColor(amb);
  // Packed by the same truncation: 0.5 gives 7F, 0.25 gives 3F and 1 gives FF.
  EXPECT_EQ(RS(D3DRS_AMBIENT), 0xFF7F3FFFu);
}

}  // namespace
