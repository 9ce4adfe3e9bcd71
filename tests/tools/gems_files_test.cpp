// The gem files in the assembled game folder, read the way the game reads
// them: models through the engine's model reader at the scales the game
// loads them with, pictures through the engine's image reader. The gem is a
// closed solid standing on the road, one layer high and narrower than the
// chain's spacing; the shadow lies flat facing up; the trail runs behind a
// shot; the marker is about the editor's pick size. The pictures have their
// sizes, the gem picture is light and grey so layer colours read true, and
// every bonus icon is a symbol of its own on a clear square.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/framework/Image.h"
#include "engine/render/ModelFile.h"
#include "tests/tools/ModelGeometry.h"
#include "game/chain/GemResources.h"

namespace {

// The face's direction by its winding, the side the engine draws.
V Facing(const ModelBody& m, int f) {
  const V a = Corner(m, f, 0);
  return Cross(Sub(Corner(m, f, 1), a), Sub(Corner(m, f, 2), a));
}

class GemFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_game.Ok()) << QV_GAME_DIR; }

  void Load(const char* path, float scale, ModelBody& body) {
    ASSERT_EQ(LoadModelFile(path, scale, body), MODEL_LOADED) << path;
    ASSERT_EQ(body.frames.GetSize(), 1) << path;
    ASSERT_GT(body.faces.GetSize(), 0) << path;
  }
  static const float* Min(const ModelBody& b) { return b.frames[0].min; }
  static const float* Max(const ModelBody& b) { return b.frames[0].max; }

  InGameFolder m_game;
};

TEST_F(GemFilesTest, TheGemIsAClosedCutSolidOneLayerHighStandingOnTheRoad) {
  ModelBody gem;
  Load("gfx\\shaiba.mkf", 0.013333333f, gem);
  // The layer height the game takes from the top is the one it falls back to.
  EXPECT_NEAR(Max(gem)[1], kFallbackGemTopHeight, 0.003f);
  EXPECT_NEAR(Min(gem)[1], 0.0f, 0.002f);
  // Round, centred, and narrower than the 0.24 the chain spaces gems by.
  const float width = Max(gem)[0] - Min(gem)[0], depth = Max(gem)[2] - Min(gem)[2];
  EXPECT_GT(width, 0.2f);
  EXPECT_LT(width, 0.24f);
  EXPECT_NEAR(depth, width, 0.01f);
  EXPECT_NEAR(Max(gem)[0] + Min(gem)[0], 0.0f, 0.002f);
  EXPECT_NEAR(Max(gem)[2] + Min(gem)[2], 0.0f, 0.002f);

  // Closed and wound outwards: a positive volume, and every face turned away
  // from the middle with a flat unit normal along its winding.
  const V middle = {0, 0.06, 0};
  double volume = 0;
  int inward = 0, badNormals = 0, upward = 0;
  for (int f = 0; f < gem.faces.GetSize(); ++f) {
    const V a = Corner(gem, f, 0), b = Corner(gem, f, 1), c = Corner(gem, f, 2);
    volume += Dot(a, Cross(b, c)) / 6.0;
    const V n = Facing(gem, f);
    const V centre = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
    if (Dot(n, Sub(centre, middle)) <= 0) ++inward;
    const double len = std::sqrt(Dot(n, n));
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& v = gem.frames[0].vertices[gem.faces[f].index[k]];
      const V vn = {v.nx, v.ny, v.nz};
      if (std::fabs(std::sqrt(Dot(vn, vn)) - 1) > 1e-3 || Dot(vn, n) / len < 0.999) ++badNormals;
    }
    if (n.y / len > 0.2) ++upward;
    for (int k = 0; k < 6; ++k) {
      const float uv = gem.faces[f].uv[k];  // a packed face: read by value, never by reference
      EXPECT_GE(uv, 0.0f);
      EXPECT_LE(uv, 1.0f);
    }
  }
  EXPECT_GT(volume, 0.6 * 3.14159 * 0.11 * 0.11 * 0.12 / 3);  // more than a cone of its size
  EXPECT_EQ(inward, 0);
  EXPECT_EQ(badNormals, 0);
  EXPECT_GT(upward, 30);  // a faceted crown, not a dome
}

