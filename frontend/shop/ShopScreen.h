// The shop: the player's panel, the owned items as a list on the left, the
// offer as a strip of cells, and a panel describing the item under the mouse
// or selected. Its frame runs in GS_SHOP; entering and leaving it, the scroll
// buttons and buying are in ShopFlow.h.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"
#include "engine/framework/TiledPicture.h"
#include "frontend/ShopItem.h"

struct ShopRect {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Indexes of ShopScreen::m_uiPictures.
enum ShopPicture {
  SP_LIFE_VALUE = 0,
  SP_ITEM_SLOT,
  SP_ITEM_SLOT_EQUIPPED,
  SP_ITEM_SLOT_HOVER,
  SP_SHOP_SLOT_SELECTED,
  SP_SHOP_SLOT_HOVER,
  SP_SHOP_SLOT_CLOSED,
  SP_UPGRADE_PLUS,
  SP_COUNT
};

const int kShopCellStep = 84;
const int kShopRowStep = 68;
const int kShopBonusPictures = 8;

class ShopScreen {
 public:
  ShopScreen();

  // The frame: fade, scrolling, border smoke, particles and UI, then drawing.
  void Update(float dt);
  void OnMouse(int event, int x, int y);
  // The drawing part of the frame, inside an open engine frame.
  void Draw();

  // One round of smoke puffs along the four screen edges once the timer is out.
  void SpawnBorderSmoke(float dt);
  // Content lengths and maxima of both lists from the profile; positions
  // are clamped into them.
  void UpdateScrollLimits();

  void DrawPlayerPanel();
  void DrawInventory();
  void DrawCatalog();
  void DrawItemInfo();

  // Name, description and picture of an item. The texts are copies.
  TiledPicture* GetItemData(int type, int subType, String* name, String* description, int level);

  void LoadPictures();
  void ReleasePictures();
  // The selection and hover indexes made valid for the current offer.
  void ClampSelection();

  int m_firstCell;
  int m_hoverCell;
  int m_selectedCell;
  int m_firstRow;
  int m_hoverRow;
  Array<ShopRect> m_cellRects;
  Array<ShopRect> m_rowRects;
  TiledPicture m_skinPictures[kSkinIdCount];
  TiledPicture m_bonusPictures[kShopBonusPictures];
  TiledPicture m_uiPictures[SP_COUNT];
  int m_stripLeft;
  int m_stripRight;
  int m_stripTop;
  int m_listLeft;
  int m_listTop;
  int m_listBottom;
  int m_shownFromShop;
  ShopItem m_shownItem;
  int m_panelVisible;
  int m_fadeActive;
  float m_fadeTime;
  int m_fadeIndex;
  int m_fadeDuration;
  float m_smokeTimer;
  // An item of unknown type was met since the shop opened (it is logged once).
  int m_unknownTypeLogged;

 private:
  ShopScreen(const ShopScreen&) = delete;
  ShopScreen& operator=(const ShopScreen&) = delete;
};

extern ShopScreen g_shopScreen;

// Scroll state in GameSession::m_shopScroll and m_inventoryScroll.
enum { SCROLL_POS = 0, SCROLL_CONTENT = 1, SCROLL_MAX = 2, SCROLL_SPEED = 3 };
