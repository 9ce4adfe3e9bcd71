// The shared formatting buffer and the game's message box.
#pragma once

#include "engine/framework/Log.h"
#include "platform/Win32Types.h"

// Formats into one static 512-byte buffer (longer results are cut) and returns
// it; the next call overwrites it, so use the result at once.
char* FormatTemp(const char* format, ...) QV_PRINTF_LIKE(1, 2);

// Shows a modal box captioned "Message" with an OK button and the exclamation
// icon over the window set by SetMessageBoxOwner. Text longer than 511
// characters is cut. Returns the box's result.
int ShowMessage(const char* format, ...) QV_PRINTF_LIKE(1, 2);

// The window that owns message boxes (none until the main window exists).
void SetMessageBoxOwner(HWND owner);
HWND GetMessageBoxOwner();
