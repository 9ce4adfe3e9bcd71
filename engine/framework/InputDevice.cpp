/*
 * Keeps one DirectInput object alive by counting its users: the first creates it, the last
 * releases it, and each device takes its share through Init.
 */
#include "engine/framework/InputDevice.h"

DirectInput* g_pDirectInput = nullptr;

namespace {
int g_nDirectInputUsers = 0;
}

bool CreateDirectInput(HINSTANCE instance) {
  if (g_nDirectInputUsers == 0) {
    DirectInput* di = nullptr;
    if (FAILED(DirectInputCreateA(instance, DIRECTINPUT_VERSION_0500, &di)) || !di) return false;
    g_pDirectInput = di;
  }
  // Reached only with the object in place, so a failed creation leaves the count at zero and a
  // later call tries again.
  ++g_nDirectInputUsers;
  return true;
}

bool ReleaseDirectInput() {
  if (g_nDirectInputUsers <= 0) return true;  // nobody holds it: nothing to give back
  if (g_nDirectInputUsers == 1 && g_pDirectInput) {
    g_pDirectInput->Release();
    g_pDirectInput = nullptr;
  }
  --g_nDirectInputUsers;
  return true;
}

int DirectInputUserCount() { return g_nDirectInputUsers; }

bool InputDevice::Init(HINSTANCE instance) {
  if (m_bCreated) return false;
  m_bCreated = CreateDirectInput(instance);
  return m_bCreated;
}
