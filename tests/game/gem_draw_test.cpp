// What the gem passes draw, read from the recording engine: layers stacked
// by the model's height, the fall into the hole, fading, rainbow gems, the
// bonus icon's blinking, shadows, glints and shots; and the shared resources.
#include <cmath>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/RecordingMesh.h"
#include "support/TempDir.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/GemColors.h"
#include "game/chain/GemResources.h"
#include "game/track/Path.h"

namespace {

// Bounds and load failures are registered in the recording engine under this path, so it must
// match the path that LoadGemResources asks for, backslash included.
const char kGemModel[] = "gfx\\shaiba.mkf";

// Gives the tests loaded gem resources, a simple straight track and an empty call record. Tests
// draw a gem and then compare the recorded mesh draws, colours and texture binds by position, so
// the order of drawing is part of what they check.
class GemDrawTest : public GameRulesTest {
 protected:
  // The order matters: the base sets up the engine, the bounds must be known before loading
  // because the layer heights are derived from them, and the final Clear removes the loading calls
  // so that a test sees its own draws. Clear does not drop the list of loaded textures, which a
  // later test counts.
  void SetUp() override {
    GameRulesTest::SetUp();
    // The lowest corner comes first, then the highest; the top of 0.1 becomes g_gemTopHeight.
    const float bounds[6] = {-0.1f, -0.1f, -0.1f, 0.1f, 0.1f, 0.1f};
    E().SetMeshBounds(kGemModel, bounds);
    LoadGemResources();
    // A straight track along +z: entry, five segments, the hole.
    for (int i = 0; i < 8; ++i) g_levelPath.AppendPoint(0.0f, static_cast<float>(i) - 1.0f);
    g_levelPath.Recalculate();
    E().Clear();
  }
  // Builds a gem in the middle of segment 2. That segment starts at z = 1, so fraction 0.5 matches
  // the path z of 1.5. Colours are filled in for three layers whatever the layer count, and
  // SetDrawPosition comes last because it takes the path position and height set above it.
  Gem Chain(int layers) {
    Gem g;
    g.Init();
    g.m_layers = layers;
    const int colours[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) g.m_colors[i] = colours[i];
    g.SetAllLayerColors();
    g.m_segment = 2;
    g.m_fraction = 0.5f;
    g.m_pathX = 0.0f;
    g.m_pathZ = 1.5f;
    g.m_height = 0.02f;
    g.SetDrawPosition();
    return g;
  }
  // Picks out the mesh operations by their "Mesh." prefix and keeps their order. The result is a
  // copy, so it stays valid after the record is cleared.
  std::vector<EngineCall> MeshDraws() const {
    std::vector<EngineCall> out;
    for (const EngineCall& c : E().calls)
      if (c.op.compare(0, 5, "Mesh.") == 0) out.push_back(c);
    return out;
  }
  RecordingEngine& E() { return GameRulesTest::E(); }
  // Lets the const MeshDraws reach the base's non-const accessor. The cast is valid because the
  // fixture object itself is not const.
  const RecordingEngine& E() const { return const_cast<GemDrawTest*>(this)->GameRulesTest::E(); }
};

// The layer heights shrink by 0.7 from one to the next: 0.07, 0.049, 0.0343. The mesh scales
// follow the same ratio, so drawn size and stacking distance stay in step.
TEST_F(GemDrawTest, ResourcesAndLayerHeights) {
  EXPECT_FLOAT_EQ(g_gemTopHeight, 0.1f);
  EXPECT_FLOAT_EQ(g_gemLayerHeights[0], 0.07f);
  EXPECT_FLOAT_EQ(g_gemLayerHeights[1], 0.07f * 0.7f);
  EXPECT_FLOAT_EQ(g_gemLayerHeights[2], 0.07f * 0.7f * 0.7f);
  ASSERT_NE(g_gemMesh, nullptr);
  const RecordingMesh* layers[3] = {static_cast<RecordingMesh*>(g_gemLayerMeshes[0]),
                                    static_cast<RecordingMesh*>(g_gemLayerMeshes[1]),
                                    static_cast<RecordingMesh*>(g_gemLayerMeshes[2])};
  EXPECT_FLOAT_EQ(layers[0]->m_scale, 0.013333333f);
  EXPECT_FLOAT_EQ(layers[1]->m_scale, 0.0093333333f);
  EXPECT_FLOAT_EQ(layers[2]->m_scale, 0.0065333333f);
  for (const RecordingMesh* m : layers) EXPECT_EQ(m->m_flags, 8);
  EXPECT_FLOAT_EQ(static_cast<RecordingMesh*>(g_shadowMesh)->m_scale, 0.058f);
  EXPECT_EQ(static_cast<RecordingTexture*>(g_bonusIcons[12])->m_path, "gfx\\bonus_luck.png");
  EXPECT_EQ(static_cast<RecordingTexture*>(g_gemTexture)->m_flags, 5);
  EXPECT_EQ(E().textures.size(), 19u);  // 5 named, the unused second shadow, 13 icons
  EXPECT_FLOAT_EQ(g_shadowOffset.y, -0.018f);
}

TEST_F(GemDrawTest, AMissingGemModelFallsBackWithAMessage) {
  TempDir dir;
  // The folder is made before the load, because the message about the missing model is written to
  // a log inside it.
  dir.MakeDir("_save");
  // The failure is registered before a second load, which replaces what SetUp loaded: the mesh
  // becomes null and the fallback height takes over, so the layer heights remain above zero.
  E().FailMesh(kGemModel);
  LoadGemResources();
  EXPECT_EQ(g_gemMesh, nullptr);
  EXPECT_FLOAT_EQ(g_gemTopHeight, kFallbackGemTopHeight);
  EXPECT_GT(g_gemLayerHeights[2], 0.0f);
  EXPECT_NE(dir.ReadFile("_save/log.txt").find("Gem model 'gfx\\shaiba.mkf' has no height"), std::string::npos);
  // Drawing with the missing meshes draws nothing and does not fail.
  Gem g = Chain(3);
  g.Draw();
  g.DrawShot();
}

TEST_F(GemDrawTest, LayersStackUpwardsEachInItsColour) {
  for (int layers = 1; layers <= 3; ++layers) {
    SCOPED_TRACE(layers);
    E().Clear();
    // A new gem is built for each count, because Draw leaves m_pos.y raised and a second draw of
    // the same gem would start too high.
    Gem g = Chain(layers);
    g.Draw();
    const std::vector<EngineCall> draws = MeshDraws();
    ASSERT_EQ(static_cast<int>(draws.size()), layers);
    float y = 0.02f;
    // A layer is drawn at the height reached so far, and its own height is then added: 0.02, 0.09
    // and 0.139, ending at about 0.1733 for three layers.
    for (int i = 0; i < layers; ++i) {
      EXPECT_EQ(draws[i].op, "Mesh.DrawRotY");
      EXPECT_EQ(draws[i].object, g_gemLayerMeshes[i]);
      EXPECT_NEAR(draws[i].args[1], y, 1e-6);
      y += g_gemLayerHeights[i];
    }
    const std::vector<EngineCall> colours = E().Calls("SetColor4f");
    ASSERT_EQ(static_cast<int>(colours.size()), layers);
    EXPECT_FLOAT_EQ(colours[0].args[0], g_gemColors[0][0]);
    if (layers > 1) {
      // Chain gives the second layer colour 2, so its blue comes from row 2 of the table.
      EXPECT_FLOAT_EQ(colours[1].args[2], g_gemColors[2][2]);
    }
    EXPECT_NEAR(g.m_pos.y, y, 1e-6);  // left raised by the layers drawn
  }
}

// Draw itself notices a gem with no layers and clears m_alive; nothing is drawn for it. A gem at
// segment 0 or with m_hidden set is skipped too, in the shadow pass as well.
TEST_F(GemDrawTest, AGemWithoutLayersDiesAtItsNextDraw) {
  Gem g = Chain(0);
  g.Draw();
  EXPECT_EQ(g.m_alive, 0);
  EXPECT_TRUE(MeshDraws().empty());
  Gem off = Chain(2);
  off.m_segment = 0;  // not on the track yet
  off.Draw();
  off.DrawShadow();
  off.DrawBonusIcon();
  Gem hidden = Chain(2);
  hidden.m_hidden = 1;
  hidden.Draw();
  hidden.DrawShadow();
  EXPECT_TRUE(MeshDraws().empty());
}

TEST_F(GemDrawTest, FallingIntoTheHoleDarkensAndFades) {
  for (float f : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(f);
    E().Clear();
    Gem g = Chain(2);
    // The segment and fraction change after Chain has set the draw position, so Draw has to work
    // out m_pathZ for the fall by itself.
    g.m_segment = g_levelPath.GetCount() - 2;
    g.m_fraction = f;
    g.m_rot.y = 10.0f;
    g.Draw();
    const std::vector<EngineCall> draws = MeshDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].op, "Mesh.DrawAxisRotated");
    EXPECT_FLOAT_EQ(draws[0].args[3], 10.0f);       // yaw
    EXPECT_FLOAT_EQ(draws[0].args[7], 50.0f * f);  // tipping angle
    const PathPoint& p = g_levelPath[g.m_segment];
    EXPECT_NEAR(g.m_pathZ, p.z + p.length * f * 0.7f, 1e-5);
    const std::vector<EngineCall> colours = E().Calls("SetColor4f");
    const float s = 1.0f - f;
    EXPECT_FLOAT_EQ(colours[0].args[0], s * g_gemColors[0][0]);
    EXPECT_FLOAT_EQ(colours[0].args[3], (s + 1.0f) / 2.0f);
  }
}

