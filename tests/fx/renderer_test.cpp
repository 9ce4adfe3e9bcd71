// What the particle renderers ask the engine to draw, and how the engine's
// emitter pools hand out and drive their entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "FxFakeEngine.h"
#include "engine/fx/ParticlePools.h"
#include "engine/fx/RandFloat.h"

namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRandFloatState(0x12345678u); }
  void TearDown() override { g_pEngine = nullptr; }

  static Particle3D Live3D(float x, float y, float z, float size) {
    Particle3D p{};
    p.x = x;
    p.y = y;
    p.z = z;
    p.size = size;
    p.life = 1.0f;
    p.r = 0.25f;
    p.g = 0.5f;
    p.b = 0.75f;
    p.alpha = 0.5f;
    p.umin = 0.25f;
    p.vmin = 0.5f;
    p.umax = 0.5f;
    p.vmax = 0.75f;
    return p;
  }

  FxFakeEngine m_engine;
};

TEST_F(RendererTest, BillboardPerLivingParticleBetweenDepthWritesOffAndOn) {
  ParticleRenderer3D r;
  r.Init(4, nullptr);
  r.m_particles[0] = Live3D(1, 2, 3, 0.1f);
  r.m_particles[2] = Live3D(-1, 0, 0, 0.2f);
  m_engine.m_calls.clear();
  r.Render();
  ASSERT_EQ(m_engine.m_billboards.size(), 2u);
  const FxFakeEngine::Billboard& b = m_engine.m_billboards[0];
  EXPECT_EQ(b.pos.x, 1.0f);
  EXPECT_EQ(b.pos.z, 3.0f);
  EXPECT_EQ(b.size, 0.1f);
  EXPECT_EQ(b.uv0[0], 0.25f);
  EXPECT_EQ(b.uv0[1], 0.5f);
  EXPECT_EQ(b.uv1[0], 0.5f);
  EXPECT_EQ(b.uv1[1], 0.75f);
  EXPECT_EQ(b.rgba[0], 0.25f);
  EXPECT_EQ(b.rgba[3], 0.5f);
  EXPECT_EQ(m_engine.m_billboards[1].size, 0.2f);
  std::vector<std::string> expected = {"SetRenderMode 14", "SetState 4 1", "SetState 6 0", "SetState 6 1",
                                       "SetRenderMode 9"};
  EXPECT_EQ(m_engine.m_calls, expected);
}

TEST_F(RendererTest, NothingDrawnWhenInactiveOrAfterKillAll) {
  ParticleRenderer3D inactive;
  inactive.Render();
  EXPECT_TRUE(m_engine.m_calls.empty());

  ParticleRenderer3D r;
  r.Init(10, nullptr);
  r.m_lifeMin = 1.0f;
  r.EmitSphere(Vec3{0, 0, 0}, 10);
  r.KillAll();
  r.Render();
  EXPECT_TRUE(m_engine.m_billboards.empty());
  r.EmitSphere(Vec3{0, 0, 0}, 3);
  r.Render();
  EXPECT_EQ(m_engine.m_billboards.size(), 3u);
}

TEST_F(RendererTest, FlashingParticleShowsOnAboutHalfTheFrames) {
  ParticleRenderer3D r;
  r.Init(2, nullptr);
  r.m_particles[0] = Live3D(0, 0, 0, 0.1f);
  r.m_particles[0].flash = 1;
  r.m_particles[1] = Live3D(5, 0, 0, 0.1f);
  srand(7);
  const int frames = 2000;
  for (int i = 0; i < frames; ++i) r.Render();
  int flashing = static_cast<int>(std::count_if(m_engine.m_billboards.begin(), m_engine.m_billboards.end(),
                                                [](const FxFakeEngine::Billboard& b) { return b.pos.x == 0.0f; }));
  EXPECT_GT(flashing, frames * 4 / 10);
  EXPECT_LT(flashing, frames * 6 / 10);
  EXPECT_EQ(static_cast<int>(m_engine.m_billboards.size()) - flashing, frames);
}

