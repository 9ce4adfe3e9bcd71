#include "frontend/map/MapFlowLink.h"

#include "engine/ui/UiManager.h"
#include "frontend/map/StageMap.h"
#include "frontend/map/StageMapStartup.h"
#include "frontend/shop/ShopFlow.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlow.h"
#include "game/flow/MenuFlowLink.h"

void (*g_pfnMapStartStageLevel)() = &StartStageLevel;
void (*g_pfnMapAdvanceToNextLevel)() = &AdvanceToNextLevel;
void (*g_pfnMapStartChallenge)() = &StartChallenge;
void (*g_pfnMapGoToMainMenu)() = &GoToMainMenu;
void (*g_pfnMapShop)() = &OnMapShop;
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
  g_pfnMapStartStageLevel = &StartStageLevel;
  g_pfnMapAdvanceToNextLevel = &AdvanceToNextLevel;
  g_pfnMapStartChallenge = &StartChallenge;
  g_pfnMapGoToMainMenu = &GoToMainMenu;
  g_pfnMapShop = &OnMapShop;
  g_pfnMapCloseDialog = nullptr;
}

void InstallStageMapLinks() {
  g_pfnShowStageMap = &ShowStageMap;
  g_pfnShowStageMapNewGame = &ShowStageMapNewGame;
  g_pfnReleaseStageMapPictures = &ReleaseStageMapPictures;
  g_pfnSetNewStage = &SetStageMapNewStage;
  // The map's own frame and picking; without them the state shows only its
  // screen file and the clicks reach only its buttons.
  g_pfnStageMapUpdate = &StageMapUpdate;
  g_pfnStageMapMouse = &StageMapMouse;
}
