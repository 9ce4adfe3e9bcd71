// Where the menus reach modules that are built elsewhere: the level flow
// (level play, the way back to the main menu, the start question, the stage
// map and the challenge towers), the saved game, the players, the splash and
// the shop. Each module installs its functions here; the menus run with what
// is installed and fall back on the plain behaviour below where nothing is.
#pragma once

// Level flow.
extern void (*g_pfnUpdateLevel)(float dt);       // GameApp::UpdateLevel: the level frame
extern void (*g_pfnDrawLevel)();                 // one level picture, as the level frame draws it
extern void (*g_pfnLevelMouse)(int event, int x, int y);  // level play's and the editor's clicks
extern void (*g_pfnGoToMainMenu)();              // GoToMainMenu
extern void (*g_pfnOnMainMenuStart)();           // OnMainMenuStart ("start")
extern void (*g_pfnShowStageMap)();              // ShowStageMap
extern void (*g_pfnShowStageMapNewGame)();       // ShowStageMapNewGame
extern void (*g_pfnStartChallenge)();            // StartChallenge on g_session.m_challengeTower
extern void (*g_pfnStageMapUpdate)(float dt);    // StageMap::Update
extern void (*g_pfnStageMapMouse)(int event, int x, int y);  // the stage map's picking

// Saved game: false when it could not be written or read.
extern bool (*g_pfnSaveGame)();
extern bool (*g_pfnLoadGame)();

// Players.
extern void (*g_pfnLoadCurrentPlayer)();
extern int (*g_pfnPlayerCount)();
extern void (*g_pfnShowPlayerCreateFirst)();
extern void (*g_pfnShowSelectPlayer)();

// Splash over the main menu.
extern void (*g_pfnSplashLoad)();
extern bool (*g_pfnSplashActive)();
extern void (*g_pfnSplashPlay)(float dt);
extern void (*g_pfnSplashSkip)();                // a click: to its last phase
extern void (*g_pfnSplashStop)();                // shut-down while it plays

// Shop.
extern void (*g_pfnShopUpdate)(float dt);
extern void (*g_pfnShopMouse)(int event, int x, int y);

// The stage map's start-up: its paths from "ui\map.pts" and the towers.
extern void (*g_pfnLoadStageMap)();

// The calls the menus make; each runs the installed function or its fallback.
void RunGoToMainMenu();      // fallback: the main menu over the menu scene (see MenuScene.cpp)
void RunOnMainMenuStart();   // fallback: the start question when a saved game exists, else a new game
void RunShowStageMap();
void RunShowStageMapNewGame();
void RunStartChallenge();
bool RunSaveGame();          // fallback: false (nothing can be written)
bool RunLoadGame();          // fallback: false
bool SplashActive();

// Every link back to none.
void ResetMenuFlowLinks();
