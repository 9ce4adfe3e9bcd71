// The generated gem files on the real engine: a row of gems on a raised road,
// drawn with the game's own passes in the level's order (shadows, gems,
// glints, bonus icons, then a shot in flight with its trail), seen from above
// at the angle of play; and the track editor's markers. Gems show in their
// layer colours with the stacked layers smaller on top, the rainbow gem in
// bands, shadows darken the road beside each gem, bonus icons stand over
// their gems, and the shot leaves a bright trail behind it. The pictures go
// to <build>/display-shots/ to be looked at.
#include "render_fixture.h"

#include <unistd.h>

#include <cmath>
#include <string>

#include "game/effects/DebrisExplosion.h"
#include "game/app/GameHooks.h"
#include "game/chain/Gem.h"
#include "game/chain/GemColors.h"
#include "game/chain/GemResources.h"
#include "game/track/Path.h"
#include "engine/render/Mesh.h"
#include "engine/render/Camera.h"
#include "platform/MessageQueue.h"
#include "support/ResetModules.h"

namespace {

const float kRoadHeight = 0.08f;  // where the chain rolls

struct Box {
  int x0, y0, x1, y1;
};

struct Scene;

class GemArtDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    if (access((std::string(QV_GAME_DIR) + "/gfx/shaiba.mkf").c_str(), R_OK) != 0)
      GTEST_SKIP() << "the gem files are not generated";
    RenderDisplayTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ResetModules();
    g_pfnCallScript = nullptr;
    g_pfnCallScript3 = nullptr;
    for (const char* folder : {"gfx", "effects"})
      ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/" + folder).c_str(), m_dir.Join(folder).c_str()), 0);
    LoadGemResources();
    // The start-up's particle set-up gives billboards the whole picture.
    const float uv0[2] = {0, 0}, uv1[2] = {1, 1};
    engine->SetBillboardUV(uv0, uv1);
    ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;
  }
  void TearDown() override {
    RenderDisplayTest::TearDown();
    ResetModules();
    ClearMessageQueue();
  }

  // The level camera: field of view 35, elevation 50, azimuth -30, at the
  // given distance (6.2 in play). Set before the frame, which applies it.
  void Camera(float distance) {
    engine->SetFieldOfView(35);
    engine->m_pCamera->SetMode(CAM_GAME);
    engine->m_pCamera->SetElevation(50);
    engine->m_pCamera->SetAzimuth(-30);
    engine->m_pCamera->SetDistance(-distance);
  }

  void Begin() {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0.1f, 0.12f, 0.1f);
    engine->SetDefaultLighting(0);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    engine->SetState(ES_LIGHT0, 1);
  }

  // A grass floor and a stone road 0.2 wide with its top at the chain's height.
  void Ground() {
    engine->SetState(ES_LIGHT0, 0);
    engine->SetState(ES_TEXTURE, 0);
    Quad(0.18f, 0.3f, 0.16f, Vec3{-4, 0, -4}, Vec3{-4, 0, 4}, Vec3{4, 0, -4}, Vec3{4, 0, 4});
    const float w = 0.1f, h = kRoadHeight;
    Quad(0.52f, 0.47f, 0.4f, Vec3{-4, h, -w}, Vec3{-4, h, w}, Vec3{4, h, -w}, Vec3{4, h, w});
    Quad(0.36f, 0.32f, 0.27f, Vec3{-4, 0, -w}, Vec3{-4, h, -w}, Vec3{4, 0, -w}, Vec3{4, h, -w});
    Quad(0.36f, 0.32f, 0.27f, Vec3{-4, 0, w}, Vec3{-4, h, w}, Vec3{4, 0, w}, Vec3{4, h, w});
    engine->SetState(ES_TEXTURE, 1);
    engine->SetState(ES_LIGHT0, 1);
  }
  // Both faces: p0-p1 is one edge, p2 lies next to p0 and p3 next to p1.
  void Quad(float r, float g, float b, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    engine->SetColor4f(r, g, b, 1);
    engine->SetQuadColor(r, g, b, 1);
    engine->SetRenderMode(ES_CULL_NONE);
    engine->DrawQuad(p0, p1, p2, p3);
    engine->SetRenderMode(ES_CULL_CW);  // the engine's default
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
    g.m_height = kRoadHeight;
    g.m_rot.y = 20.0f * x;
    g.m_sparkle.m_size = 0.8f;
    return g;
  }

  // The level's gem passes over the chain, then the shots.
  void DrawGems(Gem* chain, int n, Gem* shots, int shotCount) {
    for (int i = 0; i < n; ++i) chain[i].SetDrawPosition();
    Gem::BeginShadows();
    for (int i = 0; i < n; ++i) chain[i].DrawShadow();
    engine->SetTextureFilter(0, 2, 2, 2);
    Gem::BeginDraw();
    for (int i = 0; i < n; ++i) chain[i].Draw();
    engine->SetTextureFilter(0, 0, 2, 2);
    Gem::SetLight();
    Gem::BeginSparkles();
    for (int i = 0; i < n; ++i) chain[i].DrawSparkle();
    engine->SetState(ES_OVERLAY, 0);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    engine->SetState(ES_SPECULAR, 0);
    engine->SetState(ES_LIGHT0, 1);
    engine->SetState(ES_TEXTURE, 0);
    for (int i = 0; i < n; ++i) chain[i].DrawBonusIcon();
    engine->SetState(ES_TEXTURE, 1);
    for (int i = 0; i < shotCount; ++i) shots[i].DrawShot();
  }

  // Where a world point lands on the screen under the current camera.
  void Project(Vec3 p, int* sx, int* sy) {
    // The device holds the camera as its world transform (the view stays
    // identity), row vectors as Direct3D takes them.
    MatrixStack::ApplyModelview();
    D3DMATRIX world, proj;
    Dev()->GetTransform(D3DTS_WORLD, &world);
    Dev()->GetTransform(D3DTS_PROJECTION, &proj);
    float v[4] = {p.x, p.y, p.z, 1}, e[4] = {0, 0, 0, 0}, c[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) e[j] += v[i] * world.m[i * 4 + j];
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) c[j] += e[i] * proj.m[i * 4 + j];
    *sx = int((c[0] / c[3] + 1) * 400);
    *sy = int((1 - c[1] / c[3]) * 300);
  }

  template <typename F>
  int Count(Box b, F test) const {
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(600, b.y1); ++y)
      for (int x = std::max(0, b.x0); x < std::min(800, b.x1); ++x)
        if (test(At(x, y))) ++n;
    return n;
  }
  Pixel ScreenAt(Vec3 p) {
    int sx, sy;
    Project(p, &sx, &sy);
    return At(std::min(799, std::max(0, sx)), std::min(599, std::max(0, sy)));
  }
  template <typename F>
  double MeanY(Box b, F test) const {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(600, b.y1); ++y)
      for (int x = std::max(0, b.x0); x < std::min(800, b.x1); ++x)
        if (test(At(x, y))) {
          sum += y;
          ++n;
        }
    return n ? sum / n : -1000.0;
  }
  void BuildScene(Scene& s);
  // The pixels around a gem standing at x on the road.
  Box Around(float x, int halfWidth, int above, int below) {
    int sx, sy;
    Project(Vec3{x, kRoadHeight + 0.06f, 0}, &sx, &sy);
    return Box{sx - halfWidth, sy - above, sx + halfWidth, sy + below};
  }
};

