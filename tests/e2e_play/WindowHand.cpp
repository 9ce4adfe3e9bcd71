/*
 * Sends pointer, button and key events to the X server through XTest and reads the window's pixels
 * back. Open must succeed first, as it sets the connection and window id the other methods use.
 * Points and rectangles of the 800 x 600 screen pass through ToWindow, and each event is followed
 * by XSync.
 */
#include "WindowHand.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/e2e/E2eHarness.h"

namespace {
Display* X(void* d) { return static_cast<Display*>(d); }
}  // namespace

WindowHand::~WindowHand() {
  if (m_display) XCloseDisplay(X(m_display));
}

// A second call reuses the connection and only looks for the window again. It fails without a
// display, without the XTest extension, or when FindWindow gives 0.
bool WindowHand::Open(const std::string& caption, double seconds) {
  if (!m_display) m_display = XOpenDisplay(nullptr);
  if (!m_display) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(X(m_display), &event, &error, &major, &minor)) return false;
  m_window = FindWindow(X(m_display), caption, seconds);
  return m_window != 0;
}

void WindowHand::ToWindow(int x, int y, int* wx, int* wy) {
  int w = 800, h = 600;
  WindowSize(X(m_display), m_window, &w, &h);
  // The smaller ratio keeps the whole picture visible, and the rest is split into equal borders. A
  // 1000 x 600 window gives scale 1 and ox 100, so point (400, 300) lands on (500, 300).
  const double scale = std::min(w / 800.0, h / 600.0);
  const int ox = static_cast<int>((w - 800 * scale) / 2), oy = static_cast<int>((h - 600 * scale) / 2);
  *wx = ox + static_cast<int>(x * scale);
  *wy = oy + static_cast<int>(y * scale);
}

void WindowHand::MoveTo(int x, int y) {
  int wx = 0, wy = 0;
  ToWindow(x, y, &wx, &wy);
  Display* d = X(m_display);
  int rx = 0, ry = 0;
  Window child = 0;
  // XTest moves the pointer in root window coordinates, so the point is shifted by the window's
  // place on the display.
  XTranslateCoordinates(d, m_window, DefaultRootWindow(d), wx, wy, &rx, &ry, &child);
  XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
  // XSync returns once the server has handled the request, not once the game has read the event;
  // ProgramDriver polls for that.
  XSync(d, False);
}

void WindowHand::Button(int button, bool down) {
  XTestFakeButtonEvent(X(m_display), static_cast<unsigned>(button), down ? True : False, CurrentTime);
  XSync(X(m_display), False);
}

void WindowHand::Key(const char* name, bool down) {
  Display* d = X(m_display);
  const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name));
  // A name with no key on this keyboard sends nothing, and the caller learns of it only by its
  // wait running out.
  if (code == 0) return;
  XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  XSync(d, False);
}

bool WindowHand::Pixel(int x, int y, int rgb[3]) {
  int wx = 0, wy = 0;
  ToWindow(x, y, &wx, &wy);
  return WindowPixel(X(m_display), m_window, wx, wy, rgb);
}

// Counts window pixels, not screen points: at scale 2 a 10 x 10 rectangle holds 400 of them. An
// empty rectangle and a failed capture both give 0.
int WindowHand::CountPixels(int x0, int y0, int x1, int y1, bool (*pred)(const int* rgb)) {
  int wx0 = 0, wy0 = 0, wx1 = 0, wy1 = 0;
  ToWindow(x0, y0, &wx0, &wy0);
  ToWindow(x1, y1, &wx1, &wy1);
  if (wx1 <= wx0 || wy1 <= wy0) return 0;
  XImage* img = XGetImage(X(m_display), m_window, wx0, wy0, static_cast<unsigned>(wx1 - wx0),
                          static_cast<unsigned>(wy1 - wy0), AllPlanes, ZPixmap);
  if (!img) return 0;
  int n = 0;
  for (int y = 0; y < wy1 - wy0; ++y)
    for (int x = 0; x < wx1 - wx0; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      // Each mask picks out one channel and the shift brings it down to bit 0: with red mask
      // 0xFF0000, pixel 0x20C040 gives red 0x20, or 32.
      const int c[3] = {static_cast<int>((p & img->red_mask) >> __builtin_ctzl(img->red_mask)),
                        static_cast<int>((p & img->green_mask) >> __builtin_ctzl(img->green_mask)),
                        static_cast<int>((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask))};
      if (pred(c)) ++n;
    }
  XDestroyImage(img);
  return n;
}

bool WindowHand::Screenshot(const std::string& path) {
  const char* display = std::getenv("DISPLAY");
  return RunCommand(display ? display : "", "import -window " + std::to_string(m_window) + " " + path, 20) == 0;
}

void WindowHand::Close() { CloseWindow(X(m_display), m_window); }
