// Stand-ins for the DirectInput keyboard and mouse devices. The game reads its
// input from window messages; these devices only have to behave: acquiring
// works while the window has the focus, a device loses its input when the
// window loses it, the keyboard state mirrors the held keys by scan code and
// the mouse state stays zero. Tests script failures through DirectInputScript.
#pragma once

#include <cstdint>

#include "platform/Win32Types.h"

// Results (negative = failure).
enum : HRESULT {
  DI_OK = 0,
  DIERR_GENERIC = -0x7FFF0001,
  DIERR_INVALIDPARAM = -0x7FFF0002,
  DIERR_NOTINITIALIZED = -0x7FFF0003,
  DIERR_INPUTLOST = -0x7FFF0004,
  DIERR_NOTACQUIRED = -0x7FFF0005,
  DIERR_OTHERAPPHASPRIO = -0x7FFF0006,
};

enum : DWORD { DIRECTINPUT_VERSION_0500 = 0x0500 };

// Cooperative-level flags.
enum : DWORD { DISCL_EXCLUSIVE = 0x1, DISCL_NONEXCLUSIVE = 0x2, DISCL_FOREGROUND = 0x4, DISCL_BACKGROUND = 0x8 };

// The two system devices and their standard data formats.
enum DIDeviceKind { DI_SYSKEYBOARD = 0, DI_SYSMOUSE = 1 };
enum DIDataFormat { DIFORMAT_KEYBOARD = 0, DIFORMAT_MOUSE = 1 };
enum { DI_KEYBOARD_STATE_SIZE = 256 };

// The standard mouse state: axis movements and four buttons (16 bytes).
struct DIMOUSESTATE {
  int32_t lX;
  int32_t lY;
  int32_t lZ;
  uint8_t rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16, "the mouse state is 16 bytes");

class DirectInputDevice {
 public:
  explicit DirectInputDevice(DIDeviceKind kind) : m_kind(kind) {}
  HRESULT SetDataFormat(DIDataFormat format);
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags);
  HRESULT Acquire();
  HRESULT Unacquire();
  // Fills `size` bytes: 256 for the keyboard, 16 for the mouse.
  HRESULT GetDeviceState(DWORD size, void* data);
  // Deletes the device.
  void Release();

  DIDeviceKind Kind() const { return m_kind; }
  bool IsAcquired() const { return m_bAcquired; }

 private:
  ~DirectInputDevice();
  bool HasFocus() const;

  DIDeviceKind m_kind;
  bool m_bFormatSet = false;
  bool m_bAcquired = false;
  HWND m_hWnd = nullptr;
  DWORD m_coopFlags = 0;
};

class DirectInput {
 public:
  HRESULT CreateDevice(DIDeviceKind kind, DirectInputDevice** out);
  // Deletes the object.
  void Release();

 private:
  friend HRESULT DirectInputCreateA(HINSTANCE, DWORD, DirectInput**);
  DirectInput();
  ~DirectInput();
};

HRESULT DirectInputCreateA(HINSTANCE instance, DWORD version, DirectInput** out);

// What tests can make fail or observe.
struct DirectInputScript {
  bool failCreate = false;               // DirectInputCreateA
  bool failCreateDevice[2] = {false, false};
  bool failDataFormat[2] = {false, false};
  bool failCooperativeLevel[2] = {false, false};
  int focus = -1;                        // -1: follow the window; 0: no focus; 1: focus
  int liveObjects = 0;                   // DirectInput objects alive now
  int objectsCreated = 0;                // ever created
  int liveDevices = 0;
  uint8_t keyboard[DI_KEYBOARD_STATE_SIZE] = {};  // used while useScriptedKeyboard is set
  bool useScriptedKeyboard = false;
};
DirectInputScript& GetDirectInputScript();
// Back to the real behaviour (the counters stay).
void ResetDirectInputScript();
