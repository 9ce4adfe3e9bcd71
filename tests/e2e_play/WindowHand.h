// A person's hand on the game's own window of the X server named by DISPLAY:
// the pointer moved and the buttons and keys pressed through XTest, so every
// event reaches the program the way a real mouse and keyboard send it; and
// what the window shows, read back from the server. Kept apart from the X11
// headers (whose Font clashes with the game's).
#pragma once

#include <string>

class WindowHand {
 public:
  WindowHand() = default;
  ~WindowHand();
  WindowHand(const WindowHand&) = delete;
  WindowHand& operator=(const WindowHand&) = delete;

  // Connects and waits (bounded) for the mapped window with this caption.
  bool Open(const std::string& caption, double seconds);
  unsigned long WindowId() const { return m_window; }

  // Points of the 800 x 600 screen, fitted into the window as the game fits
  // its picture.
  void MoveTo(int x, int y);
  void Button(int button, bool down);  // 1 left, 3 right
  // A key by its X name ("a", "Return").
  void Key(const char* name, bool down);

  bool Pixel(int x, int y, int rgb[3]);
  // How many pixels of the screen rectangle [x0, x1) x [y0, y1) satisfy `pred`.
  int CountPixels(int x0, int y0, int x1, int y1, bool (*pred)(const int* rgb));
  // The window's pixels as a PNG.
  bool Screenshot(const std::string& path);
  // As a window manager's close button asks.
  void Close();

 private:
  void ToWindow(int x, int y, int* wx, int* wy);
  void* m_display = nullptr;
  unsigned long m_window = 0;
};
