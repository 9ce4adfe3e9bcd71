// The buttons of the screens that end a level run the level flow and the
// front end, and a lost game deletes the saved game. Those modules install
// their functions here; a control whose function is not installed yet does
// nothing, and no saved game is deleted without a path.
#pragma once

#include "engine/framework/String.h"

extern void (*g_pfnRestartLevel)();            // "play" on the lose-life screen
extern void (*g_pfnOnLoseLifeShop)();          // "shop" on the lose-life screen
extern void (*g_pfnOnGameOverQuit)();          // "quit" on the game-over screen
extern void (*g_pfnOnChallengeResultsPlay)();  // "play" on the challenge results
extern void (*g_pfnOnChallengeResultsQuit)();  // "quit" on the challenge results
// The current player's saved game (GetSaveGamePath).
extern String (*g_pfnGetSaveGamePath)();

// The callbacks the screens are bound to: each runs the installed function.
void RunRestartLevel();
void RunLoseLifeShop();
void RunGameOverQuit();
void RunChallengeResultsPlay();
void RunChallengeResultsQuit();

// Every link back to none.
void ResetLevelFlowLinks();
