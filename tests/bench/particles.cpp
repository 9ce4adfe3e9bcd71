// Cost of the particle pools at the game's size: 4000 living 3D and 4000
// living 2D particles, stepped, and drawn for real through the engine, our
// Direct3D-like device and GL in a window (needs a display:
// scripts/with-display). The particles are as small as the game's (some 8
// pixels across) and textured with the particle picture when the game folder
// has it; the empty frame is the floor the drawing frames stand on.
//   scripts/with-display build/tests/bench_particles --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/BenchWindow.h"
#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/fx/ParticleRenderer2D.h"
#include "engine/fx/ParticleRenderer3D.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/Camera.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/Quads.h"
#include "engine/render/Texture.h"
#include "engine/render/MatrixStack.h"

namespace {

const int kPool = 4000;

// Long-lived particles spread over the middle of the arena (or the screen),
// so every one stays alive for the whole run.
void Fill3D(Emitter3D& e) {
  e.KillAll();
  e.m_floor = -1e9f;
  e.m_lifeMin = 100.0f;
  e.m_lifeVar = 0.0f;
  e.m_sizeStart = 0.05f;
  e.m_sizeEnd = 0.05f;
  e.m_alphaStart = e.m_alphaEnd = 0.5f;
  e.m_r = e.m_g = e.m_b = 1.0f;
  e.m_speed = 0.01f;
  e.m_theta = 180.0f;
  e.m_radius = 2.0f;
  e.m_umin = e.m_vmin = 0.0f;
  e.m_umax = e.m_vmax = 0.25f;
  e.EmitSphere(Vec3{0, 1, 0}, kPool);
}

void Fill2D(Emitter2D& e) {
  e.KillAll();
  e.m_lifeMin = 100.0f;
  e.m_lifeVar = 0.0f;
  e.m_sizeStart = 4.0f;
  e.m_sizeEnd = 4.0f;
  e.m_alphaStart = e.m_alphaEnd = 0.5f;
  e.m_r = e.m_g = e.m_b = 1.0f;
  e.m_speed = 0.01f;
  e.m_theta = 360.0f;
  e.m_radius = 250.0f;
  e.m_umin = e.m_vmin = 0.0f;
  e.m_umax = e.m_vmax = 0.25f;
  const float centre[2] = {400.0f, 300.0f};
  e.EmitSphere(centre, kPool);
}

// One window with the engine on it, the game's two emitters set up as the
// game's start-up does.
struct World : bench::BenchWindow {
  bool ok = false;

