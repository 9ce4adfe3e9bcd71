/*
 * Passes screen loads and control callbacks to their hooks when set, otherwise to g_uiManager;
 * each hook is tested separately.
 */
#include "game/app/GameScreens.h"

#include "engine/ui/UiManager.h"
#include "game/app/GameHooks.h"

void OpenScreen(const char* file) {
  if (g_pfnLoadScreen)
    g_pfnLoadScreen(file);
  else
    g_uiManager.LoadScreen(file);
}

void BindControl(const char* control, void (*callback)()) {
  if (g_pfnSetCallback)
    g_pfnSetCallback(control, callback);
  else
    g_uiManager.SetCallback(control, callback);
}
