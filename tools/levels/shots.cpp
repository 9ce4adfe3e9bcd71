// A contact sheet of every level as the game draws it: the real engine in a
// window (run under scripts/with-display), each level loaded with
// GameApp::LoadLevel and drawn from its level camera with the sky, the arena
// with its road baked into the floor, the gates, the creature and the objects.
// Not part of the game folder.
//   levelshots <game folder> <sheet.png> [level <shot.png>]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"
#include "game/app/GameApp.h"
#include "game/chain/GemResources.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "game/track/Path.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "tools/levels/lib/LevelFiles.h"
#include "tools/levels/lib/LevelView.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

const int kCellW = 200, kCellH = 150, kColumns = 10;

intptr_t WindowProc(HWND h, uint32_t m, uintptr_t w, intptr_t l) {
  if (m == WM_DESTROY || m == WM_CLOSE) return 0;
  return DefWindowProc(h, m, w, l);
}

int QuietBox(HWND, const char* text, const char*, unsigned) {
  std::fprintf(stderr, "levelshots: message: %s\n", text);
  return IDOK;
}

// How far the checker's projection of the level camera lands from the
// engine's own, in pixels, over the level's track.
float ProjectionError(DX8Engine* e, int level) {
  levels::LevelData d;
  std::string error;
  if (!levels::ReadLevel(".", level, &d, &error)) return 1e9f;
  const levels::LevelView view(d.camera);
  float worst = 0;
  for (const levels::TrackPoint& p : d.path) {
    float engine[2], sx, sy;
    e->ProjectToScreen(Vec3{p.x, 0.1f, p.z}, engine);
    if (!view.Project(p.x, 0.1f, p.z, &sx, &sy)) return 1e9f;
    worst = std::max(worst, std::max(std::fabs(engine[0] - sx), std::fabs(engine[1] - sy)));
  }
  return worst;
}

// One frame of the level as the level render draws it, read back before it is
// shown; `error` gets the projection check of the frame's camera.
bool DrawLevel(DX8Engine* e, int level, float* error, std::vector<uint8_t>* rgba) {
  if (e->BeginFrame() != 1) return false;
  *error = ProjectionError(e, level);
  e->SetColor4f(1, 1, 1, 1);
  g_gameApp.m_background.Draw();
  g_gameApp.m_arena.Draw();
  g_shooter.Render();
  g_gameApp.m_arena.DrawObjects();
  rgba->assign(800 * 600 * 4, 0);
  const bool ok = g_dx8.dev->ReadBackBuffer(0, 0, 800, 600, rgba->data());
  e->EndFrame();
  return ok;
}

picgen::Picture ToPicture(const std::vector<uint8_t>& rgba) {
  picgen::Picture pic(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const uint8_t* p = &rgba[(size_t(y) * 800 + size_t(x)) * 4];
      pic.Set(x, y, picgen::MakeRgba(p[0], p[1], p[2]));
    }
  return pic;
}

// A quarter-size copy (each cell pixel the mean of a 4 x 4 block) into the sheet.
void Shrink(const std::vector<uint8_t>& rgba, picgen::Picture& sheet, int ox, int oy) {
  for (int y = 0; y < kCellH; ++y)
    for (int x = 0; x < kCellW; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
          const uint8_t* p = &rgba[(size_t(y * 4 + dy) * 800 + size_t(x * 4 + dx)) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      sheet.Set(ox + x, oy + y, picgen::MakeRgba(sum[0] / 16, sum[1] / 16, sum[2] / 16));
    }
  picgen::StrokeRect(sheet, ox, oy, kCellW, kCellH, 1, picgen::MakeRgba(0, 0, 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: levelshots <game folder> <sheet.png> [level <shot.png>]\n");
    return 2;
  }
  // Output names are taken before the game folder becomes the working folder.
  char here[4096];
  if (!getcwd(here, sizeof here)) return 1;
  auto absolute = [&](const char* p) { return p[0] == '/' ? std::string(p) : std::string(here) + "/" + p; };
  const std::string sheetFile = absolute(argv[2]);
  const int single = argc > 4 ? std::atoi(argv[3]) : 0;
  const std::string singleFile = argc > 4 ? absolute(argv[4]) : std::string();
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "levelshots: no game folder %s\n", argv[1]);
    return 1;
  }
  SetMessageBoxHandler(QuietBox);
  if (!PlatformInitVideo()) {
    std::fprintf(stderr, "levelshots: no display\n");
    return 1;
  }
  HWND window = PlatformCreateWindow("level shots", 800, 600, false, WindowProc);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  DX8Engine* e = new DX8Engine;
  e->m_bWindowed = 1;
  if (e->Init(window, 800, 600, 32, 0) != 0) return 1;
  e->Resize(800, 600);
  g_pEngine = e;
  g_gameApp.m_pEngine = e;

  // The start-up steps the level world needs, as the game takes them.
  e->SetColor(EC_CLEAR, 0.0f, 0.0f, 0.2f, 0.0f);
  e->SetColor(EC_VERTEX, 1.0f, 1.0f, 1.0f, 1.0f);
  e->SetDefaultLighting(0);
  e->m_pCamera->SetMode(CAM_GAME);
  g_session.ResetProfile();
  g_shooter.Init();
  g_levelPath.LoadMarkers();
  LoadGemResources();
  g_gameApp.m_arena.Load();
  if (!g_gameApp.m_arena.LoadPrefabs()) return 1;
  g_gameApp.m_background.Init();

  const int rows = (110 + kColumns - 1) / kColumns;
  picgen::Picture sheet(kCellW * kColumns, kCellH * rows, picgen::MakeRgba(40, 40, 40));
  int cell = 0;
  std::vector<uint8_t> rgba;
  float worstError = 0;
  for (int level = 1; level <= 111; ++level) {
    if (level == 107) continue;
    if (single && level != single) {
      ++cell;
      continue;
    }
    g_session.m_level = level;
    g_gameApp.LoadLevel();
    g_gameApp.m_arena.SetGateOpening(0.0f);
    float error = 0;
    if (!DrawLevel(e, level, &error, &rgba)) {
      std::fprintf(stderr, "levelshots: level %d not drawn\n", level);
      return 1;
    }
    worstError = std::max(worstError, error);
    Shrink(rgba, sheet, (cell % kColumns) * kCellW, (cell / kColumns) * kCellH);
    if (single && !picgen::WritePng(ToPicture(rgba), singleFile)) return 1;
    ++cell;
  }
  // The checker judges what the player sees only if it projects as the engine does.
  std::printf("levelshots: the checker's projection is within %.2f pixels of the engine's\n", worstError);
  if (worstError > 1.0f) return 1;
  if (!picgen::WritePng(sheet, sheetFile)) {
    std::fprintf(stderr, "levelshots: cannot write %s\n", sheetFile.c_str());
    return 1;
  }
  e->Shutdown();
  return 0;
}
