// The real program's menus under a private X server, driven by real clicks
// and keys through xdotool: the main menu, the options (both volumes, the
// check boxes and full screen, as the settings file and the window show
// them), every help page and the credits, the high scores, "start", and a
// clean exit when the window is closed on any of these screens. Leaves
// screenshots of each screen in build/e2e_shots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramWindow.h"

namespace {

// Where the screens' controls stand on the 800 x 600 screen (their middles).
const Spot kStart{134, 178}, kOptions{134, 294}, kScores{134, 352}, kHelp{134, 410};
const Spot kSoundLeftEnd{400, 166}, kMusicMiddle{510, 226};
const Spot kFullscreen{196, 296}, kGemShine{196, 350}, kGemShadows{196, 404}, kOptionsBack{400, 488};
const Spot kNoteOk{395, 368};
const Spot kHelp1Exit{480, 510}, kHelp1Next{660, 510};
const Spot kHelp2Exit{240, 510}, kHelp2Credits{380, 510}, kHelp2Back{520, 510}, kHelp2Next{660, 510};
const Spot kHelp3Exit{480, 510}, kHelp3Back{660, 510};
const Spot kScoresBack{490, 502};
const Spot kInGameOptions{400, 274}, kInGameHelp{400, 334}, kInGameLeave{400, 394};
const Spot kSaveQuestionOk{328, 368};
const Spot kMapPlay{716, 560};

std::map<std::string, std::string> Settings(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the count
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string name, value;
    if (l >> name >> value) out[name] = value;
  }
  return out;
}

class MenusTest : public ProgramWindowTest {
 protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // A player, so the main menu opens (with none the first-player screen does).
    m_folder.Write("_save/players.cfg", "Ann\n");
    m_folder.Write("_save/game.cfg", "Ann\n");
    Launch();
    if (HasFatalFailure()) return;
    PassSplashToMenu();
  }

  // Closes the window and expects a clean end with no message box, the exit
  // logged and the editor's settings written.
  void CloseAndExpectCleanExit() {
    ProgramWindowTest::CloseAndExpectCleanExit();
    const std::string log = m_folder.Read("_save/GAME_LOG.txt");
    EXPECT_NE(log.find("- EXIT GAME (last level time=0 secs)"), std::string::npos) << log;
    EXPECT_EQ(m_folder.Read("_save/editor.cfg"), std::string("\x6a\0\0\0", 4));
  }

  // The quiet screens' dark backdrop.
  bool ShowsBackdropAt(int x, int y) {
    return WaitForColour(x, y, [](const int* c) { return c[0] < 40 && c[1] < 40 && c[2] < 60; });
  }
  std::map<std::string, std::string> SavedSettings() { return Settings(m_folder.Read("_save/Cfg.state")); }
  int HelpEntries() {
    const std::string log = m_folder.Read("_save/GAME_LOG.txt");
    int n = 0;
    for (size_t at = log.find("HELP ENTERED"); at != std::string::npos; at = log.find("HELP ENTERED", at + 1)) ++n;
    return n;
  }
};

TEST_F(MenusTest, TheMainMenuComesUpOverTheSceneAndClosesCleanly) {
  EXPECT_TRUE(ShowsSceneAt(760, 300));
  Shot("menu_main.png");
  CloseAndExpectCleanExit();
}

TEST_F(MenusTest, OptionsChangeTheVolumesTheBoxesAndTheWindowAtOnce) {
  Click(kOptions);
  EXPECT_TRUE(ShowsPanelAt(600, 300));
  Shot("menu_options.png");
  Click(kSoundLeftEnd);
  Click(kMusicMiddle);
  Click(kGemShine);
  Click(kGemShadows);
  auto s = SavedSettings();
  EXPECT_NEAR(std::atof(s["soundVolume"].c_str()), 0.0, 0.02) << s["soundVolume"];
  EXPECT_NEAR(std::atof(s["musicVolume"].c_str()), 0.5, 0.03) << s["musicVolume"];
  EXPECT_EQ(s["gem_shine"], "0");
  EXPECT_EQ(s["gem_shadows"], "0");
  Click(kGemShine);
  EXPECT_EQ(SavedSettings()["gem_shine"], "1");

  // Full screen: the window covers the desktop at once, the note tells.
  Click(kFullscreen);
  EXPECT_EQ(SavedSettings()["bFullscreen"], "1");
  int w = 0, h = 0;
  for (int i = 0; i < 40 && (WindowSize(m_display.X(), m_window, &w, &h), w != 1280); ++i) usleep(100000);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
  Shot("menu_options_fullscreen_note.png");
  Click(kNoteOk);
  Click(kFullscreen);
  EXPECT_EQ(SavedSettings()["bFullscreen"], "0");
  for (int i = 0; i < 40 && (WindowSize(m_display.X(), m_window, &w, &h), w != 800); ++i) usleep(100000);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  Click(kNoteOk);
  Click(kOptionsBack);
  EXPECT_TRUE(ShowsSceneAt(760, 300));
  CloseAndExpectCleanExit();
}

