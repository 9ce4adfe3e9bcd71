#include "frontend/map/MapFlowLink.h"

#include "engine/ui/UiManager.h"

void (*g_pfnMapStartStageLevel)() = nullptr;
void (*g_pfnMapAdvanceToNextLevel)() = nullptr;
void (*g_pfnMapStartChallenge)() = nullptr;
void (*g_pfnMapGoToMainMenu)() = nullptr;
void (*g_pfnMapShop)() = nullptr;
void (*g_pfnMapCloseDialog)() = nullptr;

void RunMapShop() {
  if (g_pfnMapShop) g_pfnMapShop();
}

// Without the menus' own handler the dialog still closes.
void RunMapCloseDialog() {
  if (g_pfnMapCloseDialog)
    g_pfnMapCloseDialog();
  else
    g_uiManager.CloseDialog();
}

void ResetMapFlowLinks() {
  g_pfnMapStartStageLevel = nullptr;
  g_pfnMapAdvanceToNextLevel = nullptr;
  g_pfnMapStartChallenge = nullptr;
  g_pfnMapGoToMainMenu = nullptr;
  g_pfnMapShop = nullptr;
  g_pfnMapCloseDialog = nullptr;
}
