// The mouse event codes GameAppBase::OnMouse receives, one bit each.
#pragma once

enum MouseEvent {
  MOUSE_LBUTTON_UP = 0x1,
  MOUSE_RBUTTON_UP = 0x2,
  MOUSE_MBUTTON_UP = 0x4,
  MOUSE_LBUTTON_DOWN = 0x8,
  MOUSE_RBUTTON_DOWN = 0x10,
  MOUSE_MBUTTON_DOWN = 0x20,
  // Defined, but the window asks for no double clicks, so never delivered.
  MOUSE_LBUTTON_DBLCLK = 0x40,
  MOUSE_RBUTTON_DBLCLK = 0x80,
  MOUSE_MBUTTON_DBLCLK = 0x100,
  MOUSE_MOVE = 0x200,
  MOUSE_WHEEL = 0x400,
};
