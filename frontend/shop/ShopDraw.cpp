// The shop's own panels, drawn over the screen's widgets: the player, the
// owned items, the offer and the item under the mouse or selected.
#include <string>

#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/text/TextDraw.h"
#include "engine/render/Texture.h"
#include "frontend/ItemNames.h"
#include "frontend/shop/ShopScreen.h"
#include "game/chain/GemResources.h"
#include "game/session/GameSession.h"
#include "game/shooter/SkinPowers.h"

namespace {

const float kLabel[3] = {0.9f, 0.7f, 0.3f};
const float kValue[3] = {0.7f, 0.7f, 0.9f};
const float kGreen[3] = {0.8f, 0.99f, 0.8f};
const float kRed[3] = {0.9f, 0.7f, 0.7f};

// Colour is engine state and stays set after this call, so the panels go back to white before
// drawing pictures, which would otherwise come out tinted. When no font is found the one selected
// before stays in use, but the colour still changes.
void Use(int font, const float c[3], float alpha = 1.0f) {
  if (Font* f = FontOrDefault(font)) f->Select();
  g_pEngine->SetColor4f(c[0], c[1], c[2], alpha);
}

// Texturing is off only for this quad. It goes back on with plain white before returning, because
// the pictures drawn next count on both.
void FaintQuad(float x, float y, float w, float h) {
  Engine* e = g_pEngine;
  e->SetState(ES_TEXTURE, 0);
  e->SetColor4f(0, 0, 0, 0.07f);
  e->DrawSprite(x, y, w, h, 0, 0, 1, 1);
  e->SetState(ES_TEXTURE, 1);
  e->SetColor4f(1, 1, 1, 1);
}

// Where a scrolled cell stops showing: the strip's own edge on the left and,
// on the right, the far side of the last whole cell beside the right arrow,
// so a half-scrolled cell never lies over the arrows or the panels' frames.
const int kStripViewRightMargin = kShopCellStep - 11;

// An index outside the table gives the static empty string, which outlives the call, so the
// returned reference is valid either way.
const String& Line(const Array<String>& table, int i) {
  static const String kNone;
  return i >= 0 && i < table.GetSize() ? table[i] : kNone;
}

}  // namespace

void ShopScreen::DrawPlayerPanel() {
  Engine* e = g_pEngine;
  if (!e) return;
  const Profile& p = g_session.m_profile;
  Use(1, kLabel);
  DrawPlainString(180, 92, "Name:");
  Use(1, kValue);
  DrawPlainString(260, 92, g_session.m_playerName.c_str());
  Use(1, kLabel);
  DrawPlainString(180, 110, "Selected Skin:");
  Use(1, kValue);
  DrawPlainString(330, 110, GetSkinName(p.m_selectedSkin));
  const int skin = p.m_selectedSkin;
  // The range check must stay ahead of the picture lookup, as skin also indexes m_skinPictures. A
  // skin without a description gets no picture.
  if (skin >= 0 && skin < kSkinIdCount && Line(g_session.m_skinDescriptions, skin)[0] != '\0') {
    e->SetColor4f(1, 1, 1, 1);
    m_skinPictures[skin].Draw(90, 95);
  }
  Use(1, kLabel);
  DrawPlainString(180, 128, "Lives:");
  Use(1, kValue);
  DrawString(250, 128, "%d", g_session.m_lives);
  Use(1, kLabel);
  DrawPlainString(180, 146, "Initial Lives:");
  Use(1, kValue);
  DrawString(310, 146, "%d", p.m_initialLives);
  // The font has to be selected before CurrentTextWidth measures with it. Half the width is taken
  // off to centre the sum on x = 620: a text 80 wide starts at 580.
  Use(3, kValue);
  const std::string money = "$" + std::to_string(p.m_money);
  DrawPlainString(620.0f - CurrentTextWidth(money.c_str()) / 2, 115, money.c_str());
  e->SetColor4f(1, 1, 1, 1);
}

