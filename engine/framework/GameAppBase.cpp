/*
 * Carries the game from start-up through its frames to shut-down, and turns window messages into
 * calls of virtual hooks. Create comes first, because StartUp needs the engine pointer and WndProc
 * finds the object through g_pApp. Run then does StartUp, MessageLoop and FinishRun in turn;
 * TakeMessages and RunFrame offer the loop's work in single steps to a caller with its own loop. A
 * frame is timed either by the frame timer and game clock or, with the limiter on, by PerfClock.
 */
#include "engine/framework/GameAppBase.h"

#include <cstdlib>
#include <ctime>

#include "engine/framework/FileUtil.h"
#include "engine/framework/FrameTimer.h"
#include "engine/framework/GameClock.h"
#include "engine/framework/KeyboardDevice.h"
#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "engine/framework/MouseDevice.h"
#include "engine/framework/PerfClock.h"
#include "engine/framework/TimeSource.h"
#include "engine/render/Engine.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/SafeFile.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

GameAppBase* g_pApp = nullptr;
String g_strTitle;

float g_fpsSeconds = 0.0f;
float g_fpsFrames = 0.0f;
float g_fpsLast = 0.0f;
// Frames need both this and m_bActive. StartUp clears it and MessageLoop or TakeMessages sets it,
// so RunFrame does nothing before the first TakeMessages.
bool g_bAppRunning = false;

