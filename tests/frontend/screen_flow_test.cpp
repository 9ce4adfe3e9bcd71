// The menus' screen flow on the real screen files of the game folder: which
// screen each control opens, the state it leaves, the pause around the
// in-game menu, the options written at once, save and quit, continue and new
// game, the challenge results' way back, the main menu's clicks and keys, and
// the credits' scroll.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/MouseEvent.h"
#include "engine/framework/TextTemplate.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiManager.h"
#include "engine/ui/UiText.h"
#include "frontend/QuietScreens.h"
#include "frontend/Records.h"
#include "frontend/ScreenFlow.h"
#include "game/app/GameApp.h"
#include "game/app/GameMusic.h"
#include "game/app/GameState.h"
#include "game/app/InputState.h"
#include "game/chain/Gem.h"
#include "game/flow/LevelFlowLink.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/MenuFlowLink.h"
#include "game/app/LevelFrame.h"
#include "game/session/GameSession.h"
#include "support/MessageCapture.h"
#include "support/RecordingEngine.h"
#include "support/ResetModules.h"
#include "support/TempDir.h"

namespace {

// Drives the menus through the real UI manager and the real screen files, with the stage map,
// saving and loading replaced by stubs that log their names. A test puts the session into a state,
// opens a screen or presses a control by name, and then checks the current screen file, the
// session fields and the two logs. g_calls keeps the order of stubbed calls and g_music the music
// orders; SetUp empties both, so a test compares whole lists. The fixture must link the game's
// data folders and install its stubs before a screen is shown. The tests at the end need no
// fixture and check the credits, the text templates and the small geometry types directly.
std::vector<std::string> g_calls;
std::vector<int> g_music;  // order positions played or switched to
// Results the save and load stubs will report. SetUp sets both back to true, so a test that wants
// a failure clears the flag itself.
bool g_saveWorks = true;
bool g_loadWorks = true;
// SetUp does not restore this one, so a test whose result depends on the loaded level assigns it
// before it continues a game.
int g_loadedLevel = 3;

void RecordMusic(int order) { g_music.push_back(order); }
void StageMapNewGameStub() { g_calls.push_back("ShowStageMapNewGame"); }
void StageMapStub() { g_calls.push_back("ShowStageMap"); }
bool SaveStub() {
  g_calls.push_back("SaveGame");
  return g_saveWorks;
}
// Writes the level into the session on success alone. A failed load is logged but leaves the
// session's level as it was, so the caller has nothing to undo.
bool LoadStub() {
  g_calls.push_back("LoadGame");
  if (g_loadWorks) g_session.m_level = g_loadedLevel;
  return g_loadWorks;
}
String SavePathStub() { return String("_save\\Ann.sav"); }

// Builds a fixed-width font: 96 glyphs from character 32, each 10 wide and 20 high. Glyph 95
// starts at x 950 and ends at 960, which fits the 1024 wide texture given to SetGlyphs.
FontGlyphTable Glyphs() {
  FontGlyphTable t;
  t.Clear();
  t.first = 32;
  t.count = 96;
  for (int i = 0; i < t.count; ++i) {
    t.x[i] = static_cast<uint16_t>(i * 10);
    t.w[i] = 10;
    t.h[i] = 20;
  }
  return t;
}

// Gives each test a scratch folder, seven fonts, known settings and stubbed links. The globals it
// fills borrow objects the fixture owns, so TearDown has to empty them before the members are
// destroyed.
class ScreenFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModules();
    // The link names are relative, so the folders appear in the working directory, where the
    // screens' own relative paths look for them.
    for (const char* folder : {"ui", "levels", "gfx"})
      ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/" + folder).c_str(), folder), 0);
    // The configuration, the saved game and the log are expected below this folder, and nothing
    // here creates it otherwise.
    m_dir.MakeDir("_save");
    // m_fonts owns the fonts and g_fonts holds plain pointers to them.
    for (int i = 0; i < 7; ++i) {
      m_fonts[i].reset(new BitmapFont);
      m_fonts[i]->SetGlyphs(Glyphs(), 1024, 32);
      g_fonts[i] = m_fonts[i].get();
    }
    g_uiManager.LoadButtonImages();
    // The application's world may hold meshes of an earlier test's engine.
    RenewModuleObject(g_gameApp);
    g_pApp = &g_gameApp;
    // Both gem options start switched on and the volumes away from the values the options test
    // sets, so each change made there can be seen.
    GameConfig& c = g_gameApp.m_config;
    c.bFullscreen = 0;
    c.gem_shine = c.gem_shadows = 1;
    c.soundVolume = 0.8f;
    c.musicVolume = 1.0f;
    g_calls.clear();
    g_music.clear();
    g_saveWorks = g_loadWorks = true;
    g_pfnMusicObserver = RecordMusic;
    // The stubs are assigned after this call because it fills the menu links itself. In the other
    // order it could put real functions back over them.
    InstallMenuLinks();
    g_pfnShowStageMapNewGame = StageMapNewGameStub;
    g_pfnShowStageMap = StageMapStub;
    g_pfnSaveGame = SaveStub;
    g_pfnLoadGame = LoadStub;
    g_pfnGetSaveGamePath = SavePathStub;
    // The high score table is a global too. Starting from the defaults keeps rows submitted by one
    // test out of the next one's counts.
    g_records.SetDefaults();
    g_session.m_playerName = "Ann";
  }
  // Undoes SetUp while the fixture's members still exist: widgets go before the button images, and
  // the font pointers are cleared before m_fonts frees the fonts behind them.
  void TearDown() override {
    g_uiManager.Clear();
    g_uiManager.ReleaseButtonImages();
    for (Font*& f : g_fonts) f = nullptr;
    SetCurrentFont(nullptr);
    g_chain.clear();
    RenewModuleObject(g_gameApp);
    g_pApp = nullptr;
    ResetModules();
  }

  // A String may hand out a null pointer here, which std::string must not be built from; that case
  // is reported as an empty name.
  static std::string Screen() { return g_uiManager.m_currentFile.c_str() ? g_uiManager.m_currentFile.c_str() : ""; }
  // The assertion returns from this helper, not from the test. A missing control is reported with
  // the screen's name and the click is skipped, but the test body carries on.
  static void Press(const char* control) {
    ASSERT_NE(g_uiManager.Find(control), nullptr) << control << " on " << Screen();
    g_uiManager.Click(control);
  }
  // The screen's own widgets lie on layer 0, so anything on another layer is counted as part of a
  // dialog. Zero means that no dialog is open.
  static int DialogWidgets() {
    int n = 0;
    for (int i = 0; i < g_uiManager.WidgetCount(); ++i)
      if (g_uiManager.Widget(i)->m_layer != 0) ++n;
    return n;
  }
  // Joins the texts of the dialog layers, each followed by a bar, so a search for a phrase cannot
  // match across two widgets. Widgets that are not texts, and texts without a string, are skipped.
  static std::string DialogText() {
    std::string all;
    for (int i = 0; i < g_uiManager.WidgetCount(); ++i) {
      auto* t = dynamic_cast<UiText*>(g_uiManager.Widget(i));
      if (t && t->m_layer != 0 && t->m_text.c_str()) all += std::string(t->m_text.c_str()) + "|";
    }
    return all;
  }
  // A chain of three gems, each of one layer.
  static void SomeGems() {
    // Colours 0, 1 and 2 differ, and SetAllLayerColors must follow the choice of colour because it
    // derives the drawn values that ChainIsGray reads.
    for (int i = 0; i < 3; ++i) {
      g_chain.emplace_back();
      g_chain.back().m_layers = 1;
      g_chain.back().m_colors[0] = i;
      g_chain.back().SetAllLayerColors();
    }
  }
  // Looks at the first layer's drawn colour, which is why SomeGems uses one layer. An empty chain
  // counts as gray, so a test has to add gems first for the answer to mean anything.
  static bool ChainIsGray() {
    for (const Gem& g : g_chain)
      if (g.m_red[0] != 0.3f || g.m_green[0] != 0.3f || g.m_blue[0] != 0.3f) return false;
    return true;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  TempDir m_dir;
  RecordingEngine m_engine;
  MessageCapture m_boxes;
  std::unique_ptr<BitmapFont> m_fonts[7];
};

