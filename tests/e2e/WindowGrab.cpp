/*
 * Copies a window's content from the X server with one XGetImage and unpacks it into tightly
 * packed red, green and blue bytes, which At then looks up by coordinates. A failed request
 * returns before the size is set, so the picture stays empty.
 */
#include "WindowGrab.h"

#include <X11/Xutil.h>

bool WindowPicture::At(int x, int y, int c[3]) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  for (int i = 0; i < 3; ++i) c[i] = p[i];
  return true;
}

WindowPicture GrabWindow(Display* d, Window w) {
  WindowPicture pic;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) return pic;
  XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return pic;
  // A mask's trailing zeros give the shift that brings its channel down to the low byte: for
  // 0xff0000 it is 16, so pixel 0x12ab34 yields red 0x12.
  const int rs = __builtin_ctzl(img->red_mask), gs = __builtin_ctzl(img->green_mask),
            bs = __builtin_ctzl(img->blue_mask);
  pic.width = a.width;
  pic.height = a.height;
  pic.rgb.resize(static_cast<size_t>(a.width) * a.height * 3);
  uint8_t* out = pic.rgb.data();
  // The usual 32-bit pixels are read in place: a call a pixel is slow enough
  // to miss a short flash on a loaded machine.
  const bool direct = img->bits_per_pixel == 32 && img->byte_order == LSBFirst;
  for (int y = 0; y < a.height; ++y) {
    // Rows start bytes_per_line apart, which can exceed the bytes of their pixels through padding.
    const uint8_t* row = reinterpret_cast<const uint8_t*>(img->data) + static_cast<size_t>(y) * img->bytes_per_line;
    for (int x = 0; x < a.width; ++x) {
      unsigned long p;
      if (direct) {
        const uint8_t* q = row + 4 * x;
        p = q[0] | (q[1] << 8) | (q[2] << 16) | (static_cast<unsigned long>(q[3]) << 24);
      } else {
        p = XGetPixel(img, x, y);
      }
      *out++ = static_cast<uint8_t>((p & img->red_mask) >> rs);
      *out++ = static_cast<uint8_t>((p & img->green_mask) >> gs);
      *out++ = static_cast<uint8_t>((p & img->blue_mask) >> bs);
    }
  }
  XDestroyImage(img);
  return pic;
}
