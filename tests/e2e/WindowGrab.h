// Whole pictures of a window's content for the end-to-end tests that watch
// something move (a flash running along the map's roads, a tower rising, a
// chain rolling): one request to the X server a picture, not one a pixel.
#pragma once

#include <cstdint>
#include <vector>

#include <X11/Xlib.h>

struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top down, three bytes a pixel

  bool Empty() const { return rgb.empty(); }
  // The pixel's colour; false outside the picture.
  bool At(int x, int y, int c[3]) const;
};

// The window's content now; an empty picture when it cannot be read.
WindowPicture GrabWindow(Display* d, Window w);