TEST_F(GemFilesTest, ShadowTrailAndMarkerHaveTheSizesTheGameDrawsThemAt) {
  // The shadow: one flat card on its floor, facing up, wider than the gem.
  ModelBody shadow;
  Load("gfx\\shadow\\shadow10.mkf", 0.058f, shadow);
  EXPECT_NEAR(Max(shadow)[1] - Min(shadow)[1], 0.0f, 1e-5f);
  EXPECT_GT(Max(shadow)[0] - Min(shadow)[0], 0.26f);
  EXPECT_LT(Max(shadow)[0] - Min(shadow)[0], 0.45f);
  for (int f = 0; f < shadow.faces.GetSize(); ++f) EXPECT_GT(Facing(shadow, f).y, 0) << f;

  // The trail: from the ball backwards, which a shot's heading turns to +x.
  ModelBody trail;
  Load("gfx\\shaiba_trail.mkf", 0.013333333f, trail);
  EXPECT_GT(Max(trail)[0], 0.4f);
  EXPECT_LT(Min(trail)[0], 0.0f);
  EXPECT_GT(Min(trail)[0], -0.06f);
  // Around the middle of the ball, and seen from both sides.
  EXPECT_NEAR((Max(trail)[1] + Min(trail)[1]) / 2, 0.06f, 0.01f);
  int up = 0, down = 0;
  for (int f = 0; f < trail.faces.GetSize(); ++f) {
    const double y = Facing(trail, f).y;
    if (y > 0) ++up;
    if (y < 0) ++down;
  }
  EXPECT_GT(up, 0);
  EXPECT_EQ(up, down);

  // The marker: as wide as the editor's 0.06 pick, a low pyramid on the
  // floor; the small copy is half that.
  ModelBody marker, small;
  Load("gfx\\trig.mkf", 0.004f, marker);
  Load("gfx\\trig.mkf", 0.002f, small);
  EXPECT_NEAR(Max(marker)[0] - Min(marker)[0], 0.05f, 0.015f);
  EXPECT_NEAR(Min(marker)[1], 0.0f, 1e-4f);
  EXPECT_GT(Max(marker)[1], 0.015f);
  EXPECT_NEAR(Max(small)[2] - Min(small)[2], (Max(marker)[2] - Min(marker)[2]) / 2, 1e-4f);
}

struct Px {
  int r, g, b, a;
};

class PictureFile {
 public:
  explicit PictureFile(const char* path) : m_ok(m_image.Load(path) == 1) {}
  bool Ok() const { return m_ok; }
  int W() const { return m_image.m_nWidth; }
  int H() const { return m_image.m_nHeight; }
  int Bpp() const { return m_image.m_nBpp; }
  Px At(int x, int y) const {
    const int bpp = m_image.BytesPerPixel();
    const unsigned char* p = m_image.m_pPixels + (static_cast<size_t>(y) * W() + x) * bpp;
    return Px{p[0], p[1], p[2], bpp == 4 ? p[3] : 255};
  }

 private:
  Image m_image;
  bool m_ok;
};

TEST_F(GemFilesTest, GemPicturesDecodeAtTheirSizes) {
  struct Case {
    const char* path;
    int w, h, bpp;
  } cases[] = {
      {"gfx\\shaiba5.jpg", 256, 256, 24},      {"gfx\\shaibaRainbow.jpg", 256, 256, 24},
      {"gfx\\shadow\\flare2.png", 64, 64, 32}, {"gfx\\shaiba_trail.png", 128, 32, 32},
      {"effects\\star_5.png", 64, 64, 32},
  };
  for (const Case& c : cases) {
    PictureFile pic(c.path);
    ASSERT_TRUE(pic.Ok()) << c.path;
    EXPECT_EQ(pic.W(), c.w) << c.path;
    EXPECT_EQ(pic.H(), c.h) << c.path;
    EXPECT_EQ(pic.Bpp(), c.bpp) << c.path;
  }
}