TEST_F(ScreenFlow, HelpAndCreditsFromTheMainMenuComeBackToIt) {
  ShowMainMenu();
  EXPECT_EQ(g_session.m_gameState, GS_MAIN_MENU);
  EXPECT_EQ(g_session.m_menuWelcome, 1);
  EXPECT_EQ(Screen(), "ui\\MainMenu.ui");

  Press("help");
  EXPECT_EQ(g_session.m_gameState, GS_HELP);
  // Remembers where help was opened from. With 0 the "exit" button returns to the main menu, with
  // 1 to the level.
  EXPECT_EQ(g_helpFromGame, 0);
  EXPECT_EQ(Screen(), "ui\\Help_1.ui");
  Press("next");
  EXPECT_EQ(Screen(), "ui\\Help_2.ui");
  Press("next");
  EXPECT_EQ(Screen(), "ui\\Help_3.ui");
  Press("back");
  EXPECT_EQ(Screen(), "ui\\Help_2.ui");
  // Any value other than the starting height would do; it shows that opening the credits puts the
  // scroll back to 600 instead of carrying on from the last visit.
  g_creditsY = 17.0f;
  Press("credits");
  EXPECT_EQ(g_session.m_gameState, GS_CREDITS);
  EXPECT_EQ(Screen(), "ui\\Credits.ui");
  EXPECT_FLOAT_EQ(g_creditsY, 600.0f);
  // A click anywhere leaves the credits for the second help page.
  g_gameApp.OnMouse(MOUSE_LBUTTON_DOWN, 5, 5);
  EXPECT_EQ(g_session.m_gameState, GS_HELP);
  EXPECT_EQ(Screen(), "ui\\Help_2.ui");
  // Compares the whole list, so the help pages must not have touched the music: 89 comes from
  // opening the credits, 79 from leaving them for the menu's music.
  EXPECT_EQ(g_music, (std::vector<int>{89, 79}));
  Press("back");
  Press("exit");
  EXPECT_EQ(g_session.m_gameState, GS_MAIN_MENU);
  EXPECT_EQ(Screen(), "ui\\MainMenu.ui");
}

