// What the particle renderers give the device (the engine on a device without
// a window keeps the state and records the draws), and how the engine's
// emitter pools hand out and drive their entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/fx/ParticlePools.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/D3DTexture.h"
#include "engine/render/SpriteBatch.h"
#include "platform/d3d/Direct3DTexture8.h"
#include "render/RenderFixture.h"

namespace {

class RendererTest : public HeadlessEngineTest {
 protected:
  void SetUp() override {
    HeadlessEngineTest::SetUp();
    SetRandFloatState(0x12345678u);
    const uint8_t pixels[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    m_texture = engine->CreateTexture(pixels, 2, 2, 4, 0, 0);
    ASSERT_EQ(engine->BeginFrame(), 1);
    Dev()->SetDrawRecording(true);
  }

  IDirect3DBaseTexture8* DeviceTextureOf(Texture* t) { return static_cast<D3DTexture*>(t)->DeviceTexture(); }
  const std::vector<D3DDrawRecord>& Draws() { return Dev()->DrawRecords(); }
  unsigned Triangles() {
    unsigned n = 0;
    for (const D3DDrawRecord& d : Draws()) n += d.primitives;
    return n;
  }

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

  static Particle2D Live2D(float x, float y, float size) {
    Particle2D p{};
    p.x = x;
    p.y = y;
    p.size = size;
    p.life = 1.0f;
    p.r = 1.0f;
    p.alpha = 0.25f;
    p.umin = 0.5f;
    p.vmin = 0.25f;
    p.umax = 0.75f;
    p.vmax = 0.5f;
    return p;
  }

  Texture* m_texture = nullptr;
};

void ExpectCorner(const QuadVertex& v, float x, float y, float z, float u, float tv) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
  EXPECT_EQ(v.u, u);
  EXPECT_EQ(v.v, tv);
}

TEST_F(RendererTest, TwoTrianglesPerLivingParticleFacingTheCamera) {
  ParticleRenderer3D r;
  r.Init(4, m_texture);
  r.m_particles[0] = Live3D(1, 2, 3, 0.1f);
  r.m_particles[2] = Live3D(-1, 0.5f, 2, 0.5f);
  // A camera turned about y: right (0.6, 0, -0.8), up (0, 1, 0).
  const float right[3] = {0.6f, 0.0f, -0.8f}, up[3] = {0.0f, 1.0f, 0.0f};
  std::copy(right, right + 3, g_dx8.billboardRight);
  std::copy(up, up + 3, g_dx8.billboardUp);
  engine->SetRenderMode(ES_ADDITIVE);
  r.Render();

  ASSERT_EQ(Draws().size(), 1u);
  const D3DDrawRecord& d = Draws()[0];
  EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(d.primitives, 4u);
  EXPECT_EQ(d.fvf, 0x142u);
  EXPECT_TRUE(d.fromMemory);
  EXPECT_EQ(d.texture, DeviceTextureOf(m_texture));
  // The second square: corners c0..c3 as the triangles (c0, c1, c2), (c0, c2, c3).
  const QuadVertex* v = &r.m_vertices[6];
  for (int i : {0, 3}) ExpectCorner(v[i], -1 - 0.3f, 0.5f + 0.5f, 2 + 0.4f, 0.25f, 0.75f);  // -X + Y
  ExpectCorner(v[1], -1 - 0.3f, 0.5f - 0.5f, 2 + 0.4f, 0.25f, 0.5f);                      // -X - Y
  for (int i : {2, 4}) ExpectCorner(v[i], -1 + 0.3f, 0.5f - 0.5f, 2 - 0.4f, 0.5f, 0.5f);    // X - Y
  ExpectCorner(v[5], -1 + 0.3f, 0.5f + 0.5f, 2 - 0.4f, 0.5f, 0.75f);                       // X + Y
  // alpha 0.5, r 0.25, g 0.5, b 0.75, each x 255 truncated.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].color, 0x7F3F7FBFu) << i;
  EXPECT_FLOAT_EQ(r.m_vertices[0].x, 1 - 0.06f);  // the first square is the first particle

  // Afterwards: depth writes and lighting on, blending still on, the blend
  // back to SRCALPHA / INVSRCALPHA.
  EXPECT_EQ(RS(D3DRS_ZWRITEENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_LIGHTING), 1u);
  EXPECT_EQ(RS(D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_SRCALPHA));
  EXPECT_EQ(RS(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
}

TEST_F(RendererTest, TheSharedBillboardIsLeftAsTheOtherDrawingsSetIt) {
  ParticleRenderer3D r;
  r.Init(2, m_texture);
  // Gem sparkles set only the colour and rely on the whole-picture corners.
  EXPECT_EQ(g_billboardQuad[0].color, 0xE5FFFFFFu);
  EXPECT_EQ(g_freeQuad[0].color, 0x4CFFFFFFu);
  QuadVertex before[4];
  std::copy(g_billboardQuad, g_billboardQuad + 4, before);
  EXPECT_EQ(before[2].u, 1.0f);
  EXPECT_EQ(before[0].v, 1.0f);
  r.m_particles[0] = Live3D(0, 0, 0, 0.2f);
  r.Render();
  ASSERT_EQ(Draws().size(), 1u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g_billboardQuad[i].u, before[i].u);
    EXPECT_EQ(g_billboardQuad[i].v, before[i].v);
    EXPECT_EQ(g_billboardQuad[i].color, before[i].color);
  }
}

TEST_F(RendererTest, NothingDrawnWhenInactiveOrAfterKillAll) {
  ParticleRenderer3D inactive;
  inactive.Render();
  ParticleRenderer2D inactive2d;
  inactive2d.Render();
  EXPECT_TRUE(Draws().empty());

  ParticleRenderer3D r;
  r.Init(10, m_texture);
  r.m_lifeMin = 1.0f;
  r.EmitSphere(Vec3{0, 0, 0}, 10);
  r.KillAll();
  r.Render();
  EXPECT_TRUE(Draws().empty());
  r.EmitSphere(Vec3{0, 0, 0}, 3);
  r.Render();
  EXPECT_EQ(Triangles(), 6u);
}

TEST_F(RendererTest, AFullPoolGoesInRunsInPoolOrder) {
  ParticleRenderer3D r;
  r.Init(4000, m_texture);
  r.m_lifeMin = 1.0f;
  r.m_sizeStart = 0.05f;
  ASSERT_EQ(r.EmitSphere(Vec3{0, 0, 0}, 4000), 4000);
  // The last run starts at particle 3584 and holds the pool's last 416.
  r.m_particles[3584].x = 7.0f;
  r.m_particles[3999].x = 9.0f;
  r.Render();
  ASSERT_EQ(Draws().size(), 8u);
  EXPECT_EQ(Triangles(), 8000u);
  EXPECT_EQ(Draws().back().primitives, 2u * 416u);
  EXPECT_NEAR(r.m_vertices[0].x, 7.0f, 0.06f);
  EXPECT_NEAR(r.m_vertices[6 * 415].x, 9.0f, 0.06f);
}

TEST_F(RendererTest, FlashingParticleShowsOnAboutHalfTheFrames) {
  ParticleRenderer3D r;
  r.Init(2, m_texture);
  r.m_particles[0] = Live3D(0, 0, 0, 0.1f);
  r.m_particles[0].flash = 1;
  r.m_particles[1] = Live3D(5, 0, 0, 0.1f);
  srand(7);
  const int frames = 2000;
  for (int i = 0; i < frames; ++i) r.Render();
  int flashing = static_cast<int>(Triangles()) / 2 - frames;  // the steady one draws every frame
  EXPECT_GT(flashing, frames * 4 / 10);
  EXPECT_LT(flashing, frames * 6 / 10);
}

TEST_F(RendererTest, ATextureTheEngineGaveBackIsNotBound) {
  ParticleRenderer3D r;
  r.Init(1, m_texture);
  r.m_particles[0] = Live3D(0, 0, 0, 0.1f);
  engine->DeleteTexture(m_texture);
  Dev()->SetTexture(0, nullptr);
  r.Render();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].texture, nullptr);
  EXPECT_EQ(g_dx8.currentTexture, nullptr);
}