TEST_F(RendererTest, ScreenParticlesAreSquaresAroundTheirCentreInFront) {
  ParticleRenderer2D r;
  r.Init(3, nullptr);
  Particle2D& p = r.m_particles[1];
  p = Particle2D{};
  p.x = 100.0f;
  p.y = 50.0f;
  p.size = 4.0f;
  p.life = 1.0f;
  p.r = 1.0f;
  p.alpha = 0.25f;
  p.umin = 0.5f;
  p.vmin = 0.25f;
  p.umax = 0.75f;
  p.vmax = 0.5f;
  r.Render();
  ASSERT_EQ(m_engine.m_sprites.size(), 1u);
  const FxFakeEngine::Sprite& s = m_engine.m_sprites[0];
  // The batch puts the left edge at x - 0.5, so the square spans 96..104.
  EXPECT_EQ(s.x, 96.5f);
  EXPECT_EQ(s.y, 46.5f);
  EXPECT_EQ(s.w, 8.0f);
  EXPECT_EQ(s.h, 8.0f);
  EXPECT_EQ(s.u, 0.5f);
  EXPECT_EQ(s.v, 0.25f);
  EXPECT_EQ(s.du, 0.25f);
  EXPECT_EQ(s.dv, 0.25f);
  EXPECT_EQ(s.rgba[0], 1.0f);
  EXPECT_EQ(s.rgba[3], 0.25f);
  EXPECT_EQ(s.batch, ParticleRenderer2D::kBatch);
  std::vector<std::string> expected = {"SetState 4 1", "SetState 6 0", "BeginSprites 1",
                                       "SetSpriteDepth 0.000000", "FlushSprites 1", "SetState 6 1",
                                       "SetRenderMode 9"};
  EXPECT_EQ(m_engine.m_calls, expected);
}

TEST_F(RendererTest, FullScreenPoolIsDrawnInBatchesTheEngineCanHold) {
  ParticleRenderer2D r;
  r.Init(4000, nullptr);
  r.m_lifeMin = 1.0f;
  r.m_sizeStart = 3.0f;
  float pos[2] = {400, 300};
  r.m_radius = 300.0f;
  ASSERT_EQ(r.EmitSphere(pos, 4000), 4000);
  r.Render();
  EXPECT_EQ(m_engine.m_sprites.size(), 4000u);
  EXPECT_EQ(m_engine.m_openBatch, -1);  // every batch opened was flushed
  int total = 0;
  for (int n : m_engine.m_batchSizes) {
    EXPECT_LE(n, ParticleRenderer2D::kSpritesPerBatch);
    total += n;
  }
  EXPECT_EQ(total, 4000);
  for (const FxFakeEngine::Sprite& s : m_engine.m_sprites) ASSERT_EQ(s.batch, ParticleRenderer2D::kBatch);
}

TEST_F(RendererTest, PoolsHandOutInactiveEntriesFirst) {
  ParticlePool3D pool;
  Emitter3D* first = pool.NewEmitter();
  EXPECT_EQ(first, &pool.m_entries[0]);
  first->Init(5, nullptr);
  Emitter3D* second = pool.NewEmitter();
  EXPECT_EQ(second, &pool.m_entries[1]);
  second->Init(5, nullptr);
  first->m_lifeMin = 1.0f;
  first->EmitSphere(Vec3{0, 0, 0}, 5);
  // With every entry in use, entry 0 comes back empty and stays safe to drive.
  Emitter3D* again = pool.NewEmitter();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Count(), 0);
  EXPECT_EQ(again->EmitSphere(Vec3{0, 0, 0}, 3), 0);
  pool.UpdateAll(0.1f);
  pool.RenderAll();
  EXPECT_TRUE(m_engine.m_billboards.empty());

  pool.Shutdown();
  for (const ParticleRenderer3D& e : pool.m_entries) {
    EXPECT_EQ(e.m_active, 0);
    EXPECT_EQ(e.Count(), 0);
  }
  EXPECT_EQ(pool.NewEmitter(), &pool.m_entries[0]);
}

TEST_F(RendererTest, PoolsDriveOnlyActiveEntries) {
  ParticlePool2D pool;
  Emitter2D* e = pool.NewEmitter();
  e->Init(4, nullptr);
  e->m_lifeMin = 0.5f;
  float pos[2] = {10, 10};
  e->EmitSphere(pos, 4);
  // Entry 1 holds particles but was never set up: it neither ages nor draws.
  pool.m_entries[1].m_particles.assign(1, Particle2D{});
  pool.m_entries[1].m_particles[0].life = 1.0f;
  pool.UpdateAll(0.25f);
  EXPECT_EQ(e->m_particles[0].age, 0.25f);
  EXPECT_EQ(pool.m_entries[1].m_particles[0].age, 0.0f);
  pool.RenderAll();
  EXPECT_EQ(m_engine.m_sprites.size(), 4u);
  pool.UpdateAll(0.3f);
  EXPECT_EQ(e->LiveCount(), 0);
}

}  // namespace