// Follows the pause from Escape through the menu, help and credits and back to play. The gems are
// there so that the gray check has something to look at.
TEST_F(ScreenFlow, TheInGameMenuPausesAndItsHelpResumesTheLevel) {
  SomeGems();
  g_session.m_gameState = GS_LEVEL;
  ShowGameScreen();
  g_gameApp.OnKeyDown(0x1B);  // Escape
  EXPECT_EQ(Screen(), "ui\\InGameMenu.ui");
  EXPECT_EQ(g_session.m_paused, 1);
  // This flag marks a pause that a click on the level may end. The menu's pause must not set it,
  // or a click beside the menu would resume play behind it.
  EXPECT_EQ(g_session.m_keyPaused, 0);
  EXPECT_TRUE(ChainIsGray());

  Press("help");
  EXPECT_EQ(g_session.m_gameState, GS_HELP);
  EXPECT_EQ(g_helpFromGame, 1);
  Press("next");
  Press("credits");
  g_gameApp.OnMouse(MOUSE_LBUTTON_DOWN, 5, 5);
  // The same credits visit from the main menu switches the music twice; with g_helpFromGame at 1
  // it must leave it alone.
  EXPECT_TRUE(g_music.empty()) << "the level's music plays on";
  Press("exit");
  // The state stayed GS_HELP through the pages, so "exit" has to restore the level's state, its
  // screen, the running clock and the gems' colours together.
  EXPECT_EQ(g_session.m_gameState, GS_LEVEL);
  EXPECT_EQ(Screen(), "ui\\Game.ui");
  EXPECT_EQ(g_session.m_paused, 0);
  EXPECT_FALSE(ChainIsGray());
}

TEST_F(ScreenFlow, EscapeTogglesTheMenuButNotOverAFinishedLevel) {
  g_session.m_gameState = GS_LEVEL;
  ShowGameScreen();
  g_gameApp.OnKeyDown(0x1B);
  EXPECT_EQ(Screen(), "ui\\InGameMenu.ui");
  g_gameApp.OnKeyDown(0x1B);
  EXPECT_EQ(Screen(), "ui\\Game.ui");
  EXPECT_EQ(g_session.m_paused, 0);

  // Each flag is raised alone and lowered again, so either one must be enough to keep Escape from
  // opening the menu over a finished level.
  for (int* flag : {&g_session.m_levelComplete, &g_session.m_gameOver}) {
    *flag = 1;
    g_gameApp.OnKeyDown(0x1B);
    EXPECT_EQ(Screen(), "ui\\Game.ui");
    *flag = 0;
  }
}

TEST_F(ScreenFlow, PauseKeysAndTheDebugSwitchWorkOutsideLevelPlayToo) {
  // The same keys are tried in four states, so handling that is tied to level play would fail in
  // the other three.
  for (int state : {GS_LEVEL, GS_STAGE_MAP, GS_MAIN_MENU, GS_SHOP}) {
    SCOPED_TRACE(state);
    g_session.m_gameState = state;
    // The second press of a key undoes the first. Each round therefore starts unpaused, and the
    // next key cannot pass on a pause left by the last.
    for (int key : {0x50, 0x20, 0x13}) {
      g_gameApp.OnKeyDown(key);
      EXPECT_EQ(g_session.m_paused, 1);
      EXPECT_EQ(g_session.m_keyPaused, 1);
      g_gameApp.OnKeyDown(key);
      EXPECT_EQ(g_session.m_paused, 0);
    }
    // The switch is compared with its value before the key press, since it flips on each pass
    // through the states: 0 gives 1, then 1 gives 0.
    const int debug = g_debugLines;
    g_gameApp.OnKeyDown(0x46);
    EXPECT_EQ(g_debugLines, 1 - debug);
  }
  // The quiet screens take no keys of their own.
  g_session.m_gameState = GS_HELP;
  g_gameApp.OnKeyDown(0x50);
  EXPECT_EQ(g_session.m_paused, 0);
}

