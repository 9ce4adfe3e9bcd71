// Cost of the particle pools at the game's size: 4000 living 3D and 4000
// living 2D particles, stepped and drawn once per frame. Drawing goes
// through the engine interface into an engine that draws nothing, so the
// figure is the renderers' own cost per particle.
//   build/tests/bench_particles --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include "engine/fx/ParticleRenderer2D.h"
#include "engine/fx/ParticleRenderer3D.h"
#include "engine/fx/RandFloat.h"
#include "fx/FxFakeEngine.h"

namespace {

const int kPool = 4000;

class NullEngine : public FxFakeEngine {
 public:
  void SetBillboardColor(float, float, float, float) override {}
  void DrawBillboardUV(const Vec3&, float, const float*, const float*) override {}
  void SetColor4f(float, float, float, float) override {}
  void DrawSprite(float, float, float, float, float, float, float, float) override {}
  void BeginSprites(int) override {}
  void FlushSprites(int) override {}
  void SetSpriteDepth(float) override {}
  void SetState(int, int) override {}
  void SetRenderMode(int) override {}
};

// Long-lived particles spread over the arena (or the screen), so every one
// stays alive for the whole run.
void Fill3D(Emitter3D& e) {
  e.Init(kPool, nullptr);
  e.m_floor = -1e9f;
  e.m_lifeMin = 100.0f;
  e.m_sizeStart = 0.05f;
  e.m_alphaStart = 1.0f;
  e.m_speed = 0.01f;
  e.m_theta = 180.0f;
  e.m_radius = 5.0f;
  e.EmitSphere(Vec3{0, 1, 0}, kPool);
}

void Fill2D(Emitter2D& e) {
  e.Init(kPool, nullptr);
  e.m_lifeMin = 100.0f;
  e.m_sizeStart = 4.0f;
  e.m_alphaStart = 1.0f;
  e.m_speed = 0.01f;
  e.m_theta = 360.0f;
  e.m_radius = 300.0f;
  const float centre[2] = {400.0f, 300.0f};
  e.EmitSphere(centre, kPool);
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

void PerParticle(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kPool);
  state.counters["per_particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPool,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Update3D(benchmark::State& state) {
  ParticleRenderer3D e;
  Fill3D(e);
  int frame = 0;
  for (auto _ : state) Step(state, e, frame);
  if (e.LiveCount() != kPool) state.SkipWithError("particles died during the run");
  PerParticle(state);
}
BENCHMARK(BM_Update3D);

void BM_Update2D(benchmark::State& state) {
  ParticleRenderer2D e;
  Fill2D(e);
  int frame = 0;
  for (auto _ : state) Step(state, e, frame);
  if (e.LiveCount() != kPool) state.SkipWithError("particles died during the run");
  PerParticle(state);
}
BENCHMARK(BM_Update2D);

void BM_Render3D(benchmark::State& state) {
  NullEngine engine;
  ParticleRenderer3D e;
  Fill3D(e);
  for (auto _ : state) e.Render();
  PerParticle(state);
}
BENCHMARK(BM_Render3D);

void BM_Render2D(benchmark::State& state) {
  NullEngine engine;
  ParticleRenderer2D e;
  Fill2D(e);
  for (auto _ : state) e.Render();
  PerParticle(state);
}
BENCHMARK(BM_Render2D);

// One whole frame of both pools: step and draw.
void BM_Frame3DAnd2D(benchmark::State& state) {
  NullEngine engine;
  ParticleRenderer3D e3;
  ParticleRenderer2D e2;
  Fill3D(e3);
  Fill2D(e2);
  int frame3 = 0, frame2 = 0;
  for (auto _ : state) {
    Step(state, e3, frame3);
    Step(state, e2, frame2);
    e3.Render();
    e2.Render();
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPool);
  state.counters["per_particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kPool,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame3DAnd2D);

// Refilling the whole pool after a KillAll, and asking a full pool for more.
void BM_EmitWholePool(benchmark::State& state) {
  ParticleRenderer3D e;
  Fill3D(e);
  for (auto _ : state) {
    e.KillAll();
    e.EmitBox(Vec3{0, 1, 0}, kPool);
  }
  PerParticle(state);
}
BENCHMARK(BM_EmitWholePool);

void BM_EmitIntoFullPool(benchmark::State& state) {
  ParticleRenderer3D e;
  Fill3D(e);
  for (auto _ : state) benchmark::DoNotOptimize(e.EmitSphere(Vec3{0, 1, 0}, 50));
}
BENCHMARK(BM_EmitIntoFullPool);

}  // namespace

BENCHMARK_MAIN();