bool Reddish(const Pixel& p) { return p.r > 150 && p.g < 110 && p.b < 110; }
bool Greenish(const Pixel& p) { return p.g > 150 && p.r < 120 && p.b < 120; }
bool Bluish(const Pixel& p) { return p.b > 150 && p.r < 120 && p.g < 130; }
bool Yellowish(const Pixel& p) { return p.r > 160 && p.g > 160 && p.b < 110; }
bool Purplish(const Pixel& p) { return p.r > 90 && p.b > 160 && p.g < 90; }
bool Bright(const Pixel& p) { return p.r > 220 && p.g > 220 && p.b > 220; }

// The row of gems every test below draws: red; green under blue; yellow with
// the stop icon; purple, yellow and red stacked; blue; rainbow; green with
// the fireball icon; and a red shot flying towards the road.
struct Scene {
  Gem chain[7];
  Gem shot;
};

const float kRow[7] = {-0.72f, -0.48f, -0.24f, 0.0f, 0.24f, 0.48f, 0.72f};
const Vec3 kShotAt = {0.15f, 0.07f, 0.42f};

void GemArtDisplayTest::BuildScene(Scene& s) {
  const std::initializer_list<int> layers[7] = {{0}, {1, 2}, {3}, {4, 3, 0}, {2}, {5}, {1}};
  for (int i = 0; i < 7; ++i) s.chain[i] = Make(kRow[i], layers[i]);
  s.chain[5].m_rainbow = 1;
  s.chain[2].m_bonus = BK_STOP;
  s.chain[6].m_bonus = BK_FIREBALL;
  s.shot = Make(0, {0});
  s.shot.m_flying = 1;
  s.shot.m_pos = kShotAt;
  s.shot.m_heading = std::atan2(0.0f, -1.0f) * 57.29578f + 90.0f;  // flying along -z, towards the road
}