TEST_F(ScreenFlow, AClickAfterAKeyPauseResumesTheLevel) {
  SomeGems();
  g_session.m_gameState = GS_LEVEL;
  // The argument marks this as a pause by key, the kind a mouse click in the level may end.
  PauseGame(1);
  EXPECT_TRUE(ChainIsGray());
  // The click goes through the program's own mouse handler, which has to lift the pause and bring
  // the gems' colours back in one step.
  g_gameApp.OnMouse(MOUSE_LBUTTON_DOWN, 400, 300);
  EXPECT_EQ(g_session.m_paused, 0);
  EXPECT_FALSE(ChainIsGray());
}

// Changes the settings through mouse events at the widgets' real positions, then reads them back
// from disk while the options are still open, so saving on leaving the screen would be too late.
TEST_F(ScreenFlow, OptionsWriteEverySettingAtOnce) {
  ShowMainMenu();
  Press("options");
  EXPECT_EQ(Screen(), "ui\\Options.ui");
  EXPECT_EQ(g_session.m_menuWelcome, 0);
  GameConfig& c = g_gameApp.m_config;

  UiElement* sound = g_uiManager.Find("sound");
  ASSERT_NE(sound, nullptr);
  // The middle of the slider's travel.
  const int y = (sound->m_top + sound->m_bottom) / 2;
  const int mid = (sound->m_left + sound->m_right) / 2;
  g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, mid, y);
  g_uiManager.OnMouse(MOUSE_LBUTTON_UP, mid, y);
  // Whole pixels and the slider's own knob keep the middle from being exactly one half, hence the
  // tolerance of 0.02.
  EXPECT_NEAR(c.soundVolume, 0.5f, 0.02f);
  UiElement* music = g_uiManager.Find("music");
  // Two pixels from the left end is not quite the end of the widget, yet the volume must come out
  // as exactly 0.
  g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, music->m_left + 2, (music->m_top + music->m_bottom) / 2);
  g_uiManager.OnMouse(MOUSE_LBUTTON_UP, music->m_left + 2, (music->m_top + music->m_bottom) / 2);
  EXPECT_FLOAT_EQ(c.musicVolume, 0.0f);

  for (const char* box : {"gem_shine", "gem_shadows"}) {
    UiElement* w = g_uiManager.Find(box);
    ASSERT_NE(w, nullptr);
    // The press alone toggles a box; no release is sent. Both started at 1, so one press each has
    // to give 0.
    g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, w->m_left + 4, w->m_top + 4);
  }
  EXPECT_EQ(c.gem_shine, 0);
  EXPECT_EQ(c.gem_shadows, 0);

  // A fresh object filled from the file, so nothing in the application's own copy can make the
  // checks below pass.
  GameConfig read;
  read.Load();
  EXPECT_NEAR(read.soundVolume, c.soundVolume, 1e-4f);
  EXPECT_FLOAT_EQ(read.musicVolume, 0.0f);
  EXPECT_EQ(read.gem_shine, 0);
  EXPECT_EQ(read.gem_shadows, 0);

  // The options were opened from the main menu, so the same "quit" button that elsewhere resumes a
  // level leads back there.
  Press("quit");
  EXPECT_EQ(Screen(), "ui\\MainMenu.ui");
}

// Reports the change of screen mode twice while its note is open; the second report must replace
// or keep the first note and not stack another one.
TEST_F(ScreenFlow, FullScreenTwiceLeavesOneNote) {
  ShowOptions();
  GameConfig& c = g_gameApp.m_config;
  UiElement* box = g_uiManager.Find("fullscreen");
  ASSERT_NE(box, nullptr);
  g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, box->m_left + 4, box->m_top + 4);
  EXPECT_EQ(c.bFullscreen, 1);
  const int note = DialogWidgets();
  EXPECT_EQ(note, 4);  // box, title, text, "ok"
  EXPECT_NE(DialogText().find("Change Screen Mode"), std::string::npos);
  // The note is modal: close it through its own button, toggle again.
  OnFullscreenChanged();
  // Still 4 widgets. A second note on top of the first would give 8, and one press of "ok" could
  // leave half of them behind.
  EXPECT_EQ(DialogWidgets(), note);
  GameConfig read;
  read.Load();
  // Calling the handler again does not move the check box, so the stored value is still the 1 from
  // the click.
  EXPECT_EQ(read.bFullscreen, 1);
  Press("ok");
  EXPECT_EQ(DialogWidgets(), 0);
}

// The session stays in GS_LEVEL while the options cover it, and that is what separates this way
// back from the main menu's.
TEST_F(ScreenFlow, OptionsFromTheGameGoBackToTheResumedLevel) {
  g_session.m_gameState = GS_LEVEL;
  ShowInGameMenu();
  Press("options");
  EXPECT_EQ(Screen(), "ui\\Options.ui");
  // Swapping the in-game menu for the options must not let the level run underneath.
  EXPECT_EQ(g_session.m_paused, 1);
  Press("quit");
  EXPECT_EQ(Screen(), "ui\\Game.ui");
  EXPECT_EQ(g_session.m_paused, 0);
  EXPECT_EQ(g_session.m_gameState, GS_LEVEL);
}

