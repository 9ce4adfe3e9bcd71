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

// Where the exits lead. The level flow and the stage map install these;
// an exit whose target is not installed only leaves the shop.
extern void (*g_pfnShopOnStatsContinue)();  // next level after a won one
extern void (*g_pfnShopShowStageMap)();     // the stage map, mode unchanged
extern void (*g_pfnShopBeginLevel)();       // the lost level again (GameApp::BeginLevel)

// Puts OnLoseLifeShop behind the lose-life screen's "shop".
void InstallShopLinks();
// Every exit target back to none.
void ResetShopLinks();