TEST_F(MenusTest, EveryHelpPageAndTheCreditsAreReachedAndLeft) {
  Click(kHelp);
  EXPECT_TRUE(ShowsPanelAt(745, 250)) << "help page 1";
  EXPECT_EQ(HelpEntries(), 1);
  Shot("menu_help_1.png");
  Click(kHelp1Next);
  Shot("menu_help_2.png");
  Click(kHelp2Next);
  Shot("menu_help_3.png");
  Click(kHelp3Back);
  Click(kHelp2Credits);
  // The credits: the dark backdrop where the help panel stood.
  EXPECT_TRUE(ShowsBackdropAt(745, 250)) << "credits";
  usleep(3000000);
  Shot("menu_credits.png");
  Click(Spot{400, 300});
  EXPECT_TRUE(ShowsPanelAt(745, 250)) << "back on help page 2";
  Click(kHelp2Back);
  Click(kHelp1Exit);
  EXPECT_TRUE(ShowsSceneAt(760, 300)) << "back on the main menu";
  Click(kHelp);
  Click(kHelp1Next);
  Click(kHelp2Exit);
  EXPECT_TRUE(ShowsSceneAt(760, 300));
  Click(kHelp);
  Click(kHelp1Next);
  Click(kHelp2Next);
  Click(kHelp3Exit);
  EXPECT_TRUE(ShowsSceneAt(760, 300));
  EXPECT_EQ(HelpEntries(), 3);
  CloseAndExpectCleanExit();
}

TEST_F(MenusTest, TheHighScorePageShowsTheDefaultTable) {
  Click(kScores);
  EXPECT_TRUE(ShowsPanelAt(600, 460));
  // The table's rows: light text on the panel where the names stand.
  int lit = 0;
  for (int y = 140; y < 400; y += 2)
    for (int x = 250; x < 330; x += 2) {
      int c[3];
      const Spot p = ToWindow(Spot{x, y});
      if (WindowPixel(m_display.X(), m_window, p.x, p.y, c) && c[0] > 200 && c[1] > 200 && c[2] > 200) ++lit;
    }
  EXPECT_GT(lit, 100) << "no table";
  Shot("menu_highscores.png");
  Click(kScoresBack);
  EXPECT_TRUE(ShowsSceneAt(760, 300));
  CloseAndExpectCleanExit();
}

// "start" without a saved game opens the stage map of a new game, whose
// "play" starts level 1-1; Escape opens the in-game menu, whose options and
// help go back to the resumed level, and "leave" asks, saves and goes back
// to the main menu.
TEST_F(MenusTest, StartPlaysLevelOneAndTheInGameMenuComesBackToIt) {
  Click(kStart);
  usleep(1500000);
  Shot("menu_stage_map.png");
  Click(kMapPlay);
  EXPECT_TRUE(WaitForLine(m_folder.Join("_save/GAME_LOG.txt"), "Player Ann had STARTED the game from LEVEL 1-1  (MONEY=$0 , SCORE=0)", 10))
      << m_folder.Read("_save/GAME_LOG.txt");
  usleep(1500000);
  Shot("menu_level.png");
  Key("Escape");
  EXPECT_TRUE(ShowsPanelAt(400, 450)) << "the in-game menu";
  Shot("menu_in_game.png");
  Click(kInGameOptions);
  EXPECT_TRUE(ShowsPanelAt(600, 300)) << "the options";
  Click(kOptionsBack);
  EXPECT_TRUE(WaitForColour(400, 450, [](const int* c) { return !(c[2] > c[0] + 20 && c[2] > c[1] + 15); }))
      << "back in the level";
  Key("Escape");
  Click(kInGameHelp);
  EXPECT_TRUE(ShowsPanelAt(745, 250)) << "help page 1";
  Click(kHelp1Exit);
  EXPECT_TRUE(WaitForColour(745, 250, [](const int* c) { return !(c[2] > c[0] + 20 && c[2] > c[1] + 15); }))
      << "back in the level";
  EXPECT_EQ(HelpEntries(), 1);
  Key("Escape");
  Click(kInGameLeave);
  Shot("menu_save_and_quit.png");
  Click(kSaveQuestionOk);
  // Saved: back on the main menu over its scene, the game kept for "Continue".
  EXPECT_TRUE(ShowsSceneAt(760, 300)) << "the main menu";
  EXPECT_TRUE(m_folder.Exists("_save/Ann.sav"));
  const std::string log = m_folder.Read("_save/GAME_LOG.txt");
  EXPECT_NE(log.find("LEVEL 1-1 EXIT at "), std::string::npos) << log;
  CloseWindow(m_display.X(), m_window);
  EXPECT_EQ(m_run->WaitExit(20), 0) << m_run->Stderr();
  m_run.reset();
  EXPECT_EQ(m_folder.Read("_save/editor.cfg"), std::string("\x6a\0\0\0", 4)) << "the menu scene at the end";
}