// The lift is (1 - alpha) * 0.2: at alpha 0.25 the gem is 0.15 above its resting 0.02, and at full
// alpha the lift is zero. The drawn scale is slightly above alpha, 0.26.
TEST_F(GemDrawTest, FadingGemsGrowFromNothingAndRise) {
  Gem g = Chain(1);
  g.m_fading = 1;
  g.m_alpha = 0.25f;
  g.Draw();
  const std::vector<EngineCall> draws = MeshDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].op, "Mesh.DrawScaledRotated");
  EXPECT_NEAR(draws[0].args[1], 0.02f + 0.75f * 0.2f, 1e-6);
  EXPECT_FLOAT_EQ(draws[0].args[3], 0.26f);
  EXPECT_FLOAT_EQ(E().Calls("SetColor4f")[0].args[3], 0.25f);
}

// Three layers still give a single draw. The shared gem texture is bound again afterwards, or the
// gems drawn next would come out in the rainbow texture.
TEST_F(GemDrawTest, RainbowGemsDrawOneLayerInTheirOwnTexture) {
  Gem g = Chain(3);
  g.m_rainbow = 1;
  g.Draw();
  const std::vector<EngineCall> draws = MeshDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].object, g_gemLayerMeshes[0]);
  const std::vector<EngineCall> binds = E().Calls("Texture.Bind");
  ASSERT_EQ(binds.size(), 2u);
  EXPECT_EQ(binds[0].object, g_rainbowTexture);
  EXPECT_EQ(binds[1].object, g_gemTexture);
}

