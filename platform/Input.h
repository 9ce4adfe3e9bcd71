// Asynchronous input state: keys and mouse buttons held right now, and the
// cursor on the virtual screen. The mouse is never grabbed.
#pragma once

#include "platform/Win32Types.h"

// 0x8000 while the key (or mouse button: VK_LBUTTON, VK_RBUTTON, VK_MBUTTON)
// is held, else 0. Reflects the events taken from the window system so far.
short GetAsyncKeyState(int vk);

// The cursor in client coordinates of the window, scaled onto the 800 x 600
// virtual screen; outside the window the values run past its edges.
bool GetCursorClientPos(HWND hwnd, int* x, int* y);

// Shows or hides the mouse cursor over the window.
void PlatformShowCursor(bool show);
bool PlatformIsCursorShown();

// Tests script the held keys and the cursor; null restores the real state.
typedef short (*KeyStateHook)(int vk);
void SetKeyStateHook(KeyStateHook hook);
typedef bool (*CursorPosHook)(int* x, int* y);
void SetCursorPosHook(CursorPosHook hook);
