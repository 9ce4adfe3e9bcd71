/*
 * Stores the menus' links to other modules as function pointers, null until installed. Only the
 * two that answer a question have wrappers here, and those turn a missing function into false.
 */
#include "game/flow/MenuFlowLink.h"

void (*g_pfnStageMapUpdate)(float dt) = nullptr;
void (*g_pfnStageMapMouse)(int event, int x, int y) = nullptr;
void (*g_pfnLoadStageMap)() = nullptr;
bool (*g_pfnLoadGame)() = nullptr;
void (*g_pfnLoadCurrentPlayer)() = nullptr;
int (*g_pfnPlayerCount)() = nullptr;
void (*g_pfnShowPlayerCreateFirst)() = nullptr;
void (*g_pfnShowSelectPlayer)() = nullptr;
void (*g_pfnSplashLoad)() = nullptr;
bool (*g_pfnSplashActive)() = nullptr;
void (*g_pfnSplashPlay)(float dt) = nullptr;
void (*g_pfnSplashSkip)() = nullptr;
void (*g_pfnSplashStop)() = nullptr;
void (*g_pfnShopMouse)(int event, int x, int y) = nullptr;

// The pointer is tested before the call. False can mean either a missing link or a failed load,
// and the caller can't tell which.
bool RunLoadGame() { return g_pfnLoadGame && g_pfnLoadGame(); }
bool SplashActive() { return g_pfnSplashActive && g_pfnSplashActive(); }

// A new link needs its line here too, or it would keep its function after a reset.
void ResetMenuFlowLinks() {
  g_pfnStageMapUpdate = nullptr;
  g_pfnStageMapMouse = nullptr;
  g_pfnLoadStageMap = nullptr;
  g_pfnLoadGame = nullptr;
  g_pfnLoadCurrentPlayer = nullptr;
  g_pfnPlayerCount = nullptr;
  g_pfnShowPlayerCreateFirst = nullptr;
  g_pfnShowSelectPlayer = nullptr;
  g_pfnSplashLoad = nullptr;
  g_pfnSplashActive = nullptr;
  g_pfnSplashPlay = nullptr;
  g_pfnSplashSkip = nullptr;
  g_pfnSplashStop = nullptr;
  g_pfnShopMouse = nullptr;
}
