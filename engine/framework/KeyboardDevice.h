// The system keyboard as a DirectInput device. It is polled every frame; its
// state is kept but the game reads its keys from window messages.
#pragma once

#include <cstdint>

#include "engine/framework/InputDevice.h"

class KeyboardDevice : public InputDevice {
 public:
  KeyboardDevice() = default;
  ~KeyboardDevice() override;

  bool IsReady() override { return m_bCreated && m_bReady; }

  // Makes the device on the window and acquires it once; false when already
  // ready or when it cannot be set up.
  bool Create(HWND hwnd);
  bool Acquire();
  void Unacquire();
  // Swaps the buffers and reads the state into the current one. `lost` tells
  // when the device let go of its input (the window went to the background).
  bool Poll(bool* lost);
  bool Release();
  // Releases the device and gives the shared object back.
  bool Shutdown();

  uint8_t* m_pState = nullptr;      // 256 bytes, one per scan code; 0x80 = held
  uint8_t* m_pPrevState = nullptr;  // the poll before
};

extern KeyboardDevice g_keyboard;
