// Where the menus reach modules that are built elsewhere: the stage map's
// frame, clicks and start-up tables, reading the saved game, the players, the
// splash and the shop's clicks (the level flow's own links are in
// game/flow/FrontEndLink.h). Each module installs its functions here; the
// menus run with what is installed.
#pragma once

extern void (*g_pfnStageMapUpdate)(float dt);               // StageMap::Update
extern void (*g_pfnStageMapMouse)(int event, int x, int y);  // the stage map's picking
// The stage map's start-up: its paths from "ui\map.pts" and the towers.
extern void (*g_pfnLoadStageMap)();

// GameSession::LoadGame: false when the saved game could not be read.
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
extern void (*g_pfnSplashSkip)();  // a click: to its last phase
extern void (*g_pfnSplashStop)();  // shut-down while it plays

// The shop's clicks (its frame is FrontEndLink's g_pfnShopUpdate).
extern void (*g_pfnShopMouse)(int event, int x, int y);

bool RunLoadGame();  // false with no saved-game module
bool SplashActive();

// Every link back to none.
void ResetMenuFlowLinks();