TEST_F(ScreenFlow, SaveAndQuitThatCannotSaveTellsThePlayerAndStays) {
  g_session.m_gameState = GS_LEVEL;
  g_session.m_totalScore = 1234;
  ShowInGameMenu();
  Press("leave");
  EXPECT_NE(DialogText().find("Your game session will be saved."), std::string::npos);
  // Cleared while the question is open, so it is the save made by the answer that fails.
  g_saveWorks = false;
  Press("ok");
  // One attempt, and nothing after it: a failed save must not go on to leave the level, or the
  // player's progress would be lost.
  EXPECT_EQ(g_calls, std::vector<std::string>{"SaveGame"});
  EXPECT_EQ(g_session.m_gameState, GS_LEVEL);
  EXPECT_NE(DialogText().find("could not be saved"), std::string::npos);
  // This "ok" belongs to the failure note, the one before it to the question. Closing the note
  // returns to the level and lifts the menu's pause.
  Press("ok");
  EXPECT_EQ(Screen(), "ui\\Game.ui");
  EXPECT_EQ(g_session.m_paused, 0);
}

TEST_F(ScreenFlow, SaveAndQuitTwiceKeepsOneProvisionalRow) {
  g_session.m_gameState = GS_LEVEL;
  g_session.m_totalScore = 400000;
  AskSaveAndQuit();
  Press("ok");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"SaveGame"}));
  EXPECT_EQ(g_session.m_gameState, GS_MAIN_MENU);
  // Leaving puts the menu's background level into the session, so the number of the level played
  // is overwritten and must have been saved before.
  EXPECT_EQ(g_session.m_level, kMenuSceneLevel);
  EXPECT_EQ(Screen(), "ui\\MainMenu.ui");
  // The second, higher score stands for the same game played further. It has to replace the row of
  // 400000, not join it.
  g_session.m_totalScore = 600000;
  AskSaveAndQuit();
  Press("ok");
  int rows = 0;
  // Counts the rows marked as belonging to a game still running, which separates them from the
  // default rows and from finished games.
  for (int i = 0; i < g_records.m_highscoreCount; ++i)
    if (g_records.m_highscores[i].m_inGame) {
      ++rows;
      EXPECT_EQ(g_records.m_highscores[i].m_score, 600000);
      EXPECT_TRUE(g_records.m_highscores[i].HasName("Ann"));
    }
  EXPECT_EQ(rows, 1);
  // The player's row ends the state in which the table held nothing but its defaults.
  EXPECT_EQ(g_records.m_defaultsOnly, 0);
}

// Two scores take turns in m_totalScore. Quitting stores the challenge's 777 apart and restores
// 50000; continuing puts 50000 aside again and brings 777 back.
TEST_F(ScreenFlow, AChallengeIsSavedApartAndContinueSwapsItBack) {
  g_session.m_gameState = GS_LEVEL;
  g_session.m_challengeMode = 1;
  g_session.m_totalScore = 777;  // the challenge's score
  g_session.m_scoreBeforeChallenge = 50000;
  AskSaveAndQuit();
  Press("ok");
  EXPECT_EQ(g_session.m_challengeScore, 777);
  EXPECT_EQ(g_session.m_totalScore, 50000);

  // The load stub puts this level into the session, and with it the scores are swapped back for
  // the challenge.
  g_loadedLevel = 109;
  ContinueSavedGame();
  EXPECT_EQ(g_session.m_scoreBeforeChallenge, 50000);
  EXPECT_EQ(g_session.m_totalScore, 777);
  EXPECT_EQ(g_session.m_gameState, GS_LEVEL);
}

// The music follows the level the saved game holds, known only once read.
TEST_F(ScreenFlow, ContinuePicksTheMusicOfTheLoadedLevel) {
  // Were the music chosen before the load, this even level would decide it and give 89, as level 8
  // does below. Level 3 has to give 77, so the two orders can be told apart.
  g_session.m_level = kMenuSceneLevel;  // even
  g_loadedLevel = 3;
  ContinueSavedGame();
  EXPECT_EQ(g_music, std::vector<int>{77});
  EXPECT_EQ(Screen(), "ui\\Game.ui");
  g_music.clear();
  g_loadedLevel = 8;
  ContinueSavedGame();
  EXPECT_EQ(g_music, std::vector<int>{89});
}

// A failed load must not leave traces of a started level: no level music, the state and the screen
// of the main menu, and a message over it.
TEST_F(ScreenFlow, ASavedGameThatCannotBeReadLeavesThePlayerOnTheMenu) {
  g_loadWorks = false;
  g_session.m_gameState = GS_MAIN_MENU;
  ContinueSavedGame();
  EXPECT_EQ(g_music, std::vector<int>{79}) << "the main menu's music only";
  EXPECT_EQ(g_session.m_gameState, GS_MAIN_MENU);
  EXPECT_EQ(Screen(), "ui\\MainMenu.ui");
  EXPECT_NE(DialogText().find("could not be read"), std::string::npos);
}