// Neutral so the layer colour alone tints the gem; below full brightness so
// the lit colour times the picture stays under full scale.
TEST_F(GemFilesTest, TheGemPictureIsANeutralMidGreySoLayerColoursReadTrue) {
  PictureFile pic("gfx\\shaiba5.jpg");
  ASSERT_TRUE(pic.Ok());
  double sum = 0;
  int n = 0, dark = 0, tinted = 0, bright = 0;
  // The part the gem's crown maps, seen from above.
  for (int y = 0; y < pic.H(); ++y)
    for (int x = 0; x < pic.W(); ++x) {
      if (std::hypot(x + 0.5 - 128, y + 0.5 - 128) > 115) continue;
      const Px p = pic.At(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
      ++n;
      if (p.r < 110) ++dark;
      if (std::abs(p.r - p.g) > 12 || std::abs(p.g - p.b) > 12) ++tinted;
      if (p.r > 220) ++bright;
    }
  EXPECT_GT(sum / n, 0.55 * 255);
  EXPECT_LT(sum / n, 0.75 * 255);
  EXPECT_LT(dark, n / 100);
  EXPECT_EQ(tinted, 0);
  EXPECT_GT(bright, 50);  // glints
  EXPECT_LT(bright, n / 20);

  // The rainbow: red, green and blue bands all over its disc.
  PictureFile bands("gfx\\shaibaRainbow.jpg");
  ASSERT_TRUE(bands.Ok());
  int red = 0, green = 0, blue = 0;
  for (int y = 0; y < bands.H(); ++y)
    for (int x = 0; x < bands.W(); ++x) {
      if (std::hypot(x + 0.5 - 128, y + 0.5 - 128) > 115) continue;
      const Px p = bands.At(x, y);
      if (p.r > p.g + 80 && p.r > p.b + 80) ++red;
      if (p.g > p.r + 80 && p.g > p.b + 80) ++green;
      if (p.b > p.r + 80 && p.b > p.g + 40) ++blue;
    }
  EXPECT_GT(red, 1500);
  EXPECT_GT(green, 1500);
  EXPECT_GT(blue, 1500);
}

TEST_F(GemFilesTest, ShadowTrailAndStarAreSoftShapesOnClear) {
  // Shadow: black, darkest in the middle, clear at the rim and corners.
  PictureFile shadow("gfx\\shadow\\flare2.png");
  ASSERT_TRUE(shadow.Ok());
  EXPECT_GT(shadow.At(32, 32).a, 180);
  EXPECT_GT(shadow.At(32, 32).a, shadow.At(32 + 20, 32).a);
  EXPECT_GT(shadow.At(32 + 20, 32).a, shadow.At(32 + 28, 32).a);
  EXPECT_EQ(shadow.At(0, 0).a, 0);
  EXPECT_EQ(shadow.At(32, 0).a, 0);
  EXPECT_LT(shadow.At(32, 32).r + shadow.At(32, 32).g + shadow.At(32, 32).b, 10);

  // Trail: strongest near the ball, gone at the tail, soft across.
  PictureFile trail("gfx\\shaiba_trail.png");
  ASSERT_TRUE(trail.Ok());
  EXPECT_GT(trail.At(12, 16).a, 150);
  EXPECT_GT(trail.At(12, 16).a, trail.At(64, 16).a);
  EXPECT_GT(trail.At(64, 16).a, trail.At(120, 16).a);
  EXPECT_LT(trail.At(127, 16).a, 10);
  EXPECT_GT(trail.At(12, 16).a, trail.At(12, 4).a);
  EXPECT_EQ(trail.At(12, 0).a, 0);
  EXPECT_GT(trail.At(12, 16).r, 200);  // light, so the shot's colour tints it

  // Star: a bright core with long rays along the axes, clear corners.
  PictureFile star("effects\\star_5.png");
  ASSERT_TRUE(star.Ok());
  EXPECT_GT(star.At(32, 32).a, 240);
  EXPECT_GT(star.At(32, 10).a, star.At(20, 20).a);
  EXPECT_GT(star.At(10, 32).a, star.At(20, 20).a);
  EXPECT_EQ(star.At(0, 0).a, 0);
  EXPECT_EQ(star.At(63, 63).a, 0);
}

// The icons in the game's order, each with the colour its symbol is mostly
// painted in (where one colour leads).
enum Hue { ANY, RED, BLUE, GREEN, GOLD, GREY };

struct Icon {
  const char* path;
  Hue hue;
};
const Icon kIcons[kBonusIconCount] = {
    {"gfx\\bonus_rollback.png", BLUE}, {"gfx\\bonus_stop.png", RED},    {"gfx\\bonus_fireball.png", ANY},
    {"gfx\\bonus_eye.png", ANY},       {"gfx\\bonus_burning.png", ANY}, {"gfx\\bonus_ice.png", BLUE},
    {"gfx\\bonus_rock.png", GREY},     {"gfx\\bonus_rainbow.png", ANY}, {"gfx\\bonus_random.png", GOLD},
    {"gfx\\bonus_random_firing.png", RED}, {"gfx\\bonus_money.png", GOLD}, {"gfx\\bonus_speed.png", GREEN},
    {"gfx\\bonus_luck.png", GREEN},
};

TEST_F(GemFilesTest, EveryBonusIconIsItsOwnSymbolOnAClearSquare) {
  std::vector<std::vector<Px>> looks;
  for (const Icon& icon : kIcons) {
    PictureFile pic(icon.path);
    ASSERT_TRUE(pic.Ok()) << icon.path;
    ASSERT_EQ(pic.W(), 64) << icon.path;
    ASSERT_EQ(pic.H(), 64) << icon.path;
    ASSERT_EQ(pic.Bpp(), 32) << icon.path;
    // The border stays clear, so nothing bleeds in when the icon is filtered.
    int border = 0, solid = 0;
    double r = 0, g = 0, b = 0;
    std::vector<Px> look;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const Px p = pic.At(x, y);
        look.push_back(p);
        if ((x == 0 || y == 0 || x == 63 || y == 63) && p.a > 8) ++border;
        if (p.a > 200) {
          ++solid;
          r += p.r;
          g += p.g;
          b += p.b;
        }
      }
    looks.push_back(look);
    EXPECT_EQ(border, 0) << icon.path;
    // A bold symbol: neither a speck nor a filled square.
    EXPECT_GT(solid, 64 * 64 / 5) << icon.path;
    EXPECT_LT(solid, 64 * 64 * 3 / 4) << icon.path;
    r /= solid;
    g /= solid;
    b /= solid;
    switch (icon.hue) {
      case RED: EXPECT_TRUE(r > g + 50 && r > b + 50) << icon.path << " " << r << " " << g << " " << b; break;
      case BLUE: EXPECT_TRUE(b > r + 30 && b > g) << icon.path << " " << r << " " << g << " " << b; break;
      case GREEN: EXPECT_TRUE(g > r + 30 && g > b + 30) << icon.path << " " << r << " " << g << " " << b; break;
      case GOLD: EXPECT_TRUE(r > b + 60 && g > b + 40) << icon.path << " " << r << " " << g << " " << b; break;
      case GREY:
        EXPECT_TRUE(std::fabs(r - b) < 30 && std::fabs(r - g) < 30) << icon.path << " " << r << " " << g << " " << b;
        break;
      case ANY: break;
    }
  }
  // No two icons look alike: a good part of their pixels differ in shape or
  // colour.
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) {
      int differ = 0;
      for (size_t k = 0; k < looks[i].size(); ++k) {
        const Px a = looks[i][k], b = looks[j][k];
        const bool shown = a.a > 128 || b.a > 128;
        if (std::abs(a.a - b.a) > 64 ||
            (shown && std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 120))
          ++differ;
      }
      EXPECT_GT(differ, 200) << kIcons[i].path << " and " << kIcons[j].path;
    }
}

