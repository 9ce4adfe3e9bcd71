// What our HWND points at. Only platform code includes this header.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/MessageQueue.h"

struct PlatformWindow {
  SDL_Window* sdl = nullptr;
  int clientWidth = 800;   // the size the framework asked for
  int clientHeight = 600;
  bool fullscreen = false;
  WNDPROC proc = nullptr;    // the framework's window procedure
  bool active = false;       // shown and holding the input focus
  bool shown = false;
  bool destroyed = false;    // WM_DESTROY has been sent
  SDL_GLContext gl = nullptr;
  uint32_t sdlId = 0;        // SDL's window id, to match events
  uint32_t mouseButtons = 0; // SDL button mask as the events left it
  // The size of the picture the device shows, fitted into the window with its
  // aspect kept (letterboxed); 0 while it is stretched over the whole window.
  int pictureWidth = 0;
  int pictureHeight = 0;
};