// While m_blinking is set, m_iconVisible decides whether the icon is drawn. The record is not
// cleared between the first two draws, so the count goes from 0 to 1.
TEST_F(GemDrawTest, BonusIconBlinksAndStaysInTheTable) {
  Gem g = Chain(1);
  g.m_bonus = BK_STOP;
  g.m_blinking = 1;
  g.m_iconVisible = 0;
  g.DrawBonusIcon();
  EXPECT_EQ(E().Count("DrawBillboard"), 0);  // hidden phase
  g.m_iconVisible = 1;
  g.DrawBonusIcon();
  ASSERT_EQ(E().Count("DrawBillboard"), 1);
  EXPECT_EQ(E().Calls("Texture.Bind").back().object, g_bonusIcons[BK_STOP]);
  const EngineCall bb = E().Calls("DrawBillboard")[0];
  EXPECT_FLOAT_EQ(bb.args[1], 0.02f + 0.08f);
  // Init leaves the glint size at 0, so the icon's size here is 5 * 0.02 = 0.1; a full glint of 1
  // would make it 0.11.
  EXPECT_FLOAT_EQ(bb.args[3], (0.5f * g.m_sparkle.m_size + 5.0f) * 0.02f);

  // Kinds outside the table are clamped to 0 or 7, and the clamped kind is written back into the
  // gem, not just used for the lookup.
  struct Case {
    int bonus, shown;
  } cases[] = {{12, 7}, {-3, 0}};
  for (const Case& c : cases) {
    g.m_bonus = c.bonus;
    g.DrawBonusIcon();
    EXPECT_EQ(E().Calls("Texture.Bind").back().object, g_bonusIcons[c.shown]);
    EXPECT_EQ(g.m_bonus, c.shown);
  }
  // BK_NONE means no icon and is not clamped to kind 0. A gem still being inserted shows no icon
  // either, even with a valid bonus.
  g.m_bonus = BK_NONE;
  E().Clear();
  g.DrawBonusIcon();
  g.m_bonus = BK_FIREBALL;
  g.m_inserting = 1;
  g.DrawBonusIcon();
  EXPECT_EQ(E().Count("DrawBillboard"), 0);
}

