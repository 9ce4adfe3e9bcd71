/*
 * Runs the shop's frame and answers its mouse. Update moves the fade, scrolling and smoke on and
 * then draws; OnMouse turns the pointer into a hover index, a selection and the item shown in the
 * info panel. The offer, the owned items and both scroll states live in g_session and can change
 * through a button, so the indexes kept here are clamped before they are used on the profile.
 * GetItemData supplies the texts and picture of an item.
 */
#include "frontend/shop/ShopScreen.h"

#include <cstdio>

#include "engine/framework/Log.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/Engine.h"
#include "engine/ui/UiManager.h"
#include "frontend/ItemNames.h"
#include "frontend/shop/TableText.h"
#include "game/app/GameHooks.h"
#include "game/effects/EffectList.h"
#include "game/session/GameSession.h"

ShopScreen g_shopScreen;

namespace {

// The order must match ShopPicture, because LoadPictures uses one index for both:
// SP_SHOP_SLOT_CLOSED is 6 and its file is the seventh entry.
const char* const kUiPictureFiles[SP_COUNT] = {
    "ui\\shop\\lifeValue.png",    "ui\\shop\\item_slot.png",      "ui\\shop\\item_slot_s.png",
    "ui\\shop\\item_slot_h.png",  "ui\\shop\\shop_slot_s.png",    "ui\\shop\\shop_slot_h.png",
    "ui\\shop\\shop_slot_closed.png", "ui\\shop\\upgradePlus.png"};

struct BonusPictureFile {
  int kind;
  const char* file;
};
// Each kind is a direct index into m_bonusPictures, so it must stay below kShopBonusPictures;
// kinds not listed get no file loaded.
const BonusPictureFile kBonusPictureFiles[] = {{2, "skins\\shop_fireball.jpg"},
                                               {4, "skins\\shop_burning.jpg"},
                                               {5, "skins\\shop_iceblast.jpg"},
                                               {6, "skins\\shop_rockgun.jpg"}};

float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// A negative speed scrolls back: position 100 at speed -300 for 0.5 gives -50, clamped to 0. The
// speed stays set at the ends until OnMouse clears it.
void Scroll(float* s, float dt) {
  if (s[SCROLL_SPEED] == 0.0f) return;
  s[SCROLL_POS] = Clamp(s[SCROLL_POS] + s[SCROLL_SPEED] * dt, 0.0f, s[SCROLL_MAX]);
}

void SmokeAt(float x, float y) {
  if (g_pEngine) {
    g_pEngine->m_efCursor2d[0] = x;
    g_pEngine->m_efCursor2d[1] = y;
  }
  RunEffect("EF_ShopSmoke_2d");
}

// Whole pixels to the next puff.
int SmokeStep() { return static_cast<int>(40.0f + 20.0f * RandFloat()); }

// An index outside the table gives a shared empty string, so the reference stays valid and callers
// need no range check.
const String& TableLine(const Array<String>& table, int i) {
  static const String kNone;
  return i >= 0 && i < table.GetSize() ? table[i] : kNone;
}

}  // namespace

// The selection starts on the second cell; ClampSelection pulls it back to 0 for a single item and
// to -1 for an empty offer.
ShopScreen::ShopScreen()
    : m_firstCell(0),
      m_hoverCell(-1),
      m_selectedCell(1),
      m_firstRow(0),
      m_hoverRow(-1),
      m_stripLeft(347),
      m_stripRight(695),
      m_stripTop(219),
      m_listLeft(96),
      m_listTop(226),
      m_listBottom(474),
      m_shownFromShop(0),
      m_panelVisible(0),
      m_fadeActive(0),
      m_fadeTime(0.0f),
      m_fadeIndex(-1),
      m_fadeDuration(3),
      m_smokeTimer(0.0f),
      m_unknownTypeLogged(0) {}

void ShopScreen::LoadPictures() {
  char path[64];
  for (int i = 0; i < kSkinIdCount; ++i) {
    std::snprintf(path, sizeof path, "skins\\%02d\\skinBigPic_%02d_0.png", i, i);
    m_skinPictures[i].Load(path);
  }
  for (const BonusPictureFile& b : kBonusPictureFiles) m_bonusPictures[b.kind].Load(b.file);
  for (int i = 0; i < SP_COUNT; ++i) m_uiPictures[i].Load(kUiPictureFiles[i]);
}

void ShopScreen::ReleasePictures() {
  for (TiledPicture& p : m_skinPictures) p.Release();
  for (TiledPicture& p : m_bonusPictures) p.Release();
  for (TiledPicture& p : m_uiPictures) p.Release();
}

// A selection past the end falls back to the last item, or to -1 when the offer is empty, while a
// stale hover is simply dropped. With cell 4 selected and the offer shrunk to 4 items, the
// selection becomes 3.
void ShopScreen::ClampSelection() {
  const int count = g_session.m_profile.m_shopItems.GetSize();
  if (m_selectedCell >= count)
    m_selectedCell = count - 1;
  else if (m_selectedCell < -1)
    m_selectedCell = -1;
  if (m_hoverCell >= count) m_hoverCell = -1;
  if (m_hoverRow >= g_session.m_profile.m_inventory.GetSize()) m_hoverRow = -1;
  if (m_fadeIndex >= count) m_fadeActive = 0;
}

