// The program's skeleton: settings, window, clocks and the message loop. The
// game derives from it and is reached only through the virtual operations.
#pragma once

#include <cstdint>

#include "engine/framework/GameConfig.h"
#include "engine/framework/MouseEvent.h"
#include "engine/framework/String.h"
#include "platform/Win32Types.h"

class Engine;
class FrameTimer;
class GameClock;

class GameAppBase {
 public:
  GameAppBase();
  virtual ~GameAppBase();
  GameAppBase(const GameAppBase&) = delete;
  GameAppBase& operator=(const GameAppBase&) = delete;

  // The operations the game overrides (in this order).
  virtual int Init();
  virtual int Update(float dt);
  virtual int Shutdown();
  virtual void OnMouse(int event, int x, int y);
  virtual void OnKeyDown(int vk);
  virtual int PreCreateWindow();
  // The whole run: start-up, the loop and the shut-down. The exit code.
  virtual int Run();
  virtual void OnCommand(int id, int code);
  virtual void OnActivate(bool active);
  virtual void Reserved();

  // Keeps the engine (not owned), copies the caption, makes this the app.
  int Create(const String& title, Engine* engine);

  static intptr_t WndProc(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
  intptr_t MsgProc(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

  void StepFrame();
  void StepFrameLimited();
  void PollInput();
  void HandleSystemKey(int vk);
  int InitDirectInput();

  // The run's three stages. Start-up returns 0, or 1 after its error box.
  int StartUp();
  // Takes one message per pass; runs a frame when none waits (and the window
  // is active), else sleeps 1 ms. Returns the quit message's code once it
  // was taken (1 after a fatal data error, 0 for a closed window).
  int MessageLoop();
  // After the loop: the game's and the engine's shut-down. Returns `exitCode`.
  int FinishRun(int exitCode = 0);
  // A quit message waits: start-up steps after a fatal one must not run.
  static bool QuitPosted();
  // For a driver that steps the program itself (the end-to-end player) in
  // place of MessageLoop: TakeMessages dispatches every waiting message and
  // returns false once the quit message is taken (its code in *exitCode);
  // RunFrame runs the frame the loop would run now, none while the window is
  // inactive. True when a frame ran.
  bool TakeMessages(int* exitCode);
  bool RunFrame();

  // The window size the settings ask for, kept within what a window can be.
  int ClientWidth() const;
  int ClientHeight() const;

  GameConfig m_config;
  HWND m_hWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  Engine* m_pEngine = nullptr;
  float m_fFps = 0.0f;
  bool m_bActive = false;
  const char* m_pszMenuName = nullptr;  // the window has no menu
  bool m_bAllowMenuKey = false;         // F10 and Alt are swallowed
  bool m_bUseMouseDevice = false;       // the DirectInput mouse is not polled
  int32_t m_nFrameLimiter = 0;          // F9 toggles it
  FrameTimer* m_pFrameTimer = nullptr;
  GameClock* m_pGameClock = nullptr;
  int32_t m_nScreenWidth = 0;   // for the game: the engine's viewport size
  int32_t m_nScreenHeight = 0;
};

extern GameAppBase* g_pApp;
extern String g_strTitle;

// Frames-per-second counting: seconds and frames since the last result, and
// the last result.
extern float g_fpsSeconds;
extern float g_fpsFrames;
extern float g_fpsLast;
// Set when the loop starts.
extern bool g_bAppRunning;

// Shows or hides the mouse cursor, only when that changes what it is now.
void SetCursorVisible(bool show);
bool IsCursorVisible();
