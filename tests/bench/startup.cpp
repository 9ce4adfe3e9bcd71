// What start-up costs: the real program from its launch until its main menu
// is on the screen and takes clicks (the menu's panel drawn), against reading
// every file of the game folder once. Starts its own private X server; needs
// the built game folder. Prints start-up / read-all at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/E2eHarness.h"

namespace {

namespace fs = std::filesystem;

const char* kCaption = "Quorvish  by Harnskel Entertainment";
const char* kWindowed =
    "8\nbFullscreen\t\t0\t\tfullscreen\ngraphicsSettings\t\t3\t\tgraphics (1-low,3-high)\n"
    "soundVolume\t\t0.800000\t\t\nmusicVolume\t\t1.000000\t\t\ngem_shine\t\t1\t\t\ngem_shadows\t\t1\t\t\n"
    "w\t\t800\t\tscreen resolution x\nh\t\t600\t\tscreen resolution y\n";

double g_startup = 0.0, g_readAll = 0.0;

// Seconds from the launch until the menu's indigo panel shows; -1 on failure.
double OneStart(PrivateDisplay& display, ProgramFolder& folder) {
  const auto t0 = std::chrono::steady_clock::now();
  RunningProgram run(folder.Program(), display.Name());
  Window w = FindWindow(display.X(), kCaption, 30);
  if (!w) return -1.0;
  double seconds = -1.0;
  for (int i = 0; i < 6000; ++i) {
    int c[3] = {0, 0, 0};
    if (WindowPixel(display.X(), w, 40, 330, c) && c[2] > c[0] + 20 && c[2] > c[1] + 20) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      break;
    }
    usleep(5000);
  }
  CloseWindow(display.X(), w);
  run.WaitExit(20);
  return seconds;
}

void BM_StartToMainMenu(benchmark::State& state) {
  PrivateDisplay display;
  if (!display.Ok()) return state.SkipWithError("no private X server");
  ProgramFolder folder(std::string(QV_BINARY_DIR) + "/game", "quorvish");
  folder.Write("_save/Cfg.state", kWindowed);
  OneStart(display, folder);  // the first start writes the records; the rest find them
  for (auto _ : state) {
    const double s = OneStart(display, folder);
    if (s < 0) return state.SkipWithError("the main menu never showed");
    state.SetIterationTime(s);
    g_startup = s;
  }
}
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Every byte of every file the game folder holds (the program and its data).
void BM_ReadEveryDataFileOnce(benchmark::State& state) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(std::string(QV_BINARY_DIR) + "/game"))
    if (e.is_regular_file() && e.path().string().find("/_save/") == std::string::npos) files.push_back(e.path());
  std::vector<char> buffer(1 << 20);
  size_t bytes = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    bytes = 0;
    for (const std::string& f : files) {
      std::ifstream in(f, std::ios::binary);
      while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        bytes += static_cast<size_t>(in.gcount());
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    g_readAll = s;
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReadEveryDataFileOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_startup > 0 && g_readAll > 0)
    std::printf("start-up to the main menu / reading every data file once: %.1f\n", g_startup / g_readAll);
  return 0;
}
