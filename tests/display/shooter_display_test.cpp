// The creature on the real engine with the generated data: a row of creatures
// in different skins, and the weapons in flight (fireball, its blast, ice,
// rocks from the guns, burning-eye beams, a rainbow ball with the aim guide)
// with the weapon rows of the overlay. Both pictures are kept in
// <build>/display-shots for a look.
#include <unistd.h>

#include <cmath>
#include <string>

#include "render_fixture.h"

#include "engine/render/Camera.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/shooter/Shooter.h"
#include "support/ResetModules.h"
#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/modelgen/lib/Shapes.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

struct Colour {
  double r = 0, g = 0, b = 0;
  int n = 0;
};

}  // namespace

class ShooterDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    RenderDisplayTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ResetModules();
    RenewModuleObject(g_shooter);
    g_shooterResources = ShooterResources{};
    g_pfnCallScript = nullptr;
    g_pfnCallScript3 = nullptr;
    // The creature's own data as the build made it.
    const std::string game = QV_GAME_DIR;
    m_dir.MakeDir("gfx");
    m_dir.MakeDir("effects");
    for (const char* p : {"skins", "effects/ball.mkf", "effects/fireball.jpg", "gfx/objects", "gfx/player", "gfx/gun_1.mkf", "gfx/gun_2.mkf",
                          "gfx/rockgun1c.jpg", "gfx/item_base.png"})
      ASSERT_EQ(symlink((game + "/" + p).c_str(), m_dir.Join(p).c_str()), 0) << p;
    WriteGemData();
    LoadGemResources();
    for (float& r : g_session.m_arenaRadius) r = 10.0f;
    g_session.m_level = 20;
    g_shooter.Init();
  }
  void TearDown() override {
    RenewModuleObject(g_shooter);
    RenderDisplayTest::TearDown();
    ResetModules();
  }

  // Stand-ins for the gem data of the chain's generator: a white ball,
  // rainbow bands, a round shadow and a coloured square for each icon.
  void WriteGemData() {
    using namespace picgen;
    std::string error;
    modelgen::ToolModel ball = modelgen::ToolModel::FromShape(modelgen::MakeSphere(9.0f, 32, 16));
    ASSERT_TRUE(modelgen::WriteModelFile(m_dir.Join("gfx/shaiba.mkf"), ball, "mkf1", &error)) << error;
    modelgen::ToolModel disc = modelgen::ToolModel::FromShape(modelgen::MakeCylinder(2.6f, 0.02f, 24));
    ASSERT_TRUE(modelgen::WriteModelFile(m_dir.Join("gfx/shadow/shadow10.mkf"), disc, "mkf1", &error)) << error;
    ASSERT_TRUE(WriteJpeg(Picture(16, 16, MakeRgba(255, 255, 255)), m_dir.Join("gfx/shaiba5.jpg")));
    Picture bands(64, 64);
    const Rgba hues[4] = {MakeRgba(255, 40, 40), MakeRgba(40, 255, 40), MakeRgba(40, 40, 255), MakeRgba(255, 255, 40)};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) bands.Set(x, y, hues[(x / 8) % 4]);
    ASSERT_TRUE(WriteJpeg(bands, m_dir.Join("gfx/shaibaRainbow.jpg")));
    Picture blob(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
        blob.Set(x, y, MakeRgba(0, 0, 0, int(180 * std::max(0.0f, 1.0f - d))));
      }
    ASSERT_TRUE(WritePng(blob, m_dir.Join("gfx/shadow/flare2.png")));
    const char* icons[] = {"gfx/bonus_rollback.png", "gfx/bonus_stop.png",   "gfx/bonus_fireball.png",
                           "gfx/bonus_eye.png",      "gfx/bonus_burning.png", "gfx/bonus_ice.png",
                           "gfx/bonus_rock.png",     "gfx/bonus_rainbow.png", "gfx/bonus_random.png",
                           "gfx/bonus_random_firing.png", "gfx/bonus_money.png", "gfx/bonus_speed.png",
                           "gfx/bonus_luck.png",     "gfx/shaiba_trail.png",  "effects/star_5.png"};
    int k = 0;
    for (const char* name : icons) {
      Picture icon(32, 32, MakeRgba(60 + 37 * (k % 5), 220 - 25 * (k % 7), 90 + 50 * (k % 3)));
      FillCircle(icon, 16, 16, 9, MakeRgba(255, 255, 255));
      ++k;
      ASSERT_TRUE(WritePng(icon, m_dir.Join(name)));
    }
  }

  void Look(const float eye[3], const float at[3]) {
    const float up[3] = {0, 1, 0};
    engine->m_pCamera->SetLookAt(eye, at, up);
  }

  void BeginScene() {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0.16f, 0.2f, 0.26f);
    engine->SetDefaultLighting(0);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    engine->SetState(ES_LIGHT0, 1);
  }

  // The creature as the level render draws it, at (x, z) turned by yaw.
  void Place(float x, float z, float yaw) {
    g_shooter.m_pos = Vec3{x, 0, z};
    g_shooter.m_rot = Vec3{0, yaw, 0};
    g_shooter.m_ballRot = Vec3{0, yaw, 0};
    g_shooter.m_ballHeight = 0.07f;
    g_shooter.UpdateDirections();
  }

  Colour Average(int cx, int cy, int half) const {
    Colour c;
    for (int y = std::max(0, cy - half); y < std::min(600, cy + half); ++y)
      for (int x = std::max(0, cx - half); x < std::min(800, cx + half); ++x) {
        Pixel p = At(x, y);
        c.r += p.r, c.g += p.g, c.b += p.b, ++c.n;
      }
    if (c.n) c.r /= c.n, c.g /= c.n, c.b /= c.n;
    return c;
  }

  int CountPixels(int x0, int y0, int x1, int y1, bool (*test)(const Pixel&)) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(600, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(800, x1); ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }

  void Screen(const Vec3& p, int* x, int* y) {
    float s[2];
    engine->ProjectToScreen(p, s);
    *x = int(s[0]);
    *y = int(s[1]);
  }
};

