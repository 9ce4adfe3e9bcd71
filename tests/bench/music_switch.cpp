// What a music change costs the game's thread: Sound::PlayMusic (restart the
// playing copy) and Sound::SwitchMusic (start the other copy) from a fresh
// module state, as at every danger, level end and menu change. The calls are
// a frame apart (20 ms between them), as in play. Runs on SDL's dummy audio
// driver when there is no sound card (SDL_AUDIODRIVER=dummy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/framework/Sound.h"
#include "platform/MessageBox.h"
#include "platform/audio/Audio.h"

namespace {

const int kOrders[] = {79, 0, 50, 63, 72, 89};

int QuietBox(HWND, const char*, const char*, unsigned) { return IDOK; }

bool Ready() {
  static bool ok = [] {
    SetMessageBoxHandler(QuietBox);
    g_sound.Init(nullptr);
    return g_sound.LoadMusic(QV_GAME_DIR "/music/tovask.mo3");
  }();
  return ok;
}

template <void (Sound::*Call)(int)>
void MusicChange(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("no music");
  g_sound.PlayMusic(79);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a frame or so of play
    state.ResumeTiming();
    (g_sound.*Call)(kOrders[i++ % 6]);
  }
}

void BM_PlayMusic(benchmark::State& state) { MusicChange<&Sound::PlayMusic>(state); }
void BM_SwitchMusic(benchmark::State& state) { MusicChange<&Sound::SwitchMusic>(state); }

BENCHMARK(BM_PlayMusic)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_SwitchMusic)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
