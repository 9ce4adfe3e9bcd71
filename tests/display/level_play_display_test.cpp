// A level start and a level in play on the real engine, with the game
// folder's own data, through the real level frame: the chain rolls in through
// the start gate towards the creature under the HUD, then a scripted player shooting
// through the real cursor and mouse ray makes matches explode with debris and
// particles. Screenshots go to <build>/sheets/level-*.png to be looked at.
#include <gtest/gtest.h>

#include <IL/il.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/EffectScript.h"
#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/render/Camera.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"
#include "game/app/GameApp.h"
#include "game/app/GameFonts.h"
#include "game/app/GameHooks.h"
#include "game/chain/ChainController.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/effects/DebrisExplosion.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"
#include "game/session/SkillTable.h"
#include "game/shooter/Shooter.h"
#include "game/track/Path.h"
#include "game/world/CameraMotion.h"
#include "platform/Window.h"
#include "support/MessageCapture.h"
#include "support/ResetModules.h"
#include "support/ScriptedPlayer.h"

namespace {

// The engine with one addition: it can keep the back buffer of the frame it
// is about to present.
class GrabbingEngine : public DX8Engine {
 public:
  void EndFrame() override {
    if (grab) {
      shot.assign(800 * 600 * 4, 0);
      if (g_dx8.dev) g_dx8.dev->ReadBackBuffer(0, 0, 800, 600, shot.data());
      grab = false;
    }
    DX8Engine::EndFrame();
  }
  bool grab = false;
  std::vector<uint8_t> shot;
};

intptr_t Proc(HWND h, uint32_t m, uintptr_t w, intptr_t l) {
  if (m == WM_DESTROY || m == WM_CLOSE) return 0;
  return DefWindowProc(h, m, w, l);
}

class LevelPlayDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    m_previous = getcwd(here, sizeof here) ? here : ".";
    MatrixStack::Reset();
    if (!PlatformInitVideo()) GTEST_SKIP() << "no display";
    ResetModules();
    ASSERT_EQ(chdir(QV_GAME_DIR), 0);
    m_window = PlatformCreateWindow("level play", 800, 600, false, Proc);
    ASSERT_NE(m_window, nullptr);
    ShowWindow(m_window, SW_SHOWNORMAL);
    e.reset(new GrabbingEngine);
    e->m_bWindowed = 1;
    ASSERT_EQ(e->Init(m_window, 800, 600, 32, 0), 0);
    e->Resize(800, 600);
    g_pfnCallScript = &CallScript;
    // As the program's start-up sets up the world, without sound or menus.
    const float origin[2] = {0.0f, 0.0f};
    e->m_pCamera->FollowPoint(origin);
    e->SetColor(EC_CLEAR, 0.0f, 0.0f, 0.2f, 0.0f);
    e->SetColor(EC_VERTEX, 1.0f, 1.0f, 1.0f, 1.0f);
    e->SetDefaultLighting(0);
    e->m_pCamera->SetMode(CAM_GAME);
    g_session.m_cameraFov = 35.0f;
    Texture* particles = e->LoadTexture("effects\\particles.png", 5, 0);
    e->m_pEmitter3d->Init(4000, particles);
    e->m_pEmitter3d->m_floor = 0.0f;
    e->m_pEmitter3d->SetBox(Vec3{0.24f, 0.16f, 0.24f});
    e->m_pEmitter2d->Init(4000, particles);
    LoadGameFonts(e.get());
    RenewModuleObject(g_gameApp);
    g_gameApp.LoadHudPictures();
    g_gameApp.m_arena.Load();
    ASSERT_TRUE(g_gameApp.m_arena.LoadPrefabs());
    g_gameApp.m_background.Init();
    g_session.ResetProfile();
    RenewModuleObject(g_shooter);
    g_shooterResources = ShooterResources{};
    g_shooter.Init();
    InstallWeaponCameraLink();
    g_levelPath.LoadMarkers();
    LoadGemResources();
    g_chainController.Reset();
    RunScriptFile("effects\\effects.lua");
    LoadSkillFile();
    InitEffectResources();
    g_gameApp.LoadResultPictures();
    InstallLevelFlowLinks();
    ASSERT_FALSE(GameAppBase::QuitPosted());
  }
  void TearDown() override {
    g_chain.clear();
    g_flyingGems.SetSize(0);
    RenewModuleObject(g_shooter);
    g_gameApp.ReleaseHudPictures();
    RenewModuleObject(g_gameApp);
    if (e) e->Shutdown();
    e.reset();
    if (m_window) DestroyWindow(m_window);
    ResetModules();
    EXPECT_EQ(chdir(m_previous.c_str()), 0);
  }

  void Frames(ScriptedPlayer& player, int n) {
    for (int i = 0; i < n; ++i) player.Frame();
  }
  // The next frame, kept.
  void GrabFrame(ScriptedPlayer& player) {
    e->grab = true;
    player.Frame();
    ASSERT_EQ(e->shot.size(), 800u * 600u * 4u);
  }
  void Save(const std::string& name) const {
    const std::string dir = std::string(QV_BINARY_DIR) + "/sheets";
    mkdir(dir.c_str(), 0755);
    static bool started = false;
    if (!started) ilInit(), started = true;
    ILuint image = ilGenImage();
    ilBindImage(image);
    std::vector<uint8_t> rows(e->shot.size());
    for (int y = 0; y < 600; ++y) std::copy_n(&e->shot[size_t(599 - y) * 800 * 4], 800 * 4, &rows[size_t(y) * 800 * 4]);
    ilTexImage(800, 600, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, rows.data());
    ilEnable(IL_FILE_OVERWRITE);
    ilSaveImage((dir + "/" + name).c_str());
    ilDeleteImage(image);
  }
  // Mean colour difference of two shots over a square around (x, y).
  static double Change(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y, int half) {
    double sum = 0;
    int n = 0;
    for (int j = std::max(0, y - half); j < std::min(600, y + half); ++j)
      for (int i = std::max(0, x - half); i < std::min(800, x + half); ++i) {
        const size_t k = (size_t(j) * 800 + i) * 4;
        sum += std::abs(a[k] - b[k]) + std::abs(a[k + 1] - b[k + 1]) + std::abs(a[k + 2] - b[k + 2]);
        ++n;
      }
    return n ? sum / n : 0.0;
  }
  void Screen(const Vec3& p, int* x, int* y) {
    float s[2];
    e->ProjectToScreen(p, s);
    *x = int(s[0]);
    *y = int(s[1]);
  }

  MessageCapture boxes;
  std::unique_ptr<GrabbingEngine> e;
  HWND m_window = nullptr;
  std::string m_previous;
};