TEST_F(GemArtDisplayTest, GemsOnTheRoadShowColoursLayersShadowsAndIcons) {
  // The layer height the game stacks with comes from the model's top.
  EXPECT_NEAR(g_gemTopHeight, kFallbackGemTopHeight, 0.005f);

  Scene scene;
  BuildScene(scene);
  Camera(2.4f);
  Begin();
  Ground();
  DrawGems(scene.chain, 7, &scene.shot, 1);
  Grab();
  engine->EndFrame();

  // One colour per gem, in its own place on the road.
  const Box red = Around(kRow[0], 30, 40, 30), greenBlue = Around(kRow[1], 30, 50, 30);
  const Box yellow = Around(kRow[2], 30, 40, 30), three = Around(kRow[3], 30, 60, 30);
  const Box blue = Around(kRow[4], 30, 40, 30), rainbow = Around(kRow[5], 30, 40, 30);
  EXPECT_GT(Count(red, Reddish), 500);
  EXPECT_EQ(Count(red, Greenish) + Count(red, Bluish), 0);
  EXPECT_GT(Count(blue, Bluish), 500);
  // A green gem under a smaller blue one: the blue sits higher on the screen.
  EXPECT_GT(Count(greenBlue, Greenish), 300);
  EXPECT_GT(Count(greenBlue, Bluish), 300);
  EXPECT_LT(MeanY(greenBlue, Bluish), MeanY(greenBlue, Greenish) - 8);
  // Three layers: purple at the bottom, yellow, then red on top; each shows,
  // each higher than the one below it.
  EXPECT_GT(Count(three, Purplish), 300);
  EXPECT_GT(Count(three, Yellowish), 100);
  EXPECT_GT(Count(three, Reddish), 100);
  EXPECT_LT(MeanY(three, Yellowish), MeanY(three, Purplish) - 5);
  EXPECT_LT(MeanY(three, Reddish), MeanY(three, Yellowish) - 5);
  // The rainbow gem shows several bands, not its colour index.
  EXPECT_GT(Count(rainbow, Greenish), 20);
  EXPECT_GT(Count(rainbow, Yellowish), 20);
  EXPECT_GT(Count(rainbow, Reddish) + Count(rainbow, Purplish), 20);
  // The stop icon stands over the yellow gem: a white bar on a red sign,
  // with the gem's yellow still showing around it.
  EXPECT_GT(Count(yellow, Bright), 60);
  EXPECT_GT(Count(yellow, Reddish), 300);
  EXPECT_GT(Count(yellow, [](const Pixel& p) { return p.r > 110 && p.g > 110 && p.b < 80 && std::abs(p.r - p.g) < 50; }),
            60);
  // The last gem's shadow darkens the road beside it, off towards +x.
  const Pixel shade = ScreenAt(Vec3{kRow[6] + 0.125f, kRoadHeight, -0.02f});
  const Pixel bare = ScreenAt(Vec3{kRow[6] + 0.45f, kRoadHeight, 0.0f});
  EXPECT_LT(shade.r + shade.g + shade.b, bare.r + bare.g + bare.b - 60);
  // The shot's red trail runs back from it, away from the road.
  int tx, ty;
  Project(Vec3{kShotAt.x, kShotAt.y + 0.06f, kShotAt.z + 0.25f}, &tx, &ty);
  EXPECT_GT(Count(Box{tx - 10, ty - 10, tx + 10, ty + 10}, [](const Pixel& p) { return p.r > 110 && p.r > p.g + 50; }),
            40);
  // Ahead of the shot there is no trail.
  Project(Vec3{kShotAt.x, kShotAt.y + 0.06f, kShotAt.z - 0.2f}, &tx, &ty);
  EXPECT_EQ(Count(Box{tx - 6, ty - 6, tx + 6, ty + 6}, [](const Pixel& p) { return p.r > 110 && p.r > p.g + 50; }), 0);
}

