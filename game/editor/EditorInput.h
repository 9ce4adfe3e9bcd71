// What the editors read of the mouse and keyboard: the mouse codes of the
// application's mouse handler and the keys held right now.
#pragma once

#include "platform/Input.h"
#include "platform/VirtualKeys.h"

// Mouse codes as the application hands them on.
enum EditorMouseCode {
  kMouseLButtonUp = 1,
  kMouseLButtonDown = 8,
  kMouseMove = 0x200,
};

inline bool EditorKeyHeld(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }
