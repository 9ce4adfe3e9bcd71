/*
 * Keeps a window's GL context and a clear colour, and little else: Init creates the context,
 * EndFrame clears to the stored colour and presents, and Shutdown destroys the context.
 */
#include "game/MinimalEngine.h"

#include "platform/Window.h"

MinimalEngine::MinimalEngine() {
  m_pEmitter3d = nullptr;
  m_pEmitter2d = nullptr;
  m_width = 0;
  m_height = 0;
  m_bWindowed = 1;
  m_bSwitchDisplayMode = 0;
  m_bRenderTargets = 0;
  m_alignStep[0] = m_alignStep[1] = 0.0f;
}

MinimalEngine::~MinimalEngine() { Shutdown(); }

int MinimalEngine::Init(HWND hWnd, int width, int height, int, int) {
  m_hWnd = hWnd;
  m_width = width;
  m_height = height;
  return PlatformCreateGLContext(hWnd) ? 0 : 1;
}

// Also called by the destructor. Clearing the handle keeps a second call from destroying the
// context again, though the counter still rises.
int MinimalEngine::Shutdown() {
  ++m_nShutdowns;
  if (m_hWnd) PlatformDestroyGLContext(m_hWnd);
  m_hWnd = nullptr;
  return 0;
}

// Without a live context this returns 0, and callers then skip drawing.
int MinimalEngine::BeginFrame() { return (m_hWnd && PlatformHasGLContext(m_hWnd)) ? 1 : 0; }

void MinimalEngine::EndFrame() {
  if (m_hWnd) PlatformClearAndPresent(m_hWnd, m_clear[0], m_clear[1], m_clear[2]);
}

void MinimalEngine::Resize(int w, int h) {
  m_width = w;
  m_height = h;
}

void MinimalEngine::SetColor(int which, float r, float g, float b, float) {
  if (which == EC_CLEAR) ClearToColor(r, g, b);
}

void MinimalEngine::ClearToColor(float r, float g, float b) {
  m_clear[0] = r;
  m_clear[1] = g;
  m_clear[2] = b;
}
