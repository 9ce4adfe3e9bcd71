/*
 * Keeps the pointers through which level code reaches the front end, and the wrappers that test
 * them at each call. Callers thus need no null test of their own, and a pointer may be installed,
 * replaced or cleared between calls. The continue question works in two stages: the dialog
 * receives two local functions, and these look up their own pointers when an answer arrives.
 */
#include "game/flow/FrontEndLink.h"

#include "game/session/GameSession.h"

void (*g_pfnShowGameScreen)() = nullptr;
void (*g_pfnShowInGameMenu)() = nullptr;
void (*g_pfnPauseGame)(int keyPause) = nullptr;
void (*g_pfnResumeGame)() = nullptr;
void (*g_pfnShowStageMap)() = nullptr;
void (*g_pfnShowStageMapNewGame)() = nullptr;
void (*g_pfnShowMainMenu)() = nullptr;
void (*g_pfnContinueSavedGame)() = nullptr;
void (*g_pfnStartNewGame)() = nullptr;
void (*g_pfnEnterShop)() = nullptr;
void (*g_pfnShopUpdate)(float dt) = nullptr;
void (*g_pfnShopUpdateScrollLimits)() = nullptr;
void (*g_pfnSaveGame)() = nullptr;
void (*g_pfnReleaseStageMapPictures)() = nullptr;
void (*g_pfnSetNewStage)(int stage, int flag) = nullptr;
void (*g_pfnStartCongratulations)(float creditsY, float seconds) = nullptr;
void (*g_pfnAskDialog)(const char* title, const char* text, int kind, const char* yesCaption,
                       const char* noCaption, void (*yes)(), void (*no)()) = nullptr;

namespace {
// The shared null test for functions without arguments; wrappers that pass arguments on make the
// same test themselves.
void Run(void (*fn)()) {
  if (fn) fn();
}
// Handed to the dialog instead of the pointer's present value, so the pointer is read when the
// player answers, not when the question is asked.
void RunContinueSavedGame() { Run(g_pfnContinueSavedGame); }
void RunStartNewGame() { Run(g_pfnStartNewGame); }
}  // namespace

void RunShowGameScreen() { Run(g_pfnShowGameScreen); }
void RunShowInGameMenu() { Run(g_pfnShowInGameMenu); }
void RunShowStageMap() { Run(g_pfnShowStageMap); }
void RunShowStageMapNewGame() { Run(g_pfnShowStageMapNewGame); }
void RunShowMainMenu() { Run(g_pfnShowMainMenu); }
void RunEnterShop() { Run(g_pfnEnterShop); }
void RunShopUpdateScrollLimits() { Run(g_pfnShopUpdateScrollLimits); }
void RunSaveGame() { Run(g_pfnSaveGame); }
void RunReleaseStageMapPictures() { Run(g_pfnReleaseStageMapPictures); }

// Without the front end a pause still stops the world: the flags are the
// session's own.
void RunPauseGame(int keyPause) {
  // An installed function takes over the whole pause, and the session flags are then left to it.
  if (g_pfnPauseGame) {
    g_pfnPauseGame(keyPause);
    return;
  }
  g_session.m_paused = 1;
  // With keyPause 0 the key flag keeps its value, so an earlier key pause is not forgotten when
  // another kind of pause follows.
  if (keyPause) g_session.m_keyPaused = 1;
}

void RunResumeGame() {
  if (g_pfnResumeGame) {
    g_pfnResumeGame();
    return;
  }
  // Both flags are cleared, whichever kind of pause set them.
  g_session.m_paused = 0;
  g_session.m_keyPaused = 0;
}

void RunShopUpdate(float dt) {
  if (g_pfnShopUpdate) g_pfnShopUpdate(dt);
}

void RunSetNewStage(int stage, int flag) {
  if (g_pfnSetNewStage) g_pfnSetNewStage(stage, flag);
}

void RunStartCongratulations(float creditsY, float seconds) {
  if (g_pfnStartCongratulations) g_pfnStartCongratulations(creditsY, seconds);
}

void RunAskContinue() {
  // With no dialog installed the question is dropped and neither answer runs, so no game is
  // continued or started from here.
  if (!g_pfnAskDialog) return;
  g_pfnAskDialog("Continue game", "Continue your last game? If you do not, your saved game will be lost.", 0,
                 "Continue", "New game", &RunContinueSavedGame, &RunStartNewGame);
}

// Puts every pointer back to its starting null. A pointer added to this file needs its line here
// too, or it would survive the reset. An answer given to a dialog still open after this does
// nothing, as both answer functions test their pointers again.
void ResetFrontEndLinks() {
  g_pfnShowGameScreen = nullptr;
  g_pfnShowInGameMenu = nullptr;
  g_pfnPauseGame = nullptr;
  g_pfnResumeGame = nullptr;
  g_pfnShowStageMap = nullptr;
  g_pfnShowStageMapNewGame = nullptr;
  g_pfnShowMainMenu = nullptr;
  g_pfnContinueSavedGame = nullptr;
  g_pfnStartNewGame = nullptr;
  g_pfnEnterShop = nullptr;
  g_pfnShopUpdate = nullptr;
  g_pfnShopUpdateScrollLimits = nullptr;
  g_pfnSaveGame = nullptr;
  g_pfnReleaseStageMapPictures = nullptr;
  g_pfnSetNewStage = nullptr;
  g_pfnStartCongratulations = nullptr;
  g_pfnAskDialog = nullptr;
}
