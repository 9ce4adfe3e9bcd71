/*
 * Runs a visit to the shop from entry through purchase to exit. EnterShop prepares the shared
 * g_shopScreen and g_session state and loads the screen; the entries from the map and after a lost
 * life call it and then replace the "exit" callback, so each way in has its own way out. The exits
 * share LeaveShop and go on through replaceable function pointers. Buying takes two steps, a
 * question from OnShopBuy and the purchase in OnPurchaseYes, both working on the cell selected at
 * that moment.
 */
#include "frontend/shop/ShopFlow.h"

#include <cstdio>

#include "engine/framework/Log.h"
#include "engine/fx/ParticlePools.h"
#include "engine/render/Engine.h"
#include "engine/ui/UiManager.h"
#include "frontend/ItemNames.h"
#include "frontend/shop/ShopScreen.h"
#include "game/app/GameState.h"
#include "game/effects/EffectList.h"
#include "game/app/GameApp.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlow.h"
#include "game/flow/LevelFlowLink.h"
#include "game/flow/MenuFlowLink.h"
#include "game/hud/OverlayState.h"
#include "game/session/GameSession.h"

namespace {

// Plain functions around member calls, because the link pointers cannot hold a member function.
void BeginLostLevel() { g_gameApp.BeginLevel(); }
void UpdateShop(float dt) { g_shopScreen.Update(dt); }
void ShopMouse(int event, int x, int y) { g_shopScreen.OnMouse(event, x, y); }
void UpdateShopScrollLimits() { g_shopScreen.UpdateScrollLimits(); }
// The level's overlay draws the shop's panels in the frame that opened it.
void DrawShopPanels() {
  g_shopScreen.DrawPlayerPanel();
  g_shopScreen.DrawInventory();
  g_shopScreen.DrawCatalog();
  // m_shownItem is only meaningful while the panel is visible.
  if (g_shopScreen.m_panelVisible) g_shopScreen.DrawItemInfo();
}

// A null link is skipped, so an exit without a destination still does its LeaveShop work.
void Run(void (*fn)()) {
  if (fn) fn();
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// What every exit does before going on.
void LeaveShop() {
  // Undoes the alpha test switch made in EnterShop.
  if (g_pEngine) g_pEngine->SetState(ES_ALPHA_TEST, 1);
  g_shopScreen.ReleasePictures();
  g_session.SaveProfile();
}

// The selected record, or null when nothing valid is selected.
const ShopItem* SelectedItem() {
  // The result points into the offer's array, so it must not be kept across a change to that
  // array.
  const Array<ShopItem>& shop = g_session.m_profile.m_shopItems;
  const int i = g_shopScreen.m_selectedCell;
  return i >= 0 && i < shop.GetSize() ? &shop[i] : nullptr;
}

}  // namespace

// Where the three exits lead. ResetShopLinks puts these same defaults back after a replacement.
void (*g_pfnShopOnStatsContinue)() = &OnStatsContinue;
void (*g_pfnShopShowStageMap)() = &RunShowStageMap;
void (*g_pfnShopBeginLevel)() = &BeginLostLevel;

void EnterShop() {
  ShopScreen& s = g_shopScreen;
  Profile& p = g_session.m_profile;
  g_gameLog.PrintfRaw("SHOP ENTERED (MONEY=$%d,  LIVES=%d)", p.m_money, g_session.m_lives);

  if (g_pEngine) g_pEngine->SetState(ES_ALPHA_TEST, 0);
  // Particles and effects left from play are dropped before the shop puts out its own smoke.
  for (ParticleRenderer3D& e : g_particlePool3D.m_entries) e.KillAll();
  for (ParticleRenderer2D& e : g_particlePool2D.m_entries) e.KillAll();
  g_worldEffects.Clear();
  g_screenEffects.Clear();

  for (int i = 0; i < 30; ++i) s.SpawnBorderSmoke(0.1f);
  s.m_smokeTimer = 0.0f;
  s.m_unknownTypeLogged = 0;
  s.LoadPictures();

  // A speed left over from the last visit would set the lists moving at once.
  g_session.m_shopScroll[SCROLL_SPEED] = 0.0f;
  g_session.m_inventoryScroll[SCROLL_SPEED] = 0.0f;
  // Finds the row of the skin in use, taking the first match. With no match m_equippedIndex keeps
  // its earlier value.
  for (int i = 0; i < p.m_inventory.GetSize(); ++i) {
    if (p.m_inventory[i].m_type == IT_SKIN && p.m_inventory[i].m_subType == p.m_selectedSkin) {
      p.m_equippedIndex = i;
      break;
    }
  }
  // Has to come before the clamp below, which reads SCROLL_MAX. If the equipped row starts at 400
  // and the limit is 250, the list opens at 250.
  s.UpdateScrollLimits();
  float* list = g_session.m_inventoryScroll;
  list[SCROLL_POS] = Clamp(static_cast<float>(p.m_equippedIndex * kShopRowStep), 0.0f, list[SCROLL_MAX]);
  // The selection kept from the last visit may point past a smaller offer.
  s.ClampSelection();
  // An offer of exactly one item is selected straight away.
  if (p.m_shopItems.GetSize() > 0 && p.m_shopItems.GetSize() < 2) s.m_selectedCell = 0;
  s.m_hoverCell = -1;
  s.m_hoverRow = -1;
  // Rectangles from the last visit no longer match what is shown; the next draw fills them again.
  s.m_cellRects.SetSize(0);
  s.m_rowRects.SetSize(0);
  s.m_panelVisible = 0;
  if (const ShopItem* item = SelectedItem()) {
    s.m_panelVisible = 1;
    s.m_shownItem = *item;
    s.m_shownFromShop = 1;
  }

  g_session.m_levelComplete = 0;
  g_session.m_paused = 1;
  g_session.m_gameState = GS_SHOP;

  g_uiManager.LoadScreen("ui\\Shop.ui");
  // The default way out. OnMapShop and OnLoseLifeShop overwrite it, so they must set theirs after
  // EnterShop returns.
  g_uiManager.SetCallback("exit", &OnShopExitAfterLevel);
  g_uiManager.SetCallback("right", &OnShopScrollRight);
  g_uiManager.SetCallback("left", &OnShopScrollLeft);
  g_uiManager.SetCallback("up", &OnInventoryScrollUp);
  g_uiManager.SetCallback("down", &OnInventoryScrollDown);
  g_uiManager.SetCallback("buy", &OnShopBuy);
  // The scrollers get the addresses of the session's own floats, the same ones the drawing code
  // reads and updates.
  g_uiManager.BindScroller("shopScroll", &g_session.m_shopScroll[SCROLL_POS], &g_session.m_shopScroll[SCROLL_CONTENT]);
  g_uiManager.BindScroller("inventoryScroll", &g_session.m_inventoryScroll[SCROLL_POS],
                           &g_session.m_inventoryScroll[SCROLL_CONTENT]);
  // m_shownItem is tested only when the panel is visible, since otherwise it may hold an earlier
  // item.
  g_uiManager.SetVisible("buy", s.m_panelVisible && !s.m_shownItem.m_closed);
}

void OnMapShop() {
  g_gameLog.PrintfRaw("SHOP ON THE MAP PRESSED");
  EnterShop();
  g_uiManager.SetCallback("exit", &OnShopExitToMap);
}

void OnLoseLifeShop() {
  g_gameLog.PrintfRaw("SHOP AFTER LOSE LIFE PRESSED");
  EnterShop();
  g_uiManager.SetCallback("exit", &OnShopExitAfterLifeLost);
}

void OnShopExitAfterLevel() {
  LeaveShop();
  Run(g_pfnShopOnStatsContinue);
}

void OnShopExitToMap() {
  LeaveShop();
  Run(g_pfnShopShowStageMap);
}

void OnShopExitAfterLifeLost() {
  LeaveShop();
  // The state is set back to the level before the link starts it.
  g_session.m_gameState = GS_LEVEL;
  Run(g_pfnShopBeginLevel);
}

// Positive speeds go towards later cells and rows, as the drawing subtracts SCROLL_POS from the
// strip's left and the list's top.
void OnShopScrollRight() { g_session.m_shopScroll[SCROLL_SPEED] = 300.0f; }
void OnShopScrollLeft() { g_session.m_shopScroll[SCROLL_SPEED] = -300.0f; }
void OnInventoryScrollUp() { g_session.m_inventoryScroll[SCROLL_SPEED] = -200.0f; }
void OnInventoryScrollDown() { g_session.m_inventoryScroll[SCROLL_SPEED] = 200.0f; }

void OnShopCloseDialog() { g_uiManager.CloseDialog(); }

// Changes neither money nor items; it only asks, and the purchase waits for "yes".
void OnShopBuy() {
  const ShopItem* item = SelectedItem();
  // A closed skin cannot be bought, however "buy" was reached.
  if (!item || item->m_closed) return;
  const Profile& p = g_session.m_profile;
  const String name = GetItemName(item->m_type, item->m_subType, item->m_level);
  char text[256];
  // Having exactly the price is enough: $500 buys an item for $500.
  if (p.m_money < item->m_price) {
    g_gameLog.PrintfRaw("PURCHASE: NO ENOUGH MONEY FOR %s (MONEY=$%d, PRICE=$%d)", name.c_str(), p.m_money,
                        item->m_price);
    std::snprintf(text, sizeof text, "You do not have enough money to buy %s.", name.c_str());
    g_uiManager.AskDialog("Puchase", text, ASK_OK);
    g_uiManager.SetCallback("ok", &OnShopCloseDialog);
    return;
  }
  std::snprintf(text, sizeof text, "Are you sure you want to buy %s for $%d?", name.c_str(), item->m_price);
  g_uiManager.AskDialog("Purchase", text, ASK_YES_NO);
  g_uiManager.SetCallback("yes", &OnPurchaseYes);
  g_uiManager.SetCallback("no", &OnShopCloseDialog);
}

void OnPurchaseYes() {
  ShopScreen& s = g_shopScreen;
  Profile& p = g_session.m_profile;
  // Closed before the checks, so the question goes away even when the purchase is turned down.
  g_uiManager.CloseDialog();
  const ShopItem* item = SelectedItem();
  // The question was asked for this record; check it again all the same.
  if (!item || item->m_closed || p.m_money < item->m_price) return;
  const String name = GetItemName(item->m_type, item->m_subType, item->m_level);
  g_gameLog.PrintfRaw("PURCHASE ITEM: %s for $%d (MONEY LEFT  $%d)", name.c_str(), item->m_price,
                      p.m_money - item->m_price);
  // The log line above comes first because it works out the money left itself, and item is not
  // read again after this call. A result of 0 or more is the cell to fade open in DrawCatalog.
  const int opened = p.BuyItem(s.m_selectedCell);
  if (opened >= 0) {
    s.m_fadeActive = 1;
    s.m_fadeIndex = opened;
    s.m_fadeTime = static_cast<float>(s.m_fadeDuration);
  }
  // With no selection SelectedItem returns null, so another "buy" or "yes" does nothing until a
  // cell is chosen again.
  s.m_hoverCell = -1;
  s.m_selectedCell = -1;
  s.m_panelVisible = 0;
  g_uiManager.SetVisible("buy", false);
  s.UpdateScrollLimits();
}

void InstallShopLinks() {
  g_pfnOnLoseLifeShop = &OnLoseLifeShop;
  g_pfnEnterShop = &EnterShop;
  g_pfnShopUpdate = &UpdateShop;
  // Every click of the shop's state, its buttons included, goes through the shop.
  g_pfnShopMouse = &ShopMouse;
  g_pfnShopUpdateScrollLimits = &UpdateShopScrollLimits;
  g_pfnDrawShopPanels = &DrawShopPanels;
}

void ResetShopLinks() {
  g_pfnShopOnStatsContinue = &OnStatsContinue;
  g_pfnShopShowStageMap = &RunShowStageMap;
  g_pfnShopBeginLevel = &BeginLostLevel;
}
