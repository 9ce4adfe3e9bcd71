// The shop screen on a recording engine and the real UI manager: entering
// from its three places, buying (refusals included), scrolling and picking.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TempGameFolder.h"
#include "engine/fx/RandFloat.h"
#include "engine/text/BitmapFont.h"
#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiManager.h"
#include "engine/framework/MouseEvent.h"
#include "frontend/shop/ShopFlow.h"
#include "frontend/shop/ShopScreen.h"
#include "frontend/shop/TableText.h"
#include "game/app/GameApp.h"
#include "game/app/GameHooks.h"
#include "game/app/GameState.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlowLink.h"
#include "game/hud/OverlayState.h"
#include "game/session/GameSession.h"
#include "support/MessageCapture.h"
#include "support/RecordingEngine.h"
#include "support/RecordingSprites.h"
#include "support/ResetModules.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

// Runs the shop with the real UI manager, small generated pictures and an engine that records its
// calls. A test arranges the profile, enters the shop, lets a frame lay out the visible cells and
// rows, and then sends mouse events or presses controls. The results are read from the profile,
// the scroll arrays, the shop's public fields and the recorded drawing. Picking depends on
// rectangles the last frame left behind, so the order of entry, scroll, frame and mouse matters
// throughout. A derived fixture adds fonts whose glyphs can be turned back into text, to check
// what the panel and the strip show.
const char* const kPictures[] = {
    "ui/shop/lifeValue.png", "ui/shop/item_slot.png", "ui/shop/item_slot_s.png", "ui/shop/item_slot_h.png",
    "ui/shop/shop_slot_s.png", "ui/shop/shop_slot_h.png", "ui/shop/shop_slot_closed.png",
    "ui/shop/upgradePlus.png", "ui/shop/shop_sign.png", "ui/shop/panel_player.png", "ui/shop/panel_list.png",
    "ui/shop/panel_strip.png", "ui/shop/panel_info.png", "ui/shop/arrow_u.png", "ui/shop/arrow_u_h.png",
    "ui/shop/arrow_d.png", "ui/shop/arrow_d_h.png", "ui/shop/arrow_l.png", "ui/shop/arrow_l_h.png",
    "ui/shop/arrow_r.png", "ui/shop/arrow_r_h.png", "ui/ask_dialog.png", "skins/shop_fireball.jpg",
    "skins/shop_burning.jpg", "skins/shop_iceblast.jpg", "skins/shop_rockgun.jpg"};

// Count how often each of the three ways out of the shop is taken. SetUp zeroes them and installs
// the functions that raise them.
int g_statsContinued, g_mapShown, g_levelsBegun;

// Builds a small game folder and a fresh profile for each test. The shop screen, its links and the
// engine pointer are globals, so both ends of a test reset them.
class ShopTest : public TempGameFolder {
 protected:
  void SetUp() override {
    TempGameFolder::SetUp();
    ResetModules();
    // The shop screen keeps its selection, hover and fade between visits. Renewing it stops one
    // test's selection from deciding what the next one enters with.
    RenewModuleObject(g_shopScreen);
    ResetShopLinks();
    g_pEngine = &m_engine;
    m_dir.MakeDir("ui");
    m_dir.MakeDir("ui/shop");
    m_dir.MakeDir("skins");
    // Each picture exists as a real file, so a message box raised in a test points at the shop and
    // not at the missing art.
    for (const char* p : kPictures) Picture(p, 8, 8);
    // Each skin has its own numbered folder and picture, both padded to two digits: skin 4 gives
    // skins/04/skinBigPic_04_0.png.
    for (int i = 0; i < kSkinIdCount; ++i) {
      char dir[32], name[64];
      std::snprintf(dir, sizeof dir, "skins/%02d", i);
      std::snprintf(name, sizeof name, "skins/%02d/skinBigPic_%02d_0.png", i, i);
      m_dir.MakeDir(dir);
      Picture(name, 8, 8);
    }
    // The shop's real layout is copied from the source tree, so control names and positions are
    // those the game uses.
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/content/ui/Shop.ui");
    std::stringstream text;
    text << in.rdbuf();
    std::ofstream(m_dir.Join("ui/Shop.ui")) << text.str();

    // The name decides the profile's file, which the tests look for as _save/Tester.pla.
    g_session.m_playerName = "Tester";
    g_session.m_profile.SetDefaults();
    g_session.m_lives = 3;
    g_statsContinued = g_mapShown = g_levelsBegun = 0;
    // Lambdas without captures, because the links are plain function pointers; that is also why
    // the counters are globals.
    g_pfnShopOnStatsContinue = [] { ++g_statsContinued; };
    g_pfnShopShowStageMap = [] { ++g_mapShown; };
    g_pfnShopBeginLevel = [] { ++g_levelsBegun; };
  }
  // Links are reset first so that clearing the screen cannot call into this test, and the pictures
  // are released while the engine pointer is still set.
  void TearDown() override {
    ResetFrontEndLinks();
    ResetLevelFlowLinks();
    g_pfnDrawShopPanels = nullptr;
    g_uiManager.Clear();
    g_shopScreen.ReleasePictures();
    g_pEngine = nullptr;
    ResetShopLinks();
  }

