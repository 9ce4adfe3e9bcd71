/*
 * Answers which keys and buttons are down and where the cursor is, from SDL's current state or
 * from hooks that replace it. Keys go from virtual-key code to scancode to SDL's key array; the
 * cursor goes from window pixels through PlatformWindowToVirtual. The hooks and the cursor's shown
 * flag are shared globals without locking.
 */
#include "platform/Input.h"

#include <SDL.h>

#include "platform/EventTranslate.h"
#include "platform/PlatformWindow.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace {
KeyStateHook g_keyHook = nullptr;
CursorPosHook g_cursorHook = nullptr;

bool ScanDown(const Uint8* keys, int numKeys, SDL_Scancode sc) {
  // Scancode 0 is SDL's unknown key, so a code with no mapping reads as not held.
  return sc > 0 && sc < numKeys && keys[sc];
}
}  // namespace

void SetKeyStateHook(KeyStateHook hook) { g_keyHook = hook; }
void SetCursorPosHook(CursorPosHook hook) { g_cursorHook = hook; }

short GetAsyncKeyState(int vk) {
  // The hook comes before the SDL test, so scripted keys work without SDL being started.
  if (g_keyHook) return g_keyHook(vk);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  // As a short this is -32768, so callers may test the sign or the bit, but not for a value above
  // zero.
  const short kDown = static_cast<short>(0x8000);
  if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
    Uint32 b = SDL_GetMouseState(nullptr, nullptr);
    Uint32 mask = vk == VK_LBUTTON ? SDL_BUTTON_LMASK : vk == VK_RBUTTON ? SDL_BUTTON_RMASK : SDL_BUTTON_MMASK;
    return (b & mask) ? kDown : 0;
  }
  int numKeys = 0;
  const Uint8* keys = SDL_GetKeyboardState(&numKeys);
  if (!keys) return 0;
  auto either = [&](SDL_Scancode a, SDL_Scancode b) {
    return (ScanDown(keys, numKeys, a) || ScanDown(keys, numKeys, b)) ? kDown : 0;
  };
  switch (vk) {
    case VK_SHIFT: return either(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    case VK_CONTROL: return either(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    case VK_MENU: return either(SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    case VK_LSHIFT: return ScanDown(keys, numKeys, SDL_SCANCODE_LSHIFT) ? kDown : 0;
    case VK_RSHIFT: return ScanDown(keys, numKeys, SDL_SCANCODE_RSHIFT) ? kDown : 0;
    case VK_LCONTROL: return ScanDown(keys, numKeys, SDL_SCANCODE_LCTRL) ? kDown : 0;
    case VK_RCONTROL: return ScanDown(keys, numKeys, SDL_SCANCODE_RCTRL) ? kDown : 0;
    case VK_LMENU: return ScanDown(keys, numKeys, SDL_SCANCODE_LALT) ? kDown : 0;
    case VK_RMENU: return ScanDown(keys, numKeys, SDL_SCANCODE_RALT) ? kDown : 0;
    default: break;
  }
  SDL_Scancode sc;
  // Letters follow the keyboard layout: on a French layout 'A' finds the key that a US layout
  // labels Q. Other codes go through the fixed table.
  if (vk >= 'A' && vk <= 'Z')
    sc = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>('a' + (vk - 'A')));  // the layout's letter
  else
    sc = static_cast<SDL_Scancode>(SdlScancodeFromVirtualKey(vk));
  return ScanDown(keys, numKeys, sc) ? kDown : 0;
}

bool GetCursorClientPos(HWND hwnd, int* x, int* y) {
  int cx = 0, cy = 0;
  bool ok;
  if (g_cursorHook) {
    ok = g_cursorHook(&cx, &cy);
  } else {
    SDL_Window* sdl = PlatformWindowSdl(hwnd);
    ok = sdl != nullptr;
    if (ok) {
      int px = 0, py = 0;
      // SDL_GetMouseState is relative to the window with mouse focus. Without that focus the
      // position is worked out from the desktop: pointer at 50 and window at 100 give -50.
      if (SDL_GetMouseFocus() == sdl) {
        SDL_GetMouseState(&px, &py);
      } else {
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(sdl, &wx, &wy);
        px = gx - wx;
        py = gy - wy;
      }
      // Through the same fit as the picture, so the aim follows the pointer
      // also when the screen has bars.
      PlatformWindowToVirtual(hwnd, px, py, false, &cx, &cy);
    }
  }
  // Written on failure too: without a window both are 0 and the result is false.
  if (x) *x = cx;
  if (y) *y = cy;
  return ok;
}

namespace {
bool g_cursorShown = true;
}

void PlatformShowCursor(bool show) {
  g_cursorShown = show;
  // Before video has started, only the flag is changed.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool PlatformIsCursorShown() { return g_cursorShown; }