TEST_F(GemArtDisplayTest, AtThePlayDistanceEveryGemStillReadsInItsColour) {
  Scene scene;
  BuildScene(scene);
  Camera(6.2f);
  Begin();
  Ground();
  DrawGems(scene.chain, 7, &scene.shot, 1);
  Grab();
  engine->EndFrame();

  EXPECT_GT(Count(Around(kRow[0], 14, 16, 12), Reddish), 80);
  EXPECT_GT(Count(Around(kRow[1], 14, 18, 12), Greenish), 30);
  EXPECT_GT(Count(Around(kRow[1], 14, 18, 12), Bluish), 30);
  EXPECT_GT(Count(Around(kRow[3], 14, 20, 12), Purplish), 30);
  EXPECT_GT(Count(Around(kRow[4], 14, 16, 12), Bluish), 80);
  EXPECT_GT(Count(Around(kRow[6], 14, 16, 12), Greenish), 20);
}

// Hue in degrees (0..360) and saturation (0..1) of an RGB colour.
struct Hs {
  double hue, sat;
};
Hs HueSat(double r, double g, double b) {
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), c = hi - lo;
  Hs out{0, hi > 0 ? c / hi : 0};
  if (c <= 1e-9) return out;
  double h = hi == r ? std::fmod((g - b) / c + 6, 6.0) : hi == g ? (b - r) / c + 2 : (r - g) / c + 4;
  out.hue = 60 * h;
  return out;
}
double HueDistance(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

// The game's light (diffuse 1, ambient 0.9 over the scene's ambient) must not
// wash the gem picture out: each colour of the table, drawn with the chain's
// gem pass at the play distance, keeps its hue and most of its saturation on
// screen, so lilac stays lilac (not white) and purple stays purple (not
// magenta). Dark grey stays a dark grey.
TEST_F(GemArtDisplayTest, EveryGemColourStaysItselfUnderTheGameLight) {
  const int kColours = 8;
  Gem gems[kColours];
  const float spacing = 0.3f;
  for (int i = 0; i < kColours; ++i) {
    gems[i] = Make((i - (kColours - 1) * 0.5f) * spacing, {i});
    gems[i].m_sparkleOn = 0;
  }
  Camera(6.2f);
  Begin();
  engine->ClearToColor(0, 0, 0);
  for (Gem& g : gems) g.SetDrawPosition();
  engine->SetTextureFilter(0, 2, 2, 2);
  Gem::BeginDraw();
  for (Gem& g : gems) g.Draw();
  engine->SetTextureFilter(0, 0, 2, 2);
  Gem::SetLight();
  Grab();
  engine->EndFrame();

  Hs seen[kColours];
  double brightness[kColours];
  for (int i = 0; i < kColours; ++i) {
    const Box b = Around(gems[i].m_pathX, 18, 22, 16);
    double r = 0, g = 0, bl = 0;
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(600, b.y1); ++y)
      for (int x = std::max(0, b.x0); x < std::min(800, b.x1); ++x) {
        const Pixel p = At(x, y);
        if (p.r + p.g + p.b < 24) continue;  // the black background
        r += p.r;
        g += p.g;
        bl += p.b;
        ++n;
      }
    ASSERT_GT(n, 150) << "gem " << i << " is not on the screen";
    seen[i] = HueSat(r / n, g / n, bl / n);
    brightness[i] = (r + g + bl) / (3.0 * n);
    // The share of its pixels that have burnt out to white.
    int white = 0;
    for (int y = std::max(0, b.y0); y < std::min(600, b.y1); ++y)
      for (int x = std::max(0, b.x0); x < std::min(800, b.x1); ++x) {
        const Pixel p = At(x, y);
        if (p.r > 235 && p.g > 235 && p.b > 235) ++white;
      }
    EXPECT_LT(white * 10, n) << "gem " << i << ": " << white << " of " << n << " pixels white";
  }
  for (int i = 0; i < 7; ++i) {
    const Hs table = HueSat(g_gemColors[i][0], g_gemColors[i][1], g_gemColors[i][2]);
    EXPECT_LT(HueDistance(seen[i].hue, table.hue), 12.0) << "colour " << i << " seen at hue " << seen[i].hue;
    EXPECT_GT(seen[i].sat, 0.6 * table.sat) << "colour " << i << " washed out";
  }
  // The play colours stay apart from each other: by hue, or where two share
  // a hue (blue and lilac) by saturation.
  for (int i = 0; i < 7; ++i)
    for (int j = i + 1; j < 7; ++j)
      EXPECT_TRUE(HueDistance(seen[i].hue, seen[j].hue) > 20 || std::fabs(seen[i].sat - seen[j].sat) > 0.25)
          << "colours " << i << " and " << j << " look alike";
  EXPECT_LT(seen[7].sat, 0.2) << "dark grey turned a colour";
  EXPECT_LT(brightness[7], 0.6 * brightness[6]) << "dark grey is not dark";
}

