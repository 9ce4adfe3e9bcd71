// Message boxes: a real SDL box for the player; tests put a handler in its
// place so that no box can ever block an automated run.
#pragma once

#include "platform/Win32Types.h"

enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNO = 0x4,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a modal box over `owner` (may be null) and returns the button pressed
// (IDOK, IDCANCEL, IDYES, IDNO), or 0 at once when no box could be shown (no
// display, or the window system refused it). The text is written to stderr
// first, so it is seen even where no box can appear.
int PlatformMessageBox(HWND owner, const char* text, const char* caption, unsigned flags);

// A handler replaces the real box; it receives everything the box would show.
typedef int (*MessageBoxHandler)(HWND owner, const char* text, const char* caption, unsigned flags);
// Installs `handler` (null restores the real box) and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