// Works out the scroll range anew from the current item count, then draws the rows in view and
// rebuilds m_rowRects to match them.
void ShopScreen::DrawInventory() {
  Engine* e = g_pEngine;
  if (!e) return;
  const Profile& p = g_session.m_profile;
  float* list = g_session.m_inventoryScroll;
  list[SCROLL_CONTENT] = static_cast<float>(p.m_inventory.GetSize() * kShopRowStep);
  // The furthest scroll is the content less the window: 500 of rows in a window of 300 gives 200.
  // A list shorter than its window would give a negative value, so it is held at 0.
  list[SCROLL_MAX] = list[SCROLL_CONTENT] - static_cast<float>(m_listBottom - m_listTop);
  if (list[SCROLL_MAX] < 0.0f) list[SCROLL_MAX] = 0.0f;
  FaintQuad(static_cast<float>(m_listLeft), static_cast<float>(m_listTop - 75), 190, 75);
  FaintQuad(static_cast<float>(m_listLeft), static_cast<float>(m_listBottom), 190, 75);

  m_rowRects.SetSize(0);
  // The cast drops the fraction. Scrolled by two and a half rows, the first row drawn is 2, and y
  // starts half a row above m_listTop.
  m_firstRow = static_cast<int>(list[SCROLL_POS] / kShopRowStep);
  if (m_firstRow < 0) m_firstRow = 0;
  const int x = m_listLeft;
  int y = m_listTop - static_cast<int>(list[SCROLL_POS] - kShopRowStep * m_firstRow);
  for (int row = m_firstRow; row < p.m_inventory.GetSize(); ++row, y += kShopRowStep) {
    // The first row is drawn in any case; after it the loop ends at the first row whose top lies
    // below the list.
    if (row > m_firstRow && y > m_listBottom) break;
    const ShopItem& item = p.m_inventory[row];
    const bool hovered = row == m_hoverRow;
    const bool equipped = row == p.m_equippedIndex;
    String name, description;
    TiledPicture* picture = GetItemData(item.m_type, item.m_subType, &name, &description, item.m_level);
    if (hovered)
      e->SetColor4f(0.6f, 0.6f, 1.0f, 1.0f);
    else
      e->SetColor4f(1, 1, 1, 1);
    // The hover tint is meant for the item's picture alone, so white is set again before the slot
    // frame is drawn over it.
    if (picture) picture->Draw(static_cast<float>(x + 2), static_cast<float>(y + 2));
    e->SetColor4f(1, 1, 1, 1);
    m_uiPictures[equipped ? SP_ITEM_SLOT_EQUIPPED : SP_ITEM_SLOT].Draw(static_cast<float>(x), static_cast<float>(y));
    if (hovered) m_uiPictures[SP_ITEM_SLOT_HOVER].Draw(static_cast<float>(x), static_cast<float>(y));

    // The name on up to two lines, split at its first blank; a skin's level follows.
    std::string first = name.c_str(), second;
    // "Fire Ball Gun" would become "Fire" and "Ball Gun": later blanks stay in the second line.
    const size_t blank = first.find(' ');
    if (blank != std::string::npos) {
      second = first.substr(blank + 1);
      first.resize(blank);
    }
    // A reference, so the level is appended to whichever line is the last one shown. Level 2 of a
    // one-word name changes first and leaves second empty, which keeps it on the single-line path
    // below. Level 1 adds no number.
    std::string& last = second.empty() ? first : second;
    if (item.m_level >= 2) last += " " + std::to_string(item.m_level);
    Use(1, equipped ? kGreen : kValue);
    if (second.empty()) {
      DrawPlainStringInBox(x + 80, y + 24, 100, first.c_str());
    } else {
      DrawPlainStringInBox(x + 80, y + 14, 100, first.c_str());
      DrawPlainStringInBox(x + 80, y + 32, 100, second.c_str());
    }
    e->SetColor4f(1, 1, 1, 1);
    // Entry k belongs to row m_firstRow + k, so each row drawn must add exactly one rectangle. It
    // ends 2 short of the row step, leaving a gap between neighbours.
    m_rowRects.Add(ShopRect{x, y, x + 190, y + kShopRowStep - 2});
  }
}

