// The level flow and the shop, reached from the stage map's buttons and
// towers. Their modules install their functions here; one not installed yet
// does nothing. OnMapShop is the shop's, OnCloseDialog the menus'.
#pragma once

extern void (*g_pfnMapStartStageLevel)();
extern void (*g_pfnMapAdvanceToNextLevel)();
extern void (*g_pfnMapStartChallenge)();
extern void (*g_pfnMapGoToMainMenu)();
extern void (*g_pfnMapShop)();
extern void (*g_pfnMapCloseDialog)();

void RunMapShop();
void RunMapCloseDialog();
void ResetMapFlowLinks();