TEST_F(GemFilesTest, TheShardsAreChipsSpreadOverTheGem) {
  ModelGroup shards;
  ASSERT_EQ(LoadModelGroupFile("gfx\\exp2.mkg", 0.013333333f, shards), MODEL_LOADED);
  const int n = shards.bodies.GetSize();
  ASSERT_GE(n, 8);
  ASSERT_LE(n, 32);  // the game uses at most 32 pieces
  V mean = {0, 0, 0};
  std::vector<V> centres;
  for (int i = 0; i < n; ++i) {
    const ModelBody& b = shards.bodies[i];
    ASSERT_EQ(b.frames.GetSize(), 1) << i;
    double volume = 0;
    for (int f = 0; f < b.faces.GetSize(); ++f) {
      const V p = Corner(b, f, 0), q = Corner(b, f, 1), r = Corner(b, f, 2);
      volume += Dot(p, Cross(q, r)) / 6.0;
    }
    EXPECT_GT(volume, 0) << "shard " << i << " is closed and faces out";
    const float* lo = b.frames[0].min;
    const float* hi = b.frames[0].max;
    // Chips up to about half the gem's width: large enough to read at the
    // level camera's distance.
    EXPECT_GT(hi[0] - lo[0], 0.05f) << i;
    EXPECT_LT(hi[0] - lo[0], 0.13f) << i;
    const V c = {(lo[0] + hi[0]) / 2.0, (lo[1] + hi[1]) / 2.0, (lo[2] + hi[2]) / 2.0};
    centres.push_back(c);
    mean = {mean.x + c.x / n, mean.y + c.y / n, mean.z + c.z / n};
  }
  // Together they fill the gem: around its middle, spread to its rim.
  EXPECT_NEAR(mean.x, 0.0, 0.01);
  EXPECT_NEAR(mean.y, kFallbackGemTopHeight / 2, 0.015);
  EXPECT_NEAR(mean.z, 0.0, 0.01);
  EXPECT_GT(shards.boxes[0].max[0] - shards.boxes[0].min[0], 0.12f);
  EXPECT_LT(shards.boxes[0].max[0] - shards.boxes[0].min[0], 0.26f);
  EXPECT_GE(shards.boxes[0].min[1], -0.01f);
  int apart = 0;
  for (size_t i = 0; i < centres.size(); ++i)
    for (size_t j = i + 1; j < centres.size(); ++j) {
      const V d = Sub(centres[i], centres[j]);
      if (std::sqrt(Dot(d, d)) > 0.01) ++apart;
    }
  EXPECT_EQ(apart, n * (n - 1) / 2) << "no two shards in one place";

  PictureFile glow("gfx\\shaibaGlow.jpg");
  ASSERT_TRUE(glow.Ok());
  EXPECT_EQ(glow.W(), 128);
  EXPECT_EQ(glow.H(), 128);
  EXPECT_GT(glow.At(64, 83).r, 200);  // light, so the layer colour shows
}

}  // namespace