TEST_F(RendererTest, ScreenParticlesAreSquaresAroundTheirCentreAtDepthZero) {
  ParticleRenderer2D r;
  r.Init(3, m_texture);
  r.m_particles[1] = Live2D(100.0f, 50.0f, 4.0f);
  r.Render();
  ASSERT_EQ(Draws().size(), 1u);
  const D3DDrawRecord& d = Draws()[0];
  EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(d.primitives, 2u);
  EXPECT_EQ(d.fvf, 0x144u);
  EXPECT_TRUE(d.fromMemory);
  EXPECT_EQ(d.texture, DeviceTextureOf(m_texture));
  struct Expected {
    float x, y, u, v;
  };
  // Corners top right, top left, bottom left, bottom right as two triangles.
  const Expected c[4] = {{104, 46, 0.75f, 0.25f}, {96, 46, 0.5f, 0.25f}, {96, 54, 0.5f, 0.5f},
                         {104, 54, 0.75f, 0.5f}};
  const Expected corners[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
  for (int i = 0; i < 6; ++i) {
    const SpriteVertex& v = r.m_vertices[i];
    EXPECT_EQ(v.x, corners[i].x) << i;
    EXPECT_EQ(v.y, corners[i].y) << i;
    EXPECT_EQ(v.u, corners[i].u) << i;
    EXPECT_EQ(v.v, corners[i].v) << i;
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.color, 0x3FFF0000u);
  }
  EXPECT_EQ(RS(D3DRS_ZWRITEENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_LIGHTING), 1u);
}