// The sideways counterpart of DrawInventory, with the same range and first-cell sums. Here the
// pictures are also cut at the strip's edges, and a closed or newly opened cell gets an overlay.
void ShopScreen::DrawCatalog() {
  Engine* e = g_pEngine;
  if (!e) return;
  const Profile& p = g_session.m_profile;
  float* strip = g_session.m_shopScroll;
  strip[SCROLL_CONTENT] = static_cast<float>(p.m_shopItems.GetSize() * kShopCellStep);
  strip[SCROLL_MAX] = strip[SCROLL_CONTENT] - static_cast<float>(m_stripRight - m_stripLeft);
  if (strip[SCROLL_MAX] < 0.0f) strip[SCROLL_MAX] = 0.0f;
  FaintQuad(static_cast<float>(m_stripLeft - 90), static_cast<float>(m_stripTop - 10), 90, 120);
  FaintQuad(static_cast<float>(m_stripRight), static_cast<float>(m_stripTop - 10), 90, 120);

  m_cellRects.SetSize(0);
  m_firstCell = static_cast<int>(strip[SCROLL_POS] / kShopCellStep);
  if (m_firstCell < 0) m_firstCell = 0;
  int x = m_stripLeft - static_cast<int>(strip[SCROLL_POS] - kShopCellStep * m_firstCell);
  const int top = m_stripTop;
  const float viewLeft = static_cast<float>(m_stripLeft);
  const float viewRight = static_cast<float>(m_stripRight + kStripViewRightMargin);
  // A picture of the cell at (px, py), cut to the strip's view.
  const auto draw = [&](TiledPicture& pic, int px, int py) {
    // The view's edges are passed relative to the picture's own left side: with px 20 left of the
    // view, the first column to show is 20.
    pic.DrawColumns(static_cast<float>(px), static_cast<float>(py), viewLeft - px, viewRight - px);
  };
  for (int cell = m_firstCell; cell < p.m_shopItems.GetSize(); ++cell, x += kShopCellStep) {
    if (cell > m_firstCell && x > m_stripRight) break;
    const ShopItem& item = p.m_shopItems[cell];
    e->SetColor4f(1, 1, 1, 1);
    TiledPicture* picture = GetItemData(item.m_type, item.m_subType, nullptr, nullptr, item.m_level);
    if (picture) draw(*picture, x + 2, top + 10);
    if (item.m_type == IT_UPGRADE) draw(m_uiPictures[SP_UPGRADE_PLUS], x + 35, top + 30);

    // The price of a cell wholly in view.
    if (x + 2 >= viewLeft && x + 85 <= viewRight) {
      // The price text has no cut like the pictures have, so on a half-scrolled cell it would run
      // out of the strip.
      const std::string price = "$" + std::to_string(item.m_price);
      // Money equal to the price counts as enough, the same test as in OnShopBuy.
      Use(6, p.m_money < item.m_price ? kRed : kGreen);
      DrawPlainStringInBox(x + 2, top + 76, 83, price.c_str());
    }
    e->SetColor4f(1, 1, 1, 1);
    if (cell == m_hoverCell) draw(m_uiPictures[SP_SHOP_SLOT_HOVER], x + 1, top + 9);
    if (cell == m_selectedCell) draw(m_uiPictures[SP_SHOP_SLOT_SELECTED], x + 2, top - 10);
    float lock = 0.0f;
    if (item.m_closed) {
      lock = 0.9f;
    } else if (m_fadeActive && cell == m_fadeIndex) {
      // The cell a purchase has just opened loses its overlay gradually. The time starts at the
      // full duration, and halfway through it lock is 0.9 * 0.5 = 0.45.
      float left = m_fadeTime / static_cast<float>(m_fadeDuration);
      // Keeps the opacity between 0 and 0.9 should the time run past either end.
      left = left < 0.0f ? 0.0f : left > 1.0f ? 1.0f : left;
      lock = 0.9f * left;
    }
    if (lock > 0.0f) {
      e->SetColor4f(1, 1, 1, lock);
      draw(m_uiPictures[SP_SHOP_SLOT_CLOSED], x + 2, top + 10);
      e->SetColor4f(1, 1, 1, 1);
    }
    // Entry k belongs to cell m_firstCell + k. The price below the picture, at top + 76, lies
    // outside the rectangle.
    m_cellRects.Add(ShopRect{x + 2, top, x + 85, top + 75});
  }
}