TEST_F(ShooterDisplayTest, CreaturesInSeveralSkinsLookDifferent) {
  const int skins[6] = {0, 1, 5, 8, 10, 15};
  const float eye[3] = {3.6f, 1.5f, 0.0f}, at[3] = {0.0f, 0.18f, 0.0f};
  Look(eye, at);
  BeginScene();
  int sx[6], sy[6];
  for (int i = 0; i < 6; ++i) {
    const float z = -1.35f + 0.54f * i;
    g_shooter.SetSkin(skins[i]);
    g_shooter.m_nextColor = i % 5;
    g_shooter.m_ballColor = (i + 2) % 5;
    Place(0.0f, z, (i - 2.5f) * 9.0f);
    g_shooter.Render();
    Screen(Vec3{0.05f, 0.3f, z}, &sx[i], &sy[i]);
  }
  Grab();
  engine->EndFrame();
  SaveShot(".skins");

  // Every creature shows on the backdrop, and no two skins look the same.
  Colour c[6];
  for (int i = 0; i < 6; ++i) {
    c[i] = Average(sx[i], sy[i], 10);
    SCOPED_TRACE(testing::Message() << "skin " << skins[i] << " at " << sx[i] << ", " << sy[i]);
    EXPECT_GT(std::fabs(c[i].r - 41) + std::fabs(c[i].g - 51) + std::fabs(c[i].b - 66), 40);
  }
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j)
      EXPECT_GT(std::fabs(c[i].r - c[j].r) + std::fabs(c[i].g - c[j].g) + std::fabs(c[i].b - c[j].b), 30)
          << "skins " << skins[i] << " and " << skins[j];
}

