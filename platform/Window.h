// The main window over SDL: creation with an OpenGL-capable surface, showing,
// activation, the window procedure and the system metrics the framework asks
// for. The render device shows the 800 x 600 virtual screen fitted into the
// client area with its aspect kept (bars where the aspect differs) and tells
// the window so; mouse positions are mapped back through the same fit.
#pragma once

#include <cstdint>

#include "platform/MessageQueue.h"
#include "platform/Win32Types.h"

struct SDL_Window;

// ShowWindow commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_MINIMIZE = 6, SW_RESTORE = 9, SW_SHOWDEFAULT = 10 };
// WM_ACTIVATE's low word.
enum : int { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// WM_SYSCOMMAND codes.
enum : uintptr_t { SC_CLOSE = 0xF060, SC_KEYMENU = 0xF100 };
// GetSystemMetrics indices.
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17 };
// The key-state word of mouse messages.
enum : int { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };
// One notch of the mouse wheel.
enum : int { WHEEL_DELTA = 120 };

// Creates the main window, hidden, at 0,0 with a client area of the given size
// (full screen covers the desktop instead). Every message for it goes to
// `proc`. Installs the message pump. Null when the window cannot be made.
HWND PlatformCreateWindow(const char* caption, int clientWidth, int clientHeight, bool fullscreen, WNDPROC proc);

// A window without a screen behind it: messages, activation and the window
// procedure work, nothing is shown. For tests of the loop and the input.
HWND PlatformCreateHeadlessWindow(WNDPROC proc);

// Switches a shown window between covering the desktop (borderless, the
// desktop's mode kept) and a window of the client size it was made with.
void SetWindowFullscreen(HWND hwnd, bool fullscreen);
bool IsWindowFullscreen(HWND hwnd);

// Sends WM_DESTROY (once) and closes the window. The handle stays valid as a
// dead window, so late calls with it are harmless.
void DestroyWindow(HWND hwnd);
bool IsWindowAlive(HWND hwnd);

// SW_SHOWDEFAULT / SW_SHOWNORMAL show (and activate) the window, SW_MINIMIZE
// minimises it, SW_HIDE hides it.
void ShowWindow(HWND hwnd, int showCmd);
void UpdateWindow(HWND hwnd);
// Raises the window and gives it the keyboard focus; where no window manager
// answers, the window counts as active from here on.
void SetForegroundWindow(HWND hwnd);
void SetFocus(HWND hwnd);
// Shown and holding the focus (the DirectInput stand-ins acquire only then).
bool IsWindowActive(HWND hwnd);
// The window that SDL input currently belongs to (the last one created).
HWND GetMainWindow();

// Calls the window procedure directly (synchronously).
intptr_t SendMessage(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Hands a taken message to its window's procedure.
intptr_t DispatchMessage(const MSG* msg);
// There is no character input: nothing to translate.
void TranslateMessage(const MSG* msg);
// What a message does when the procedure leaves it alone: WM_CLOSE destroys
// the window, the system keys become WM_SYSCOMMAND (Alt+F4 closes, the rest
// is the menu key SC_KEYMENU), SC_CLOSE sends WM_CLOSE.
intptr_t DefWindowProc(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

int GetSystemMetrics(int index);

// The caption and the real client size in window coordinates (tests, mapping).
const char* GetWindowCaption(HWND hwnd);
void GetWindowRealSize(HWND hwnd, int* width, int* height);

// For the render device: the SDL window, its GL context (2.1 compatibility,
// depth 24, stencil 8, double-buffered) and the drawable size in pixels.
SDL_Window* PlatformWindowSdl(HWND hwnd);
bool PlatformCreateGLContext(HWND hwnd);
void PlatformDestroyGLContext(HWND hwnd);
bool PlatformHasGLContext(HWND hwnd);
void PlatformSwapBuffers(HWND hwnd);
void PlatformGetDrawableSize(HWND hwnd, int* width, int* height);
// The size of the picture the device presents into the window, fitted with
// its aspect kept; 0 x 0 for a picture stretched over the whole window.
void PlatformSetPictureSize(HWND hwnd, int width, int height);
// A position in window coordinates on the virtual screen through that fit;
// `clamp` false leaves positions in the bars and outside running past the
// virtual screen's edges.
void PlatformWindowToVirtual(HWND hwnd, int px, int py, bool clamp, int* vx, int* vy);
// Clears the whole drawable to a colour and presents it (a stand-in renderer).
void PlatformClearAndPresent(HWND hwnd, float r, float g, float b);

// Starts SDL's video part if it is not running yet. False without a display.
bool PlatformInitVideo();