TEST_F(ScreenFlow, StartWithASavedGameAsksAndNewGameStartsAfresh) {
  // The same file SavePathStub names with a backslash, so the program has to turn the separator
  // before it looks for the file or deletes it.
  m_dir.WriteFile("_save/Ann.sav", "saved");
  // The last argument marks the row as belonging to a running game, the mark that giving up the
  // saved game must remove.
  g_records.SubmitHighscore(900000, "Ann", 1);
  ShowMainMenu();
  Press("start");
  EXPECT_EQ(g_session.m_menuWelcome, 0);
  EXPECT_NE(DialogText().find("Continue game"), std::string::npos);
  // Declining to continue deletes the saved file and starts a new game without loading anything;
  // the call list would show a "LoadGame" otherwise.
  Press("no");
  EXPECT_FALSE(m_dir.Exists("_save/Ann.sav"));
  EXPECT_EQ(g_calls, std::vector<std::string>{"ShowStageMapNewGame"});
  // The score was earned, so the row stays in the table with its value and loses just its mark.
  // Exactly one must remain.
  int kept = 0;
  for (int i = 0; i < g_records.m_highscoreCount; ++i) {
    EXPECT_EQ(g_records.m_highscores[i].m_inGame, 0);
    if (g_records.m_highscores[i].HasName("Ann") && g_records.m_highscores[i].m_score == 900000) ++kept;
  }
  EXPECT_EQ(kept, 1);
}

TEST_F(ScreenFlow, StartWithoutASavedGameGoesStraightToANewGame) {
  ShowMainMenu();
  Press("start");
  // Without a file there is nothing to ask about, so no dialog may open on the way.
  EXPECT_EQ(DialogWidgets(), 0);
  EXPECT_EQ(g_calls, std::vector<std::string>{"ShowStageMapNewGame"});
}

TEST_F(ScreenFlow, ChallengeResultsQuitStandsAfterTheLastLevelBeforeTheReachedStage) {
  g_session.m_profile.m_reachedStage = 3;
  g_session.m_challengeMode = 1;
  g_session.m_scoreBeforeChallenge = 4321;
  g_session.m_totalScore = 99;
  OnChallengeResultsQuit();
  // Stage 3 is the one reached, so the player stands after level (3 - 1) x 5 = 10, which is level
  // 5 of the stage before it.
  EXPECT_EQ(g_session.m_level, 10);
  EXPECT_EQ(g_session.m_levelInStage, 5);
  EXPECT_EQ(g_session.m_stage, 3);
  // The score from before the challenge returns and the challenge's 99 is dropped.
  EXPECT_EQ(g_session.m_totalScore, 4321);
  EXPECT_EQ(g_session.m_challengeMode, 0);
  EXPECT_EQ(g_session.m_mapMode, 0);
  EXPECT_EQ(g_calls, std::vector<std::string>{"ShowStageMap"});
}

// The lives are refilled from the profile's own starting number, 4 here, not from a fixed one, and
// the map is opened in mode 1 where the challenge's way back uses 0.
TEST_F(ScreenFlow, GameOverQuitGoesToTheMapWithFreshLives) {
  g_session.m_profile.m_initialLives = 4;
  g_session.m_lives = 0;
  OnGameOverQuit();
  EXPECT_EQ(g_session.m_mapMode, 1);
  EXPECT_EQ(g_session.m_lives, 4);
  EXPECT_EQ(g_calls, std::vector<std::string>{"ShowStageMap"});
}

TEST_F(ScreenFlow, AClickBesideTheMenuHurriesTheOverlayOnlyWithTimeToSpare) {
  ShowMainMenu();
  // The timer is cut to 1.0 when it is above 1.1 and the welcome overlay is on. 1.11 is cut, 1.1
  // itself and 0.5 stay, and 5.0 stays without the overlay.
  const struct {
    float timer;
    int welcome;
    float after;
  } cases[] = {{5.0f, 1, 1.0f}, {1.11f, 1, 1.0f}, {1.1f, 1, 1.1f}, {0.5f, 1, 0.5f}, {5.0f, 0, 5.0f}};
  for (const auto& c : cases) {
    g_session.m_highscoreTimer = c.timer;
    g_session.m_menuWelcome = c.welcome;
    g_gameApp.OnMouse(MOUSE_LBUTTON_DOWN, 600, 560);
    EXPECT_FLOAT_EQ(g_session.m_highscoreTimer, c.after) << c.timer << " welcome " << c.welcome;
  }
  // A click on a button goes to the button only.
  g_session.m_menuWelcome = 1;
  g_session.m_highscoreTimer = 5.0f;
  UiElement* scores = g_uiManager.Find("scores");
  ASSERT_NE(scores, nullptr);
  // The click replaces the screen: its widgets are gone after it.
  const int x = scores->m_left + 10, y = scores->m_top + 10;
  g_gameApp.OnMouse(MOUSE_LBUTTON_DOWN, x, y);
  g_gameApp.OnMouse(MOUSE_LBUTTON_UP, x, y);
  EXPECT_EQ(Screen(), "ui\\Highscores.ui");
  EXPECT_EQ(g_session.m_highscorePage, 1);
  EXPECT_FLOAT_EQ(g_session.m_highscoreTimer, 5.0f);
}