// The maximum is the content length less the visible length. Ten offers take 840, the strip shows
// 695 - 347 = 348, so it scrolls up to 492; three owned rows take 204 of 248, and the negative
// result becomes 0.
void ShopScreen::UpdateScrollLimits() {
  const Profile& p = g_session.m_profile;
  float* strip = g_session.m_shopScroll;
  float* list = g_session.m_inventoryScroll;
  strip[SCROLL_CONTENT] = static_cast<float>(p.m_shopItems.GetSize() * kShopCellStep);
  strip[SCROLL_MAX] = strip[SCROLL_CONTENT] - static_cast<float>(m_stripRight - m_stripLeft);
  if (strip[SCROLL_MAX] < 0.0f) strip[SCROLL_MAX] = 0.0f;
  list[SCROLL_CONTENT] = static_cast<float>(p.m_inventory.GetSize() * kShopRowStep);
  list[SCROLL_MAX] = list[SCROLL_CONTENT] - static_cast<float>(m_listBottom - m_listTop);
  if (list[SCROLL_MAX] < 0.0f) list[SCROLL_MAX] = 0.0f;
  strip[SCROLL_POS] = Clamp(strip[SCROLL_POS], 0.0f, strip[SCROLL_MAX]);
  list[SCROLL_POS] = Clamp(list[SCROLL_POS], 0.0f, list[SCROLL_MAX]);
}

void ShopScreen::SpawnBorderSmoke(float dt) {
  m_smokeTimer -= dt;
  if (m_smokeTimer > 0.0f) return;
  // Set, not added to, so a long frame gives one round of puffs and no backlog.
  m_smokeTimer = 1.0f;
  // Top and bottom share their points along x, left and right along y.
  for (int x = 0; x < 795; x += SmokeStep()) {
    SmokeAt(static_cast<float>(x), 10.0f);
    SmokeAt(static_cast<float>(x), 590.0f);
  }
  for (int y = 0; y < 600; y += SmokeStep()) {
    SmokeAt(10.0f, static_cast<float>(y));
    SmokeAt(790.0f, static_cast<float>(y));
  }
}

// Either text pointer may be null. The life picture is the fallback for unknown types and for
// subtypes outside the picture arrays, so the result is never null; it points into this object,
// which keeps ownership.
TiledPicture* ShopScreen::GetItemData(int type, int subType, String* name, String* description, int level) {
  if (name) *name = GetItemName(type, subType, level);
  String text;
  TiledPicture* picture = &m_uiPictures[SP_LIFE_VALUE];
  const bool skinId = subType >= 0 && subType < kSkinIdCount;
  // Skin 3's lines carry the extra money its level gives.
  const int moneyPercent = (5 * level + 5) * 2;
  switch (type) {
    case IT_SKIN: {
      if (skinId) picture = &m_skinPictures[subType];
      const String& line = TableLine(g_session.m_skinDescriptions, subType);
      // At level 1 the percentage is (5 + 5) * 2 = 20, at level 2 it is 30.
      if (subType == 3) {
        const TableValue v[] = {moneyPercent};
        text = FillTableLine(line, v, 1);
      } else {
        text = FillTableLine(line, nullptr, 0);
      }
      break;
    }
    case IT_LIFE: {
      const TableValue v[] = {subType, subType - 1};
      text = FillTableLine(TableLine(g_session.m_itemStrings, 0), v, 2);
      break;
    }
    case IT_BONUS:
      if (subType >= 0 && subType < kShopBonusPictures) picture = &m_bonusPictures[subType];
      text = FillTableLine(TableLine(g_session.m_bonusDescriptions, subType), nullptr, 0);
      break;
    case IT_UPGRADE: {
      if (skinId) picture = &m_skinPictures[subType];
      // An upgrade of a skin without a description line has none either.
      if (TableLine(g_session.m_skinDescriptions, subType)[0] == '\0') break;
      // Values fill the placeholders in order, so both lines must name the skin first; the second
      // value is the percentage for skin 3 and the level for the others.
      if (subType == 3) {
        const TableValue v[] = {GetSkinName(subType), moneyPercent};
        text = FillTableLine(TableLine(g_session.m_itemStrings, 2), v, 2);
      } else {
        const TableValue v[] = {GetSkinName(subType), level};
        text = FillTableLine(TableLine(g_session.m_itemStrings, 1), v, 2);
      }
      break;
    }
    default:
      if (!m_unknownTypeLogged) {
        m_unknownTypeLogged = 1;
        g_log.Printf("GetItemData(%d,%d) Unknown item type %d\n", type, subType, type);
      }
      break;
  }
  if (description) *description = text;
  return picture;
}

