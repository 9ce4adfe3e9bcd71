// The system mouse as a DirectInput device. It is polled only when the
// application asks for it; the camera reads its last state.
#pragma once

#include "engine/framework/InputDevice.h"

class MouseDevice : public InputDevice {
 public:
  MouseDevice() = default;
  ~MouseDevice() override;

  bool IsReady() override { return m_bCreated && m_bReady; }

  bool Create(HWND hwnd);
  bool Acquire();
  void Unacquire();
  bool Poll(bool* lost);
  bool Release();
  bool Shutdown();

  DIMOUSESTATE m_state = {};  // movements x, y, wheel and four buttons (0x80 = held)
};

extern MouseDevice g_mouse;
