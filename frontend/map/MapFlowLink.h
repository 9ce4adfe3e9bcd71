// The level flow and the shop, reached from the stage map's buttons and
// towers. Their functions are installed from the start; tests put recorders
// in their place. OnCloseDialog is the menus': until that module installs
// it, "ok" of the discovery message only closes the dialog.
#pragma once

extern void (*g_pfnMapStartStageLevel)();
extern void (*g_pfnMapAdvanceToNextLevel)();
extern void (*g_pfnMapStartChallenge)();
extern void (*g_pfnMapGoToMainMenu)();
extern void (*g_pfnMapShop)();
extern void (*g_pfnMapCloseDialog)();

void RunMapShop();
void RunMapCloseDialog();
// Every link back to its start.
void ResetMapFlowLinks();

// InstallStageMapLinks (frontend/map/StageMapStartup.h) puts the map's
// operations behind the level flow's links to the front end.
