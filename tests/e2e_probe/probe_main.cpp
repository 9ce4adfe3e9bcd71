// A GameAppBase that writes everything the framework hands it to "probe.txt"
// beside itself, so the end-to-end tests can drive the real window and see
// what arrives. "probe_mode.txt" beside it may say "engine-fail".
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/framework/GameAppBase.h"
#include "engine/render/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Input.h"
#include "platform/VirtualKeys.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "tests/support/NullEngine.h"

namespace {

// Shared by the message box handler, the engine and the app. Opened on the first Record and kept
// open until the process ends.
FILE* g_out = nullptr;
bool g_engineFails = false;

// Appends, so lines from earlier runs in the same folder stay. Flushing after each line lets a
// test read the file while the window is still open and keeps the lines if the process is killed.
// If the file cannot be opened, the line is dropped and the next call tries again.
void Record(const std::string& line) {
  if (!g_out) g_out = fopen("probe.txt", "a");
  if (!g_out) return;
  fputs(line.c_str(), g_out);
  fputc('\n', g_out);
  fflush(g_out);
}

// Answers IDOK at once, so the code that raised the box carries on as if a user had pressed OK.
int BoxToFile(HWND, const char* text, const char* caption, unsigned) {
  Record(std::string("BOX ") + caption + ": " + text);
  return IDOK;
}

class ProbeEngine : public NullEngine {
 public:
  int Init(HWND hWnd, int width, int height, int bpp, int fullscreen) override {
    int realW = 0, realH = 0;
    GetWindowRealSize(hWnd, &realW, &realH);
    Record("ENGINE_INIT w=" + std::to_string(width) + " h=" + std::to_string(height) +
           " fullscreen=" + std::to_string(fullscreen) + " windowed=" + std::to_string(m_bWindowed) +
           " real=" + std::to_string(realW) + "x" + std::to_string(realH));
    // Checked after the record, so a run told to fail still leaves its ENGINE_INIT line. m_hWnd
    // stays null on this path, which makes BeginFrame return 0 and Shutdown skip the context.
    if (g_engineFails) return 1;
    m_hWnd = hWnd;
    m_width = width;
    m_height = height;
    return PlatformCreateGLContext(hWnd) ? 0 : 1;
  }
  int Shutdown() override {
    Record("ENGINE_SHUTDOWN");
    if (m_hWnd) PlatformDestroyGLContext(m_hWnd);
    // Clearing the handle lets Shutdown run twice: the second call only writes its line.
    m_hWnd = nullptr;
    return 0;
  }
  void Resize(int w, int h) override { Record("ENGINE_RESIZE " + std::to_string(w) + "x" + std::to_string(h)); }
  int BeginFrame() override { return m_hWnd ? 1 : 0; }
  // A colour the tests look for on screen.
  void EndFrame() override { PlatformClearAndPresent(m_hWnd, 0.2f, 0.4f, 0.6f); }

  HWND m_hWnd = nullptr;
};

class ProbeApp : public GameAppBase {
 public:
  int Init() override {
    Record("INIT fullscreen_at_start=" + std::to_string(m_config.bFullscreenAtStart) +
           " active=" + std::to_string(m_bActive));
    return 0;
  }
  int Update(float) override {
    ++m_frames;
    if (m_frames == 1) Record("FIRST_FRAME");
    // Logged on change only. m_lastLimiter starts at 0, so a limiter that is off at the start
    // writes nothing, and switching it on then off gives "LIMITER 1" and "LIMITER 0".
    if (m_nFrameLimiter != m_lastLimiter) {
      m_lastLimiter = m_nFrameLimiter;
      Record("LIMITER " + std::to_string(m_nFrameLimiter));
    }
    if (m_pEngine->BeginFrame() == 1) m_pEngine->EndFrame();
    return 0;
  }
  int Shutdown() override {
    Record("APP_SHUTDOWN");
    return 0;
  }
  void OnMouse(int event, int x, int y) override {
    if (event == MOUSE_MOVE) return;  // too many to be useful
    Record("MOUSE " + std::to_string(event) + " " + std::to_string(x) + " " + std::to_string(y));
    // What the asynchronous state says at the same moment.
    int cx = -1, cy = -1;
    GetCursorClientPos(m_hWnd, &cx, &cy);
    bool left = GetAsyncKeyState(VK_LBUTTON) != 0, right = GetAsyncKeyState(VK_RBUTTON) != 0;
    Record("CURSOR " + std::to_string(cx) + " " + std::to_string(cy) + " left=" + std::to_string(left) +
           " right=" + std::to_string(right));
  }
  void OnKeyDown(int vk) override {
    // The framework toggles the limiter before it calls OnKeyDown, so the line for F9 already
    // shows the new state.
    Record("KEY " + std::to_string(vk) + " limiter=" + std::to_string(m_nFrameLimiter));
    Record("HELD ctrl=" + std::to_string(GetAsyncKeyState(VK_CONTROL) != 0) +
           " shift=" + std::to_string(GetAsyncKeyState(VK_SHIFT) != 0) +
           " key=" + std::to_string(GetAsyncKeyState(vk) != 0));
  }
  void OnActivate(bool active) override { Record(std::string("ACTIVATE ") + (active ? "1" : "0")); }

  long m_frames = 0;
  int m_lastLimiter = 0;
};

ProbeApp g_probe;

}  // namespace

int main() {
  // Must come first: "probe.txt" and "probe_mode.txt" are opened by relative name, and the caller
  // may have started the program from another folder.
  SetCurrentFolder(GetProgramFolder().c_str());
  SetMessageBoxHandler(BoxToFile);  // never a box a test would wait on
  if (FILE* f = fopen("probe_mode.txt", "r")) {
    char mode[64] = {0};
    // Compares just the first 11 characters, the length of "engine-fail", so a line end after the
    // word does no harm. An empty file leaves the flag false.
    if (fgets(mode, sizeof mode, f)) g_engineFails = strncmp(mode, "engine-fail", 11) == 0;
    fclose(f);
  }
  ProbeEngine engine;
  g_probe.Create("Quorvish probe", &engine);
  int result = g_probe.Run();
  Record("EXIT " + std::to_string(result));
  return result;
}
