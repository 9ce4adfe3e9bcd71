// The creature set up on the recording engine: its resources loaded, at the
// origin facing +x, the arena boundary at 10 all round, and chain gems placed
// by hand.
#pragma once

#include "support/Harness.h"
#include "support/TempDir.h"
#include "tools/picgen/lib/PictureFiles.h"
#include "support/ResetModules.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterLink.h"

class ShooterTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    // The weapon rows' backdrop is read from a file at set-up.
    picgen::Picture backdrop(96, 44, picgen::MakeRgba(40, 80, 60, 200));
    ASSERT_TRUE(picgen::MakeParentFolders(m_dir.Join("gfx/item_base.png")));
    ASSERT_TRUE(picgen::WritePng(backdrop, m_dir.Join("gfx/item_base.png")));
    RenewModuleObject(g_shooter);
    g_shooterResources = ShooterResources{};
    for (float& r : g_session.m_arenaRadius) r = 10.0f;
    g_session.m_colorCount = 5;
    g_session.m_level = 20;  // past the levels that show the new-weapon hint
    LoadGemResources();
    g_shooter.Init();
    g_shooter.m_pos = Vec3{0, 0, 0};
    g_shooter.m_rot = Vec3{0, 0, 0};
    g_shooter.m_ballHeight = 0.07f;
    g_shooter.UpdateDirections();
    g_shooter.m_reloadTimer = 0.0f;
    H().sound.calls.clear();
    H().script.calls.clear();
  }
  void TearDown() override {
    // Later suites see the world without a creature.
    g_pfnAddBonusShots = nullptr;
    g_ppAimedGem = nullptr;
    g_chain.clear();
    g_flyingGems.SetSize(0);
    RenewModuleObject(g_shooter);
    GameRulesTest::TearDown();
  }

  // A live one-layer chain gem standing at (x, z).
  Gem& AddChainGem(float x, float z, int color = 0) {
    Gem g;
    g.Init();
    g.m_colors[0] = color;
    g.SetLayerColor(0);
    g.m_segment = 1;
    g.m_pathX = x;
    g.m_pathZ = z;
    g.m_height = 0.14f;
    g.m_pos = Vec3{x, 0.14f, z};
    g_chain.push_back(g);
    return g_chain.back();
  }

  int LiveChainGems() const {
    int n = 0;
    for (const Gem& g : g_chain) n += g.m_alive ? 1 : 0;
    return n;
  }

  // Frames of the creature's update.
  void Run(float seconds, float dt = 0.01f) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) g_shooter.Update(dt);
  }

  TempDir m_dir;

  void Press() { g_shooter.OnMouse(MOUSE_LBUTTON_DOWN, 0, 0); }
  void Release() { g_shooter.OnMouse(MOUSE_LBUTTON_UP, 0, 0); }
};
