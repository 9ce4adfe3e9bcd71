// An 800 x 600 window with the real engine on it, for the benchmarks that
// draw (they need a display: scripts/with-display).
#pragma once

#include "engine/render/DX8Engine.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace bench {

inline intptr_t WindowProc(HWND h, uint32_t m, uintptr_t w, intptr_t l) {
  if (m == WM_DESTROY || m == WM_CLOSE) return 0;
  return DefWindowProc(h, m, w, l);
}

inline int QuietBox(HWND, const char*, const char*, unsigned) { return IDOK; }

struct BenchWindow {
  HWND window = nullptr;
  DX8Engine* engine = nullptr;

  // False when there is no display or the engine does not start; message
  // boxes are answered at once so a run never waits on one.
  bool Open(const char* title) {
    SetMessageBoxHandler(QuietBox);
    if (!PlatformInitVideo()) return false;
    window = PlatformCreateWindow(title, 800, 600, false, WindowProc);
    if (!window) return false;
    ShowWindow(window, SW_SHOWNORMAL);
    engine = new DX8Engine;
    engine->m_bWindowed = 1;
    if (engine->Init(window, 800, 600, 32, 0) != 0) return false;
    engine->Resize(800, 600);
    return true;
  }
};

}  // namespace bench