// Draws from the copy in m_shownItem, so it needs no valid list index. A closed item shows only a
// notice and its covered picture, with name, price and description held back.
void ShopScreen::DrawItemInfo() {
  Engine* e = g_pEngine;
  if (!e) return;
  const ShopItem& item = m_shownItem;
  String name, description;
  TiledPicture* picture = GetItemData(item.m_type, item.m_subType, &name, &description, item.m_level);
  const int x = 337;
  // y runs down the panel as lines are added. A shop item with a time of action has its name at
  // 346, price at 370, time at 396 and description at 422.
  int y = 346;
  if (!item.m_closed) {
    Use(1, kValue);
    DrawPlainString(x, y, name.c_str());
    y += 24;
    if (m_shownFromShop) {
      Use(1, kLabel);
      DrawPlainString(x, y, "Price:");
      const std::string price = "$" + std::to_string(item.m_price);
      Use(1, g_session.m_profile.m_money < item.m_price ? kRed : kGreen);
      DrawPlainString(397, y, price.c_str());
      y += 26;
    } else {
      // Without a price line only a small gap is left, so the next line comes at 376.
      y += 6;
    }
    const bool skinRecord = item.m_type == IT_SKIN || item.m_type == IT_UPGRADE;
    // Subtype 0 gets neither a level nor a time line, so its description directly follows the
    // price or the gap.
    if (skinRecord && item.m_subType != 0) {
      if (item.m_subType == 3) {
        if (item.m_level >= 2) {
          Use(1, kLabel);
          DrawPlainString(x, y, "Level:");
          Use(1, kGreen);
          DrawString(422, y, "%d", item.m_level);
        } else {
          // The shared step of 26 below still applies, for a net move of 11: from the shop, the
          // description lands at 407 instead of 422.
          y -= 15;  // no level line: the description moves up
        }
      } else {
        Use(1, kLabel);
        DrawPlainString(x, y, "Time of action:");
        Use(1, kGreen);
        if (item.m_level == 1)
          DrawString(497, y, "%d minute", item.m_level);
        else
          DrawString(497, y, "%d minutes", item.m_level);
      }
      y += 26;
    }
    if (Font* f = FontOrDefault(6)) f->Select();
    e->SetColor4f(1, 1, 1, 1);
    DrawPlainStringWrapped(x, y, 270, description.c_str());
  } else {
    Use(1, kRed);
    // The closed notice uses fixed heights, as none of the lines that move y were drawn.
    DrawPlainString(x, 370, "Closed Item");
    if (Font* f = FontOrDefault(6)) f->Select();
    e->SetColor4f(1, 1, 1, 1);
    DrawPlainStringWrapped(x, 396, 270, "Open this item by purchasing previous items of the shop.");
  }

  e->SetColor4f(1, 1, 1, 1);
  if (picture) picture->Draw(620, 346);
  if (item.m_closed) {
    // Slightly transparent, so the item's picture still shows faintly through the overlay.
    e->SetColor4f(1, 1, 1, 0.9f);
    m_uiPictures[SP_SHOP_SLOT_CLOSED].Draw(620, 346);
    e->SetColor4f(1, 1, 1, 1);
  } else if (item.m_type == IT_SKIN || item.m_type == IT_UPGRADE) {
    // A lookup: showing a skin must not change the running game's powers.
    int kinds[3];
    const int count = SkinPowerKinds(item.m_subType, kinds);
    for (int i = 0; i < count; ++i) {
      // The range test comes first because the kind indexes g_bonusIcons. A skipped icon leaves
      // its place empty, since the position depends on i: 580, 545, 510 from right to left.
      if (kinds[i] < 0 || kinds[i] >= kBonusIconCount || !g_bonusIcons[kinds[i]]) continue;
      g_bonusIcons[kinds[i]]->Bind();
      e->DrawSprite(static_cast<float>(580 - 35 * i), 346, 32, 32, 0, 0, 1, 1);
    }
  }
}
