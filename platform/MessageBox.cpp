#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/PlatformWindow.h"

namespace {

MessageBoxHandler g_handler = nullptr;

// Where no display can be reached the box is not even tried: nothing may wait
// on a window that cannot appear.
bool DisplayReachable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

Uint32 IconFlags(unsigned flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler previous = g_handler;
  g_handler = handler;
  return previous;
}

int PlatformMessageBox(HWND owner, const char* text, const char* caption, unsigned flags) {
  if (!text) text = "";
  if (!caption) caption = "";
  if (g_handler) return g_handler(owner, text, caption, flags);

  fprintf(stderr, "[%s] %s\n", caption, text);
  fflush(stderr);

  if (!DisplayReachable()) {
    fprintf(stderr, "Message box not shown: no display\n");
    fflush(stderr);
    return 0;
  }

  SDL_Window* parent = owner ? owner->sdl : nullptr;
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
      buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
      count = 2;
      break;
    case MB_YESNO:
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
      buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
      count = 2;
      break;
    default:
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
      count = 1;
      break;
  }
  SDL_MessageBoxData data = {};
  data.flags = IconFlags(flags);
  data.window = parent;
  data.title = caption;
  data.message = text;
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // No box (no X core fonts, no server): the text is already on stderr.
    fprintf(stderr, "Message box not shown: %s\n", SDL_GetError());
    fflush(stderr);
    return 0;
  }
  // Closing the box without a button counts as its escape choice.
  if (pressed < 0) pressed = count == 2 ? buttons[1].buttonid : IDOK;
  return pressed;
}