void ShopScreen::OnMouse(int event, int x, int y) {
  Profile& p = g_session.m_profile;
  float* list = g_session.m_inventoryScroll;
  // The wheel event carries its turn in y: 120 moves the list by 30, and the integer division
  // drops turns below 4.
  if (event == MOUSE_WHEEL) list[SCROLL_POS] = Clamp(list[SCROLL_POS] - y / 4, 0.0f, list[SCROLL_MAX]);
  // Handled before the dialog check, so a release anywhere ends scrolling even while a dialog is
  // open.
  if (event == MOUSE_LBUTTON_UP) {
    g_session.m_shopScroll[SCROLL_SPEED] = 0.0f;
    list[SCROLL_SPEED] = 0.0f;
  }
  ClampSelection();

  // Without a pointer over an item the panel shows the selection.
  m_panelVisible = 0;
  if (m_selectedCell >= 0) {
    m_panelVisible = 1;
    m_shownItem = p.m_shopItems[m_selectedCell];
    m_shownFromShop = 1;
  }

  g_uiManager.OnMouse(event, x, y);
  if (g_uiManager.m_activeLayer != 0) return;
  // A button may have changed the offer (or left the shop).
  ClampSelection();

  m_hoverCell = -1;
  // The strip's edges are tested as well, so the part of a cell rectangle reaching past them does
  // not react.
  if (x >= m_stripLeft && x <= m_stripRight) {
    for (int i = 0; i < m_cellRects.GetSize(); ++i) {
      if (!m_cellRects[i].Contains(x, y)) continue;
      const int cell = m_firstCell + i;
      // The rectangles may outnumber the items left after a purchase, so the index is checked
      // before the profile is read.
      if (cell >= p.m_shopItems.GetSize()) break;
      m_hoverCell = cell;
      m_panelVisible = 1;
      m_shownItem = p.m_shopItems[cell];
      m_shownFromShop = 1;
      // The first click selects and a click on the selected cell buys, through the same "buy"
      // button, unless the item is closed.
      if (event == MOUSE_LBUTTON_DOWN) {
        if (cell != m_selectedCell)
          m_selectedCell = cell;
        else if (!p.m_shopItems[cell].m_closed)
          g_uiManager.Click("buy");
      }
      break;
    }
  }
  // That click may have opened a dialog, and the list under it must not react.
  if (g_uiManager.m_activeLayer != 0) return;

  m_hoverRow = -1;
  if (y >= m_listTop && y <= m_listBottom) {
    for (int i = 0; i < m_rowRects.GetSize(); ++i) {
      if (!m_rowRects[i].Contains(x, y)) continue;
      const int row = m_firstRow + i;
      if (row >= p.m_inventory.GetSize()) break;
      m_hoverRow = row;
      m_panelVisible = 1;
      m_shownItem = p.m_inventory[row];
      m_shownFromShop = 0;
      if (event == MOUSE_LBUTTON_DOWN && p.m_inventory[row].m_type == IT_SKIN) p.SelectOwnedItem(row);
      break;
    }
  }

  // m_shownItem may be the hovered cell, so pointing at a closed offer hides the button even when
  // the selected one is open.
  const bool buyShown = m_hoverRow < 0 && m_selectedCell >= 0 && !m_shownItem.m_closed;
  g_uiManager.SetVisible("buy", buyShown);
}

void ShopScreen::Update(float dt) {
  if (m_fadeActive) {
    m_fadeTime -= dt;
    if (m_fadeTime <= 0.0f) m_fadeActive = 0;
  }
  Scroll(g_session.m_shopScroll, dt);
  Scroll(g_session.m_inventoryScroll, dt);
  SpawnBorderSmoke(dt);

  Engine* e = g_pEngine;
  if (e) e->UpdateEmitters2D(dt);
  g_uiManager.Update(dt);
  g_screenEffects.Update(dt);
  // Timers, particles and UI have already advanced here, so a refused frame skips only the
  // drawing.
  if (!e || !e->BeginFrame()) return;

  Draw();
  e->EndFrame();
}

// Needs a non-null engine, which Update checks. Depth falls from 0.9 for the backdrop to 0 for the
// dialog, keeping the dialog in front.
void ShopScreen::Draw() {
  Engine* e = g_pEngine;
  e->SetState(ES_OVERLAY, 1);
  e->SetState(ES_BLEND, 1);
  e->SetRenderMode(ES_ALPHA_BLEND);
  e->BeginSprites(0);
  // The backdrop is a plain colour, so texturing is off for this one sprite and must return before
  // the UI is drawn.
  e->SetState(ES_TEXTURE, 0);
  e->SetColor4f(0.05f, 0.05f, 0.1f, 1.0f);
  e->SetSpriteDepth(0.9f);
  e->DrawSprite(0, 0, 800, 600, 0, 0, 1, 1);
  e->SetState(ES_TEXTURE, 1);
  e->SetColor4f(1, 1, 1, 1);
  e->SetSpriteDepth(0.2f);
  g_uiManager.DrawScreen();
  e->SetSpriteDepth(0.1f);
  DrawPlayerPanel();
  DrawInventory();
  DrawCatalog();
  if (m_panelVisible) DrawItemInfo();
  e->SetSpriteDepth(0.0f);
  e->SetColor4f(1, 1, 1, 1);
  g_uiManager.DrawDialog();
  // Queued sprites go out first, so the smoke is drawn after them.
  e->FlushSprites(0);
  e->RenderEmitters2D();
}
