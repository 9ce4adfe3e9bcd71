/*
 * Runs the keyboard through a fixed life: Init takes the shared DirectInput object, Create makes
 * the device and two state buffers, Poll fills them, and Shutdown undoes it all in reverse.
 * m_bCreated and m_bReady record how far this got, which lets the destructor call Shutdown at any
 * stage.
 */
#include "engine/framework/KeyboardDevice.h"

#include <cstdlib>
#include <utility>

KeyboardDevice g_keyboard;

KeyboardDevice::~KeyboardDevice() { Shutdown(); }

bool KeyboardDevice::Create(HWND hwnd) {
  if (m_bReady) return false;
  if (!g_pDirectInput) return false;  // Init failed: there is nothing to make it from
  DirectInputDevice* dev = nullptr;
  if (FAILED(g_pDirectInput->CreateDevice(DI_SYSKEYBOARD, &dev)) || !dev) return false;
  if (FAILED(dev->SetDataFormat(DIFORMAT_KEYBOARD)) ||
      FAILED(dev->SetCooperativeLevel(hwnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
    dev->Release();
    return false;
  }
  m_pDevice = dev;
  // Usually fails: the window is not in the foreground yet. Polling acquires later.
  m_pDevice->Acquire();
  m_pState = static_cast<uint8_t*>(calloc(DI_KEYBOARD_STATE_SIZE, 1));
  m_pPrevState = static_cast<uint8_t*>(calloc(DI_KEYBOARD_STATE_SIZE, 1));
  if (!m_pState || !m_pPrevState) {
    // Either allocation may be the one that failed; free accepts null, so both can be released
    // without checking.
    free(m_pState);
    free(m_pPrevState);
    m_pState = m_pPrevState = nullptr;
    m_pDevice->Release();
    m_pDevice = nullptr;
    return false;
  }
  m_bReady = true;
  return true;
}

bool KeyboardDevice::Acquire() { return m_pDevice && SUCCEEDED(m_pDevice->Acquire()); }

void KeyboardDevice::Unacquire() {
  if (m_pDevice) m_pDevice->Unacquire();
}

bool KeyboardDevice::Poll(bool* lost) {
  if (!IsReady()) return false;
  // Swapping pointers makes the last state the previous one without a copy; the read then
  // overwrites the older buffer.
  std::swap(m_pState, m_pPrevState);
  HRESULT hr = m_pDevice->GetDeviceState(DI_KEYBOARD_STATE_SIZE, m_pState);
  if (hr == DIERR_INPUTLOST) {
    if (lost) *lost = true;
    return false;
  }
  if (lost) *lost = false;
  return SUCCEEDED(hr);
}

// Keeps m_bCreated, so the shared object stays held and Create may be called again.
bool KeyboardDevice::Release() {
  if (!m_bReady) return false;
  Unacquire();
  free(m_pState);
  free(m_pPrevState);
  m_pState = m_pPrevState = nullptr;
  if (m_pDevice) m_pDevice->Release();
  m_pDevice = nullptr;
  m_bReady = false;
  return true;
}

bool KeyboardDevice::Shutdown() {
  if (!m_bCreated) return false;
  // The device goes before the shared object it was made from.
  if (IsReady() && !Release()) return false;
  ReleaseDirectInput();
  m_bCreated = false;
  return true;
}
