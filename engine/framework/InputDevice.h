// The keyboard and mouse devices share one DirectInput object, created with
// the first device that needs it and released with the last.
#pragma once

#include "platform/DirectInput.h"
#include "platform/Win32Types.h"

extern DirectInput* g_pDirectInput;

// Creates the shared object when nobody holds it yet, then counts one more
// user. False (and not counted) when it cannot be created.
bool CreateDirectInput(HINSTANCE instance);
// Counts one user less; the last one releases the object.
bool ReleaseDirectInput();
// How many devices hold the shared object.
int DirectInputUserCount();

class InputDevice {
 public:
  InputDevice() = default;
  virtual ~InputDevice() = default;
  virtual bool IsReady() = 0;

  // Takes a reference to the shared object. Fails when this device holds one.
  bool Init(HINSTANCE instance);

  bool m_bCreated = false;  // holds a reference to the shared object
  bool m_bReady = false;    // the device exists and is set up
  DirectInputDevice* m_pDevice = nullptr;

 protected:
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;
};
