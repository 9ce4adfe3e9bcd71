// What the world costs: GameApp::LoadLevel of the longest level in the game
// folder (track, road, objects, the road picture folded into the floor), and
// one frame drawing the menu scene (level 106: sky, arena, objects) against
// an empty frame. Needs a display (scripts/with-display) and the built game
// folder. Prints the scene frame over the empty frame at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/BenchWindow.h"
#include "engine/render/Camera.h"
#include "game/app/GameApp.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"
#include "game/world/LevelFiles.h"
#include "platform/FileSystem.h"

namespace {

// Times level loading and frame drawing on one shared World, which W() builds on first use, so the
// window, prefabs and background are set up once and stay out of the timed loops. If a set-up step
// fails, ok stays false and each benchmark skips itself. RatioReporter keeps the measured times as
// they are printed, and main divides two of them before shutting the engine down.
struct World {
  bench::BenchWindow window;
  GameApp app;
  bool ok = false;
  int longest = 0;
  int longestPoints = 0;

  World() {
    if (!SetCurrentFolder(QV_GAME_DIR) || !window.Open("world bench")) return;
    Engine* e = window.engine;
    const float origin[2] = {0.0f, 0.0f};
    e->m_pCamera->FollowPoint(origin);
    e->SetDefaultLighting(0);
    e->m_pCamera->SetMode(CAM_GAME);
    app.m_arena.Load();
    if (!app.m_arena.LoadPrefabs()) return;
    app.m_background.Init();
    // The level with the most track points.
    for (int level = 1; level <= 111; ++level) {
      std::vector<PathRecord> points;
      if (ReadPathFile(LevelFileName(level, "path").c_str(), &points) != LEVEL_FILE_READ) continue;
      // Strictly greater, so on a tie the lower level number wins: counts of 40, 90, 90 pick the
      // second level.
      if (static_cast<int>(points.size()) > longestPoints) {
        longestPoints = static_cast<int>(points.size());
        longest = level;
      }
    }
    // Stays false when no path file could be read, as longest is then still 0.
    ok = longest > 0;
  }
};

World& W() {
  static World w;
  return w;
}

void BM_LoadLevel_Longest(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display or no game folder");
  g_session.m_level = W().longest;
  for (auto _ : state) W().app.LoadLevel();
  state.counters["level"] = W().longest;
  state.counters["points"] = W().longestPoints;
}

void BM_EmptyFrame(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display or no game folder");
  Engine* e = W().window.engine;
  for (auto _ : state) {
    if (e->BeginFrame() != 1) continue;
    e->EndFrame();
  }
}

void BM_MenuSceneFrame(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display or no game folder");
  Engine* e = W().window.engine;
  g_session.m_level = kMenuSceneLevel;
  // Loaded before the loop, so only drawing is timed; the level number is set first because the
  // load benchmark leaves its own there.
  W().app.LoadLevel();
  for (auto _ : state) {
    if (e->BeginFrame() != 1) continue;
    e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    W().app.m_background.Draw();
    W().app.m_arena.Draw();
    W().app.m_arena.DrawObjects();
    e->EndFrame();
  }
  state.counters["objects"] = W().app.m_arena.m_objects.GetSize();
}

BENCHMARK(BM_LoadLevel_Longest)->Unit(benchmark::kMillisecond);
// Both frame benchmarks report in the same unit, which the ratio in main relies on: 600 over 200
// gives 3.00.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuSceneFrame)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    // The base class still prints the usual table.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A command-line filter can leave either benchmark out; count() checks for that without adding
  // an empty entry as operator[] would.
  if (reporter.times.count("BM_MenuSceneFrame") && reporter.times.count("BM_EmptyFrame") &&
      reporter.times["BM_EmptyFrame"] > 0)
    std::printf("menu scene frame / empty frame = %.2f\n",
                reporter.times["BM_MenuSceneFrame"] / reporter.times["BM_EmptyFrame"]);
  // W() builds the world here if no benchmark has, and its constructor can return before opening
  // the window, hence the null test.
  if (W().window.engine) W().window.engine->Shutdown();
  return 0;
}
