/*
 * Implements the window calls of the framework on top of SDL. The message pump turns SDL events
 * into posted messages, DispatchMessage and SendMessage carry them to the window's procedure, and
 * DefWindowProc supplies the default handling that ends in DestroyWindow. Almost every call first
 * checks that the window is alive, since handles stay valid after destruction. A window without an
 * SDL window behind it follows the same paths with the SDL steps left out.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/EventTranslate.h"
#include "platform/PlatformWindow.h"
#include "platform/ScreenFit.h"
#include "platform/VirtualKeys.h"

namespace {

// Windows live until the program ends, so a handle kept after the window was
// destroyed still points at something (a dead window).
std::vector<std::unique_ptr<PlatformWindow>>& Windows() {
  static std::vector<std::unique_ptr<PlatformWindow>> list;
  return list;
}
// The window created last, owned by the list above. It stays set after DestroyWindow, so users
// must still check whether the window is alive.
PlatformWindow* g_main = nullptr;

void PumpSdlEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    PlatformWindow* w = g_main;
    // With no live window the event is dropped but the loop goes on, so SDL's queue is still
    // drained.
    if (!w || w->destroyed || !w->sdl) continue;
    EventContext ctx;
    ctx.window = w;
    SDL_GetWindowSize(w->sdl, &ctx.realWidth, &ctx.realHeight);
    ctx.keyMods = static_cast<uint16_t>(SDL_GetModState());
    // One SDL event may become several messages, at most four here; they are posted in the order
    // the translator wrote them.
    MSG msgs[4];
    int n = TranslateSdlEvent(e, ctx, msgs, 4);
    for (int i = 0; i < n; ++i) PostMessage(msgs[i].hwnd, msgs[i].message, msgs[i].wParam, msgs[i].lParam);
  }
}

// The program's icon: a small shaded gem.
void SetGemIcon(SDL_Window* sdl) {
  const int size = 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_LockSurface(s);
  for (int y = 0; y < size; ++y) {
    Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < size; ++x) {
      // Maps pixel centres onto a disc of radius 15 pixels: x = 0 gives about -1.03, just outside,
      // and x = 16 gives about 0.03. Pixels outside the disc become transparent.
      float dx = (x + 0.5f - size / 2.0f) / (size / 2.0f - 1);
      float dy = (y + 0.5f - size / 2.0f) / (size / 2.0f - 1);
      float d = dx * dx + dy * dy;
      Uint8* p = row + x * 4;
      if (d > 1.0f) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      // The root is the height of a unit sphere at this point, so brightness falls from 1.0 in the
      // centre to 0.45 at the rim. The next line adds a white highlight up and to the left.
      float shade = 0.45f + 0.55f * std::sqrt(1.0f - d);
      float hl = std::exp(-((dx + 0.35f) * (dx + 0.35f) + (dy + 0.35f) * (dy + 0.35f)) * 12.0f);
      auto ch = [&](float base) {
        float v = base * shade + hl;
        return static_cast<Uint8>(v > 1.0f ? 255 : v * 255);
      };
      p[0] = ch(0.15f);
      p[1] = ch(0.75f);
      p[2] = ch(0.35f);
      p[3] = 255;
    }
  }
  SDL_UnlockSurface(s);
  SDL_SetWindowIcon(sdl, s);
  SDL_FreeSurface(s);
}

// Sends WM_ACTIVATE only when the state changes. The flag is set before the message goes out, so a
// procedure that asks for the same state again from its handler does not recurse.
void Activate(PlatformWindow* w, bool on) {
  if (w->active == on || w->destroyed) return;
  w->active = on;
  SendMessage(w, WM_ACTIVATE, on ? WA_ACTIVE : WA_INACTIVE, 0);
}

}  // namespace

bool PlatformInitVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // A click on the window in the background still reaches the game, as a
  // click that activates a window does elsewhere.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The framework minimises a full-screen window itself when it loses focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a display SDL may settle for a driver that shows nothing; a
  // player would get a game running unseen. Only take one when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  // A dummy driver is kept when SDL_VIDEODRIVER names it and refused when the variable is unset.
  // The subsystem is shut down on refusal, otherwise the SDL_WasInit test at the top would report
  // success on the next call.
  if (invisible && !(wanted && SDL_strcasecmp(wanted, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

HWND PlatformCreateWindow(const char* caption, int clientWidth, int clientHeight, bool fullscreen, WNDPROC proc) {
  if (clientWidth <= 0 || clientHeight <= 0 || !PlatformInitVideo()) return nullptr;
  // The visual is chosen when the window is made, so the GL needs go first.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window starts hidden and inactive; ShowWindow reveals it and sends the first activation.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  int x = 0, y = 0, width = clientWidth, height = clientHeight;
  if (fullscreen) {
    // Full screen covers the desktop without changing its mode. The window is
    // made desktop-sized and borderless already, so it covers the screen (and
    // SDL's idea of its size holds) even where no window manager applies the
    // full-screen state.
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) == 0) {
      x = r.x;
      y = r.y;
      width = r.w;
      height = r.h;
    }
    flags |= SDL_WINDOW_BORDERLESS;
  }
  const char* title = caption ? caption : "";
  SDL_Window* sdl = SDL_CreateWindow(title, x, y, width, height, flags);
  if (!sdl) {
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // some visuals have no stencil
    sdl = SDL_CreateWindow(title, x, y, width, height, flags);
  }
  if (!sdl) return nullptr;
  if (fullscreen) SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SetGemIcon(sdl);
  SDL_StopTextInput();  // keys only; no input-method windows

  auto w = std::make_unique<PlatformWindow>();
  w->sdl = sdl;
  // The requested size is kept even when the window was made desktop-sized, because
  // SetWindowFullscreen goes back to it on leaving full screen.
  w->clientWidth = clientWidth;
  w->clientHeight = clientHeight;
  w->fullscreen = fullscreen;
  w->proc = proc;
  w->sdlId = SDL_GetWindowID(sdl);
  // The plain pointer must be taken before the move, which leaves w empty.
  g_main = w.get();
  Windows().push_back(std::move(w));
  SetMessagePump(PumpSdlEvents);
  return g_main;
}

void SetWindowFullscreen(HWND hwnd, bool fullscreen) {
  if (!hwnd || hwnd->destroyed || hwnd->fullscreen == fullscreen) return;
  // Set before the SDL check, so a headless window also remembers the state for
  // IsWindowFullscreen.
  hwnd->fullscreen = fullscreen;
  if (!hwnd->sdl) return;
  if (fullscreen) {
    SDL_Rect r;
    SDL_SetWindowBordered(hwnd->sdl, SDL_FALSE);
    if (SDL_GetDisplayBounds(0, &r) == 0) {
      SDL_SetWindowPosition(hwnd->sdl, r.x, r.y);
      SDL_SetWindowSize(hwnd->sdl, r.w, r.h);
    }
    SDL_SetWindowFullscreen(hwnd->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // The reverse order of entering: full screen is left first, so that border, size and position
    // apply to an ordinary window.
    SDL_SetWindowFullscreen(hwnd->sdl, 0);
    SDL_SetWindowBordered(hwnd->sdl, SDL_TRUE);
    SDL_SetWindowSize(hwnd->sdl, hwnd->clientWidth, hwnd->clientHeight);
    SDL_SetWindowPosition(hwnd->sdl, 0, 0);
  }
}

bool IsWindowFullscreen(HWND hwnd) { return hwnd && hwnd->fullscreen; }

// Makes a window with a procedure but no SDL window. It keeps the default 800x600 client size,
// does not initialise video and installs no message pump.
HWND PlatformCreateHeadlessWindow(WNDPROC proc) {
  auto w = std::make_unique<PlatformWindow>();
  w->proc = proc;
  g_main = w.get();
  Windows().push_back(std::move(w));
  return g_main;
}

HWND GetMainWindow() { return g_main; }

void DestroyWindow(HWND hwnd) {
  if (!hwnd || hwnd->destroyed) return;
  // Must come before the flag below, since Activate does nothing for a destroyed window.
  Activate(hwnd, false);  // a closing window gives up the focus first
  // Set before WM_DESTROY, so a nested DestroyWindow returns at once. SendMessage would now drop
  // the message, which is why the procedure is called directly. The GL context and the SDL window
  // still exist while the handler runs.
  hwnd->destroyed = true;
  if (hwnd->proc) hwnd->proc(hwnd, WM_DESTROY, 0, 0);
  hwnd->active = false;
  hwnd->shown = false;
  if (hwnd->gl) {
    SDL_GL_DeleteContext(hwnd->gl);
    hwnd->gl = nullptr;
  }
  if (hwnd->sdl) {
    SDL_DestroyWindow(hwnd->sdl);
    hwnd->sdl = nullptr;
  }
}

bool IsWindowAlive(HWND hwnd) { return hwnd && !hwnd->destroyed; }

void ShowWindow(HWND hwnd, int showCmd) {
  if (!IsWindowAlive(hwnd)) return;
  switch (showCmd) {
    case SW_HIDE:
      if (hwnd->sdl) SDL_HideWindow(hwnd->sdl);
      // Cleared before the deactivation message, so a SetFocus call from its handler cannot
      // activate the hidden window again.
      hwnd->shown = false;
      Activate(hwnd, false);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      if (hwnd->sdl) SDL_MinimizeWindow(hwnd->sdl);
      // The shown flag stays set while minimised, so SetFocus and SetForegroundWindow can still
      // activate the window.
      Activate(hwnd, false);
      break;
    default:  // SW_SHOWDEFAULT, SW_SHOWNORMAL, SW_RESTORE
      if (hwnd->sdl) {
        SDL_ShowWindow(hwnd->sdl);
        if (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(hwnd->sdl);
      }
      hwnd->shown = true;
      Activate(hwnd, true);
      break;
  }
}

void UpdateWindow(HWND) {}

void SetForegroundWindow(HWND hwnd) {
  if (!IsWindowAlive(hwnd)) return;
  if (hwnd->sdl) SDL_RaiseWindow(hwnd->sdl);
  if (hwnd->shown) Activate(hwnd, true);
}

void SetFocus(HWND hwnd) {
  if (!IsWindowAlive(hwnd)) return;
  // Without a window manager nobody hands out the focus: take it.
  if (hwnd->sdl && hwnd->shown) SDL_SetWindowInputFocus(hwnd->sdl);
  if (hwnd->shown) Activate(hwnd, true);
}

bool IsWindowActive(HWND hwnd) { return IsWindowAlive(hwnd) && hwnd->shown && hwnd->active; }

// Calls the procedure directly, past the message queue, and returns its result. A window without a
// procedure gets the default handling.
intptr_t SendMessage(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!IsWindowAlive(hwnd)) return 0;
  if (hwnd->proc) return hwnd->proc(hwnd, message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

intptr_t DispatchMessage(const MSG* msg) {
  if (!msg || !IsWindowAlive(msg->hwnd)) return 0;  // messages of a dead window are dropped
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void TranslateMessage(const MSG*) {}

// Alt+F4 passes through here step by step: WM_SYSKEYDOWN, WM_SYSCOMMAND with SC_CLOSE, WM_CLOSE,
// then DestroyWindow. Each step is sent through the window's procedure, which can therefore stop
// the chain by not passing a message on.
intptr_t DefWindowProc(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!IsWindowAlive(hwnd)) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSKEYDOWN: {
      int vk = static_cast<int>(wParam);
      // In key messages bit 29 says that Alt is held and bit 30 that the key was already down.
      bool alt = (lParam & (1 << 29)) != 0;
      bool repeat = (lParam & (1 << 30)) != 0;
      if (alt && vk == VK_F4) {
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (!repeat && vk != VK_SHIFT && vk != VK_CONTROL) {
        bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
        SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, letter ? vk : 0);
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command code, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;  // SC_KEYMENU: there is no menu to open
    default:
      return 0;
  }
}

int GetSystemMetrics(int index) {
  // Starts video if needed, so the metrics can be asked for before a window exists.
  if (!PlatformInitVideo()) return 0;
  SDL_Rect r{0, 0, 0, 0};
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      SDL_DisplayMode mode;
      if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
      return index == SM_CXSCREEN ? mode.w : mode.h;
    }
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN:
      // The desktop without panels and task bars.
      if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return 0;
      // r holds the usable area, or the whole display if that query failed; 0 was returned only if
      // both failed.
      return index == SM_CXFULLSCREEN ? r.w : r.h;
    default:
      return 0;
  }
}

const char* GetWindowCaption(HWND hwnd) {
  if (!IsWindowAlive(hwnd) || !hwnd->sdl) return "";
  return SDL_GetWindowTitle(hwnd->sdl);
}

// Gives 0 by 0 for a null or destroyed window and the stored client size for a headless one.
void GetWindowRealSize(HWND hwnd, int* width, int* height) {
  int w = 0, h = 0;
  if (IsWindowAlive(hwnd)) {
    if (hwnd->sdl) {
      SDL_GetWindowSize(hwnd->sdl, &w, &h);
    } else {
      w = hwnd->clientWidth;
      h = hwnd->clientHeight;
    }
  }
  if (width) *width = w;
  if (height) *height = h;
}

SDL_Window* PlatformWindowSdl(HWND hwnd) { return IsWindowAlive(hwnd) ? hwnd->sdl : nullptr; }

bool PlatformCreateGLContext(HWND hwnd) {
  if (!IsWindowAlive(hwnd) || !hwnd->sdl) return false;
  // An existing context is made current again instead of being replaced, so repeated calls are
  // fine.
  if (hwnd->gl) return SDL_GL_MakeCurrent(hwnd->sdl, hwnd->gl) == 0;
  // SDL reads these attributes when it creates the context, so they must be set before that call.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  hwnd->gl = SDL_GL_CreateContext(hwnd->sdl);
  if (!hwnd->gl) return false;
  SDL_GL_MakeCurrent(hwnd->sdl, hwnd->gl);
  return true;
}

// Does not ask whether the window is alive, so it also works from a WM_DESTROY handler. Clearing
// the pointer keeps DestroyWindow from deleting the context a second time.
void PlatformDestroyGLContext(HWND hwnd) {
  if (!hwnd || !hwnd->gl) return;
  SDL_GL_DeleteContext(hwnd->gl);
  hwnd->gl = nullptr;
}

bool PlatformHasGLContext(HWND hwnd) { return IsWindowAlive(hwnd) && hwnd->gl; }

void PlatformSwapBuffers(HWND hwnd) {
  if (PlatformHasGLContext(hwnd) && hwnd->sdl) SDL_GL_SwapWindow(hwnd->sdl);
}

// Unlike GetWindowRealSize, this gives 0 by 0 for a headless window, which has nothing to draw on.
void PlatformGetDrawableSize(HWND hwnd, int* width, int* height) {
  int w = 0, h = 0;
  if (IsWindowAlive(hwnd) && hwnd->sdl) SDL_GL_GetDrawableSize(hwnd->sdl, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

void PlatformSetPictureSize(HWND hwnd, int width, int height) {
  if (!hwnd) return;
  // One bad side resets both to 0, which FitPicture takes as stretching over the whole window.
  bool valid = width > 0 && height > 0;
  hwnd->pictureWidth = valid ? width : 0;
  hwnd->pictureHeight = valid ? height : 0;
}

// With an 800x600 picture in a 1920x1080 window the fit starts at x = 240 and is 1440 wide, so px
// = 960 maps to 720 * 800 / 1440 = 400. A null or destroyed window has an empty fit and gives 0,
// 0.
void PlatformWindowToVirtual(HWND hwnd, int px, int py, bool clamp, int* vx, int* vy) {
  int w = 0, h = 0;
  GetWindowRealSize(hwnd, &w, &h);
  ScreenFit fit = hwnd ? FitPicture(hwnd->pictureWidth, hwnd->pictureHeight, w, h) : ScreenFit();
  MapThroughFit(fit, px, py, clamp, vx, vy);
}

void PlatformClearAndPresent(HWND hwnd, float r, float g, float b) {
  if (!PlatformHasGLContext(hwnd) || !hwnd->sdl) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(hwnd->sdl, &w, &h);
  // The viewport is left covering the whole drawable, so code that draws into a smaller rectangle
  // must set its own afterwards.
  glViewport(0, 0, w, h);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(hwnd->sdl);
}
