// The screens and operations of the front end that the level flow and the
// level keys reach: the game screen and in-game menu, pausing, the stage map,
// the main menu, the shop, the saved game and the continue question. Their
// modules install their functions here; until then a call does nothing (the
// pause pair falls back on the session's own flags).
#pragma once

extern void (*g_pfnShowGameScreen)();
extern void (*g_pfnShowInGameMenu)();
extern void (*g_pfnPauseGame)(int keyPause);
extern void (*g_pfnResumeGame)();
extern void (*g_pfnShowStageMap)();
extern void (*g_pfnShowStageMapNewGame)();
extern void (*g_pfnShowMainMenu)();
extern void (*g_pfnContinueSavedGame)();
extern void (*g_pfnStartNewGame)();
extern void (*g_pfnEnterShop)();
// The shop's frame in the frame that opened it, and its scroll limits after
// the inventory changed.
extern void (*g_pfnShopUpdate)(float dt);
extern void (*g_pfnShopUpdateScrollLimits)();
// GameSession::SaveGame (the saved-game module).
extern void (*g_pfnSaveGame)();
// The stage map's pictures, released before a challenge.
extern void (*g_pfnReleaseStageMapPictures)();
// The new stage the stage map flashes after a finished stage.
extern void (*g_pfnSetNewStage)(int stage, int flag);
// The congratulations screen's scroll start and time (g_creditsY, g_congratsTime).
extern void (*g_pfnStartCongratulations)(float creditsY, float seconds);
// UiManager::AskDialog with its two answers.
extern void (*g_pfnAskDialog)(const char* title, const char* text, int kind, const char* yesCaption,
                              const char* noCaption, void (*yes)(), void (*no)());

void RunShowGameScreen();
void RunShowInGameMenu();
void RunPauseGame(int keyPause);
void RunResumeGame();
void RunShowStageMap();
void RunShowStageMapNewGame();
void RunShowMainMenu();
void RunEnterShop();
void RunShopUpdate(float dt);
void RunShopUpdateScrollLimits();
void RunSaveGame();
void RunReleaseStageMapPictures();
void RunSetNewStage(int stage, int flag);
void RunStartCongratulations(float creditsY, float seconds);
void RunAskContinue();

void ResetFrontEndLinks();
