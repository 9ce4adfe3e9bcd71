// Turns SDL events into the window messages the framework reads. Kept apart
// from the window so the table can be checked without a display.
#pragma once

#include <SDL.h>

#include "platform/MessageQueue.h"
#include "platform/PlatformWindow.h"
#include "platform/ScreenFit.h"

// A position in a window of the given real size on the virtual screen,
// through the rectangle the window's picture is shown in (the whole window
// unless the device letterboxes it), clamped into the virtual screen.
void MapWindowToVirtual(const PlatformWindow& window, int realWidth, int realHeight, int px, int py, int* vx,
                        int* vy);

// Packs two 16-bit words the way mouse messages carry a position.
inline intptr_t MakeLParam(int lo, int hi) {
  return static_cast<intptr_t>(static_cast<uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}

struct EventContext {
  PlatformWindow* window = nullptr;  // receives the messages; its state is updated
  int realWidth = 800;               // the window's size in SDL window coordinates
                                     // (the picture's place comes from `window`)
  int realHeight = 600;
  uint16_t keyMods = 0;              // SDL_Keymod for mouse messages' key-state word
};

// Appends the messages for one event to `out` (at most `max`); returns how many.
int TranslateSdlEvent(const SDL_Event& e, EventContext& ctx, MSG* out, int max);
