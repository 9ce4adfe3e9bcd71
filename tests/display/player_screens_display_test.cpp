// The player screens and the splash pages drawn by the real engine in a
// window, driven through their own callbacks: choosing, the first player,
// creating, renaming, deleting and the name conflict; the developer's and a
// publisher's page. The shots go to <build>/display-shots/ to be looked at.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "menu_display_fixture.h"
#include "engine/framework/MouseEvent.h"
#include "engine/text/BitmapFont.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiManager.h"
#include "engine/ui/UiText.h"
#include "frontend/PlayerList.h"
#include "frontend/PlayerScreens.h"
#include "frontend/Splash.h"
#include "game/session/GameSession.h"
#include "game/app/GameFonts.h"
#include "support/ResetModules.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

// Drives the player dialogs and splash pages with the real widget manager, session and save
// folder, then checks what was drawn and stored. A test shows a screen, presses buttons by name
// with Click, enters text through OnKey or SetInputText, and looks at the widgets, the session's
// player name and the files under _save. Pixel counts read the last grabbed frame, so DrawFrame or
// a Grab has to come before them. The session, splash, widget manager and fonts are globals, which
// is why TearDown empties or renews them for the next test.
class PlayerScreensDisplay : public MenuDisplayTest {
 protected:
  void SetUp() override {
    MenuDisplayTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // asked about here before the engine is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // Just these folders are linked from the game. _save is made as a real folder below, so
    // players created here are not written into the game's own folder.
    for (const char* folder : {"ui", "fonts", "_title"})
      ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/" + folder).c_str(), m_dir.Join(folder).c_str()), 0);
    // The game's seven fonts, as start-up loads them.
    LoadGameFonts(engine.get());
    for (int i = 0; i < kGameFontCount; ++i) ASSERT_NE(g_fonts[i], nullptr) << "font " << i;
    m_dir.MakeDir("_save");
    RenewModuleObject(g_session);
    g_uiManager.LoadButtonImages();
  }
  void TearDown() override {
    // The widgets go before the button images, and both before the base TearDown, while the engine
    // still exists.
    g_uiManager.Clear();
    g_uiManager.ReleaseButtonImages();
    g_splash.Stop();
    RenewModuleObject(g_splash);
    MenuDisplayTest::TearDown();
    // The array outlives the engine, so its pointers are cleared to keep a later test from using
    // fonts of this one.
    for (Font*& f : g_fonts) f = nullptr;
    RenewModuleObject(g_session);
  }

  void DrawFrame(const char* shot) {
    DrawMenuFrame();
    SaveShot(shot);
  }
  // Light pixels (typed text) inside a widget.
  int LightPixels(const UiElement* e) {
    // A missing widget counts as no pixels, so the caller's expectation fails instead of the test
    // crashing.
    if (!e) return 0;
    int n = 0;
    // Starts 6 pixels inside the widget, past its edge, and covers 32 rows by 284 columns.
    for (int y = e->m_top + 6; y < e->m_top + 38; ++y)
      for (int x = e->m_left + 6; x < e->m_left + 290; ++x)
        if (At(x, y).r > 180 && At(x, y).b > 180) ++n;
    return n;
  }
  void Type(const char* text) {
    // Characters go in one at a time, as from a keyboard, without naming a field, so the screen
    // must already have its input field ready.
    for (const char* p = text; *p; ++p) g_uiManager.OnKey(*p);
  }
};

TEST_F(PlayerScreensDisplay, FirstStartAsksForANameAndTheNameMakesThePlayer) {
  ASSERT_TRUE(ShowPlayerCreateFirstWhenNoPlayers());
  Type("ADA LOVE");
  DrawFrame(".first");
  EXPECT_GT(OrangePixels(g_uiManager.Find("playercreate_ok")), 20);
  EXPECT_GT(LightPixels(g_uiManager.Find("playerName")), 40);
  EXPECT_STREQ(g_uiManager.m_enterControl.c_str(), "playercreate_ok");
  g_uiManager.Click("playercreate_ok");
  EXPECT_EQ(PlayerCount(), 1);
  EXPECT_STREQ(g_session.m_playerName.c_str(), "ADA LOVE");
  // The same call showed the screen at the start; now that a player exists it must decline.
  EXPECT_FALSE(ShowPlayerCreateFirstWhenNoPlayers());
}

