// The game's own effect script: every effect the game calls exists, runs,
// spawns particles where it should and owes nothing to the effect before it.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "FxFakeEngine.h"
#include "support/TempDir.h"
#include "engine/fx/EffectScript.h"
#include "engine/fx/RandFloat.h"
#include "engine/fx/ScriptBindings.h"

namespace {

struct EffectName {
  const char* name;
  bool screen;  // a "_2d" effect, drawn by the 2D emitter
};

const EffectName kGameEffects[] = {
    {"EF_BallExplosion", false},        {"EF_BallExplosionFireball", false},
    {"EF_BallExplosionIce", false},     {"EF_BonusGem", false},
    {"EF_LevelComplete", false},        {"EF_IceRun", false},
    {"EF_FireballRun", false},          {"EF_FireballFly", false},
    {"EF_RockFly", false},              {"EF_FireballFlash", false},
    {"EF_Snow", false},                 {"EF_Warning", false},
    {"EF_FillbarFlash_2d", true},       {"EF_Fireworks_2d", true},
    {"EF_MapPathFlash_2d", true},       {"EF_SelectedStageFlash_2d", true},
    {"EF_TowerRising_2d", true},        {"EF_ShopSmoke_2d", true},
    {"EF_LevelDotFlash_2d", true},      {"EF_ShopButtonShine_2d", true},
};

// Same particles alive at the same places with the same values; what dead
// elements still hold does not matter.
template <class P>
bool SameLiveParticles(const std::vector<P>& a, const std::vector<P>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].IsAlive() != b[i].IsAlive()) return false;
    if (a[i].IsAlive() && std::memcmp(&a[i], &b[i], sizeof(P)) != 0) return false;
  }
  return true;
}

class EffectsTest : public TempDirTest {
 protected:
  void SetUp() override {
    m_dir.MakeDir("_save");
    g_emitterTemplate = Emitter3D();
    LuaInit();
    ASSERT_EQ(RunScriptFile((std::string(QV_GAME_DIR) + "/effects/effects.lua").c_str()), 0)
        << m_dir.ReadFile("_save/log.txt");
  }
  void TearDown() override {
    LuaClose();
    g_pEngine = nullptr;
  }

  // Places the cursor where the game would and calls the effect.
  int Call(const EffectName& e) {
    m_engine.m_efCursor.Set(0.5f, 0.14f, -0.5f);
    m_engine.m_efCursor2d[0] = 400.0f;
    m_engine.m_efCursor2d[1] = 300.0f;
    if (std::strcmp(e.name, "EF_Snow") == 0) m_engine.m_efCursor.Set(0, 2.8f, 0);
    if (std::strcmp(e.name, "EF_BallExplosion") == 0)
      return CallScriptFunction3(e.name, 0.2f, 0.9f, 0.3f);
    return CallScriptFunction(e.name);
  }

  void KillAll() {
    m_engine.m_emitter3d.KillAll();
    m_engine.m_emitter2d.KillAll();
  }

  FxFakeEngine m_engine;
};

TEST_F(EffectsTest, EveryGameEffectRunsAndSpawnsInItsOwnEmitter) {
  for (const EffectName& e : kGameEffects) {
    KillAll();
    EXPECT_EQ(Call(e), 0) << e.name << "\n" << m_dir.ReadFile("_save/log.txt");
    int live3d = m_engine.m_emitter3d.LiveCount();
    int live2d = m_engine.m_emitter2d.LiveCount();
    if (e.screen) {
      EXPECT_GT(live2d, 0) << e.name;
      EXPECT_EQ(live3d, 0) << e.name;
    } else {
      EXPECT_GT(live3d, 0) << e.name;
      EXPECT_EQ(live2d, 0) << e.name;
    }
    // The cursor is where the game left it.
    if (!e.screen && std::strcmp(e.name, "EF_Snow") != 0) {
      EXPECT_NEAR(m_engine.m_efCursor.y, 0.14f, 1e-6) << e.name;
    }
  }
  EXPECT_EQ(m_dir.ReadFile("_save/log.txt").find("LUA ERROR"), std::string::npos);
}