  // Writes a one-colour picture in the format its ending asks for, so that a reader that checks
  // the contents accepts it. Anything but .jpg is written as PNG.
  void Picture(const std::string& path, int w, int h) {
    picgen::Picture pic(w, h, picgen::MakeRgba(90, 60, 30));
    const std::string full = m_dir.Join(path);
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0)
      ASSERT_TRUE(picgen::WriteJpeg(pic, full, 90));
    else
      ASSERT_TRUE(picgen::WritePng(pic, full));
  }

  Profile& P() { return g_session.m_profile; }
  ShopScreen& S() { return g_shopScreen; }
  // Position of the first record of that type and subtype in the offer, or -1. Purchases change
  // the offer, so an index has to be looked up again after one.
  int Find(int type, int subType) {
    for (int i = 0; i < P().m_shopItems.GetSize(); ++i)
      if (P().m_shopItems[i].m_type == type && P().m_shopItems[i].m_subType == subType) return i;
    return -1;
  }
  // A dialog raises the manager's active layer above the screen's own layer 0.
  bool DialogOpen() const { return g_uiManager.m_activeLayer != 0; }
  bool BuyShown() {
    UiElement* e = g_uiManager.Find("buy");
    return e && !e->m_hidden;
  }
  // One frame, so the cells and rows the mouse picks exist.
  void Frame(float dt = 0.0f) { S().Update(dt); }
  // The middle of visible cell i / row i.
  void Cell(int i, int* x, int* y) {
    // i counts the cells laid out by the last frame, not the offer: the record is m_firstCell + i.
    // Without a frame after entry or scrolling the rectangle is missing or stale.
    const ShopRect& r = S().m_cellRects[i];
    *x = (r.left + r.right) / 2;
    *y = (r.top + r.bottom) / 2;
  }
  // The same for the owned list, where the record is m_firstRow + i.
  void Row(int i, int* x, int* y) {
    const ShopRect& r = S().m_rowRects[i];
    *x = (r.left + r.right) / 2;
    *y = (r.top + r.bottom) / 2;
  }
  // The move comes first because it sets what is under the mouse, and the button then acts on
  // that.
  void Press(int x, int y) {
    S().OnMouse(MOUSE_MOVE, x, y);
    S().OnMouse(MOUSE_LBUTTON_DOWN, x, y);
    S().OnMouse(MOUSE_LBUTTON_UP, x, y);
  }
  // Opens the question for the selected cell and answers "yes".
  void BuySelected() {
    // The handler opens a question and does not buy yet; the purchase is made by the "yes" below.
    // If no dialog opens, the assertion leaves this helper alone and the test goes on.
    OnShopBuy();
    ASSERT_TRUE(DialogOpen());
    g_uiManager.Click("yes");
  }

  RecordingEngine m_engine;
  MessageCapture m_boxes;
};