TEST_F(PlayerScreensDisplay, SelectCreateRenameAndDeleteThroughTheirScreens) {
  for (const char* n : {"Ada", "Bram", "Cleo"}) ASSERT_TRUE(g_session.AddPlayer(n));
  ShowSelectPlayer();
  DrawFrame(".select");
  for (const char* b : {"players_ok", "players_cancel", "players_create", "players_rename", "players_delete"})
    EXPECT_GT(OrangePixels(g_uiManager.Find(b)), 20) << b;
  // The player added last is the current one, and the list opens with that player chosen.
  EXPECT_STREQ(g_uiManager.GetSelectedPlayerName(), "Cleo");

  // A new player: a name in use is a conflict, the box leads back.
  g_uiManager.Click("players_create");
  Type("BRAM");
  DrawFrame(".create");
  EXPECT_GT(LightPixels(g_uiManager.Find("playerName")), 30);
  // Replaces the typed capitals with the exact spelling of an existing player, so the conflict
  // does not depend on how case is compared.
  g_uiManager.SetInputText("playerName", "Bram");
  g_uiManager.Click("playercreate_ok");
  DrawFrame(".conflict");
  EXPECT_NE(g_uiManager.Find("ok"), nullptr);
  g_uiManager.Click("ok");
  ASSERT_NE(g_uiManager.Find("playercreate_ok"), nullptr);
  g_uiManager.SetInputText("playerName", "Dora");
  g_uiManager.Click("playercreate_ok");
  // Three players and Dora; the refused second Bram must not have been added.
  EXPECT_EQ(PlayerCount(), 4);

  // Renaming the chosen player: the field starts with the name.
  ShowSelectPlayer();
  // Creating Dora made her the current player, so Ada has to be chosen before the rename.
  g_uiManager.SelectPlayer("Ada");
  g_uiManager.Click("players_rename");
  DrawFrame(".rename");
  EXPECT_STREQ(g_uiManager.GetInputText("playerName"), "Ada");
  g_uiManager.SetInputText("playerName", "Ada King");
  g_uiManager.Click("rename_ok");
  EXPECT_EQ(ReadPlayerList(), (std::vector<std::string>{"Ada King", "Bram", "Cleo", "Dora"}));
  // The space in the name becomes an underscore in the file name, and the player's old file must
  // be gone.
  EXPECT_TRUE(m_dir.Exists("_save/Ada_King.pla"));
  EXPECT_FALSE(m_dir.Exists("_save/Ada.pla"));

  // Deleting, after the question.
  g_uiManager.SelectPlayer("Bram");
  g_uiManager.Click("players_delete");
  DrawFrame(".delete");
  EXPECT_GT(OrangePixels(g_uiManager.Find("yes")), 20);
  g_uiManager.Click("yes");
  EXPECT_EQ(ReadPlayerList(), (std::vector<std::string>{"Ada King", "Cleo", "Dora"}));
  EXPECT_FALSE(m_dir.Exists("_save/Bram.pla"));
}

// The texts of the question box on top, title first.
std::vector<std::string> DialogTexts() {
  std::vector<std::string> out;
  for (int i = 0; i < g_uiManager.m_widgets.GetSize(); ++i)
    if (auto* t = dynamic_cast<UiText*>(g_uiManager.m_widgets[i]))
      if (t->m_layer == 1) out.push_back(t->m_text.c_str());
  return out;
}

TEST_F(PlayerScreensDisplay, CreatingAFreeNameWhoseListCannotBeWrittenSaysSoNotThatTheNameIsTaken) {
  ASSERT_TRUE(g_session.AddPlayer("Ada"));
  ShowSelectPlayer();
  g_uiManager.Click("players_create");
  // Nothing can be written where the list goes.
  std::remove("_save/players.cfg");
  // A folder with the list's name makes opening it for writing fail, even for a user whom file
  // permissions would not stop.
  m_dir.MakeDir("_save/players.cfg");
  g_uiManager.SetInputText("playerName", "Eve");
  g_uiManager.Click("playercreate_ok");
  DrawFrame(".create_failed");
  const std::vector<std::string> texts = DialogTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "New player");
  // The name is free, so no line of the box may carry the wording of the name conflict.
  for (const std::string& t : texts) EXPECT_EQ(t.find("already being used"), std::string::npos) << t;
  // The failed creation must leave the earlier player current.
  EXPECT_STREQ(g_session.m_playerName.c_str(), "Ada");
  // Its "ok" leads back to the name.
  g_uiManager.Click("ok");
  EXPECT_NE(g_uiManager.Find("playercreate_ok"), nullptr);
}