TEST_F(ShooterDisplayTest, EachWeaponInFlight) {
  const float eye[3] = {4.2f, 2.9f, 0.0f}, at[3] = {0.55f, 0.1f, 0.0f};
  Look(eye, at);
  BeginScene();
  const float zs[6] = {-1.4f, -0.84f, -0.28f, 0.28f, 0.84f, 1.4f};
  int fx = 0, fy = 0, bx = 0, by = 0, ix = 0, iy = 0, ex = 0, ey = 0;

  // Fireball: one held, one on its way.
  Place(0, zs[0], 0);
  g_shooter.m_bonusStackCount = 0;
  g_shooter.AddBonusShots(2, 2);
  g_shooter.m_heldBallRot = Vec3{30, 0, 0};
  Projectile fire;
  fire.m_type = PT_FIREBALL;
  fire.m_pMesh = g_shooter.m_pProjectileMesh;
  fire.m_pTexture = g_shooter.m_pFireballTexture;
  fire.m_pos = Vec3{0.9f, 0.124f, zs[0]};
  g_shooter.m_projectiles.Add(fire);
  g_shooter.Render();
  Screen(fire.m_pos, &fx, &fy);
  g_shooter.m_projectiles.SetSize(0);

  // A fireball blast half grown.
  Place(0, zs[1], 0);
  Projectile blast = fire;
  blast.m_pos = Vec3{0.9f, 0.124f, zs[1]};
  blast.m_exploding = 1;
  blast.m_radius = 0.3f;
  g_shooter.m_projectiles.Add(blast);
  g_shooter.Render();
  Screen(blast.m_pos, &bx, &by);
  g_shooter.m_projectiles.SetSize(0);

  // Ice.
  Place(0, zs[2], 0);
  g_shooter.AddBonusShots(5, 3);
  Projectile ice = fire;
  ice.m_type = PT_ICE;
  ice.m_pos = Vec3{0.9f, 0.124f, zs[2]};
  g_shooter.m_projectiles.Add(ice);
  g_shooter.Render();
  Screen(ice.m_pos, &ix, &iy);
  g_shooter.m_projectiles.SetSize(0);

  // The rock gun with a pair of rocks.
  Place(0, zs[3], 0);
  g_shooter.AddBonusShots(6, 12);
  g_shooter.m_rockGunFade = 0;
  g_shooter.m_recoil = 0.02f;
  for (int side = 0; side < 2; ++side) {
    Projectile rock;
    rock.m_type = PT_ROCK;
    rock.m_pMesh = g_shooterResources.rockBall;
    rock.m_pTexture = g_shooter.m_pFireballTexture;
    g_shooter.GunMuzzle(&rock.m_pos, side);
    rock.m_pos.x += 0.5f;
    g_shooter.m_projectiles.Add(rock);
  }
  g_shooter.Render();
  g_shooter.m_projectiles.SetSize(0);

  // Burning eyes on a gem 0.8 ahead.
  Place(0, zs[4], 0);
  g_shooter.AddBonusShots(4, 5);
  g_shooter.m_aimDistance = 0.8f;
  g_shooter.m_beamFlash = 0.5f;
  g_shooter.Render();
  Screen(Vec3{0.3f + 0.5f, 0.1f, zs[4]}, &ex, &ey);

  // A rainbow ball with the aim guide of Eagle Eye.
  Place(0, zs[5], 0);
  g_shooter.AddBonusShots(7, 4);
  g_session.m_eagleEyeOn = 1;
  g_shooter.m_aimDistance = 1.0f;
  g_shooter.Render();
  g_session.m_eagleEyeOn = 0;

  // The weapon rows of the overlay.
  engine->BeginSprites(0);
  engine->SetState(ES_TEXTURE, 1);
  g_shooter.DrawHud();
  engine->FlushSprites(0);
  Grab();
  engine->EndFrame();
  SaveShot(".weapons");

  auto fiery = [](const Pixel& p) { return p.r > 180 && p.g > 60 && p.b < 120; };
  // The blast is a faint warm glow over the floor.
  auto warm = [](const Pixel& p) { return p.r > p.b + 30 && p.r > 70; };
  auto whiteish = [](const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  auto red = [](const Pixel& p) { return p.r > 160 && p.r > p.g + 60 && p.r > p.b + 50; };
  EXPECT_GT(CountPixels(fx - 15, fy - 15, fx + 15, fy + 15, fiery), 30) << "fireball at " << fx << ", " << fy;
  EXPECT_GT(CountPixels(bx - 30, by - 30, bx + 30, by + 30, warm), 300) << "blast at " << bx << ", " << by;
  EXPECT_GT(CountPixels(ix - 10, iy - 10, ix + 10, iy + 10, whiteish), 20) << "ice at " << ix << ", " << iy;
  EXPECT_GT(CountPixels(ex - 40, ey - 40, ex + 40, ey + 40, red), 10) << "beams at " << ex << ", " << ey;
  // Six rows of weapons stacked from the bottom left.
  Colour row = Average(50, 570, 10);
  EXPECT_GT(row.g, 30);
}

// The weapons as the player sees them: the level camera (field of view 35,
// elevation 50, 6.2 away) over a dark floor. A fireball in flight is hot,
// partly near white; the burning eyes' beams are a few pixels wide along
// their length, in their own red; the blast, drawn a quarter opaque by then,
// warms the floor amber.
TEST_F(ShooterDisplayTest, WeaponsReadAtTheLevelCameraDistance) {
  engine->SetFieldOfView(35);
  engine->m_pCamera->SetMode(CAM_GAME);
  engine->m_pCamera->SetElevation(50);
  engine->m_pCamera->SetAzimuth(-30);
  engine->m_pCamera->SetDistance(-6.2f);
  BeginScene();
  engine->ClearToColor(0.1f, 0.12f, 0.1f);

  // A fireball on its way, and a blast half grown beside it.
  Place(-1.2f, 0.9f, 0);
  g_shooter.m_bonusStackCount = 0;
  g_shooter.AddBonusShots(2, 2);
  Projectile fire;
  fire.m_type = PT_FIREBALL;
  fire.m_pMesh = g_shooter.m_pProjectileMesh;
  fire.m_pTexture = g_shooter.m_pFireballTexture;
  fire.m_pos = Vec3{-0.2f, 0.124f, 0.9f};
  fire.m_rot = Vec3{20, 40, 0};
  Projectile blast = fire;
  blast.m_pos = Vec3{1.2f, 0.124f, 0.9f};
  blast.m_exploding = 1;
  blast.m_radius = 0.7f;
  g_shooter.m_projectiles.Add(fire);
  g_shooter.m_projectiles.Add(blast);
  g_shooter.Render();
  g_shooter.m_projectiles.SetSize(0);

  // Burning eyes on a gem 1.6 ahead, just after a shot.
  Place(-1.2f, -0.9f, 0);
  g_shooter.m_bonusStackCount = 0;
  g_shooter.AddBonusShots(4, 5);
  g_shooter.m_aimDistance = 1.6f;
  g_shooter.m_beamFlash = 0.0f;
  g_shooter.Render();
  const Vec3 beamMid = Vec3{g_shooter.m_launchPoint.x + 0.8f, 0.17f, -0.9f};
  Grab();
  engine->EndFrame();
  SaveShot(".level_camera");

  int x, y;
  Screen(fire.m_pos, &x, &y);
  auto hot = [](const Pixel& p) { return p.r > 240 && p.g > 215 && p.b > 120; };
  auto fiery = [](const Pixel& p) { return p.r > 200 && p.g > 90 && p.b < 150; };
  EXPECT_GE(CountPixels(x - 20, y - 20, x + 20, y + 20, hot), 25) << "no hot core at " << x << ", " << y;
  EXPECT_GE(CountPixels(x - 20, y - 20, x + 20, y + 20, fiery), 150) << "fireball at " << x << ", " << y;
  // The blast, a quarter opaque by now, warms the floor under it to amber.
  Screen(blast.m_pos, &x, &y);
  const Colour glow = Average(x, y, 25);
  EXPECT_GT(glow.r, 70) << "blast at " << x << ", " << y;
  EXPECT_GT(glow.g, 0.8 * glow.r) << "a red-brown blast";
  EXPECT_GT(glow.r, glow.b + 25);
  // Half-way along, the two beams fill a good part of a small box: one-pixel
  // lines would light about 40 of its pixels.
  Screen(beamMid, &x, &y);
  auto beam = [](const Pixel& p) { return p.r > 150 && p.r > p.g + 70 && p.r > p.b + 70; };
  EXPECT_GE(CountPixels(x - 10, y - 10, x + 11, y + 11, beam), 100) << "beams at " << x << ", " << y;
}