TEST_F(ShopTest, EnteringPausesOpensTheScreenAndBindsItsControls) {
  // Set beforehand so that the check below shows entry clearing it.
  g_session.m_levelComplete = 1;
  EnterShop();
  EXPECT_EQ(g_session.m_gameState, GS_SHOP);
  EXPECT_EQ(g_session.m_paused, 1);
  EXPECT_EQ(g_session.m_levelComplete, 0);
  // A control that is missing or has no callback would leave a dead button on the screen, so both
  // are checked for each name.
  for (const char* name : {"exit", "right", "left", "up", "down", "buy"}) {
    UiElement* e = g_uiManager.Find(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_NE(e->m_callback, nullptr) << name;
  }
  EXPECT_NE(g_uiManager.Find("shopScroll"), nullptr);
  EXPECT_NE(g_uiManager.Find("inventoryScroll"), nullptr);
  // The new player's offer: 20 cells of 84 pixels, one owned row.
  EXPECT_FLOAT_EQ(g_session.m_shopScroll[SCROLL_CONTENT], 20 * 84.0f);
  // The strip shows 348 pixels, so the furthest scroll is 1680 - 348 = 1332.
  EXPECT_FLOAT_EQ(g_session.m_shopScroll[SCROLL_MAX], 20 * 84.0f - 348.0f);
  // One row of 68 pixels fits the list's 248, so there is nothing to scroll and the maximum stays
  // at 0 instead of going negative.
  EXPECT_FLOAT_EQ(g_session.m_inventoryScroll[SCROLL_MAX], 0.0f);
  EXPECT_EQ(S().m_selectedCell, 1);
  EXPECT_TRUE(BuyShown());
  Frame(0.02f);
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ShopTest, EntryWearsTheSelectedSkinsRowAndScrollsToIt) {
  Profile& p = P();
  // Each skin goes in at the front, so the default skin's row is pushed back by one each time.
  for (int skin : {5, 6, 7, 8, 9}) {
    ShopItem s;
    s.Set(IT_SKIN, skin, 0);
    p.m_inventory.InsertAt(0, s);
  }
  p.m_selectedSkin = 0;  // the default skin's row is now the last, index 5
  // Points at the wrong row on purpose. Entry has to search for the row of the selected skin and
  // not trust the stored index.
  p.m_equippedIndex = 0;
  EnterShop();
  EXPECT_EQ(p.m_equippedIndex, 5);
  // 6 rows: content 408, maximum 408 - 248; 5 x 68 = 340 is clamped to 160.
  EXPECT_FLOAT_EQ(g_session.m_inventoryScroll[SCROLL_POS], 160.0f);
}

TEST_F(ShopTest, AnEmptyOfferOpensAndNothingCanBeBought) {
  P().m_shopItems.SetSize(0);
  S().m_selectedCell = 7;  // left from an earlier visit
  EnterShop();
  EXPECT_EQ(g_session.m_gameState, GS_SHOP);
  // -1 stands for no selection. The handlers called below must check it before they index the
  // empty offer.
  EXPECT_EQ(S().m_selectedCell, -1);
  EXPECT_FALSE(BuyShown());
  Frame(0.02f);
  EXPECT_EQ(S().m_cellRects.GetSize(), 0);
  Press(400, 250);
  OnShopBuy();
  // The answer is given although no question was asked, so the purchase itself has to check the
  // selection again.
  OnPurchaseYes();
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(P().m_money, 0);
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ShopTest, ASelectionPastASmallerOfferIsClampedOnEntry) {
  // The old selection 12 is past the end of three records and comes down to the last one, 2. With
  // one record and no selection, entry picks 0.
  P().m_shopItems.SetSize(3);
  S().m_selectedCell = 12;
  EnterShop();
  EXPECT_EQ(S().m_selectedCell, 2);
  P().m_shopItems.SetSize(1);
  S().m_selectedCell = -1;
  EnterShop();
  EXPECT_EQ(S().m_selectedCell, 0);
}

TEST_F(ShopTest, BuyingWithoutEnoughMoneyIsRefusedAndChangesNothing) {
  // One coin short of the life's price of 25000, so a comparison that is off by one would sell it.
  P().m_money = 24999;
  EnterShop();
  S().m_selectedCell = Find(IT_LIFE, 4);
  OnShopBuy();
  ASSERT_TRUE(DialogOpen());
  // A refusal is a note with "ok". There is no "yes" in it, so the purchase cannot be reached from
  // here.
  EXPECT_NE(g_uiManager.Find("ok"), nullptr);
  EXPECT_EQ(g_uiManager.Find("yes"), nullptr);
  g_uiManager.Click("ok");
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(P().m_money, 24999);
  EXPECT_EQ(P().m_initialLives, 3);
  EXPECT_EQ(g_session.m_lives, 3);
  // The refused purchase saved nothing either.
  EXPECT_FALSE(Exists("_save/Tester.pla"));
}

// Money is plentiful, so the closed mark alone has to stop the purchase, on each way to it: double
// click, button, handler and answer.
TEST_F(ShopTest, AClosedCellCannotBeBoughtByAnyPath) {
  P().m_money = 1000000;
  EnterShop();
  const int closed = Find(IT_SKIN, 4);
  ASSERT_GE(closed, 0);
  ASSERT_EQ(P().m_shopItems[closed].m_closed, 1);
  // Scrolling by whole cells puts the closed one at the strip's left edge, where it becomes
  // visible cell 0.
  g_session.m_shopScroll[SCROLL_POS] = 84.0f * closed;
  Frame();
  int x, y;
  Cell(0, &x, &y);
  // First press selects it, the second (a "double click") would buy an open one.
  Press(x, y);
  EXPECT_EQ(S().m_selectedCell, closed);
  EXPECT_FALSE(BuyShown());
  Press(x, y);
  EXPECT_FALSE(DialogOpen());
  // "buy" pressed anyway, and the answer given without a question.
  OnShopBuy();
  EXPECT_FALSE(DialogOpen());
  // The button is hidden at this point, but pressing it by name can still reach its callback, so
  // hiding it is not what protects the closed cell.
  g_uiManager.Click("buy");
  EXPECT_FALSE(DialogOpen());
  OnPurchaseYes();
  EXPECT_EQ(P().m_money, 1000000);
  // The one row is the default skin each new profile owns.
  EXPECT_EQ(P().m_inventory.GetSize(), 1);
  EXPECT_EQ(P().m_shopItems[closed].m_type, IT_SKIN);
}

TEST_F(ShopTest, BuyingASkinWearsItAndTheNextSkinsLockFadesOut) {
  // The skin costs 15000, which leaves 5000.
  P().m_money = 20000;
  EnterShop();
  const int cell = Find(IT_SKIN, 1);
  const int next = Find(IT_SKIN, 4);
  S().m_selectedCell = cell;
  BuySelected();
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(P().m_money, 5000);
  EXPECT_EQ(P().m_selectedSkin, 1);
  EXPECT_EQ(P().m_inventory[0].m_subType, 1);
  // The sold cell does not vanish: an upgrade takes its place in the offer, so the indices of the
  // cells after it stay the same.
  EXPECT_EQ(P().m_shopItems[cell].m_type, IT_UPGRADE);
  EXPECT_EQ(P().m_shopItems[next].m_closed, 0);
  // The record under the old selection has changed, so selection and hover are dropped. A further
  // click cannot buy the replacement unseen.
  EXPECT_EQ(S().m_selectedCell, -1);
  EXPECT_EQ(S().m_hoverCell, -1);
  // The purchase opened the next skin; the fade belongs to that cell, not to the one just sold.
  ASSERT_EQ(S().m_fadeActive, 1);
  EXPECT_EQ(S().m_fadeIndex, next);

  // Scroll the opened skin into view and watch its lock's alpha fall.
  g_session.m_shopScroll[SCROLL_POS] = 84.0f * next;
  // Draws one frame and returns the opacity of the fading lock, or -1 when none was drawn. It
  // takes the last colour with full red and an opacity strictly between 0 and 1 that is not the
  // steady 0.9.
  auto lockAlpha = [&](float dt) {
    m_engine.Clear();
    Frame(dt);
    float alpha = -1;
    for (const EngineCall& c : m_engine.Calls("SetColor4f"))
      // Closed cells further on draw their locks at 0.9.
      if (c.args[0] == 1 && c.args[3] > 0 && c.args[3] < 1 && std::fabs(c.args[3] - 0.9f) > 1e-4f) alpha = c.args[3];
    return alpha;
  };
  // The fade lasts 3 seconds and starts at 0.9: after 1.5 seconds half is left, 0.45, and after
  // 2.25 seconds a quarter, 0.225.
  EXPECT_NEAR(lockAlpha(1.5f), 0.9f * 0.5f, 1e-4);
  EXPECT_NEAR(lockAlpha(0.75f), 0.9f * 0.25f, 1e-4);
  // 1.5 + 0.75 + 0.8 = 3.05 seconds in total.
  EXPECT_EQ(lockAlpha(0.8f), -1.0f);  // 3 s are over: no lock drawn
  EXPECT_EQ(S().m_fadeActive, 0);
}

TEST_F(ShopTest, ALifeUpgradeGivesOneMoreLifeAndIsSaved) {
  P().m_money = 30000;
  EnterShop();
  S().m_selectedCell = Find(IT_LIFE, 4);
  BuySelected();
  // The purchase raises both the lives of the running game and the number later games start with.
  EXPECT_EQ(g_session.m_lives, 4);
  EXPECT_EQ(P().m_initialLives, 4);
  // The offer moves on to the next life upgrade at a higher price, so this purchase cannot simply
  // be repeated for 25000.
  const int cell = Find(IT_LIFE, 5);
  ASSERT_GE(cell, 0);
  EXPECT_EQ(P().m_shopItems[cell].m_price, 32000);
  // The profile file follows the purchase: money 5000, initial lives 4.
  std::vector<unsigned char> body = ReadAll("_save/Tester.pla");
  ASSERT_GE(body.size(), 8u);
  // The amount is stored lowest byte first: 5000 is 0x1388, so the bytes are 0x88, 0x13 and 0. The
  // lives follow at byte 4.
  EXPECT_EQ(body[0] | body[1] << 8 | body[2] << 16, 5000);
  EXPECT_EQ(body[4], 4);
}

TEST_F(ShopTest, ABoughtPowerUpIsOwnedAndWaitsForTheNextLevel) {
  P().m_money = 600;
  EnterShop();
  S().m_selectedCell = Find(IT_BONUS, 2);
  BuySelected();
  EXPECT_EQ(P().m_money, 100);
  // Unlike a skin, a bought power-up leaves no successor, so the offer shrinks by one.
  EXPECT_EQ(Find(IT_BONUS, 2), -1);
  // New goods go in at the top of the owned list, which is why the equipped row's index must be
  // moved along with them.
  ASSERT_EQ(P().FirstOwnedBonus(), 0);
  EXPECT_EQ(P().m_inventory[0].m_type, IT_BONUS);
  // The equipped skin's record moved down one row.
  EXPECT_EQ(P().m_equippedIndex, 1);
  EXPECT_EQ(P().m_inventory[P().m_equippedIndex].m_type, IT_SKIN);
  // The next level start arms it to fire 45 s in.
  g_gameApp.ArmTimedItem();
  // The armed item is the power-up's subtype, the 2 that was bought.
  EXPECT_EQ(g_session.m_timedItem, 2);
  EXPECT_FLOAT_EQ(g_session.m_timedItemDelay, 45.0f);
  // Limits follow the smaller offer at once.
  EXPECT_FLOAT_EQ(g_session.m_shopScroll[SCROLL_CONTENT], 19 * 84.0f);
  // Two rows now, the power-up and the skin, at 68 pixels each.
  EXPECT_FLOAT_EQ(g_session.m_inventoryScroll[SCROLL_CONTENT], 2 * 68.0f);
}

TEST_F(ShopTest, ScrollButtonsMoveWhileHeldAndStopAtTheLimits) {
  EnterShop();
  float* strip = g_session.m_shopScroll;
  float* list = g_session.m_inventoryScroll;
  // Pressing an arrow sets a speed and moves nothing yet. The frames do the moving, here 300 x 0.5
  // = 150 pixels.
  g_uiManager.Click("right");
  EXPECT_FLOAT_EQ(strip[SCROLL_SPEED], 300.0f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(strip[SCROLL_POS], 150.0f);
  // Ten seconds would give 3000 more pixels; the position stops at the maximum while the speed is
  // still set.
  Frame(10.0f);
  EXPECT_FLOAT_EQ(strip[SCROLL_POS], strip[SCROLL_MAX]);
  // The release is far away from the arrow. It must stop the scroll wherever it happens, or a
  // mouse dragged off the button would leave it running.
  S().OnMouse(MOUSE_LBUTTON_UP, 10, 10);
  EXPECT_FLOAT_EQ(strip[SCROLL_SPEED], 0.0f);
  g_uiManager.Click("left");
  Frame(10.0f);
  EXPECT_FLOAT_EQ(strip[SCROLL_POS], 0.0f);
  // The list has nowhere to go with one row.
  g_uiManager.Click("down");
  EXPECT_FLOAT_EQ(list[SCROLL_SPEED], 200.0f);
  Frame(1.0f);
  // The speed was accepted, but the maximum is 0, so the position cannot leave it.
  EXPECT_FLOAT_EQ(list[SCROLL_POS], 0.0f);
  g_uiManager.Click("up");
  EXPECT_FLOAT_EQ(list[SCROLL_SPEED], -200.0f);
}

TEST_F(ShopTest, TheWheelScrollsTheListOnly) {
  // Nine power-ups and the default skin make ten rows, enough for the list to scroll.
  for (int i = 0; i < 9; ++i) {
    ShopItem b;
    b.Set(IT_BONUS, 2, 500);
    P().m_inventory.InsertAt(0, b);
  }
  EnterShop();
  // Entry scrolled to the worn skin's row, so the position is put back to the top for round
  // numbers.
  g_session.m_inventoryScroll[SCROLL_POS] = 0.0f;
  const float stripBefore = g_session.m_shopScroll[SCROLL_POS];
  // For a wheel event the last argument carries the turn and not a height. 120 units move the list
  // by 30 pixels, the other way round in sign.
  S().OnMouse(MOUSE_WHEEL, 400, -120);  // wheel towards the player
  EXPECT_FLOAT_EQ(g_session.m_inventoryScroll[SCROLL_POS], 30.0f);
  // 480 would move back by 120 pixels from 30, so the position is held at 0.
  S().OnMouse(MOUSE_WHEEL, 400, 480);
  EXPECT_FLOAT_EQ(g_session.m_inventoryScroll[SCROLL_POS], 0.0f);
  S().OnMouse(MOUSE_WHEEL, 400, -100000);
  // Ten rows take 680 pixels, of which 248 are shown, leaving 432 as the furthest position.
  EXPECT_FLOAT_EQ(g_session.m_inventoryScroll[SCROLL_POS], 10 * 68.0f - 248.0f);
  EXPECT_FLOAT_EQ(g_session.m_shopScroll[SCROLL_POS], stripBefore);
}

// Numbers of offered and owned records, and the furthest scroll each should give.
struct LimitCase {
  int shopCount, ownedCount;
  float stripMax, listMax;
};

TEST_F(ShopTest, ScrollLimitsFollowTheCounts) {
  // Content less view, never below 0: 5 cells give 420 - 348 = 72 and 4 rows 272 - 248 = 24, while
  // 4 cells (336) and 3 rows (204) still fit.
  const LimitCase cases[] = {{0, 1, 0, 0}, {4, 3, 0, 0}, {5, 4, 72, 24}, {20, 10, 1332, 432}};
  for (const LimitCase& c : cases) {
    P().m_shopItems.SetSize(c.shopCount);
    P().m_inventory.SetSize(c.ownedCount);
    // Both positions start out of range, one above and one below, so updating the limits has to
    // pull them back at once and not wait for the next scroll.
    g_session.m_shopScroll[SCROLL_POS] = 5000.0f;
    g_session.m_inventoryScroll[SCROLL_POS] = -20.0f;
    S().UpdateScrollLimits();
    EXPECT_FLOAT_EQ(g_session.m_shopScroll[SCROLL_MAX], c.stripMax) << c.shopCount;
    EXPECT_FLOAT_EQ(g_session.m_inventoryScroll[SCROLL_MAX], c.listMax) << c.ownedCount;
    EXPECT_FLOAT_EQ(g_session.m_shopScroll[SCROLL_POS], c.stripMax);
    EXPECT_FLOAT_EQ(g_session.m_inventoryScroll[SCROLL_POS], 0.0f);
  }
}

TEST_F(ShopTest, PickingFindsTheScrolledCellAndADoubleClickAsksToBuy) {
  P().m_money = 100000;
  EnterShop();
  g_session.m_shopScroll[SCROLL_POS] = 100.0f;  // cell 1 first, cut 16 pixels
  Frame();
  EXPECT_EQ(S().m_firstCell, 1);
  const ShopRect& r = S().m_cellRects[0];
  // The strip starts at 347, 16 pixels of the first cell are scrolled away, and the cell is inset
  // by 2, which gives 333.
  EXPECT_EQ(r.left, 347 - 16 + 2);
  EXPECT_EQ(r.top, 219);
  EXPECT_EQ(r.right, r.left + 83);
  EXPECT_EQ(r.bottom, 294);
  int x, y;
  Cell(1, &x, &y);
  S().OnMouse(MOUSE_MOVE, x, y);
  // Visible cell 1 is record 2, because record 1 is the first one drawn.
  EXPECT_EQ(S().m_hoverCell, 2);
  EXPECT_EQ(S().m_panelVisible, 1);
  EXPECT_EQ(S().m_shownFromShop, 1);
  // Left of the strip's edge nothing is picked, though a cell is drawn there.
  S().OnMouse(MOUSE_MOVE, 340, y);
  EXPECT_EQ(S().m_hoverCell, -1);
  Press(x, y);
  EXPECT_EQ(S().m_selectedCell, 2);
  EXPECT_FALSE(DialogOpen());
  // The press on a cell that is already selected asks at once, without waiting for the release.
  S().OnMouse(MOUSE_LBUTTON_DOWN, x, y);
  EXPECT_TRUE(DialogOpen());
  EXPECT_NE(g_uiManager.Find("yes"), nullptr);
  // While the question is open the strip is not picked.
  S().OnMouse(MOUSE_MOVE, 10, 10);
  EXPECT_EQ(S().m_selectedCell, 2);
}

// The program's own mouse dispatch in the shop's state, with the links
// start-up installs: a click on the first cell picks it, a second asks to buy.
TEST_F(ShopTest, TheProgramsMouseReachesTheShopThroughStartUpsLinks) {
  // Replaces the fixture's direct calls with the links the program uses, so this test covers the
  // dispatch that the others skip by calling the shop screen itself.
  InstallShopLinks();
  P().m_money = 30000;
  OnMapShop();
  Frame();
  // Entry selects cell 1, so the click on cell 0 below has to change something to pass.
  ASSERT_EQ(S().m_selectedCell, 1);
  int x, y;
  Cell(0, &x, &y);
  // The same three events as the fixture's helper, but sent to the application, which has to pass
  // them on because the state is GS_SHOP.
  const auto press = [](int px, int py) {
    g_gameApp.OnMouse(MOUSE_MOVE, px, py);
    g_gameApp.OnMouse(MOUSE_LBUTTON_DOWN, px, py);
    g_gameApp.OnMouse(MOUSE_LBUTTON_UP, px, py);
  };
  press(x, y);
  EXPECT_EQ(S().m_selectedCell, 0) << "the life upgrade";
  EXPECT_TRUE(BuyShown());
  // The second press repeats the first one exactly; it asks to buy because the cell is selected by
  // now.
  press(x, y);
  ASSERT_TRUE(DialogOpen()) << "the purchase question";
  g_uiManager.Click("yes");
  EXPECT_EQ(P().m_initialLives, 4);
  EXPECT_EQ(P().m_money, 5000);
}

TEST_F(ShopTest, ClickingAnOwnedSkinWearsItAndABonusRowDoesNot) {
  ShopItem skin, bonus;
  skin.Set(IT_SKIN, 7, 0);
  bonus.Set(IT_BONUS, 5, 500);
  P().m_inventory.InsertAt(0, skin);
  P().m_inventory.InsertAt(0, bonus);  // rows: bonus, skin 7, skin 0
  EnterShop();
  // Set after entry, which may scroll to the worn skin, so that visible row and list index are the
  // same.
  g_session.m_inventoryScroll[SCROLL_POS] = 0.0f;
  Frame();
  ASSERT_EQ(S().m_rowRects.GetSize(), 3);
  int x, y;
  Row(0, &x, &y);
  Press(x, y);
  EXPECT_EQ(S().m_hoverRow, 0);
  EXPECT_EQ(S().m_shownFromShop, 0);
  // A power-up cannot be worn. The click shows it in the panel and leaves the skin as it was.
  EXPECT_EQ(P().m_selectedSkin, 0);
  EXPECT_FALSE(BuyShown());  // hidden while a row is under the mouse
  Row(1, &x, &y);
  Press(x, y);
  EXPECT_EQ(P().m_selectedSkin, 7);
  // The skin and the index of its row change together; the index is what marks the worn row.
  EXPECT_EQ(P().m_equippedIndex, 1);
  // A point outside the list ends the hover, and "buy" returns for the offer's selection.
  S().OnMouse(MOUSE_MOVE, 700, 580);
  EXPECT_EQ(S().m_hoverRow, -1);
  EXPECT_TRUE(BuyShown());
}

TEST_F(ShopTest, ShowingASkinLeavesTheSessionsSkinPowersAlone) {
  EnterShop();
  // Values that showing a skin could plausibly overwrite, chosen so that a change in any of them
  // is noticed.
  g_session.m_skinBonusKindCount = 1;
  g_session.m_skinBonusKinds[0] = 5;
  g_session.m_moneyBonusPercent = 0.0f;
  g_session.m_skinPowerTime = 42.0f;
  g_session.m_eagleEyeOn = 0;
  // Put straight into the panel, without hovering, so that skins the player may not own can be
  // shown.
  S().m_shownItem.Set(IT_SKIN, 17, 90000);
  S().m_shownFromShop = 1;
  S().m_panelVisible = 1;
  Frame();
  // An upgrade's text also depends on a skin, so it takes the same path through the powers and is
  // checked too.
  S().m_shownItem.Set(IT_UPGRADE, 13, 9000);
  Frame();
  EXPECT_EQ(g_session.m_skinBonusKindCount, 1);
  EXPECT_EQ(g_session.m_skinBonusKinds[0], 5);
  EXPECT_FLOAT_EQ(g_session.m_skinPowerTime, 42.0f);
  EXPECT_FLOAT_EQ(g_session.m_moneyBonusPercent, 0.0f);
  EXPECT_EQ(g_session.m_eagleEyeOn, 0);
}

TEST_F(ShopTest, AnUnknownItemTypeIsDrawnWithTheLifePictureAndNoMessageBox) {
  ShopItem odd;
  // 9 is not a known type. The record is placed in both lists, since offer and owned rows are
  // drawn separately.
  odd.Set(9, 1, 100);
  P().m_shopItems.InsertAt(0, odd);
  P().m_inventory.InsertAt(0, odd);
  EnterShop();
  // Several frames, because a complaint made while drawing would otherwise repeat with each one;
  // the flag below remembers that it was logged.
  for (int i = 0; i < 5; ++i) Frame(0.02f);
  EXPECT_EQ(m_boxes.Count(), 0u);
  EXPECT_EQ(S().m_unknownTypeLogged, 1);
  String name, description;
  // The address is compared, so it must be the shared life picture itself and not a copy.
  EXPECT_EQ(S().GetItemData(9, 1, &name, &description, 1), &S().m_uiPictures[SP_LIFE_VALUE]);
  EXPECT_STREQ(name.c_str(), "Unknown Item");
}

TEST_F(ShopTest, ItemTextsFillTableLinesWithoutFormats) {
  // Names and descriptions are matched by position, so the skin number is the index: Plain is 0,
  // Hawk 1, Frost 2 and Goldie 3.
  g_session.m_skinNames.Add(String("Plain"));
  for (const char* n : {"Hawk", "Frost", "Goldie"}) g_session.m_skinNames.Add(String(n));
  for (const char* d : {"", "Sees far.", "Cold.", "Earns %d%% more money. %s %n"})
    g_session.m_skinDescriptions.Add(String(d));
  g_session.m_itemStrings.Add(String("Start with %d lives, not %d."));
  g_session.m_itemStrings.Add(String("%s to level %d."));
  g_session.m_itemStrings.Add(String("%s earns %d%%."));
  g_session.m_bonusDescriptions.SetSize(3);
  g_session.m_bonusDescriptions[2] = "Burns %s gems.";
  EnterShop();
  String name, text;
  S().GetItemData(IT_SKIN, 3, &name, &text, 2);
  EXPECT_STREQ(name.c_str(), "Goldie");
  // The number is filled in and the doubled sign becomes one, but "%s" and "%n" come from the
  // table and have no value, so they must stay plain text.
  EXPECT_STREQ(text.c_str(), "Earns 30% more money. %s %n");
  S().GetItemData(IT_LIFE, 5, &name, &text, 1);
  // The second number is the one before: 5 lives instead of 5 - 1 = 4.
  EXPECT_STREQ(text.c_str(), "Start with 5 lives, not 4.");
  S().GetItemData(IT_UPGRADE, 1, &name, &text, 3);
  EXPECT_STREQ(name.c_str(), "Hawk Upgrade 3");
  EXPECT_STREQ(text.c_str(), "Hawk to level 3.");
  S().GetItemData(IT_UPGRADE, 3, &name, &text, 3);
  // Skin 3 earns ten percent more with each level: 30 at level 2 above, 40 at level 3.
  EXPECT_STREQ(text.c_str(), "Goldie earns 40%.");
  S().GetItemData(IT_BONUS, 2, &name, &text, 1);
  // A power-up's line is shown as it is, with no value filled in.
  EXPECT_STREQ(text.c_str(), "Burns %s gems.");
  // A skin without a description line (or beyond the table) has none, and its upgrade neither.
  S().GetItemData(IT_UPGRADE, 0, &name, &text, 2);
  EXPECT_STREQ(text.c_str(), "");
  // There are four descriptions, so 12 is past the end; the text must come back empty and not keep
  // the last call's.
  S().GetItemData(IT_SKIN, 12, &name, &text, 1);
  EXPECT_STREQ(text.c_str(), "");
}

TEST(TableText, PlaceholdersTakeTheGivenValuesOnly) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // Values are taken by position, whatever the letter: in "%d %d %d" the second place receives
  // "Hawk", and the third stays because no value is left.
  const TableValue v[] = {7, "Hawk"};
  const Case cases[] = {{"%d and %s", "7 and Hawk"}, {"%s then %d", "7 then Hawk"},
                        {"100%% sure", "100% sure"}, {"%d %d %d", "7 Hawk %d"},
                        {"%n%x%-5d%", "%n%x%-5d%"},  {"", ""}};
  for (const Case& c : cases) EXPECT_STREQ(FillTableLine(c.line, v, 2).c_str(), c.expected) << c.line;
  EXPECT_STREQ(FillTableLine(nullptr, v, 2).c_str(), "");
  // With a count of 0 the array is never read, so a null pointer is acceptable.
  EXPECT_STREQ(FillTableLine("%d", nullptr, 0).c_str(), "%d");
}

TEST_F(ShopTest, EachExitSavesAndGoesBackWhereTheShopWasEntered) {
  EnterShop();
  // Drops the calls made on entry, so the states found below were set by leaving.
  m_engine.Clear();
  g_uiManager.Click("exit");
  EXPECT_EQ(g_statsContinued, 1);
  EXPECT_TRUE(Exists("_save/Tester.pla"));
  bool alphaOn = false;
  // The last setting decides what the next screen draws with, so later calls overwrite the result
  // of earlier ones.
  for (const EngineCall& c : m_engine.Calls("SetState"))
    if (c.args[0] == ES_ALPHA_TEST) alphaOn = c.args[1] != 0;
  EXPECT_TRUE(alphaOn);
  // Leaving also frees the big skin pictures, which the next entry has to load again.
  EXPECT_EQ(S().m_skinPictures[0].m_tiles.GetSize(), 0);

  g_session.m_mapMode = 1;
  OnMapShop();
  g_uiManager.Click("exit");
  EXPECT_EQ(g_mapShown, 1);
  // Entering from the map and going back must not change which kind of map is shown.
  EXPECT_EQ(g_session.m_mapMode, 1);
  EXPECT_EQ(g_statsContinued, 1);

  // The remaining two entrances run through the links, so these are installed here.
  InstallShopLinks();
  RunEnterShop();  // "shop" of the statistics screen
  EXPECT_EQ(g_session.m_gameState, GS_SHOP);
  g_uiManager.Click("exit");
  EXPECT_EQ(g_statsContinued, 2);
  RunLoseLifeShop();
  EXPECT_EQ(g_session.m_gameState, GS_SHOP);
  g_uiManager.Click("exit");
  EXPECT_EQ(g_session.m_gameState, GS_LEVEL);
  // The shop after a lost life leads straight into play. The other two counters must not have
  // moved on this way out.
  EXPECT_EQ(g_levelsBegun, 1);
  EXPECT_EQ(g_mapShown, 1);
}


TEST_F(ShopTest, ASingleRecordOfferIsSelectedOnEntryButAPurchaseClearsIt) {
  P().m_shopItems.SetSize(1);  // the life upgrade alone
  P().m_money = 100000;
  S().m_selectedCell = -1;
  EnterShop();
  ASSERT_EQ(S().m_selectedCell, 0);
  BuySelected();
  EXPECT_EQ(P().m_initialLives, 4);
  // Entry corrects a missing selection to 0, a purchase must not: the upgrade's successor sits in
  // the same cell and would otherwise be ready to buy.
  EXPECT_EQ(S().m_selectedCell, -1);
  // Moving the mouse afterwards does not bring the selection back.
  Frame();
  S().OnMouse(MOUSE_MOVE, 700, 580);
  EXPECT_EQ(S().m_selectedCell, -1);
  EXPECT_EQ(S().m_panelVisible, 0);
  EXPECT_FALSE(BuyShown());
}

TEST_F(ShopTest, ARowWhoseTopLiesOnTheListsBottomIsDrawnAndPicked) {
  // Seven power-ups and the skin make 8 rows, 544 pixels, so the list can scroll up to 296 and the
  // position used below is in range.
  for (int i = 0; i < 7; ++i) {
    ShopItem b;
    b.Set(IT_BONUS, 5, 500);
    P().m_inventory.InsertAt(0, b);
  }
  EnterShop();
  // 92 = 68 + 24: row 1 first, its top at 226 - 24; row 5's top at 202 + 4 x 68 = 474.
  g_session.m_inventoryScroll[SCROLL_POS] = 92.0f;
  Frame();
  EXPECT_EQ(S().m_firstRow, 1);
  // Four rows cover most of the view; the fifth is laid out because its top lies exactly on the
  // bottom edge, 226 + 248 = 474, which still counts as inside.
  ASSERT_EQ(S().m_rowRects.GetSize(), 5);
  EXPECT_EQ(S().m_rowRects[0].top, 202);
  EXPECT_EQ(S().m_rowRects[4].top, 474);
  S().OnMouse(MOUSE_MOVE, 150, 474);
  // The fifth visible row is record 1 + 4.
  EXPECT_EQ(S().m_hoverRow, 5);
  // One pixel further down is outside the list.
  S().OnMouse(MOUSE_MOVE, 150, 475);
  EXPECT_EQ(S().m_hoverRow, -1);
}

// The script hook is a plain function pointer and cannot capture, so its lambda reaches the test's
// list through this pointer. It is valid while that test runs.
std::vector<std::pair<float, float>>* g_smokePoints;

TEST_F(ShopTest, BorderSmokeTopAndBottomShareTheirPointsAndSoDoTheSides) {
  std::vector<std::pair<float, float>> points;
  g_smokePoints = &points;
  void (*saved)(const char*) = g_pfnCallScript;
  // Notes where the effects cursor stood at each smoke effect; other scripts are ignored. The
  // previous hook is put back before the points are compared.
  g_pfnCallScript = [](const char* name) {
    if (std::string(name) == "EF_ShopSmoke_2d") g_smokePoints->emplace_back(g_pEngine->m_efCursor2d[0], g_pEngine->m_efCursor2d[1]);
  };
  SetRandFloatState(12345);
  S().m_smokeTimer = 0.5f;
  // 0.5 - 0.2 leaves 0.3, so nothing may be spawned yet and no random number drawn, or the
  // sequence compared below would shift.
  S().SpawnBorderSmoke(0.2f);  // not out yet
  EXPECT_TRUE(points.empty());
  EXPECT_FLOAT_EQ(S().m_smokeTimer, 0.3f);
  // Uses up the remaining 0.3 exactly. Reaching 0 is enough to spawn, and the timer starts again
  // at 1.
  S().SpawnBorderSmoke(0.3f);
  g_pfnCallScript = saved;
  EXPECT_FLOAT_EQ(S().m_smokeTimer, 1.0f);

  // The same draws again give the expected points: one step per pair.
  SetRandFloatState(12345);
  std::vector<std::pair<float, float>> expected;
  // Each step is 40 to 60 pixels, cut to a whole number, and drawn once per pair. The draw that
  // runs past the edge also counts: skipping it would shift all points on the sides.
  for (int x = 0; x < 795; x += static_cast<int>(40 + 20 * RandFloat())) {
    expected.emplace_back(static_cast<float>(x), 10.0f);
    expected.emplace_back(static_cast<float>(x), 590.0f);
  }
  for (int y = 0; y < 600; y += static_cast<int>(40 + 20 * RandFloat())) {
    expected.emplace_back(10.0f, static_cast<float>(y));
    expected.emplace_back(790.0f, static_cast<float>(y));
  }
  EXPECT_EQ(points, expected);
}

// The item panel read back from its glyphs: font i draws glyphs 8 + i wide,
// so every string also tells its font.
class ShopTextTest : public ShopTest {
 protected:
  // The widest font has 14 pixel glyphs, and 96 of them take 1344 pixels, so each font fits one
  // row of the texture.
  static const int kFontTextureWidth = 2048;
  void SetUp() override {
    ShopTest::SetUp();
    m_sprites.reset(new RecordingSprites(m_engine));
    for (int i = 0; i < 7; ++i) {
      FontGlyphTable t;
      t.Clear();
      t.first = 32;
      t.count = 96;
      for (int c = 0; c < t.count; ++c) {
        // Glyphs lie side by side without gaps, so a glyph's texture position divided by its width
        // gives its index back.
        t.x[c] = static_cast<uint16_t>(c * (8 + i));
        t.y[c] = 0;
        t.w[c] = static_cast<uint8_t>(8 + i);
        t.h[c] = 16;
      }
      m_fonts[i].reset(new BitmapFont);
      m_fonts[i]->SetGlyphs(t, kFontTextureWidth, 32);
      g_fonts[i] = m_fonts[i].get();
    }
    // Skin 3 has its own name and a description with a number, because its text is built
    // differently from the others'.
    for (int i = 0; i < kSkinIdCount; ++i) g_session.m_skinNames.Add(String(i == 3 ? "Goldie" : "Skin"));
    for (int i = 0; i < kSkinIdCount; ++i) g_session.m_skinDescriptions.Add(String(i == 3 ? "Gold %d" : "Fast"));
    for (const char* line : {"Lives %d", "Up %s %d", "Up %s %d"}) g_session.m_itemStrings.Add(String(line));
  }
  // The font pointers are cleared before m_fonts frees the fonts, and the sprites go before the
  // base class takes the engine pointer away.
  void TearDown() override {
    for (Font*& f : g_fonts) f = nullptr;
    SetCurrentFont(nullptr);
    m_sprites.reset();
    ShopTest::TearDown();
  }
  // One drawn string with the position of its first glyph and the index of its font; the font is
  // -1 until a glyph has been seen.
  struct Text {
    std::string text;
    float x, y;
    int font;
  };
  // Collects the glyphs between the begin and end of each run into one string. Glyphs drawn
  // outside a run are ignored, and a run without glyphs remains as an empty text.
  std::vector<Text> Texts() const {
    std::vector<Text> out;
    bool open = false;
    for (const EngineCall& c : m_engine.calls) {
      if (c.op == "GlyphRun.Begin") {
        out.push_back({"", 0, 0, -1});
        open = true;
      } else if (c.op == "GlyphRun.End") {
        open = false;
      } else if (c.op == "Glyph" && open) {
        Text& t = out.back();
        const int w = static_cast<int>(c.args[2]);
        if (t.text.empty()) {
          t.x = c.args[0];
          t.y = c.args[1];
          t.font = w - 8;
        }
        // Turns the texture position back into a character. In font 2, 10 wide, "A" is glyph 33 at
        // x 330: 330 / 2048 x 2048 / 10 = 33, and 32 + 33 = 65. Rounding absorbs the error of the
        // division.
        t.text += static_cast<char>(32 + std::lround(c.args[4] * kFontTextureWidth / w));
      }
    }
    return out;
  }
  // Where `text` was drawn in the item panel (x at or right of 337, y from 346), or y -1.
  float PanelY(const std::string& text) const {
    // Names also appear in the cells and the list, so the position is what picks out the panel's
    // own text. The first match wins.
    for (const Text& t : Texts())
      if (t.text == text && t.x >= 337 && t.y >= 346) return t.y;
    return -1;
  }
  // Fills the panel by hand and draws it alone, so the recorded calls hold nothing but the panel.
  // The level is set after Set, which takes no level and so cannot overwrite it.
  void ShowItem(int type, int subType, int level, bool fromShop) {
    S().m_shownItem.Set(type, subType, 100);
    S().m_shownItem.m_level = level;
    S().m_shownFromShop = fromShop;
    S().m_panelVisible = 1;
    m_engine.Clear();
    S().DrawItemInfo();
  }
  std::unique_ptr<RecordingSprites> m_sprites;
  std::unique_ptr<BitmapFont> m_fonts[7];
};

// A half-scrolled strip keeps its cells, their frames and prices between
// its left edge and the right arrow; at rest the five whole cells show all.
TEST_F(ShopTextTest, TheStripDrawsNothingOutsideItsViewAtAnyScroll) {
  P().m_money = 100000;
  EnterShop();
  // 421 pixels, room for five cells of 84 and one pixel over.
  const float viewLeft = 347, viewRight = 768;
  // At rest, partly into the first cell, one pixel before a cell boundary, just past one, further
  // along, and at the furthest position for 20 cells.
  for (float scroll : {0.0f, 40.0f, 83.0f, 100.0f, 700.0f, 1332.0f}) {
    g_session.m_shopScroll[SCROLL_POS] = scroll;
    // DrawCatalog runs without a frame, so the first cell is worked out here: 100 / 84 gives 1,
    // 700 / 84 gives 8. Hovering it and selecting the next puts both kinds of frame near the cut
    // edge.
    S().m_hoverCell = S().m_firstCell = static_cast<int>(scroll / 84);
    S().m_selectedCell = S().m_hoverCell + 1;
    m_engine.Clear();
    S().DrawCatalog();
    std::vector<EngineCall> sprites = m_engine.Calls("DrawSprite");
    ASSERT_GE(sprites.size(), 2u);
    // The two faint quads beside the ends come first and lie outside by design.
    for (size_t i = 2; i < sprites.size(); ++i) {
      const std::vector<float>& a = sprites[i].args;
      EXPECT_GE(a[0], viewLeft) << "scroll " << scroll << ", sprite " << i;
      EXPECT_LE(a[0] + a[2], viewRight) << "scroll " << scroll << ", sprite " << i;
    }
    int prices = 0;
    for (const Text& t : Texts()) {
      ++prices;
      EXPECT_GE(t.x, viewLeft) << t.text << " at scroll " << scroll;
      // A price has to start at least 20 pixels before the edge, as the check sees the start of
      // the text and not its width.
      EXPECT_LE(t.x, viewRight - 20) << t.text << " at scroll " << scroll;
    }
    if (scroll == 0.0f) {
      EXPECT_EQ(prices, 5) << "every whole cell shows its price";
    }
  }
}

TEST_F(ShopTextTest, ItemPanelLinesFollowEachOther) {
  EnterShop();
  struct Case {
    int type, subType, level;
    bool fromShop;
    const char* lineText;  // the skin line's value, "" when none
    float lineY;
    const char* description;
    float descriptionY;
  };
  // Each row gives the item, whether it is offered or owned, and the heights its lines should
  // have. The time shown for skins 5 and 7 is one minute per level, with the singular at level 1.
  const Case cases[] = {
      // Price at 370, the skin's line 26 lower, the description 26 below that.
      {IT_SKIN, 5, 1, true, "1 minute", 396, "Fast", 422},
      {IT_UPGRADE, 5, 3, true, "3 minutes", 396, "Up Skin 3", 422},
      // Skin 3 below level 2 has no level line: 15 back from where it would follow.
      {IT_SKIN, 3, 1, true, "", 0, "Gold 20", 407},
      {IT_SKIN, 3, 2, false, "2", 376, "Gold 30", 402},
      // An owned item has no price line: the next line is 6 lower.
      {IT_SKIN, 7, 2, false, "2 minutes", 376, "Fast", 402},
      // The default skin has no skin line.
      {IT_SKIN, 0, 1, false, "", 0, "Fast", 376},
  };
  for (const Case& c : cases) {
    ShowItem(c.type, c.subType, c.level, c.fromShop);
    const std::string which = std::to_string(c.type) + "/" + std::to_string(c.subType) + "/" + std::to_string(c.level);
    // The name always stands on the panel's first line at 346. An upgrade adds its level to the
    // skin's name, and skin 3 has a name of its own.
    EXPECT_EQ(PanelY(c.type == IT_UPGRADE ? "Skin Upgrade 3" : c.subType == 3 ? "Goldie" : "Skin"), 346) << which;
    // Owned items have no price, so the search has to come back with -1.
    EXPECT_EQ(PanelY("Price:"), c.fromShop ? 370 : -1) << which;
    // Rows with an empty value expect no skin line; the description's height shows whether the
    // space for it was closed up.
    if (c.lineText[0]) {
      EXPECT_EQ(PanelY(c.lineText), c.lineY) << which;
    }
    EXPECT_EQ(PanelY(c.description), c.descriptionY) << which;
  }
  // A closed one: its note and the hint under it.
  S().m_shownItem.Set(IT_SKIN, 9, 100);
  // Set after Set so that it is not overwritten. The last row above left the panel showing an
  // owned item, so no price line stands before the note.
  S().m_shownItem.m_closed = 1;
  m_engine.Clear();
  S().DrawItemInfo();
  EXPECT_EQ(PanelY("Closed Item"), 370);
}

}  // namespace