TEST_F(LevelPlayDisplayTest, ALevelStartsWithTheChainRollingInAndMatchesExplode) {
  g_session.m_mapNode = 0;
  StartStageLevel();
  ASSERT_EQ(g_session.m_level, 1);
  ScriptedPlayer player(e.get());
  player.shoot = false;

  // The first frame: the camera flies in, the gate is closed, no chain yet.
  GrabFrame(player);
  const std::vector<uint8_t> first = e->shot;
  // The camera flies in while the chain comes in through the gate.
  Frames(player, 150);
  ASSERT_GT(g_chain.size(), 10u);
  GrabFrame(player);
  Save("level-start.png");
  const std::vector<uint8_t> start = e->shot;
  // Where the chain's lead gem and the creature show, the picture has them.
  int gx = 0, gy = 0, cx = 0, cy = 0;
  const Gem& lead = g_chain.front();
  Screen(Vec3{lead.m_pathX, 0.14f, lead.m_pathZ}, &gx, &gy);
  Screen(g_shooter.m_pos, &cx, &cy);
  EXPECT_GT(gx, 0);
  EXPECT_LT(gx, 800);
  EXPECT_GT(gy, 0);
  EXPECT_LT(gy, 600);
  EXPECT_GT(Change(first, start, gx, gy, 6), 20.0) << "no gem drawn at the lead gem's place";
  EXPECT_NEAR(cx, 400, 300);
  EXPECT_NEAR(cy, 300, 250);

  // Play: the first matches explode with debris and sparks.
  player.shoot = true;
  const int before = g_session.m_levelScore;
  int frames = 0;
  while (g_session.m_levelScore == before && frames < 60 * 60) {
    player.Frame();
    ++frames;
  }
  ASSERT_GT(g_session.m_levelScore, before) << "no match in a minute of play";
  Frames(player, 8);
  EXPECT_GT(e->m_pEmitter3d->LiveCount(), 20);
  GrabFrame(player);
  Save("level-explosion.png");
  // Later in the level, with the chain further along.
  Frames(player, 60 * 8);
  GrabFrame(player);
  Save("level-play.png");
  EXPECT_EQ(boxes.Count(), 0u);
}

}  // namespace
