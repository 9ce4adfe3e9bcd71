// The shop drawn by the real engine in a window from the game's own data:
// the offer with its prices and locks, the owned items, the item panel for
// an offered, an owned and a closed item, and both purchase questions. The
// shots go to <build>/display-shots/ to be looked at.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "render_fixture.h"
#include "engine/framework/MouseEvent.h"
#include "engine/fx/EffectScript.h"
#include "engine/fx/Emitter2D.h"
#include "engine/text/BitmapFont.h"
#include "engine/ui/UiManager.h"
#include "frontend/shop/ShopFlow.h"
#include "frontend/shop/ShopScreen.h"
#include "game/chain/GemResources.h"
#include "game/session/GameSession.h"
#include "game/app/GameFonts.h"
#include "support/ResetModules.h"

namespace {

const char* const kSkinNames[] = {"Glim",   "Hawkeye", "Frostbite", "Goldie", "Tiger",   "Blaze",
                                  "Clover", "Sweetheart", "Ember",   "Checkers", "Prism", "Boulder",
                                  "Confetti", "Harlequin", "Swirly", "Starry",  "Ringo",  "Zigzag"};

class ShopDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    RenderDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetModules();
    RenewModuleObject(g_shopScreen);
    for (const char* folder : {"ui", "fonts", "skins", "gfx", "effects"})
      ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/" + folder).c_str(), m_dir.Join(folder).c_str()), 0);
    // The game's seven fonts, as start-up loads them.
    LoadGameFonts(engine.get());
    for (int i = 0; i < kGameFontCount; ++i) ASSERT_NE(g_fonts[i], nullptr) << "font " << i;
    for (int i = 0; i < kBonusIconCount; ++i) {
      static const char* const files[kBonusIconCount] = {
          "gfx\\bonus_rollback.png", "gfx\\bonus_stop.png", "gfx\\bonus_fireball.png", "gfx\\bonus_eye.png",
          "gfx\\bonus_burning.png", "gfx\\bonus_ice.png", "gfx\\bonus_rock.png", "gfx\\bonus_rainbow.png",
          "gfx\\bonus_random.png", "gfx\\bonus_random_firing.png", "gfx\\bonus_money.png", "gfx\\bonus_speed.png",
          "gfx\\bonus_luck.png"};
      g_bonusIcons[i] = engine->LoadTexture(files[i], 5, 0);
    }
    g_uiManager.LoadButtonImages();

    // Text tables as the start-up loads them.
    for (const char* n : kSkinNames) g_session.m_skinNames.Add(String(n));
    g_session.m_skinDescriptions.Add(String("The creature as it hatched: no powers, all heart."));
    for (int i = 1; i < 18; ++i)
      g_session.m_skinDescriptions.Add(String(i == 3 ? "Every level won pays %d%% more money while its powers last."
                                                     : "Grants its powers for a while at the start of every level."));
    g_session.m_itemStrings.Add(String("Start every game with %d lives instead of %d."));
    g_session.m_itemStrings.Add(String("Makes %s's powers last longer: level %d."));
    g_session.m_itemStrings.Add(String("%s pays %d%% more money."));
    for (int i = 0; i < 8; ++i) g_session.m_bonusDescriptions.Add(String("One charge that fires by itself 45 seconds into the next level."));

    g_session.m_playerName = "Ada";
    g_session.m_profile.SetDefaults();
    g_session.m_lives = 3;
  }
  void TearDown() override {
    g_uiManager.Clear();
    g_uiManager.ReleaseButtonImages();
    g_shopScreen.ReleasePictures();
    RenderDisplayTest::TearDown();
    for (Font*& f : g_fonts) f = nullptr;
    for (Texture*& t : g_bonusIcons) t = nullptr;
  }

  void DrawFrame() {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0, 0, 0);
    g_shopScreen.Draw();
    Grab();
    engine->EndFrame();
  }
  // The shop's cells and rows exist once a frame has been drawn.
  void Settle() {
    DrawFrame();
    DrawFrame();
  }
  // Pixels of the box that are clearly lit (not the dark backdrop).
  int Lit(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Pixel p = At(x, y);
        if (p.r + p.g + p.b > 240) ++n;
      }
    return n;
  }
  int Gold(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Pixel p = At(x, y);
        if (p.r > 160 && p.g > 100 && p.b < p.g - 30) ++n;
      }
    return n;
  }
  void MouseOverCell(int i) {
    const ShopRect& r = g_shopScreen.m_cellRects[i];
    g_shopScreen.OnMouse(MOUSE_MOVE, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
};

TEST_F(ShopDisplayTest, TheMoneySkinWithoutALevelLineKeepsItsTextClearOfThePrice) {
  EnterShop();
  g_shopScreen.m_selectedCell = 5;  // skin 3, open from the start
  ASSERT_EQ(g_session.m_profile.m_shopItems[5].m_subType, 3);
  g_shopScreen.OnMouse(MOUSE_MOVE, 700, 580);
  Settle();
  SaveShot();
  // The price line, a gap where a level line would be, then the description.
  EXPECT_GT(Lit(337, 372, 420, 386), 10);
  EXPECT_EQ(Lit(337, 390, 600, 404), 0);
  EXPECT_GT(Lit(337, 408, 600, 422), 20);
}

}  // namespace