TEST_F(ScreenFlow, AMouseMoveIsKeptInEveryState) {
  // Position values shift with the state, so a handler that ignores the move in one state leaves
  // the previous numbers and fails.
  for (int state = 0; state < 8; ++state) {
    g_session.m_gameState = state;
    g_mouseMoved = 0;
    g_gameApp.OnMouse(MOUSE_MOVE, 100 + state, 200 + state);
    EXPECT_EQ(g_mouseMoved, 1);
    EXPECT_EQ(g_session.m_mouseX, 100 + state);
    EXPECT_EQ(g_session.m_mouseY, 200 + state);
  }
}

// Stands in for the splash screen. SplashStop lowers the flag as well as logging the call, so
// asking again afterwards gives "off".
bool g_splashOn = false;
bool SplashOn() { return g_splashOn; }
void SplashStop() {
  g_calls.push_back("SplashStop");
  g_splashOn = false;
}

TEST_F(ScreenFlow, LosingTheFocusPausesAndInLevelPlayLeavesTheDimmedLevel) {
  // Counts the frames begun on the recording engine, to tell whether losing the focus drew the
  // level once more.
  auto frames = [&] {
    int n = 0;
    for (const auto& c : m_engine.calls) n += c.op == "BeginFrame";
    return n;
  };
  // Outside level play the loss of focus pauses without the click-to-resume mark and draws
  // nothing.
  g_session.m_gameState = GS_MAIN_MENU;
  g_gameApp.OnActivate(false);
  EXPECT_EQ(g_session.m_paused, 1);
  EXPECT_EQ(g_session.m_keyPaused, 0);
  EXPECT_EQ(frames(), 0);

  ResumeGame();
  g_session.m_gameState = GS_LEVEL;
  // Attached here because the dimmed frame is drawn through the application's own engine pointer.
  // It is taken away again at the end, since the engine belongs to the fixture.
  g_gameApp.m_pEngine = &m_engine;
  g_gameApp.OnActivate(false);
  EXPECT_EQ(g_session.m_keyPaused, 1) << "the next click resumes";
  // The level is left on screen in one last frame at half brightness, because no further frames
  // follow while the program is in the background.
  EXPECT_FLOAT_EQ(g_pauseDim, 0.5f);
  EXPECT_EQ(frames(), 1);
  // Back in front: the level stays paused until clicked.
  g_gameApp.OnActivate(true);
  EXPECT_EQ(g_session.m_paused, 1);
  // Already paused by the in-game menu: still a menu pause.
  ShowInGameMenu();
  g_gameApp.OnActivate(false);
  // Were the mark set here, the first click after returning would resume the level and bypass the
  // menu that is still open.
  EXPECT_EQ(g_session.m_keyPaused, 0);
  g_gameApp.m_pEngine = nullptr;
}

TEST_F(ScreenFlow, ShutDownSavesOnlyARunningLevel) {
  g_pfnSplashActive = SplashOn;
  g_pfnSplashStop = SplashStop;
  // One row for a running level, one for each flag that rules out saving, two for other states and
  // one for an active splash screen, which is stopped.
  const struct {
    int state, gameOver, levelComplete, losing;
    bool splash;
    std::vector<std::string> calls;
  } cases[] = {
      {GS_LEVEL, 0, 0, 0, false, {"SaveGame"}},
      {GS_LEVEL, 1, 0, 0, false, {}},
      {GS_LEVEL, 0, 1, 0, false, {}},
      {GS_LEVEL, 0, 0, 1, false, {}},
      {GS_MAIN_MENU, 0, 0, 0, false, {}},
      {GS_SHOP, 0, 0, 0, false, {}},
      {GS_MAIN_MENU, 0, 0, 0, true, {"SplashStop"}},
  };
  for (const auto& c : cases) {
    g_calls.clear();
    g_session.m_gameState = c.state;
    g_session.m_gameOver = c.gameOver;
    g_session.m_levelComplete = c.levelComplete;
    g_session.m_losing = c.losing;
    g_splashOn = c.splash;
    // Written anew for each row, as a shutdown may change the session. 42 is 0x2a, which the file
    // must hold as four bytes, lowest first.
    g_session.m_level = 42;
    g_gameApp.Shutdown();
    EXPECT_EQ(g_calls, c.calls) << "state " << c.state << " over " << c.gameOver << " won " << c.levelComplete
                                << " losing " << c.losing << " splash " << c.splash;
    // The length is given because the value contains zero bytes; without it the string would end
    // after the first byte.
    EXPECT_EQ(m_dir.ReadFile("_save/editor.cfg"), std::string("\x2a\0\0\0", 4));
  }
  EXPECT_NE(m_dir.ReadFile("_save/GAME_LOG.txt").find("- EXIT GAME (last level time=0 secs)"), std::string::npos);
}

