// What our Direct3D-like layer costs over plain GL: an empty frame, and a
// frame of 10,000 lit triangles, each drawn through the engine and device and
// then with the same GL calls made by hand, in the same run. Needs a display
// (scripts/with-display). Prints the layer's time over plain GL's at the end.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchWindow.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"
#include "platform/PlatformWindow.h"

namespace {

const int kTriangles = 10000;

struct Vertex {
  float x, y, z, nx, ny, nz;
};

// A grid of small triangles over the view, facing the camera.
std::vector<Vertex> MakeTriangles() {
  std::vector<Vertex> v;
  v.reserve(kTriangles * 3);
  for (int i = 0; i < kTriangles; ++i) {
    float x = -2.0f + 4.0f * float(i % 100) / 100.0f, y = -1.5f + 3.0f * float(i / 100) / 100.0f;
    float n = 0.3f * std::sin(float(i));
    v.push_back({x, y, 0, n, 0, -1});
    v.push_back({x, y + 0.03f, 0, n, 0, -1});
    v.push_back({x + 0.04f, y, 0, n, 0, -1});
  }
  return v;
}

struct World : bench::BenchWindow {
  IDirect3DVertexBuffer8* vb = nullptr;
  unsigned glBuffer = 0;
  std::vector<Vertex> tris;
  bool ok = false;

  World() {
    if (!Open("render benchmark")) return;
    tris = MakeTriangles();
    uint32_t bytes = uint32_t(tris.size() * sizeof(Vertex));
    g_dx8.dev->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_NORMAL, D3DPOOL_MANAGED, &vb);
    uint8_t* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, tris.data(), bytes);
    vb->Unlock();
    glGenBuffers(1, &glBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, glBuffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, tris.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ok = true;
  }
};

World& W() {
  static World w;
  return w;
}

void DrawThroughLayer() {
  MatrixStack::LoadIdentity();
  MatrixStack::Translate(0, 0, -6);
  MatrixStack::ApplyModelview();
  IDirect3DDevice8* dev = g_dx8.dev;
  dev->SetStreamSource(0, W().vb, sizeof(Vertex));
  dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
  dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kTriangles);
}

// The same frame as the layer makes it, in plain fixed-function GL.
void PlainGLState() {
  glViewport(0, 0, 800, 600);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.0473, 0.0473, -0.0315, 0.0315, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const float pos[4] = {-0.43f, 0.43f, 0.77f, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  const float white[4] = {1, 1, 1, 1}, grey[4] = {0.5f, 0.5f, 0.5f, 1};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, grey);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, grey);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void PlainGLDraw() {
  glLoadIdentity();
  glTranslatef(0, 0, -6);
  glBindBuffer(GL_ARRAY_BUFFER, W().glBuffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), nullptr);
  glNormalPointer(GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(12));
  glDrawArrays(GL_TRIANGLES, 0, kTriangles * 3);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SwapPlain() { SDL_GL_SwapWindow(W().window->sdl); }

void BM_EmptyFrame_Layer(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  for (auto _ : state) {
    if (W().engine->BeginFrame()) W().engine->EndFrame();
  }
}

void BM_EmptyFrame_PlainGL(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  for (auto _ : state) {
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    SwapPlain();
  }
}

void BM_LitTriangles_Layer(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  for (auto _ : state) {
    if (!W().engine->BeginFrame()) continue;
    W().engine->SetRenderMode(ES_CULL_NONE);
    DrawThroughLayer();
    W().engine->EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}

void BM_LitTriangles_PlainGL(benchmark::State& state) {
  if (!W().ok) return state.SkipWithError("no display");
  for (auto _ : state) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    PlainGLState();
    PlainGLDraw();
    SwapPlain();
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}

// Layer first, then plain GL, so each pair runs back to back.
BENCHMARK(BM_EmptyFrame_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame_PlainGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LitTriangles_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LitTriangles_PlainGL)->Unit(benchmark::kMicrosecond);

// Collects the times so the overhead can be printed as a ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* pair : {"BM_EmptyFrame", "BM_LitTriangles"}) {
    std::string layer = std::string(pair) + "_Layer", plain = std::string(pair) + "_PlainGL";
    if (reporter.times.count(layer) && reporter.times.count(plain) && reporter.times[plain] > 0)
      std::printf("%s: layer / plain GL = %.2f\n", pair, reporter.times[layer] / reporter.times[plain]);
  }
  if (W().engine) {
    if (W().vb) W().vb->Release();
    W().engine->Shutdown();
  }
  return 0;
}
