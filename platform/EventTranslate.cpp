/*
 * Turns one SDL event into at most one window message for the game's window and returns how many
 * were written, 0 for an ignored event. Translation also updates the window's held buttons and
 * active flag, and later messages depend on both, so events have to come in the order they
 * happened. Mouse positions are converted from real window pixels to the game's picture.
 */
#include "platform/EventTranslate.h"

#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace {

// SDL_BUTTON shifts by the number less one, so the check keeps the shift within 0 to 31.
uint32_t ButtonBit(int sdlButton) {
  return (sdlButton >= 1 && sdlButton <= 32) ? SDL_BUTTON(sdlButton) : 0;
}

// The key-state word of mouse messages.
uintptr_t KeyStateWord(uint32_t buttons, uint16_t mods) {
  uintptr_t w = 0;
  if (buttons & SDL_BUTTON_LMASK) w |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) w |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) w |= MK_MBUTTON;
  if (mods & KMOD_SHIFT) w |= MK_SHIFT;
  if (mods & KMOD_CTRL) w |= MK_CONTROL;
  return w;
}

MSG Make(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  return m;
}

// An id of 0 on either side counts as a match, so events that name no window still get through.
bool ForThisWindow(uint32_t windowId, const EventContext& ctx) {
  return ctx.window->sdlId == 0 || windowId == 0 || windowId == ctx.window->sdlId;
}

}  // namespace

void MapWindowToVirtual(const PlatformWindow& window, int realWidth, int realHeight, int px, int py, int* vx,
                        int* vy) {
  // The fit is worked out anew for each position, so a changed window size needs no cached value
  // refreshed.
  ScreenFit fit = FitPicture(window.pictureWidth, window.pictureHeight, realWidth, realHeight);
  MapThroughFit(fit, px, py, true, vx, vy);
}

int TranslateSdlEvent(const SDL_Event& e, EventContext& ctx, MSG* out, int max) {
  if (!ctx.window || max <= 0) return 0;
  PlatformWindow* w = ctx.window;
  HWND hwnd = w;
  int n = 0;
  auto emit = [&](const MSG& m) {
    if (n < max) out[n++] = m;
  };
  auto pos = [&](int x, int y) {
    int vx = 0, vy = 0;
    MapWindowToVirtual(*w, ctx.realWidth, ctx.realHeight, x, y, &vx, &vy);
    return MakeLParam(vx, vy);
  };
  auto activate = [&](bool on) {
    // Several SDL events can report one change: focus lost followed by minimised gives a single
    // WM_ACTIVATE.
    if (w->active == on) return;
    w->active = on;
    emit(Make(hwnd, WM_ACTIVATE, on ? WA_ACTIVE : WA_INACTIVE, 0));
  };

  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (!ForThisWindow(e.motion.windowID, ctx)) break;
      // Motion events carry the full button mask, which replaces the tracked one and so corrects a
      // press or release that was missed.
      w->mouseButtons = e.motion.state;
      emit(Make(hwnd, WM_MOUSEMOVE, KeyStateWord(w->mouseButtons, ctx.keyMods), pos(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!ForThisWindow(e.button.windowID, ctx)) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t msg;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return 0;  // side buttons have no message here
      }
      // The mask changes before the message is built, so a press lists its own button as held and
      // a release does not.
      if (down)
        w->mouseButtons |= ButtonBit(e.button.button);
      else
        w->mouseButtons &= ~ButtonBit(e.button.button);
      emit(Make(hwnd, msg, KeyStateWord(w->mouseButtons, ctx.keyMods), pos(e.button.x, e.button.y)));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (!ForThisWindow(e.wheel.windowID, ctx)) break;
      int notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) break;  // sideways scrolling
      int delta = notches * WHEEL_DELTA;
      // The delta has to fit a signed 16-bit half word: at 120 per notch, 273 notches give 32760,
      // while 274 are cut to 32767.
      if (delta > 32767) delta = 32767;
      if (delta < -32768) delta = -32768;
      // Going through uint16_t keeps a negative delta's sign out of the higher bits: one notch
      // back, -120, becomes 0xFF88 in the upper half.
      uintptr_t wp = (KeyStateWord(w->mouseButtons, ctx.keyMods) & 0xFFFF) |
                     (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16);
      emit(Make(hwnd, WM_MOUSEWHEEL, wp, pos(e.wheel.mouseX, e.wheel.mouseY)));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (!ForThisWindow(e.key.windowID, ctx)) break;
      int vk = VirtualKeyFromSdl(e.key.keysym.scancode, e.key.keysym.sym);
      if (vk == 0) break;
      bool down = e.type == SDL_KEYDOWN;
      // The release of Alt itself can arrive with the modifier already cleared, hence the test of
      // the key too.
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
      // F10 and anything with Alt are the system's keys: they go the menu-key way.
      bool sys = alt || vk == VK_F10;
      uint32_t msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
      // Low word: a repeat count of 1; bits 16 to 23: SDL's scan code; bit 29: Alt; bit 30: the
      // key was down before; bit 31: release. The A key, SDL scan code 4, gives 0x00040001 when
      // first pressed and 0xC0040001 when released.
      intptr_t lp = 1 | ((e.key.keysym.scancode & 0xFF) << 16);
      if (alt) lp |= 1 << 29;
      if (!down || e.key.repeat) lp |= 1 << 30;
      if (!down) lp |= static_cast<intptr_t>(1u << 31);
      emit(Make(hwnd, msg, static_cast<uintptr_t>(vk), lp));
      break;
    }
    case SDL_WINDOWEVENT:
      if (!ForThisWindow(e.window.windowID, ctx)) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: emit(Make(hwnd, WM_CLOSE, 0, 0)); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: activate(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: activate(false); break;
        default: break;
      }
      break;
    case SDL_QUIT:  // also a termination signal: close the window in order
      emit(Make(hwnd, WM_CLOSE, 0, 0));
      break;
    default:
      break;
  }
  return n;
}