TEST_F(GemArtDisplayTest, TrackMarkersAreSmallTrianglesAtThePoints) {
  g_levelPath.LoadMarkers();
  ASSERT_NE(g_levelPath.m_marker, nullptr);
  float bounds[6];
  g_levelPath.m_marker->GetBounds(bounds);
  // About as wide as the pick distance, low on the floor.
  EXPECT_NEAR(bounds[3] - bounds[0], 0.05f, 0.02f);
  EXPECT_GT(bounds[4], 0.01f);
  EXPECT_LT(bounds[4], 0.05f);
  for (float x : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) g_levelPath.AppendPoint(x, 0.15f * std::sin(4 * x));
  g_levelPath.Recalculate();
  g_levelPath.m_selected = 2;

  Camera(2.4f);
  Begin();
  engine->SetState(ES_TEXTURE, 0);
  g_levelPath.DrawEditor(1, 0);
  Grab();
  engine->EndFrame();

  // Each point has a blue marker, the selected one red.
  for (int i = 0; i < 5; ++i) {
    int sx, sy;
    Project(Vec3{g_levelPath[i].x, 0.02f, g_levelPath[i].z}, &sx, &sy);
    const Box b{sx - 10, sy - 10, sx + 10, sy + 10};
    if (i == 2) {
      EXPECT_GT(Count(b, [](const Pixel& p) { return p.r > 120 && p.g < 60 && p.b < 60; }), 15) << i;
    } else {
      EXPECT_GT(Count(b, [](const Pixel& p) { return p.b > 120 && p.r < 60 && p.g < 60; }), 15) << i;
    }
  }
}

TEST_F(GemArtDisplayTest, AnExplodingGemBurstsIntoShardsOfItsColour) {
  LoadDebrisMeshes();
  g_debrisTexture = engine->LoadTexture("gfx\\shaibaGlow.jpg", 5, 0);
  ASSERT_GE(g_debrisPieceCount, 8);
  DebrisExplosion burst;
  burst.SetKind(1);  // the match explosion's kind
  const Vec3 at = {0.0f, kRoadHeight, 0.0f};
  burst.AddPiece(at, g_gemColors[1][0], g_gemColors[1][1], g_gemColors[1][2]);
  for (int i = 0; i < 4; ++i) burst.Update(0.03f);

  Camera(2.4f);
  Begin();
  Ground();
  burst.Render();
  Grab();
  engine->EndFrame();

  // Green shards scattered around where the gem stood, more than one clump.
  int sx, sy;
  Project(Vec3{at.x, at.y + 0.06f, at.z}, &sx, &sy);
  const Box around{sx - 90, sy - 90, sx + 90, sy + 90};
  EXPECT_GT(Count(around, Greenish), 150);
  EXPECT_EQ(Count(Box{sx - 12, sy - 12, sx + 12, sy + 12}, Greenish) * 4 > Count(around, Greenish), false)
      << "the shards stay in one lump";
}

}  // namespace
