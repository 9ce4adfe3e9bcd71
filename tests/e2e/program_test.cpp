// The real program under a private X server: its window, its first-start
// files, damaged settings, and a clean exit when the window is closed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <string>

#include "E2eHarness.h"

namespace {

const char* kCaption = "Quorvish  by Harnskel Entertainment";

const char* kDefaultSettings =
    "8\n"
    "bFullscreen\t\t1\t\tfullscreen\n"
    "graphicsSettings\t\t3\t\tgraphics (1-low,3-high)\n"
    "soundVolume\t\t0.800000\t\t\n"
    "musicVolume\t\t1.000000\t\t\n"
    "gem_shine\t\t1\t\t\n"
    "gem_shadows\t\t1\t\t\n"
    "w\t\t800\t\tscreen resolution x\n"
    "h\t\t600\t\tscreen resolution y\n";

std::string WindowedSettings() {
  std::string s = kDefaultSettings;
  s.replace(s.find("bFullscreen\t\t1"), 14, "bFullscreen\t\t0");
  return s;
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : m_folder(std::string(QV_BINARY_DIR) + "/game", "quorvish") {}

  void SetUp() override {
    ASSERT_TRUE(m_display.Ok()) << "no private X server";
    ASSERT_FALSE(m_folder.Path().empty());
  }

  // Starts the program, waits for its window, closes it and expects a clean end.
  void StartAndClose(Window* seen = nullptr) {
    RunningProgram run(m_folder.Program(), m_display.Name());
    Window w = FindWindow(m_display.X(), kCaption, 20);
    ASSERT_NE(w, 0u) << run.Stderr();
    if (seen) *seen = w;
    CloseWindow(m_display.X(), w);
    EXPECT_EQ(run.WaitExit(20), 0) << run.Stderr();
  }

  PrivateDisplay m_display;
  ProgramFolder m_folder;
};

TEST_F(ProgramTest, OpensItsWindowRunsFramesAndEndsCleanlyWhenClosed) {
  m_folder.Write("_save/Cfg.state", WindowedSettings());
  RunningProgram run(m_folder.Program(), m_display.Name());
  Window w = FindWindow(m_display.X(), kCaption, 20);
  ASSERT_NE(w, 0u) << run.Stderr();
  EXPECT_EQ(WindowName(m_display.X(), w), kCaption);
  int width = 0, height = 0;
  ASSERT_TRUE(WindowSize(m_display.X(), w, &width, &height));
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);

  // Frames are drawn: the never-drawn window would stay black.
  bool drawn = false;
  for (int tries = 0; tries < 100 && !drawn; ++tries) {
    int rgb[3];
    if (WindowPixel(m_display.X(), w, 400, 300, rgb) && (rgb[0] || rgb[1] || rgb[2])) drawn = true;
    else usleep(50000);
  }
  EXPECT_TRUE(drawn);
  RunCommand(m_display.Name(), "import -window " + std::to_string(w) + " " + ShotPath("program_window.png"));

  CloseWindow(m_display.X(), w);
  EXPECT_EQ(run.WaitExit(20), 0) << run.Stderr();
  std::string log = m_folder.Read("_save/log.txt");
  EXPECT_NE(log.find("] : WM: Ativate\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] : WM: Deativate\n"), std::string::npos) << log;
}

