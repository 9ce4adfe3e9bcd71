// Cost of one chain-controller frame as the chain grows: 50, 200 and 1000
// gems rolling on a straight track, pushed from the rear, with a gap every
// fifty gems (its ends of different colours, so nothing pulls) so the gap
// records and points are rebuilt as in play. `per_gem` is the frame's cost
// divided by the gem count; it should stay flat as the chain grows.
//   build/tests/bench_chain_update --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include "support/ResetModules.h"
#include "engine/framework/GameRandom.h"
#include "game/chain/ChainController.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"

namespace {

const float kDt = 1.0f / 60.0f;
const float kTrackLength = 400.0f;

int QuietRand() { return 12345; }
void QuietSound(int, float, float, int) {}

void Setup(int gems) {
  ResetModules();
  SetGameRandHook(&QuietRand);
  g_pfnCallScript = nullptr;
  g_pfnCallScript3 = nullptr;
  g_pfnSoundObserver = &QuietSound;

  Path& p = g_levelPath;
  const float zs[4] = {-1.0f, 0.0f, kTrackLength, kTrackLength + 1.0f};
  for (float z : zs) p.AppendPoint(0.0f, z);
  p.Recalculate();
  g_session.m_chainSpeed = 0.3f;
  g_session.m_targetScore = 0;  // no spawning: the count stays put

  float d = 20.0f + 0.24f * gems + gems / 50;
  for (int i = 0; i < gems; ++i) {
    Gem g;
    g.Init();
    // Neighbours never share a colour; the two ends of a gap neither.
    g.m_colors[0] = i % 3;
    g.SetLayerColor(0);
    g.m_segment = 1;
    g.m_distance = d;
    g.m_fraction = d / kTrackLength;
    g.UpdateFromPath(p);
    g_chain.push_back(g);
    d -= (i % 50 == 49) ? 1.24f : 0.24f;
  }
}

void BM_ChainUpdate(benchmark::State& state) {
  const int gems = static_cast<int>(state.range(0));
  Setup(gems);
  int frames = 0;
  for (auto _ : state) {
    g_chainController.Update(kDt);
    // Start again well before the front reaches the end of the track.
    if (++frames == 20000) {
      state.PauseTiming();
      Setup(gems);
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["gems"] = gems;
  state.counters["per_gem"] = benchmark::Counter(static_cast<double>(gems),
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  ResetModules();
}

BENCHMARK(BM_ChainUpdate)->Arg(50)->Arg(200)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
