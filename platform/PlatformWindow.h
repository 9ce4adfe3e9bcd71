// What our HWND points at. Only platform code includes this header.
#pragma once

#include <SDL.h>

struct PlatformWindow {
  SDL_Window* sdl = nullptr;
  int clientWidth = 800;   // the size the framework asked for
  int clientHeight = 600;
  bool fullscreen = false;
};