  World() {
    if (!Open("particle benchmark")) return;
    // The game folder's picture, when the data has been built.
    std::string picture = std::string(QV_GAME_DIR) + "/effects/particles.png";
    Texture* texture = access(picture.c_str(), R_OK) == 0 ? engine->LoadTexture(picture.c_str(), 5, 0) : nullptr;
    std::fprintf(stderr, "particle picture: %s\n", texture && texture->GetWidth() > 0 ? picture.c_str() : "none");
    engine->m_pEmitter3d->Init(kPool, texture);
    engine->m_pEmitter2d->Init(kPool, texture);
    const float eye[3] = {0, 3.5f, -5.2f}, at[3] = {0, 0.5f, 0}, up[3] = {0, 1, 0};
    engine->m_pCamera->SetLookAt(eye, at, up);
    ok = true;
  }
};

World& W() {
  static World w;
  return w;
}

// Steps one frame; every 3000 frames (50 s of their 100 s) the particles are
// made young again outside the timing, so the pool stays full.
template <class Emitter>
void Step(benchmark::State& state, Emitter& e, int& frame) {
  e.Update(1.0f / 60.0f);
  if (++frame == 3000) {
    state.PauseTiming();
    for (auto& p : e.m_particles) p.age = 0.0f;
    frame = 0;
    state.ResumeTiming();
  }
}

void PerParticle(benchmark::State& state, int particles) {
  state.SetItemsProcessed(state.iterations() * particles);
  state.counters["per_particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * particles,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The game's particle pass inside one frame: additive, lighting off.
template <class Draw>
void Frame(Draw draw) {
  Engine* e = W().engine;
  if (!e->BeginFrame()) return;
  e->ClearToColor(0.05f, 0.05f, 0.1f);
  e->SetState(ES_LIGHT0, 0);
  e->SetState(ES_TEXTURE, 1);
  e->SetRenderMode(ES_ADDITIVE);
  draw(e);
  e->EndFrame();
}

// Steps a full pool of its own, no window needed.
template <class Renderer, class Fill>
void UpdateFullPool(benchmark::State& state, Fill fill) {
  Renderer e;
  e.Init(kPool, nullptr);
  fill(e);
  int frame = 0;
  for (auto _ : state) Step(state, e, frame);
  if (e.LiveCount() != kPool) state.SkipWithError("particles died during the run");
  PerParticle(state, kPool);
}

void BM_Update3D(benchmark::State& state) { UpdateFullPool<ParticleRenderer3D>(state, Fill3D); }
BENCHMARK(BM_Update3D);

void BM_Update2D(benchmark::State& state) { UpdateFullPool<ParticleRenderer2D>(state, Fill2D); }
BENCHMARK(BM_Update2D);

void BM_EmptyFrame(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  W().engine->m_pEmitter3d->KillAll();
  W().engine->m_pEmitter2d->KillAll();
  for (auto _ : state) Frame([](Engine* e) { e->RenderEmitters3D(); });
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Draw3D(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  W().engine->m_pEmitter2d->KillAll();
  Fill3D(*W().engine->m_pEmitter3d);
  for (auto _ : state) Frame([](Engine* e) { e->RenderEmitters3D(); });
  PerParticle(state, kPool);
}
BENCHMARK(BM_Draw3D)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For comparison: the same squares with one device draw each, a fan of four
// corners, as a renderer without runs would send them.
void DrawOneByOne3D(Engine* e, const Emitter3D& em) {
  IDirect3DDevice8* dev = g_dx8.dev;
  e->SetRenderMode(ES_RELOAD_MODELVIEW);
  e->SetState(ES_BLEND, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 0);
  e->SetState(ES_DEPTH_WRITE, 0);
  dev->SetVertexShader(QUAD_FVF);
  const float* X = g_dx8.billboardRight;
  const float* Y = g_dx8.billboardUp;
  const float sx[4] = {-1, -1, 1, 1}, sy[4] = {1, -1, -1, 1};
  QuadVertex corners[4];
  for (const Particle3D& p : em.m_particles) {
    if (!p.IsAlive()) continue;
    uint32_t color = PackColor(p.r, p.g, p.b, p.alpha);
    for (int i = 0; i < 4; ++i) {
      corners[i].x = p.x + p.size * (X[0] * sx[i] + Y[0] * sy[i]);
      corners[i].y = p.y + p.size * (X[1] * sx[i] + Y[1] * sy[i]);
      corners[i].z = p.z + p.size * (X[2] * sx[i] + Y[2] * sy[i]);
      corners[i].color = color;
      corners[i].u = sx[i] < 0 ? p.umin : p.umax;
      corners[i].v = sy[i] > 0 ? p.vmax : p.vmin;
    }
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, corners, sizeof(QuadVertex));
  }
  e->SetState(ES_DEPTH_WRITE, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 1);
  e->SetRenderMode(ES_ALPHA_BLEND);
}

void BM_Draw3D_OneDrawEach(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  W().engine->m_pEmitter2d->KillAll();
  Emitter3D& em = *W().engine->m_pEmitter3d;
  Fill3D(em);
  for (auto _ : state) Frame([&em](Engine* e) { DrawOneByOne3D(e, em); });
  PerParticle(state, kPool);
}
BENCHMARK(BM_Draw3D_OneDrawEach)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Draw2D(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  W().engine->m_pEmitter3d->KillAll();
  Fill2D(*W().engine->m_pEmitter2d);
  for (auto _ : state) Frame([](Engine* e) { e->RenderEmitters2D(); });
  PerParticle(state, kPool);
}
BENCHMARK(BM_Draw2D)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A whole game frame of both pools: step and draw.
void BM_StepAndDrawBoth(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  Emitter3D& e3 = *W().engine->m_pEmitter3d;
  Emitter2D& e2 = *W().engine->m_pEmitter2d;
  Fill3D(e3);
  Fill2D(e2);
  int frame3 = 0, frame2 = 0;
  for (auto _ : state) {
    Step(state, e3, frame3);
    Step(state, e2, frame2);
    Frame([](Engine* e) {
      e->RenderEmitters3D();
      e->SetRenderMode(ES_ADDITIVE);
      e->RenderEmitters2D();
    });
  }
  if (e3.LiveCount() != kPool || e2.LiveCount() != kPool) state.SkipWithError("particles died during the run");
  PerParticle(state, 2 * kPool);
}
BENCHMARK(BM_StepAndDrawBoth)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Refilling the whole pool after a KillAll, and asking a full pool for more.
void BM_EmitWholePool(benchmark::State& state) {
  ParticleRenderer3D e;
  e.Init(kPool, nullptr);
  Fill3D(e);
  for (auto _ : state) {
    e.KillAll();
    e.EmitBox(Vec3{0, 1, 0}, kPool);
  }
  PerParticle(state, kPool);
}
BENCHMARK(BM_EmitWholePool);

void BM_EmitIntoFullPool(benchmark::State& state) {
  ParticleRenderer3D e;
  e.Init(kPool, nullptr);
  Fill3D(e);
  for (auto _ : state) benchmark::DoNotOptimize(e.EmitSphere(Vec3{0, 1, 0}, 50));
}
BENCHMARK(BM_EmitIntoFullPool);

}  // namespace

BENCHMARK_MAIN();