TEST_F(RendererTest, ScreenParticlesLeaveAnOpenSpriteBatchAlone) {
  ParticleRenderer2D r;
  r.Init(4000, m_texture);
  r.m_lifeMin = 1.0f;
  r.m_sizeStart = 3.0f;
  r.m_radius = 300.0f;
  const float centre[2] = {400, 300};
  ASSERT_EQ(r.EmitSphere(centre, 4000), 4000);
  engine->BeginSprites(0);
  engine->DrawSprite(0, 0, 10, 10, 0, 0, 1, 1);
  r.Render();
  engine->DrawSprite(20, 0, 10, 10, 0, 0, 1, 1);
  // The whole pool in runs the renderer can hold.
  EXPECT_EQ(Triangles(), 8000u);
  EXPECT_EQ(Draws().size(), size_t((4000 + ParticleRenderer2D::kRunParticles - 1) / ParticleRenderer2D::kRunParticles));
  // Both sprites are still in batch 0 and drawn when it is flushed.
  EXPECT_EQ(g_spriteBatches[0].m_triangleCount, 4);
  Dev()->ClearDrawRecords();
  engine->FlushSprites(0);
  unsigned triangles = 0;
  for (const D3DDrawRecord& d : Draws()) triangles += d.primitives;
  EXPECT_EQ(triangles, 4u);
}

TEST_F(RendererTest, PoolsHandOutInactiveEntriesFirst) {
  ParticlePool3D pool;
  Emitter3D* first = pool.NewEmitter();
  EXPECT_EQ(first, &pool.m_entries[0]);
  first->Init(5, m_texture);
  Emitter3D* second = pool.NewEmitter();
  EXPECT_EQ(second, &pool.m_entries[1]);
  second->Init(5, m_texture);
  first->m_lifeMin = 1.0f;
  first->EmitSphere(Vec3{0, 0, 0}, 5);
  // With every entry in use, entry 0 comes back empty and stays safe to drive.
  Emitter3D* again = pool.NewEmitter();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Count(), 0);
  EXPECT_EQ(again->EmitSphere(Vec3{0, 0, 0}, 3), 0);
  pool.UpdateAll(0.1f);
  pool.RenderAll();
  EXPECT_TRUE(Draws().empty());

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
  e->Init(4, m_texture);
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
  EXPECT_EQ(Triangles(), 8u);
  pool.UpdateAll(0.3f);
  EXPECT_EQ(e->LiveCount(), 0);
}

}  // namespace