// The shadow is shifted to one side of the gem. Its y offset of -0.018 is subtracted, so it is
// drawn 0.018 above the gem's height of 0.02.
TEST_F(GemDrawTest, ShadowsAndGlints) {
  Gem g = Chain(1);
  Gem::BeginShadows();
  g.DrawShadow();
  const std::vector<EngineCall> draws = MeshDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].object, g_shadowMesh);
  EXPECT_FLOAT_EQ(draws[0].args[0], 0.02f);
  EXPECT_FLOAT_EQ(draws[0].args[1], 0.02f + 0.018f);
  EXPECT_FLOAT_EQ(draws[0].args[2], 1.5f - 0.02f);

  E().Clear();
  g.m_fading = 1;
  g.m_alpha = 0.5f;
  g.DrawShadow();
  const std::vector<EngineCall> colours = E().Calls("SetColor4f");
  // The first colour scales the shadow's alpha of 0.85 by the gem's 0.5. The second puts 0.85
  // back, so the next gem's shadow does not inherit the fade.
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_FLOAT_EQ(colours[0].args[3], 0.425f);
  EXPECT_FLOAT_EQ(colours[1].args[3], 0.85f);

  E().Clear();
  g.m_sparkle.m_size = 1.0f;
  g.DrawSparkle();
  ASSERT_EQ(E().Count("SetBillboardColor"), 1);
  // The gem is still fading at 0.5 from the step above, so the glint's alpha is halved to 0.275.
  EXPECT_FLOAT_EQ(E().Calls("SetBillboardColor")[0].args[3], 0.55f * 0.5f);
  EXPECT_FLOAT_EQ(E().Calls("DrawBillboard")[0].args[3], 0.14f);
  g.m_sparkleOn = 0;
  g.DrawSparkle();
  // The count stays at 1 because the record was not cleared: with m_sparkleOn at 0 the second call
  // adds nothing.
  EXPECT_EQ(E().Count("DrawBillboard"), 1);
}

