// The fixtures the end-to-end tests share: a private X server with a fresh
// copy of the game's folder, and on top of it the game started in its
// 800 x 600 window and driven through xdotool (clicks, keys, typing) with
// bounded waits on its pixels and its log.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "E2eHarness.h"

// A point of the 800 x 600 screen.
struct Spot {
  int x, y;
};

// A private X server and a copy of the game's folder for one test.
class ProgramFolderTest : public ::testing::Test {
 protected:
  ProgramFolderTest();
  void SetUp() override;

  std::string Log() const { return m_folder.Read("_save/GAME_LOG.txt"); }

  PrivateDisplay m_display;
  ProgramFolder m_folder;
};

// The game in its window, with the windowed settings written before it starts.
class ProgramWindowTest : public ProgramFolderTest {
 protected:
  void SetUp() override;

  // Starts the game and waits for its window.
  void Launch();
  // The splash plays over the main menu at start; a click sends it to its
  // last page, which fades out over the menu.
  void PassSplashToMenu();
  // The main menu's indigo panel left of the scene.
  bool WaitForMenu();
  // Closes the window and expects a clean end with no message box.
  void CloseAndExpectCleanExit();

  // Window pixels of a point of the 800 x 600 screen (fitted into the window
  // with its aspect kept).
  Spot ToWindow(Spot s);
  std::string Win() const { return std::to_string(m_window); }
  // xdotool's move onto the point of the screen, for a longer command.
  std::string Move(Spot s);
  void Xdo(const std::string& args);
  // The pointer moved onto `s`, then xdotool's `then`.
  void Mouse(Spot s, const std::string& then);
  void Click(Spot s) { Mouse(s, " sleep 0.15 click 1 sleep 0.4"); }
  void MoveTo(Spot s) { Mouse(s, " sleep 0.4"); }
  void Key(const std::string& key, const std::string& then = " sleep 0.4");
  void Type(const std::string& text);

  bool WaitForColour(int x, int y, std::function<bool(const int*)> pred, double seconds = 5);
  // The menu scene's grass, and the menus' indigo panel.
  bool ShowsSceneAt(int x, int y, double seconds = 5);
  bool ShowsPanelAt(int x, int y);
  bool WaitForLog(const std::string& text, double seconds);
  // A screenshot after `settleMicros` for the screen to settle.
  void Shot(const std::string& name, useconds_t settleMicros = 400000);

  std::unique_ptr<RunningProgram> m_run;
  Window m_window = 0;
};
