// Turns SDL events into the window messages the framework reads. Kept apart
// from the window so the table can be checked without a display.
#pragma once

#include <SDL.h>

#include "platform/MessageQueue.h"
#include "platform/PlatformWindow.h"

// The virtual screen every mouse position is mapped onto.
enum { VIRTUAL_SCREEN_WIDTH = 800, VIRTUAL_SCREEN_HEIGHT = 600 };

// A position along one axis of a window `realSize` long, on the virtual
// screen's axis `virtualSize` long, clamped into it.
int MapToVirtual(int pos, int realSize, int virtualSize);

// Packs two 16-bit words the way mouse messages carry a position.
inline intptr_t MakeLParam(int lo, int hi) {
  return static_cast<intptr_t>(static_cast<uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}

struct EventContext {
  PlatformWindow* window = nullptr;  // receives the messages; its state is updated
  int realWidth = 800;               // the window's size in SDL window coordinates
  int realHeight = 600;
  uint16_t keyMods = 0;              // SDL_Keymod for mouse messages' key-state word
};

// Appends the messages for one event to `out` (at most `max`); returns how many.
int TranslateSdlEvent(const SDL_Event& e, EventContext& ctx, MSG* out, int max);