// A shot is drawn as ball, shadow and trail, in that order. Its colour is looked up from
// m_colors[0] at draw time, which is why SetAllLayerColors is not needed here.
TEST_F(GemDrawTest, ShotsDrawBallShadowAndTrail) {
  Gem s;
  s.Init();
  s.m_flying = 1;
  s.m_colors[0] = 3;
  s.m_pos = Vec3{1.0f, 0.1f, 2.0f};
  s.m_heading = 45.0f;
  s.DrawShot();
  const std::vector<EngineCall> draws = MeshDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].object, g_gemMesh);
  EXPECT_EQ(draws[1].object, g_shadowMesh);
  // The shadow's height does not follow the shot, which is at y = 0.1.
  EXPECT_FLOAT_EQ(draws[1].args[1], 0.018f);  // on the floor
  EXPECT_EQ(draws[2].object, g_trailMesh);
  EXPECT_FLOAT_EQ(draws[2].args[4], 45.0f);
  EXPECT_FLOAT_EQ(E().Calls("SetColor4fv")[0].args[0], g_gemColors[3][0]);
  const EngineCall* trailColour = E().LastBefore("SetColor4f");
  ASSERT_NE(trailColour, nullptr);
  EXPECT_FLOAT_EQ(trailColour->args[3], 0.65f);
  // The light and specular come back to the level's.
  const std::vector<EngineCall> lights = E().Calls("SetLightDirection");
  ASSERT_EQ(lights.size(), 2u);
  EXPECT_FLOAT_EQ(lights[1].args[1], -0.5f);
}

// With -1 as the first argument the preview binds the rainbow texture over the gem texture. The
// filter is set twice, once before the drawing and once to change it back.
TEST_F(GemDrawTest, PreviewOfTheNextBall) {
  DrawGemPreview(-1, Vec3{0, 0.2f, 0}, Vec3{0, 30, 0}, 5);
  const std::vector<EngineCall> filters = E().Calls("SetTextureFilter");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_FLOAT_EQ(filters[0].args[1], 2.0f);
  EXPECT_FLOAT_EQ(filters[1].args[2], 2.0f);
  const std::vector<EngineCall> binds = E().Calls("Texture.Bind");
  ASSERT_EQ(binds.size(), 4u);  // the gem pass, the gem texture, the rainbow, the shadow
  EXPECT_EQ(binds[2].object, g_rainbowTexture);
  EXPECT_EQ(binds[3].object, g_shadowTexture);
  EXPECT_EQ(MeshDraws()[0].object, g_gemMesh);
}

TEST_F(GemDrawTest, BeginDrawUsesTheSessionsShine) {
  // BeginDraw reads these session fields when it is called, so they have to be set first.
  g_session.m_gemShine = 0.4f;
  g_session.m_gemLightY = -0.3f;
  Gem::BeginDraw();
  EXPECT_FLOAT_EQ(E().Calls("SetLightDirection")[0].args[1], -0.3f);
  const EngineCall spec = E().Calls("SetMaterialSpecular")[0];
  EXPECT_FLOAT_EQ(spec.args[0], 7.0f);
  EXPECT_FLOAT_EQ(spec.args[1], 0.4f);
  EXPECT_EQ(E().Calls("Texture.Bind")[0].object, g_gemTexture);
}

// The gem passes dim the light's ambient so lit colours stay under full
// scale; the scene after them gets the start-up's light back.
TEST_F(GemDrawTest, GemPassesDimTheAmbientLightAndSetLightGivesItBack) {
  Gem::BeginDraw();
  Gem::SetLight();
  const std::vector<EngineCall> lights = E().Calls("SetLightColors");
  ASSERT_EQ(lights.size(), 2u);
  // The recorded arguments come in groups of four: diffuse from 0, ambient from 4, specular from
  // 8. The loop compares the three colour parts and leaves out the fourth value of each group.
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(lights[0].args[k], 1.0f) << "diffuse";
    EXPECT_LT(lights[0].args[4 + k], 0.3f) << "ambient in the pass";
    EXPECT_FLOAT_EQ(lights[1].args[k], 1.0f) << "diffuse";
    EXPECT_FLOAT_EQ(lights[1].args[4 + k], 0.9f) << "ambient after";
    EXPECT_FLOAT_EQ(lights[1].args[8 + k], 0.8f) << "specular after";
  }
}

}  // namespace