// Closing the window on any screen ends the program with 0.
TEST_F(MenusTest, ClosingOnTheOptionsExitsCleanly) {
  Click(kOptions);
  EXPECT_TRUE(ShowsPanelAt(600, 300));
  CloseAndExpectCleanExit();
}

TEST_F(MenusTest, ClosingOnTheCreditsExitsCleanly) {
  Click(kHelp);
  Click(kHelp1Next);
  Click(kHelp2Credits);
  EXPECT_TRUE(ShowsBackdropAt(745, 250));
  CloseAndExpectCleanExit();
}

TEST_F(MenusTest, ClosingOnAHelpPageExitsCleanly) {
  Click(kHelp);
  EXPECT_TRUE(ShowsPanelAt(745, 250));
  Key("Escape");  // no key of its own on the help pages
  EXPECT_TRUE(ShowsPanelAt(745, 250));
  CloseAndExpectCleanExit();
}

// A font picture the list names but the folder lacks: its message, then the
// run ends in order with 1 before any later start-up step (no records, no
// menu drawn with the missing font).
TEST(MenusStartUp, AMissingFontPictureEndsTheRunInOrderWithOne) {
  PrivateDisplay display;
  ASSERT_TRUE(display.Ok()) << "no private X server";
  ProgramFolder folder(std::string(QV_BINARY_DIR) + "/game", "quorvish");
  const std::string remake = "cd '" + folder.Path() + "' && rm fonts && mkdir fonts && ln -s '" +
                             std::string(QV_BINARY_DIR) + "/game/fonts/'* fonts/ && rm fonts/title.png";
  ASSERT_EQ(std::system(remake.c_str()), 0);
  folder.Write("_save/Cfg.state", kWindowedSettings);
  RunningProgram run(folder.Program(), display.Name());
  // The box waits for its button; it is clicked once it is up.
  folder.Write("click_box.sh",
               "for i in $(seq 1 150); do\n"
               "  w=$(xwininfo -root -children | awk '/\"Message\"/ {print $1; exit}')\n"
               "  [ -n \"$w\" ] && break; sleep 0.1\n"
               "done\n"
               "[ -n \"$w\" ] || exit 2\n"
               "set -- $(xwininfo -id $w | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}"
               " /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')\n"
               "xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 20)) click 1\n");
  EXPECT_EQ(RunCommand(display.Name(), "sh " + folder.Join("click_box.sh"), 20), 0) << run.Stderr();
  EXPECT_EQ(run.WaitExit(20), 1) << run.Stderr();
  EXPECT_NE(run.Stderr().find("[Message] ERROR! texture file <Fonts\\title.png> and it's jpg version not found!"),
            std::string::npos)
      << run.Stderr();
  EXPECT_EQ(folder.Read("_save/GAME_LOG.txt"), "- EXIT GAME (last level time=0 secs)\n");
  EXPECT_TRUE(folder.Exists("_save/editor.cfg")) << "the shut-down ran";
  EXPECT_FALSE(folder.Exists("_save/records_0.rec")) << "a later step ran";
}

}  // namespace
