// Entering and leaving the shop, its scroll buttons and buying.
// The shop is entered from the level statistics (EnterShop), from the stage
// map (OnMapShop) and after a lost life (OnLoseLifeShop); "exit" leads back
// to where it came from.
#pragma once

void EnterShop();
void OnMapShop();
void OnLoseLifeShop();

void OnShopExitAfterLevel();
void OnShopExitToMap();
void OnShopExitAfterLifeLost();

void OnShopScrollRight();
void OnShopScrollLeft();
void OnInventoryScrollUp();
void OnInventoryScrollDown();

void OnShopBuy();
void OnPurchaseYes();
void OnShopCloseDialog();

// Where the exits lead: OnStatsContinue, the stage map (RunShowStageMap) and
// GameApp::BeginLevel; tests put recorders in their place.
extern void (*g_pfnShopOnStatsContinue)();  // next level after a won one
extern void (*g_pfnShopShowStageMap)();     // the stage map, mode unchanged
extern void (*g_pfnShopBeginLevel)();       // the lost level again (GameApp::BeginLevel)

// Puts the shop behind the level flow's links: the lose-life screen's and
// the statistics screen's "shop", the shop's frame and scroll limits from
// the level frame, and its panels in the level's overlay.
void InstallShopLinks();
// Every exit target back to the real one.
void ResetShopLinks();
