// The "Game Engine" message boxes and the names of device results for the log.
#include <string>

#include "engine/render/DX8State.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

// Failure codes are negative as int, so hr is cast before the unsigned labels are compared:
// -2147024882 becomes 0x8007000E. The result is a literal that callers must not free.
const char* GetHResultName(int hr) {
  switch (static_cast<uint32_t>(hr)) {
    case 0x8876086Cu: return "D3DERR_INVALIDCALL";
    case 0x8876017Cu: return "D3DERR_OUTOFVIDEOMEMORY";
    case 0x8007000Eu: return "E_OUTOFMEMORY";
    default: return "unknown error";
  }
}

// Kind 1 announces the exit and closes the window, kind 2 adds the reference rasterizer notice,
// and other kinds show the message alone. The code comes back unchanged, so a caller can pass it
// on.
int ShowEngineError(int code, int kind) {
  const char* message;
  switch (static_cast<uint32_t>(code)) {
    case 0x82000001u:
      message =
          "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly "
          "installed on your\nsystem.  Also make sure that this program\nwas compiled with header files that "
          "match\nthe installed DirectX DLLs.";
      break;
    // BuildDeviceList returns this when no adapter offers a usable device.
    case 0x82000003u: message = "Could not find any compatible Direct3D\ndevices."; break;
    // BuildDeviceList returns this when the devices it found are all of the reference type.
    case 0x82000004u: message = "No HAL devices found\n"; break;
    case 0x82000005u: message = "No hardware-accelerated Direct3D devices\nwere found."; break;
    case 0x82000006u:
      message = "The game requires functionality that is\nnot available on your Direct3D hardware\naccelerator.";
      break;
    case 0x82000007u: message = "Your Direct3D hardware accelerator cannot\nrender into a window.\n"; break;
    case 0x82000008u:
      message =
          "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
          "settings.\n";
      break;
    case 0x82000009u:
      message =
          "The game requires functionality that is\nnot available on your Direct3D hardware\naccelerator with the "
          "current desktop display\nsettings.\n";
      break;
    case 0x8200000Au:
      message =
          "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
      break;
    case 0x8200000Bu: message = "Could not load required media."; break;
    case 0x8200000Cu: message = "Could not reset the Direct3D device."; break;
    case 0x8007000Eu: message = "Not enough memory."; break;
    case 0x8876017Cu: message = "Not enough video memory."; break;
    default: message = "Generic application error. Enable\ndebug output for detailed information."; break;
  }
  // A copy, because the endings below are appended to it.
  std::string text = message;
  if (kind == 1) {
    text += "\n\nThe game will now exit.";
    PlatformMessageBox(g_dx8.hWnd, text.c_str(), "Game Engine", MB_OK | MB_ICONERROR);
    // Sent after the message box call has returned. SendMessage comes back only once the window
    // procedure has handled WM_CLOSE, so the closing work runs before this function ends. Without
    // a window this step is skipped.
    if (g_dx8.hWnd) SendMessage(g_dx8.hWnd, WM_CLOSE, 0, 0);
  } else {
    if (kind == 2)
      text +=
          "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\nDirect3D "
          "feature set, but runs very slowly.";
    PlatformMessageBox(g_dx8.hWnd, text.c_str(), "Game Engine", MB_OK | MB_ICONEXCLAMATION);
  }
  return code;
}