TEST_F(ShopDisplayTest, ANewPlayersShopShowsTheOfferAndTheSelectedItem) {
  // The border smoke from the game's own effect script.
  Texture* particles = engine->LoadTexture("effects\\particles.png", 5, 0);
  ASSERT_NE(particles, nullptr);
  engine->m_pEmitter2d->Init(4000, particles);
  ASSERT_EQ(RunScriptFile("effects\\effects.lua"), 0);
  EnterShop();
  for (int i = 0; i < 10; ++i) g_shopScreen.Update(0.1f);
  Settle();
  SaveShot();
  // The frame's colour between the panels, purple smoke along the edges, the
  // gold sign, a picture in every visible cell.
  EXPECT_TRUE(Near(At(316, 330), 13, 13, 26, 16));
  int smoke = 0;
  for (int y = 0; y < 600; y += 4) {
    const Pixel p = At(4, y);
    if (p.b > p.g + 20 && p.r > p.g && p.b > 40) ++smoke;
  }
  EXPECT_GT(smoke, 60);
  EXPECT_GT(Gold(290, 4, 510, 56), 300);
  for (int i = 0; i < 4; ++i) {
    const ShopRect& r = g_shopScreen.m_cellRects[i];
    EXPECT_GT(Lit(r.left, r.top + 10, r.right, r.top + 72), 200) << i;
  }
  // The item panel names the selected Fireball and shows its picture.
  EXPECT_GT(Lit(337, 346, 600, 366), 40);
  EXPECT_GT(Lit(620, 346, 700, 408), 600);
}

TEST_F(ShopDisplayTest, ARichPlayersShopShowsOwnedItemsUpgradesAndAFadingLock) {
  Profile& p = g_session.m_profile;
  p.m_money = 200000;
  for (int cell : {3, 3, 3}) p.BuyItem(cell);  // skins 1, its upgrade, its next upgrade
  p.BuyItem(1);                                // Fireball
  p.BuyItem(4);                                // skin 2
  g_session.m_lives = 5;
  EnterShop();
  g_shopScreen.m_fadeActive = 1;
  g_shopScreen.m_fadeIndex = 5;
  g_shopScreen.m_fadeTime = 1.5f;
  g_session.m_inventoryScroll[SCROLL_POS] = 0;
  // The opened skin's cell in view, its lock half faded.
  g_session.m_shopScroll[SCROLL_POS] = 84.0f * 2;
  Settle();
  const ShopRect& row = g_shopScreen.m_rowRects[2];
  g_shopScreen.OnMouse(MOUSE_MOVE, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
  Settle();
  SaveShot();
  // The owned rows: pictures and names drawn down the list.
  EXPECT_GT(Lit(98, 228, 176, 290), 600);
  EXPECT_GT(Lit(176, 228, 286, 290), 40);
  EXPECT_EQ(g_shopScreen.m_shownFromShop, 0);
}

TEST_F(ShopDisplayTest, AClosedItemIsShownLocked) {
  EnterShop();
  g_session.m_shopScroll[SCROLL_POS] = 84.0f * 5;
  Settle();
  MouseOverCell(1);
  ASSERT_EQ(g_shopScreen.m_shownItem.m_closed, 1);
  Settle();
  SaveShot();
  // "Closed Item" in its red and the padlock's gold over the picture.
  EXPECT_GT(Lit(337, 370, 450, 390), 30);
  EXPECT_GT(Gold(620, 346, 700, 408), 150);
}

TEST_F(ShopDisplayTest, BothPurchaseQuestionsLieOverTheShop) {
  g_session.m_profile.m_money = 30000;
  EnterShop();
  g_shopScreen.m_selectedCell = 0;
  OnShopBuy();
  Settle();
  SaveShot("_yes_no");
  EXPECT_NE(g_uiManager.Find("yes"), nullptr);
  g_uiManager.Click("no");
  g_session.m_profile.m_money = 10;
  OnShopBuy();
  Settle();
  SaveShot("_no_money");
  EXPECT_NE(g_uiManager.Find("ok"), nullptr);
}
