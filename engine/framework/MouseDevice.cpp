#include "engine/framework/MouseDevice.h"

#include "engine/framework/Log.h"

MouseDevice g_mouse;

MouseDevice::~MouseDevice() { Shutdown(); }

bool MouseDevice::Create(HWND hwnd) {
  if (m_bReady) return false;
  if (!g_pDirectInput) return false;  // Init failed: there is nothing to make it from
  DirectInputDevice* dev = nullptr;
  if (FAILED(g_pDirectInput->CreateDevice(DI_SYSMOUSE, &dev)) || !dev) return false;
  if (FAILED(dev->SetDataFormat(DIFORMAT_MOUSE)) ||
      FAILED(dev->SetCooperativeLevel(hwnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND))) {
    dev->Release();
    return false;
  }
  m_pDevice = dev;
  // The only acquisition unless the application polls the mouse: the window
  // is not in the foreground yet, so the game keeps its mouse messages.
  Acquire();
  m_bReady = true;
  return true;
}

bool MouseDevice::Acquire() {
  g_log.Write("acquire mouse\n");
  return m_pDevice && SUCCEEDED(m_pDevice->Acquire());
}

void MouseDevice::Unacquire() {
  g_log.Write("unacquire mouse\n");
  if (m_pDevice) m_pDevice->Unacquire();
}

bool MouseDevice::Poll(bool* lost) {
  if (!IsReady()) return false;
  HRESULT hr = m_pDevice->GetDeviceState(sizeof(DIMOUSESTATE), &m_state);
  if (hr == DIERR_INPUTLOST) {
    if (lost) *lost = true;
    return false;
  }
  if (lost) *lost = false;
  return SUCCEEDED(hr);
}

bool MouseDevice::Release() {
  if (!m_bReady) return false;
  Unacquire();
  if (m_pDevice) m_pDevice->Release();
  m_pDevice = nullptr;
  m_bReady = false;
  return true;
}

bool MouseDevice::Shutdown() {
  if (!m_bCreated) return false;
  if (IsReady() && !Release()) return false;
  ReleaseDirectInput();
  m_bCreated = false;
  return true;
}