TEST_F(PlayerScreensDisplay, DeletingTheLastPlayerAsksForANewOne) {
  ASSERT_TRUE(g_session.AddPlayer("Solo"));
  ShowSelectPlayer();
  g_uiManager.Click("players_delete");
  g_uiManager.Click("yes");
  // The name the session carries when no player is left.
  EXPECT_STREQ(g_session.m_playerName.c_str(), "empty");
  // No button is pressed first: deleting the last player must itself have opened the create screen
  // with its field ready.
  Type("NEXT");
  DrawFrame(".create_after_last");
  ASSERT_NE(g_uiManager.Find("playercreate_ok"), nullptr);
  g_uiManager.Click("playercreate_ok");
  EXPECT_EQ(ReadPlayerList(), std::vector<std::string>{"NEXT"});
}

TEST_F(PlayerScreensDisplay, TheDeveloperPageIsPictureAndCaptionOnWhite) {
  g_splash.Load();
  // Without a publisher the splash starts at phase 3; with one it starts at 0, as the publisher
  // test below checks.
  EXPECT_EQ(g_splash.m_phase, 3);  // no publisher folder
  ASSERT_EQ(engine->BeginFrame(), 1);
  // The clear is nearly black, about 13 of 255 in red, so the white found at the corner must come
  // from the page itself.
  engine->ClearToColor(0.05f, 0.05f, 0.1f);
  engine->BeginSprites(0);
  g_splash.DrawPage(g_splash.m_pictures[1], "Developed by", 1.0f, 1.0f);
  engine->FlushSprites(0);
  Grab();
  engine->EndFrame();
  SaveShot(".developer");
  // White around the picture, its colours at the centre, the caption dark
  // enough to read on white.
  Pixel corner = At(10, 10);
  EXPECT_GT(corner.r + corner.g + corner.b, 740);
  int coloured = 0, caption = 0;
  for (int y = 150; y < 450; ++y)
    for (int x = 150; x < 650; ++x) {
      Pixel p = At(x, y);
      // White, grey and black have red and blue about equal, so a wide gap between them picks out
      // the picture's coloured parts.
      if (std::abs(p.r - p.b) > 80) ++coloured;
    }
  for (int y = 95; y < 130; ++y)
    for (int x = 300; x < 500; ++x) {
      Pixel p = At(x, y);
      if (p.r + p.g + p.b < 500) ++caption;
    }
  EXPECT_GT(coloured, 2000);
  EXPECT_GT(caption, 40);
}

TEST_F(PlayerScreensDisplay, APublisherFolderAddsItsPageFirst) {
  picgen::Picture logo(300, 200, picgen::MakeRgba(255, 255, 255));
  picgen::FillCircle(logo, 150, 100, 80, picgen::MakeRgba(20, 120, 40));
  // On a file system that tells case apart this is a folder of its own beside the linked _title,
  // so the logo is not written into the game's folder.
  m_dir.MakeDir("_Title");
  m_dir.MakeDir("_Title/Acme");
  ASSERT_TRUE(picgen::WritePng(logo, m_dir.Join("_Title/Acme/logo.png")));
  // The path in the list is relative to _Title and uses a backslash.
  m_dir.WriteFile("_Title/Acme/splash.txt", "Acme\\logo.png\n");
  g_splash.Load();
  EXPECT_EQ(g_splash.m_noPublisher, 0);
  EXPECT_EQ(g_splash.m_phase, 0);
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->BeginSprites(0);
  g_splash.DrawPage(g_splash.m_pictures[0], "Presented by", 1.0f, 1.0f);
  engine->FlushSprites(0);
  Grab();
  engine->EndFrame();
  SaveShot(".publisher");
  Pixel centre = At(400, 300);
  // The circle's middle should fall on the middle of the 800 x 600 screen. Its green is 120
  // against red 20, a gap of 100, well above the 60 asked for.
  EXPECT_GT(centre.g, centre.r + 60);
}

}  // namespace
