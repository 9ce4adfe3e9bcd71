// What one frame of level play costs: GameApp::UpdateLevel (the whole frame,
// update and draw) on a real level with a 150-gem chain and both particle
// pools full, GameApp::RenderLevel of the same scene alone, and an empty
// frame. Needs a display (scripts/with-display) and the built game folder.
// Prints the frame over the empty frame and the frame's update/render split
// (medians with --benchmark_repetitions).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/BenchWindow.h"
#include "engine/fx/EffectScript.h"
#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/render/Camera.h"
#include "game/app/GameApp.h"
#include "game/app/GameFonts.h"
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
#include "platform/FileSystem.h"
#include "support/StraightTrack.h"

namespace {

const int kPool = 4000;
const int kGems = 150;
const int kLevel = 35;  // the longest track
const float kDt = 1.0f / 60.0f;

// KillAll empties the pool first, so a refill starts from nothing instead of adding to what is
// left. The life of 1000 has no spread and is large beside the 10 seconds of game time between
// resets (600 frames of 1/60 s).
void Fill3D(Emitter3D& e) {
  e.KillAll();
  e.m_floor = -1e9f;
  e.m_lifeMin = 1000.0f;
  e.m_lifeVar = 0.0f;
  e.m_sizeStart = e.m_sizeEnd = 0.05f;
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
  e.m_lifeMin = 1000.0f;
  e.m_lifeVar = 0.0f;
  e.m_sizeStart = e.m_sizeEnd = 4.0f;
  e.m_alphaStart = e.m_alphaEnd = 0.5f;
  e.m_r = e.m_g = e.m_b = 1.0f;
  e.m_speed = 0.01f;
  e.m_theta = 360.0f;
  e.m_radius = 250.0f;
  e.m_umin = e.m_vmin = 0.0f;
  e.m_umax = e.m_vmax = 0.25f;
  // The middle of the 800 x 600 window; a radius of 250 around it stays inside the height, from 50
  // to 550.
  const float centre[2] = {400.0f, 300.0f};
  e.EmitSphere(centre, kPool);
}

// The window, engine and loaded level shared by the benchmarks. `ok` is set as the constructor's
// last step, so an early return leaves it false and the benchmarks skip themselves.
struct World : bench::BenchWindow {
  bool ok = false;
  World() {
    // The folder comes first because the loads below use relative paths. If it cannot be entered,
    // Open is not called and `engine` stays null.
    if (!SetCurrentFolder(QV_GAME_DIR) || !Open("level frame bench")) return;
    Engine* e = engine;
    const float origin[2] = {0.0f, 0.0f};
    e->m_pCamera->FollowPoint(origin);
    e->SetDefaultLighting(0);
    e->m_pCamera->SetMode(CAM_GAME);
    Texture* particles = e->LoadTexture("effects\\particles.png", 5, 0);
    e->m_pEmitter3d->Init(kPool, particles);
    e->m_pEmitter2d->Init(kPool, particles);
    LoadGameFonts(e);
    g_gameApp.m_arena.Load();
    if (!g_gameApp.m_arena.LoadPrefabs()) return;
    g_gameApp.m_background.Init();
    g_session.ResetProfile();
    g_shooter.Init();
    InstallWeaponCameraLink();
    g_levelPath.LoadMarkers();
    LoadGemResources();
    g_chainController.Reset();
    RunScriptFile("effects\\effects.lua");
    LoadSkillFile();
    InitEffectResources();
    g_session.m_level = kLevel;
    g_gameApp.LoadLevel();
    g_gameApp.BeginLevel();
    // Has to follow BeginLevel, since it replaces the chain and gate state with the scene to be
    // measured.
    Reset();
    ok = true;
  }
  // A settled chain of 150 gems in runs of two (nothing matches), well
  // before the hole, the gates open and the camera at rest; pools full.
  void Reset() {
    GameSession& s = g_session;
    g_chain.clear();
    g_flyingGems.SetSize(0);
    // Front gem first: distances fall from 0.24 * 150 + 1 = 37 to 1.24, and the colours run 0, 0,
    // 1, 1, 2, 2, 3, 3 and round again.
    for (int i = 0; i < kGems; ++i) track::Add(0.24f * (kGems - i) + 1.0f, (i / 2) % 4);
    s.m_rushActive = 0;
    s.m_gateOpening = 0;
    g_gameApp.m_arena.SetGateOpening(1.0f);
    g_cameraMotion.m_active = 0;
    Fill3D(*engine->m_pEmitter3d);
    Fill2D(*engine->m_pEmitter2d);
  }
};

// Built on the first call. The benchmarks make that call in their `ok` check, before the timed
// loop, so loading is not measured.
World& W() {
  static World w;
  return w;
}

void BM_EmptyFrame(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display or no game folder");
  Engine* e = W().engine;
  for (auto _ : state) {
    // A frame that does not begin must not be ended, but it still counts as an iteration.
    if (e->BeginFrame() != 1) continue;
    e->EndFrame();
  }
}

void BM_LevelFrame(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display or no game folder");
  W().Reset();
  int frame = 0;
  for (auto _ : state) {
    g_gameApp.UpdateLevel(kDt);
    // Puts the chain and pools back with the clock stopped, so a long run keeps measuring a
    // similar scene.
    if (++frame % 600 == 0) {
      state.PauseTiming();
      W().Reset();
      state.ResumeTiming();
    }
  }
  // Read after the loop, so the report shows what was still alive at the end.
  state.counters["gems"] = static_cast<double>(g_chain.size());
  state.counters["particles3d"] = W().engine->m_pEmitter3d->LiveCount();
  state.counters["particles2d"] = W().engine->m_pEmitter2d->LiveCount();
}

void BM_RenderLevel(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display or no game folder");
  W().Reset();
  // Nothing is updated here, so the single Reset above serves the whole run.
  for (auto _ : state) g_gameApp.RenderLevel();
  state.counters["gems"] = static_cast<double>(g_chain.size());
}

// All three share one unit because main divides and subtracts their times and prints them as "us".
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderLevel)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the medians stand for the runs.
    for (const Run& r : runs) {
      // A skipped benchmark leaves no entry, and main then prints no ratios.
      if (r.error_occurred || r.iterations <= 0) continue;
      std::string name = r.benchmark_name();
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      // The full name of an aggregate carries a "_median" suffix; the function name gives the same
      // key as the plain runs.
      if (median) name = r.run_name.function_name;
      // Plain runs overwrite one another until a median arrives, and after that cannot replace it.
      if (median || !medians.count(name)) times[name] = r.GetAdjustedRealTime();
      if (median) medians[name] = true;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
  std::map<std::string, bool> medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  // count() is asked first because operator[] would insert a zero for a missing name. The last
  // test prevents dividing by zero.
  if (t.count("BM_LevelFrame") && t.count("BM_EmptyFrame") && t.count("BM_RenderLevel") && t["BM_EmptyFrame"] > 0) {
    const double frame = t["BM_LevelFrame"], render = t["BM_RenderLevel"];
    std::printf("level frame / empty frame = %.2f\n", frame / t["BM_EmptyFrame"]);
    // The update share is a difference, not a measurement: a 2000 us frame with a 1500 us render
    // gives 500 us, or 25%. Noise between the two benchmarks goes straight into it.
    std::printf("update %.0f us (%.0f%%), render %.0f us (%.0f%%)\n", frame - render, 100.0 * (frame - render) / frame,
                render, 100.0 * render / frame);
  }
  // World has no destructor to stop the engine, so it is done here; the pointer is null if opening
  // failed early.
  if (W().engine) W().engine->Shutdown();
  return 0;
}
