// Small stand-ins for the handle types the engine passes around. They are
// opaque pointers into our platform layer, never real system handles.
#pragma once

#include <cstdint>

struct PlatformWindow;           // defined by platform/Window.cpp (an SDL window)
typedef PlatformWindow* HWND;    // the main window
typedef void* HINSTANCE;         // unused module handle, kept for the call shapes
typedef int32_t HRESULT;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int32_t BOOL;

// Rectangles (right and bottom exclusive) and points in pixels.
struct RECT {
  int32_t left, top, right, bottom;
};
struct POINT {
  int32_t x, y;
};

#ifndef SUCCEEDED
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif
