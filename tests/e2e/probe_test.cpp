// Real input through a real window: a probe application built on the
// framework records every mouse event and key it receives, while xdotool
// clicks, turns the wheel and types under a private X server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "E2eHarness.h"

namespace {

// The tests give the probe its own X display and a folder with a written settings file, then judge
// it by the lines it leaves in probe.txt. Input tests wait for the first frame, send xdotool
// steps, wait until the last expected line is there and then compare whole lists, so an extra or
// missing event fails as well. Positions in those lists are on the 800 x 600 virtual screen,
// whatever the window's real size.
const char* kCaption = "Quorvish probe";

// The first line counts the entries below it, eight here, so an added entry must raise it. The
// full-screen test compares the file after the run with this text byte for byte, so tabs, decimals
// and order matter too.
std::string Settings(int fullscreen, int w, int h) {
  return "8\nbFullscreen\t\t" + std::to_string(fullscreen) +
         "\t\tfullscreen\ngraphicsSettings\t\t3\t\tgraphics (1-low,3-high)\n"
         "soundVolume\t\t0.800000\t\t\nmusicVolume\t\t1.000000\t\t\ngem_shine\t\t1\t\t\ngem_shadows\t\t1\t\t\n"
         "w\t\t" + std::to_string(w) + "\t\tscreen resolution x\nh\t\t" + std::to_string(h) +
         "\t\tscreen resolution y\n";
}

class ProbeTest : public ::testing::Test {
 protected:
  ProbeTest() : m_folder(std::string(QV_BINARY_DIR) + "/probe", "qv_probe") {}

  void SetUp() override {
    // Made here and not in the constructor, where the virtual size methods would not yet reach a
    // derived class's override.
    m_display.reset(new PrivateDisplay(ScreenWidth(), ScreenHeight()));
    ASSERT_TRUE(m_display->Ok()) << "no private X server";
    ASSERT_FALSE(m_folder.Path().empty());
  }
  virtual int ScreenWidth() const { return 1280; }
  virtual int ScreenHeight() const { return 1024; }

  // Starts the probe and waits for its first frame.
  void Start(const std::string& settings) {
    // The settings must be in place before the program starts. The ASSERTs below only leave this
    // method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test itself.
    m_folder.Write("_save/Cfg.state", settings);
    m_run.reset(new RunningProgram(m_folder.Program(), m_display->Name()));
    m_window = FindWindow(m_display->X(), kCaption, 20);
    ASSERT_NE(m_window, 0u) << m_run->Stderr();
    ASSERT_TRUE(WaitForLine(Events(), "FIRST_FRAME", 20)) << Dump();
  }
  // Waiting for the exit also means that probe.txt is complete afterwards; the folder outlives the
  // run, so tests may still read it.
  void CloseAndExpectCleanEnd() {
    CloseWindow(m_display->X(), m_window);
    EXPECT_EQ(m_run->WaitExit(20), 0) << m_run->Stderr();
  }
  std::string Events() const { return m_folder.Join("probe.txt"); }
  std::vector<std::string> Lines() const { return ReadLines(Events()); }
  std::string Dump() const {
    std::string all;
    for (const std::string& l : Lines()) all += l + "\n";
    return all;
  }
  // Lines beginning with `prefix`, in order.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind from position 0 can match only at the very start: "INIT " does not pick up
    // "ENGINE_INIT w=800", while "ENGINE_" takes every engine line.
    for (const std::string& l : Lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // A failing xdotool is reported, but the test goes on.
  void Xdo(const std::string& args) {
    EXPECT_EQ(RunCommand(m_display->Name(), "xdotool " + args), 0) << args;
  }
  std::string W() const { return std::to_string(m_window); }
  // Waits until `count` lines begin with `prefix`.
  bool WaitForCount(const std::string& prefix, size_t count, double seconds) {
    // Looks about every 50 ms, so 10 seconds make 200 rounds.
    for (int i = 0; i < seconds * 20; ++i) {
      if (Only(prefix).size() >= count) return true;
      usleep(50000);
    }
    // One last look, for a line that came during the final sleep.
    return Only(prefix).size() >= count;
  }
  // Waits until the window shows the probe's colour at (x, y).
  bool WaitForProbeColour(int x, int y, double seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      int rgb[3] = {0, 0, 0};
      // Each channel may be off by 2, so red passes from 49 to 53.
      if (WindowPixel(m_display->X(), m_window, x, y, rgb) && std::abs(rgb[0] - 51) <= 2 &&
          std::abs(rgb[1] - 102) <= 2 && std::abs(rgb[2] - 153) <= 2)
        return true;
      usleep(50000);
    }
    return false;
  }

  // Members are destroyed in reverse order: the run goes before the folder and the display it was
  // started with.
  std::unique_ptr<PrivateDisplay> m_display;
  ProgramFolder m_folder;
  std::unique_ptr<RunningProgram> m_run;
  Window m_window = 0;
};

TEST_F(ProbeTest, ClicksAndTheWheelArriveWithTheirCodesOnTheVirtualScreen) {
  // A 640 x 480 window: positions are stretched onto 800 x 600.
  ASSERT_NO_FATAL_FAILURE(Start(Settings(0, 640, 480)));
  int w = 0, h = 0;
  ASSERT_TRUE(WindowSize(m_display->X(), m_window, &w, &h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);

  // Both axes stretch by 1.25 here: 320 x 800 / 640 = 400 and 240 x 600 / 480 = 300.
  Xdo("mousemove --window " + W() + " 320 240 click 1");
  Xdo("mousemove --window " + W() + " 64 48 click 3");
  Xdo("mousemove --window " + W() + " 560 420 click 2");
  // X reports the wheel as buttons 4 and 5; the probe logs them as one code with a signed turn of
  // 120 in place of the position.
  Xdo("click 4");
  Xdo("click 5");
  // The wheel towards the user is sent last, so once its line is there the earlier events should
  // be too.
  ASSERT_TRUE(WaitForLine(Events(), "MOUSE 1024 0 -120", 10)) << Dump();
  EXPECT_EQ(Only("MOUSE "), std::vector<std::string>({
                                "MOUSE 8 400 300", "MOUSE 1 400 300",    // left down, up
                                "MOUSE 16 80 60", "MOUSE 2 80 60",       // right
                                "MOUSE 32 700 525", "MOUSE 4 700 525",   // middle
                                "MOUSE 1024 0 120", "MOUSE 1024 0 -120", // wheel away, towards
                            }));
  CloseAndExpectCleanEnd();
}

TEST_F(ProbeTest, KeysArriveAsVirtualKeysF9TogglesTheLimiterAndF10IsSwallowed) {
  ASSERT_NO_FATAL_FAILURE(Start(Settings(0, 800, 600)));
  // xdotool's key command without a window types into whatever has the focus, so the probe must
  // have it first.
  Xdo("windowfocus --sync " + W());
  // Letters arrive as their capitals' codes (a as 65), and KP_Home as the keypad's 7 (103), not as
  // the Home key.
  Xdo("key a z 5 Return Escape Left KP_Home Delete");
  Xdo("key F9");
  ASSERT_TRUE(WaitForLine(Events(), "LIMITER 1", 10)) << Dump();  // frames go on, limited
  // Swallowed keys leave no line to wait for, so b is sent last: when 66 is logged, F10 and Alt+X
  // have had their turn.
  Xdo("key F10 alt+x F9 b");
  ASSERT_TRUE(WaitForLine(Events(), "KEY 66 limiter=0", 10)) << Dump();
  EXPECT_EQ(Only("KEY "), std::vector<std::string>({
                              "KEY 65 limiter=0", "KEY 90 limiter=0", "KEY 53 limiter=0",
                              "KEY 13 limiter=0", "KEY 27 limiter=0", "KEY 37 limiter=0",
                              "KEY 103 limiter=0", "KEY 46 limiter=0",
                              "KEY 120 limiter=1",  // F9 toggles first, then reaches the game
                              "KEY 120 limiter=0",  // F10 and Alt+X never arrive
                              "KEY 66 limiter=0",
                          }));
  EXPECT_EQ(Only("LIMITER "), std::vector<std::string>({"LIMITER 1", "LIMITER 0"}));
  CloseAndExpectCleanEnd();
}

TEST_F(ProbeTest, TheAsynchronousStateAgreesWithTheMessages) {
  ASSERT_NO_FATAL_FAILURE(Start(Settings(0, 640, 480)));
  Xdo("windowfocus --sync " + W());
  // One step at a time, each seen by the probe before the next, so what is
  // held is really held while the message is handled.
  const char* steps[] = {"keydown ctrl", "keydown a", "keyup a", "keyup ctrl", "keydown shift", "keydown b",
                         "keyup b", "keyup shift"};
  // WaitForCount counts from the start of the run, so the target grows with each key pressed: 1
  // for Ctrl, 2 for A, 3 for Shift, 4 for B.
  size_t held = 0;
  for (const char* step : steps) {
    Xdo(step);
    if (std::string(step).rfind("keydown", 0) == 0) {
      ++held;
      ASSERT_TRUE(WaitForCount("HELD ", held, 10)) << Dump();
    }
  }
  EXPECT_EQ(Only("HELD "), std::vector<std::string>({
                               "HELD ctrl=1 shift=0 key=1",  // Ctrl itself
                               "HELD ctrl=1 shift=0 key=1",  // A with Ctrl held
                               "HELD ctrl=0 shift=1 key=1",
                               "HELD ctrl=0 shift=1 key=1",
                           }));
  // Press and release are separate steps, with a wait between them, so that the button is still
  // down when the press is handled.
  Xdo("mousemove --window " + W() + " 160 120 mousedown 1");
  ASSERT_TRUE(WaitForCount("CURSOR ", 1, 10)) << Dump();
  Xdo("mouseup 1");
  ASSERT_TRUE(WaitForCount("CURSOR ", 2, 10)) << Dump();
  Xdo("mousemove --window " + W() + " 480 360 mousedown 3");
  ASSERT_TRUE(WaitForCount("CURSOR ", 3, 10)) << Dump();
  Xdo("mouseup 3");
  ASSERT_TRUE(WaitForCount("CURSOR ", 4, 10)) << Dump();
  EXPECT_EQ(Only("CURSOR "), std::vector<std::string>({
                                 "CURSOR 200 150 left=1 right=0", "CURSOR 200 150 left=0 right=0",
                                 "CURSOR 600 450 left=0 right=1", "CURSOR 600 450 left=0 right=0",
                             }));
  CloseAndExpectCleanEnd();
}

TEST_F(ProbeTest, ClosingShutsTheEngineDownThenRunsTheShutdownOrder) {
  ASSERT_NO_FATAL_FAILURE(Start(Settings(0, 800, 600)));
  CloseAndExpectCleanEnd();
  std::vector<std::string> tail;
  // Keeps only the lines about activation and ending, in the order they were written.
  for (const std::string& l : Lines())
    if (l == "ENGINE_SHUTDOWN" || l == "APP_SHUTDOWN" || l.rfind("EXIT", 0) == 0 || l.rfind("ACTIVATE", 0) == 0)
      tail.push_back(l);
  // The engine's shutdown is logged on both sides of the application's, so it has to bear a second
  // call.
  EXPECT_EQ(tail, std::vector<std::string>(
                      {"ACTIVATE 1", "ACTIVATE 0", "ENGINE_SHUTDOWN", "APP_SHUTDOWN", "ENGINE_SHUTDOWN", "EXIT 0"}))
      << Dump();
  // Start-up order: the engine is made on the window, sized, then the game starts.
  std::vector<std::string> head = Only("ENGINE_");
  // The list holds the shutdown lines as well, so only its first two entries are compared; the
  // ASSERT guards the indexing.
  ASSERT_GE(head.size(), 2u);
  EXPECT_EQ(head[0], "ENGINE_INIT w=800 h=600 fullscreen=0 windowed=1 real=800x600");
  EXPECT_EQ(head[1], "ENGINE_RESIZE 800x600");
  EXPECT_EQ(Only("INIT "), std::vector<std::string>({"INIT fullscreen_at_start=0 active=1"}));
}

TEST_F(ProbeTest, AWindowThatDoesNotFitTheDesktopStartsFullScreenAndTheFileStillSaysWindow) {
  int dw = DisplayWidth(m_display->X(), DefaultScreen(m_display->X()));
  int dh = DisplayHeight(m_display->X(), DefaultScreen(m_display->X()));
  // A window exactly as large as the desktop already counts as not fitting.
  ASSERT_NO_FATAL_FAILURE(Start(Settings(0, dw, dh)));
  std::vector<std::string> init = Only("ENGINE_INIT");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_NE(init[0].find("fullscreen=1 windowed=0"), std::string::npos) << init[0];
  EXPECT_EQ(Only("INIT "), std::vector<std::string>({"INIT fullscreen_at_start=1 active=1"}));
  // The switch to full screen holds for this run only; the player's choice in the file stays 0.
  EXPECT_NE(m_folder.Read("_save/Cfg.state").find("bFullscreen\t\t0\t\tfullscreen\n"), std::string::npos);
  CloseAndExpectCleanEnd();
}

// A 1600 x 1200 desktop: full screen covers it, and positions are mapped
// back onto the 800 x 600 virtual screen.
class ProbeFullScreenTest : public ProbeTest {
 protected:
  // Twice the virtual screen in both directions, so a click at 1200, 900 must arrive as 600, 450.
  int ScreenWidth() const override { return 1600; }
  int ScreenHeight() const override { return 1200; }
};

TEST_F(ProbeFullScreenTest, FullScreenCoversTheDesktopAndMapsClicksOntoTheVirtualScreen) {
  ASSERT_NO_FATAL_FAILURE(Start(Settings(1, 800, 600)));
  int w = 0, h = 0;
  ASSERT_TRUE(WindowSize(m_display->X(), m_window, &w, &h));
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 1200);
  EXPECT_EQ(Only("ENGINE_INIT"),
            std::vector<std::string>({"ENGINE_INIT w=800 h=600 fullscreen=1 windowed=0 real=1600x1200"}));
  // The probe's colour fills the whole screen.
  EXPECT_TRUE(WaitForProbeColour(1590, 1190, 5));
  EXPECT_TRUE(WaitForProbeColour(5, 5, 5));
  // The screenshot is only for looking at; its result does not decide the test.
  RunCommand(m_display->Name(), "import -window root " + ShotPath("probe_fullscreen.png"));

  Xdo("mousemove --window " + W() + " 800 600 click 1");
  Xdo("mousemove --window " + W() + " 1200 900 click 3");
  ASSERT_TRUE(WaitForLine(Events(), "MOUSE 2 600 450", 10)) << Dump();
  EXPECT_EQ(Only("MOUSE "), std::vector<std::string>({"MOUSE 8 400 300", "MOUSE 1 400 300", "MOUSE 16 600 450",
                                                       "MOUSE 2 600 450"}));
  CloseAndExpectCleanEnd();
  // Leaving full screen gives the cursor back; the file still says full screen.
  EXPECT_EQ(m_folder.Read("_save/Cfg.state"), Settings(1, 800, 600));
}

TEST_F(ProbeTest, AnEngineThatCannotStartEndsTheRunWithOne) {
  m_folder.Write("probe_mode.txt", "engine-fail\n");
  m_folder.Write("_save/Cfg.state", Settings(0, 800, 600));
  // Started directly, as Start would wait for a window and a first frame.
  RunningProgram run(m_folder.Program(), m_display->Name());
  // The exit comes first, so the lines read below are final.
  EXPECT_EQ(run.WaitExit(20), 1);
  EXPECT_EQ(Only("BOX "), std::vector<std::string>({"BOX Message: Engine Init Error!"}));
  EXPECT_EQ(Only("EXIT"), std::vector<std::string>({"EXIT 1"}));
  // With no engine started, the application's own shutdown must not run.
  EXPECT_TRUE(Only("APP_SHUTDOWN").empty());
}

}  // namespace