TEST(Credits, ScrollFadeAndWrap) {
  // The lines are a global and this test has no fixture, so it empties them before adding its own
  // ten.
  g_creditsLines.SetSize(0);
  for (int i = 0; i < 10; ++i) g_creditsLines.Add(String("line"));
  g_creditsY = 600.0f;
  // Two seconds move the text up by 50, which makes the speed 25 pixels a second.
  MoveCredits(2.0f);
  EXPECT_FLOAT_EQ(g_creditsY, 550.0f);
  // The last line (y + 9 x 35) is drawn until it has passed the top.
  g_creditsY = -345.0f;
  // With no time passed nothing moves, so this call checks the wrap alone. At -345 the tenth line
  // is at -345 + 315 = -30 and must still be shown; at -355.1 it is at -40.1 and the text starts
  // over.
  MoveCredits(0.0f);
  EXPECT_FLOAT_EQ(g_creditsY, -345.0f);
  g_creditsY = -355.1f;
  MoveCredits(0.0f);
  EXPECT_FLOAT_EQ(g_creditsY, 600.0f);
  // No lines at all: back at the bottom as soon as the top passes -5.
  g_creditsLines.SetSize(0);
  g_creditsY = -4.9f;
  MoveCredits(0.0f);
  EXPECT_FLOAT_EQ(g_creditsY, -4.9f);
  // 0.01 seconds move 0.25 pixels, from -4.9 to -5.15, just past the limit.
  MoveCredits(0.01f);
  EXPECT_FLOAT_EQ(g_creditsY, 600.0f);

  // Pairs of height and opacity: it rises over the first 200 pixels, stays full to 400 and falls
  // to 0 at 600. Height 100 gives 100 / 200 = 0.5.
  const float cases[][2] = {{0, 0}, {100, 0.5f}, {200, 1}, {300, 1}, {400, 1}, {500, 0.5f}, {600, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CreditsLineAlpha(c[0]), c[1]) << c[0];
}

// A value is used up only by a placeholder of its own kind. In "%s has %d" with 3 and 4 the name
// is left as it stands and 3 goes to the number.
TEST(TextTemplate, FillsOnlyPlaceholdersThatMatchTheirValues) {
  const struct {
    const char* line;
    // The braces in the table keep the listed values alive as long as the table itself. Copying a
    // row out of this function would leave its list pointing at nothing.
    std::initializer_list<TemplateValue> values;
    const char* want;
  } cases[] = {
      {"Start with %d lives instead of %d.", {5, 4}, "Start with 5 lives instead of 4."},
      {"%s, level %d", {"Hawkeye", 2}, "Hawkeye, level 2"},
      {"%d%% more money", {30}, "30% more money"},
      {"70% more money", {}, "70% more money"},
      {"%s has %d", {3, 4}, "%s has 3"},   // a number where a name was asked for
      {"%d and %d", {1}, "1 and %d"},      // one value too few
      {"%n%x%", {7}, "%n%x%"},             // never a format of printf's
      {"%s", {static_cast<const char*>(nullptr)}, ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(FillTemplate(c.line, c.values).c_str(), c.want) << c.line;
  // A null line must be accepted and give no text, whether the result holds an empty string or a
  // null pointer.
  EXPECT_STREQ(FillTemplate(nullptr, {1}).c_str() ? FillTemplate(nullptr, {1}).c_str() : "", "");
}

// Right and bottom belong to the rectangle, so 10 to 30 covers 21 pixel columns, and 31 is the
// first one outside.
TEST(RectAndVec2, EdgesAreInside) {
  const Rect r{10, 20, 30, 40};
  EXPECT_TRUE(r.Contains(10, 20));
  EXPECT_TRUE(r.Contains(30, 40));
  EXPECT_FALSE(r.Contains(9, 30));
  EXPECT_FALSE(r.Contains(31, 30));
  EXPECT_FALSE(r.Contains(20, 41));
  Vec2 a{5, 7}, b{2, 10}, out{0, 0};
  // The result goes to the first argument and is the object minus the second: 5 - 2 = 3 and 7 - 10
  // = -3.
  a.Sub(out, b);
  EXPECT_FLOAT_EQ(out.x, 3);
  EXPECT_FLOAT_EQ(out.y, -3);
}

}  // namespace