namespace {

bool g_bCursorShown = true;

// A settings file may ask for any size; a window has to be something sensible.
const int kMinClientWidth = 320;
const int kMinClientHeight = 240;
const int kMaxClientSize = 8192;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int LowWord(uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
int HighWord(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
int SignedLowWord(uintptr_t v) { return static_cast<int16_t>(v & 0xFFFF); }
// The wheel's delta needs the sign: a high word of 0xFF88 is -120 here, but would be 65416 from
// HighWord.
int SignedHighWord(uintptr_t v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

// Frames-per-second over about two seconds.
void CountFrame(float dt, float* fps) {
  g_fpsSeconds += dt;
  g_fpsFrames += 1.0f;
  // The figure is 0 until the first two seconds are full, then holds until the next window closes:
  // 125 frames in 2.0 s give 62.5.
  if (g_fpsSeconds >= 2.0f) {
    g_fpsLast = g_fpsFrames / g_fpsSeconds;
    g_fpsSeconds = 0.0f;
    g_fpsFrames = 0.0f;
  }
  *fps = g_fpsLast;
}

}  // namespace

void SetCursorVisible(bool show) {
  // Repeated requests for the same state end here, so the platform call is made only on a change.
  if (show == g_bCursorShown) return;
  PlatformShowCursor(show);
  g_bCursorShown = show;
}

bool IsCursorVisible() { return g_bCursorShown; }

GameAppBase::GameAppBase() {}

GameAppBase::~GameAppBase() {
  // The clock was built on a pointer to the timer, so it goes while the timer still exists.
  delete m_pGameClock;
  m_pGameClock = nullptr;
  delete m_pFrameTimer;  // deletes its time source
  m_pFrameTimer = nullptr;
  // Another object may have taken the pointer through Create, so only our own is cleared; WndProc
  // then falls back to default handling.
  if (g_pApp == this) g_pApp = nullptr;
}

int GameAppBase::Init() { return 0; }
int GameAppBase::Update(float) { return 0; }
int GameAppBase::Shutdown() { return 0; }
void GameAppBase::OnMouse(int, int, int) {}
void GameAppBase::OnKeyDown(int) {}
int GameAppBase::PreCreateWindow() { return 0; }
void GameAppBase::OnCommand(int, int) {}
void GameAppBase::OnActivate(bool) {}
void GameAppBase::Reserved() {}

int GameAppBase::Create(const String& title, Engine* engine) {
  // The engine is borrowed: this class shuts it down but does not delete it.
  m_pEngine = engine;
  g_strTitle = title;
  g_pApp = this;
  return 0;
}

// The limits apply on reading and leave m_config as it is: a width of 100 gives a 320 window,
// while the setting stays 100.
int GameAppBase::ClientWidth() const { return Clamp(m_config.w, kMinClientWidth, kMaxClientSize); }
int GameAppBase::ClientHeight() const { return Clamp(m_config.h, kMinClientHeight, kMaxClientSize); }

int GameAppBase::Run() {
  int rc = StartUp();
  if (rc != 0) return rc;
  int code = MessageLoop();
  return FinishRun(code);
}

int GameAppBase::StartUp() {
  g_bAppRunning = false;
  // Must come before the relative folder name "_save" is used below.
  SetCurrentFolder(GetProgramFolder().c_str());

  EnsureFolder("_save");
  // Saves cut short by a crash or a kill leave their temporary files.
  const int stale = RemoveStaleSaveTemps("_save");
  g_log.Init(false);
  if (stale > 0) g_log.Printf("removed %d unfinished save file(s) from _save\n", stale);
  PerfClock::Init();

  srand(static_cast<unsigned>(time(nullptr)));

  delete m_pGameClock;
  delete m_pFrameTimer;
  m_pFrameTimer = new FrameTimer(new TimeSource());
  m_pGameClock = new GameClock(m_pFrameTimer);
  // The seed counts as a frame until ten newer samples push it out: a first frame of 0.01 s is
  // reported as (0.03 + 0.01) / 2 = 0.02 s.
  m_pFrameTimer->SetAveraging(10, 0.03f);

  // Start-up presets, then whatever the file says; the rewrite completes it.
  m_config.bFullscreen = 1;
  m_config.w = 800;
  m_config.h = 600;
  m_config.graphicsSettings = 3;
  m_config.Load();
  m_config.Save();

  // A window that would not fit on the desktop runs full screen instead. Only
  // the start state says so: the setting stays window, as every later save of
  // the file must keep it.
  int width = ClientWidth();
  int height = ClientHeight();
  bool fullscreen = m_config.bFullscreen != 0;
  if (!fullscreen && (width >= GetSystemMetrics(SM_CXFULLSCREEN) || height >= GetSystemMetrics(SM_CYFULLSCREEN)))
    fullscreen = true;
  m_config.bFullscreenAtStart = fullscreen ? 1 : 0;

  PerfClock::Init();
  PreCreateWindow();

  m_hWnd = PlatformCreateWindow(g_strTitle.c_str(), width, height, fullscreen, &GameAppBase::WndProc);
  if (!m_hWnd) {
    ShowMessage("Window Creation Error!");
    return 1;
  }
  SetMessageBoxOwner(m_hWnd);
  m_hInstance = nullptr;  // no module handles here
  InitDirectInput();

  if (!m_pEngine) {
    ShowMessage("Engine Init Error!");
    return 1;
  }
  // Follows the start state, not the setting, so a window too large for the desktop is announced
  // to the engine as full screen.
  m_pEngine->m_bWindowed = fullscreen ? 0 : 1;
  if (m_pEngine->Init(m_hWnd, width, height, m_config.bpp, fullscreen ? 1 : 0) != 0) {
    ShowMessage("Engine Init Error!");
    return 1;
  }

  ShowWindow(m_hWnd, SW_SHOWDEFAULT);
  UpdateWindow(m_hWnd);
  SetForegroundWindow(m_hWnd);
  SetFocus(m_hWnd);

  m_pEngine->Resize(width, height);
  // The derived game's hook runs last, once the window, input and engine have been set up.
  Init();
  return 0;
}

int GameAppBase::MessageLoop() {
  g_bAppRunning = true;
  MSG msg;
  for (;;) {
    // One message is taken per pass, and a frame runs only when the queue is empty. While
    // inactive, the loop sleeps instead of spinning.
    if (PeekMessage(&msg)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else if (m_bActive && g_bAppRunning) {
      if (m_nFrameLimiter == 0)
        StepFrame();
      else
        StepFrameLimited();
    } else {
      Sleep(1);
    }
  }
}

bool GameAppBase::QuitPosted() { return QuitMessageWaiting(); }

// Empties the whole queue in one call. False means quit; `exitCode` is written only then.
bool GameAppBase::TakeMessages(int* exitCode) {
  g_bAppRunning = true;
  MSG msg;
  while (PeekMessage(&msg)) {
    if (msg.message == WM_QUIT) {
      if (exitCode) *exitCode = static_cast<int>(msg.wParam);
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

bool GameAppBase::RunFrame() {
  if (!m_bActive || !g_bAppRunning) return false;
  if (m_nFrameLimiter == 0)
    StepFrame();
  else
    StepFrameLimited();
  return true;
}

// After a closed window WM_DESTROY has already shut the engine down, so a Shutdown override cannot
// count on a live engine.
int GameAppBase::FinishRun(int exitCode) {
  Shutdown();
  // After a closed window this is the engine's second shut-down.
  if (m_pEngine) m_pEngine->Shutdown();
  if (m_config.bFullscreenAtStart) SetCursorVisible(true);
  return exitCode;
}

void GameAppBase::StepFrame() {
  m_pFrameTimer->Update();
  // Read after the timer's update so that it belongs to this frame; input is polled before Update
  // for the same reason.
  float dt = m_pGameClock->m_fDelta;
  PollInput();
  CountFrame(dt, &m_fFps);
  Update(dt);
}

// Keeps the step between 0.007 s (about 143 frames a second) and roughly 0.05 s: a 0.4 s stall
// reaches the game as 0.05. The frame timer is not updated in this mode, so after switching back a
// gap of over 0.2 s is replaced by its previous sample.
void GameAppBase::StepFrameLimited() {
  double d = PerfClock::Delta();
  if (d > 0.05) {
    d = 0.05;
  } else {
    while (d < 0.007) {
      Sleep(1);
      // The time slept is added to the step, so the game is told the full duration of the frame.
      d += PerfClock::Delta();
    }
  }
  float dt = static_cast<float>(d);
  CountFrame(dt, &m_fFps);
  PollInput();
  Update(dt);
}

void GameAppBase::PollInput() {
  // A failed poll usually means the device was lost, for example with the focus, so it is acquired
  // again for later polls.
  if (!g_keyboard.Poll(nullptr)) g_keyboard.Acquire();
  if (m_bUseMouseDevice && !g_mouse.Poll(nullptr)) g_mouse.Acquire();
}

void GameAppBase::HandleSystemKey(int vk) {
  if (vk == VK_F9) m_nFrameLimiter = m_nFrameLimiter ? 0 : 1;
}

// A failed keyboard does not keep the mouse from being set up, and StartUp carries on after any
// failure here.
int GameAppBase::InitDirectInput() {
  if (!g_keyboard.Init(m_hInstance)) ShowMessage("ERROR! INIT KEYBOARD FOR DIRECT INPUT");
  if (!g_keyboard.Create(m_hWnd)) {
    ShowMessage("ERROR! SET UP KEYBOARD FOR DIRECT INPUT");
    g_keyboard.Shutdown();
  }
  if (!g_mouse.Init(m_hInstance)) {
    ShowMessage("ERROR! INIT MOUSE FOR DIRECT INPUT");
    return 1;
  }
  if (!g_mouse.Create(m_hWnd)) {
    ShowMessage("ERROR! SETUP MOUSE FOR DIRECT INPUT");
    g_mouse.Shutdown();
  }
  return 0;
}

intptr_t GameAppBase::WndProc(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (g_pApp) return g_pApp->MsgProc(hwnd, message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

intptr_t GameAppBase::MsgProc(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  uintptr_t pos = static_cast<uintptr_t>(lParam);
  switch (message) {
    case WM_MOUSEMOVE: OnMouse(MOUSE_MOVE, LowWord(pos), HighWord(pos)); break;
    case WM_LBUTTONDOWN: OnMouse(MOUSE_LBUTTON_DOWN, LowWord(pos), HighWord(pos)); break;
    case WM_LBUTTONUP: OnMouse(MOUSE_LBUTTON_UP, LowWord(pos), HighWord(pos)); break;
    case WM_LBUTTONDBLCLK: OnMouse(MOUSE_LBUTTON_DBLCLK, LowWord(pos), HighWord(pos)); break;
    case WM_RBUTTONDOWN: OnMouse(MOUSE_RBUTTON_DOWN, LowWord(pos), HighWord(pos)); break;
    case WM_RBUTTONUP: OnMouse(MOUSE_RBUTTON_UP, LowWord(pos), HighWord(pos)); break;
    case WM_RBUTTONDBLCLK: OnMouse(MOUSE_RBUTTON_DBLCLK, LowWord(pos), HighWord(pos)); break;
    case WM_MBUTTONDOWN: OnMouse(MOUSE_MBUTTON_DOWN, LowWord(pos), HighWord(pos)); break;
    case WM_MBUTTONUP: OnMouse(MOUSE_MBUTTON_UP, LowWord(pos), HighWord(pos)); break;
    case WM_MBUTTONDBLCLK: OnMouse(MOUSE_MBUTTON_DBLCLK, LowWord(pos), HighWord(pos)); break;
    // For the wheel, the two numbers are the key flags and the signed delta, not a position.
    case WM_MOUSEWHEEL: OnMouse(MOUSE_WHEEL, SignedLowWord(wParam), SignedHighWord(wParam)); break;
    case WM_KEYDOWN:
      HandleSystemKey(static_cast<int>(wParam));
      OnKeyDown(static_cast<int>(wParam));
      break;
    case WM_COMMAND: OnCommand(LowWord(wParam), HighWord(wParam)); break;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before
      // comparing. Returning 0 keeps Alt or F10 from entering menu mode unless a menu is both
      // allowed and named.
      if ((wParam & 0xFFF0) == SC_KEYMENU && !(m_bAllowMenuKey && m_pszMenuName)) return 0;
      break;
    case WM_ACTIVATE:
      if (LowWord(wParam) != WA_INACTIVE) {
        g_log.Write("WM: Ativate\n");
        m_bActive = true;
        OnActivate(true);
        if (m_config.bFullscreenAtStart) ShowWindow(hwnd, SW_SHOWNORMAL);
      } else {
        g_log.Write("WM: Deativate\n");
        // Stops frames in MessageLoop and RunFrame until the window is activated again.
        m_bActive = false;
        OnActivate(false);
        if (m_config.bFullscreenAtStart) ShowWindow(hwnd, SW_MINIMIZE);
      }
      break;
    case WM_DESTROY:
      if (m_pEngine) m_pEngine->Shutdown();
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
