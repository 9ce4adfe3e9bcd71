#include "game/flow/MenuFlowLink.h"

#include "engine/framework/FileUtil.h"
#include "engine/ui/UiManager.h"
#include "frontend/ScreenFlow.h"
#include "game/app/GameState.h"
#include "game/flow/LevelFlowLink.h"
#include "game/session/GameSession.h"

void (*g_pfnUpdateLevel)(float dt) = nullptr;
void (*g_pfnDrawLevel)() = nullptr;
void (*g_pfnLevelMouse)(int event, int x, int y) = nullptr;
void (*g_pfnGoToMainMenu)() = nullptr;
void (*g_pfnOnMainMenuStart)() = nullptr;
void (*g_pfnShowStageMap)() = nullptr;
void (*g_pfnShowStageMapNewGame)() = nullptr;
void (*g_pfnStartChallenge)() = nullptr;
void (*g_pfnStageMapUpdate)(float dt) = nullptr;
void (*g_pfnStageMapMouse)(int event, int x, int y) = nullptr;
bool (*g_pfnSaveGame)() = nullptr;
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
void (*g_pfnShopUpdate)(float dt) = nullptr;
void (*g_pfnShopMouse)(int event, int x, int y) = nullptr;
void (*g_pfnLoadStageMap)() = nullptr;

void RunGoToMainMenu() {
  if (g_pfnGoToMainMenu)
    g_pfnGoToMainMenu();
  else
    ShowMenuScene();
}

void RunOnMainMenuStart() {
  if (g_pfnOnMainMenuStart) {
    g_pfnOnMainMenuStart();
    return;
  }
  g_session.m_menuWelcome = 0;
  String saved = g_pfnGetSaveGamePath ? g_pfnGetSaveGamePath() : String();
  if (!saved.IsEmpty() && FileExists(saved.c_str())) {
    g_uiManager.AskDialog("Continue game", "Continue your last game? If you do not, your saved game will be lost.",
                          ASK_YES_NO, "Continue", "New game");
    g_uiManager.SetCallback("yes", ContinueSavedGame);
    g_uiManager.SetCallback("no", StartNewGame);
    return;
  }
  RunShowStageMapNewGame();
}

void RunShowStageMap() {
  if (g_pfnShowStageMap)
    g_pfnShowStageMap();
  else
    g_session.m_gameState = GS_STAGE_MAP;
}

void RunShowStageMapNewGame() {
  if (g_pfnShowStageMapNewGame) {
    g_pfnShowStageMapNewGame();
    return;
  }
  g_session.m_mapMode = 1;
  RunShowStageMap();
}

void RunStartChallenge() {
  if (g_pfnStartChallenge) g_pfnStartChallenge();
}

bool RunSaveGame() { return g_pfnSaveGame && g_pfnSaveGame(); }
bool RunLoadGame() { return g_pfnLoadGame && g_pfnLoadGame(); }
bool SplashActive() { return g_pfnSplashActive && g_pfnSplashActive(); }

void ResetMenuFlowLinks() {
  g_pfnUpdateLevel = nullptr;
  g_pfnDrawLevel = nullptr;
  g_pfnLevelMouse = nullptr;
  g_pfnGoToMainMenu = nullptr;
  g_pfnOnMainMenuStart = nullptr;
  g_pfnShowStageMap = nullptr;
  g_pfnShowStageMapNewGame = nullptr;
  g_pfnStartChallenge = nullptr;
  g_pfnStageMapUpdate = nullptr;
  g_pfnStageMapMouse = nullptr;
  g_pfnSaveGame = nullptr;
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
  g_pfnShopUpdate = nullptr;
  g_pfnShopMouse = nullptr;
  g_pfnLoadStageMap = nullptr;
}