TEST_F(EffectsTest, ExplosionTakesTheGemColour) {
  KillAll();
  ASSERT_EQ(CallScriptFunction3("EF_BallExplosion", 0.2f, 0.9f, 0.3f), 0);
  int exact = 0;
  for (const Particle3D& p : m_engine.m_emitter3d.m_particles)
    if (p.IsAlive() && p.r == 0.2f && p.g == 0.9f && p.b == 0.3f) ++exact;
  EXPECT_GE(exact, 10);
}

// Whatever the last effect left in the template and the emitter, the same
// effect from the same random state gives the same particles.
TEST_F(EffectsTest, EffectsDependOnNoLeftOverSetting) {
  auto poison = [this](float v, int flag) {
    Emitter3D& t = g_emitterTemplate;
    float* fields[] = {&t.m_lifeMin, &t.m_lifeVar, &t.m_r, &t.m_g, &t.m_b, &t.m_alphaStart,
                       &t.m_alphaEnd, &t.m_alphaThird, &t.m_sizeStart, &t.m_sizeEnd, &t.m_sizeVar,
                       &t.m_speed, &t.m_speedVar, &t.m_theta, &t.m_gx, &t.m_gy, &t.m_gz,
                       &t.m_umin, &t.m_vmin, &t.m_umax, &t.m_vmax};
    for (float* f : fields) *f = v;
    t.m_shadow = flag;
    m_engine.m_emitter3d.m_flash = flag;
    m_engine.m_emitter3d.m_radius = v;
    m_engine.m_emitter2d.m_radius = v;
  };
  for (const EffectName& e : kGameEffects) {
    std::vector<Particle3D> first3d;
    std::vector<Particle2D> first2d;
    for (int pass = 0; pass < 2; ++pass) {
      KillAll();
      pass == 0 ? poison(0.0f, 0) : poison(7.5f, 1);
      SetRandFloatState(0xC0FFEEu);
      ASSERT_EQ(Call(e), 0) << e.name;
      if (pass == 0) {
        first3d = m_engine.m_emitter3d.m_particles;
        first2d = m_engine.m_emitter2d.m_particles;
        if (std::strcmp(e.name, "EF_Fireworks_2d") == 0) {
          for (int i = 0; i < 5; ++i) Call(e);  // back to the same colour
        }
      } else {
        EXPECT_TRUE(SameLiveParticles(first3d, m_engine.m_emitter3d.m_particles)) << e.name;
        EXPECT_TRUE(SameLiveParticles(first2d, m_engine.m_emitter2d.m_particles)) << e.name;
      }
    }
  }
}

TEST_F(EffectsTest, TheGameRandomStreamIsLeftAlone) {
  ASSERT_EQ(luaL_dostring(g_luaState,
                          "randomCalls = 0"
                          " math.random = function() randomCalls = randomCalls + 1 return 0.5 end"
                          " math.randomseed = function() randomCalls = randomCalls + 1 end"),
            0);
  for (int round = 0; round < 3; ++round)
    for (const EffectName& e : kGameEffects) {
      KillAll();
      Call(e);
    }
  lua_getglobal(g_luaState, "randomCalls");
  EXPECT_EQ(lua_tonumber(g_luaState, -1), 0);
  lua_pop(g_luaState, 1);
}

// A busy moment: shop smoke along every border plus fireworks, a second of
// game time; the pool never overflows its 4000 particles' worth of effect.
TEST_F(EffectsTest, BusyScreenStaysWithinThePool) {
  KillAll();
  for (int frame = 0; frame < 60; ++frame) {
    if (frame % 60 == 0) {
      for (int x = 0; x < 795; x += 50) {
        m_engine.m_efCursor2d[0] = static_cast<float>(x);
        m_engine.m_efCursor2d[1] = 10.0f;
        CallScript("EF_ShopSmoke_2d");
        m_engine.m_efCursor2d[1] = 590.0f;
        CallScript("EF_ShopSmoke_2d");
      }
    }
    if (frame % 18 == 0) CallScript("EF_Fireworks_2d");
    m_engine.m_emitter2d.Update(1.0f / 60.0f);
  }
  EXPECT_LT(m_engine.m_emitter2d.LiveCount(), 1000);
}

}  // namespace
