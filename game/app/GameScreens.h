// Screens the game rules open and the controls they bind, through the UI
// manager. Tests put a recorder in its place (GameHooks: g_pfnLoadScreen,
// g_pfnSetCallback).
#pragma once

void OpenScreen(const char* file);
void BindControl(const char* control, void (*callback)());
