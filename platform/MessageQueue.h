// The window-message queue the framework's loop reads. SDL events are turned
// into these messages by the window module; anything may post the quit message.
#pragma once

#include <cstdint>
#include "platform/Win32Types.h"

struct MSG {
  HWND hwnd = nullptr;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Message codes (the values the framework's handler switches on).
enum : uint32_t {
  WM_NULL = 0x0000,
  WM_DESTROY = 0x0002,
  WM_ACTIVATE = 0x0006,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MBUTTONDBLCLK = 0x0209,
  WM_MOUSEWHEEL = 0x020A,
};

// A window procedure: every message for a window goes through one.
typedef intptr_t (*WNDPROC)(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Takes the oldest waiting message, if any (the window module first turns
// pending SDL events into messages). Returns false when none is waiting.
bool PeekMessage(MSG* out);
// Appends a message to the queue.
void PostMessage(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Posts WM_QUIT; the main loop ends once it takes it.
void PostQuitMessage(int exitCode);
// True while a WM_QUIT waits in the queue (without pumping the window system).
bool QuitMessageWaiting();
// Drops every waiting message (tests, and a fresh start of the loop).
void ClearMessageQueue();
// How many messages wait right now (without pumping the window system).
int PendingMessageCount();

// The window module installs this to turn waiting SDL events into messages.
typedef void (*MessagePump)();
void SetMessagePump(MessagePump pump);