TEST_F(ProgramTest, FirstStartWritesTheDefaultSettingsAndStartsBothLogs) {
  ASSERT_FALSE(m_folder.Exists("_save"));
  StartAndClose();
  EXPECT_EQ(m_folder.Read("_save/Cfg.state"), kDefaultSettings);
  EXPECT_EQ(m_folder.Read("_save/GAME_LOG.txt"), "\n- START LOG -\n");

  std::vector<std::string> lines = ReadLines(m_folder.Join("_save/log.txt"));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Log File: _save\\log.txt ");
  EXPECT_TRUE(std::regex_match(
      lines[1], std::regex(R"(\[[0-9]+\.[0-9]{6}\] :  Date: [0-9]{2}/[0-9]{2}/[0-9]{2}, Time: [0-9]{2}:[0-9]{2}:[0-9]{2} )")))
      << lines[1];
  // Every timestamped line reads "[seconds] : text".
  const std::regex stamped(R"(\[[0-9]+\.[0-9]{6}\] : .*)");
  int stampedCount = 0;
  bool systemBlock = false, timeSource = false, activated = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == '[') {
      EXPECT_TRUE(std::regex_match(lines[i], stamped)) << lines[i];
      ++stampedCount;
    }
    if (lines[i] == "--- SYSTEM INFO:") systemBlock = true;
    if (lines[i].find("] : TIME SOURCE - HIGH RESOLUTION TIMER m_secsPerTick=") != std::string::npos) timeSource = true;
    if (lines[i].find("] : WM: Ativate") != std::string::npos) activated = true;
  }
  EXPECT_GE(stampedCount, 5);
  EXPECT_TRUE(systemBlock);
  EXPECT_TRUE(timeSource);
  EXPECT_TRUE(activated);
  // The sound system starts with every sample, whatever the audio device.
  std::string log = m_folder.Read("_save/log.txt");
  EXPECT_NE(log.find("] : Sound 0 loaded from: <SND_FIRE.ogg> \n"), std::string::npos) << log;
  EXPECT_NE(log.find("] : Sound 25 loaded from: <SND_APPEAR_TOWER.ogg> \n"), std::string::npos) << log;
  EXPECT_EQ(log.find("failed to load"), std::string::npos) << log;

  // A second start starts the engine log afresh and appends to the game log.
  StartAndClose();
  lines = ReadLines(m_folder.Join("_save/log.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Log File: _save\\log.txt ");
  int heads = 0;
  for (const std::string& l : lines) heads += l.rfind("Log File:", 0) == 0;
  EXPECT_EQ(heads, 1);
  EXPECT_EQ(m_folder.Read("_save/GAME_LOG.txt"), "\n- START LOG -\n\n- START LOG -\n");
  EXPECT_EQ(m_folder.Read("_save/Cfg.state"), kDefaultSettings);
}

TEST_F(ProgramTest, DamagedSettingsAreReadWithoutHarmAndRewrittenWhole) {
  const std::string damaged[] = {
      std::string("\x01\xff garbage \x7f\x00\x13 more", 20),
      "2147483647\nbFullscreen\t\t1\n",
      "8\n" + std::string(20000, 'w') + "\t\t5\n" + std::string(3000, 'x') + "\n",
      "8\nbFullscreen\nw\t\t\nh\t\tabc\t\tscreen resolution y\nsoundVolume\n",
      "-5\nw\t\t1024\n",
      "",
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.substr(0, 40));
    m_folder.Write("_save/Cfg.state", bytes);
    ASSERT_NO_FATAL_FAILURE(StartAndClose());
    EXPECT_EQ(m_folder.Read("_save/Cfg.state"), kDefaultSettings);
  }
}

TEST_F(ProgramTest, AnImpossibleWindowSizeStillOpensAWindow) {
  // The file keeps what it said; the window is made within sensible bounds.
  std::string s = WindowedSettings();
  s.replace(s.find("w\t\t800"), 6, "w\t\t-40");
  m_folder.Write("_save/Cfg.state", s);
  Window w = 0;
  ASSERT_NO_FATAL_FAILURE(StartAndClose(&w));
  EXPECT_NE(m_folder.Read("_save/Cfg.state").find("w\t\t-40\t\tscreen resolution x\n"), std::string::npos);
}

TEST(ProgramWithoutDisplay, ReportsTheWindowAndExitsWithOne) {
  ProgramFolder folder(std::string(QV_BINARY_DIR) + "/game", "quorvish");
  RunningProgram run(folder.Program(), "");
  EXPECT_EQ(run.WaitExit(20), 1);
  EXPECT_NE(run.Stderr().find("Window Creation Error!"), std::string::npos) << run.Stderr();
}

}  // namespace
