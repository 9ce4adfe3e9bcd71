// The real program under a private X server: its window, its first-start
// files and loaders, damaged settings, a missing font list, and a clean exit
// when the window is closed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramWindow.h"

namespace {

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

// Message boxes print "[caption] text" on stderr before they show.
std::vector<std::string> MessageBoxLines(const std::string& err) {
  std::vector<std::string> out;
  std::istringstream in(err);
  std::string line;
  const std::regex box(R"(\[[^\]]*\] .*)");
  while (std::getline(in, line))
    if (std::regex_match(line, box)) out.push_back(line);
  return out;
}

// Clicks the one button of the message box (its window named "Message" in
// UTF-8, which the harness's name lookup does not read), low in its middle.
const char* kClickMessageBox =
    "for i in $(seq 1 150); do\n"
    "  w=$(xwininfo -root -children | awk '/\"Message\"/ {print $1; exit}')\n"
    "  [ -n \"$w\" ] && break; sleep 0.1\n"
    "done\n"
    "[ -n \"$w\" ] || exit 2\n"
    "set -- $(xwininfo -id $w | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}"
    " /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')\n"
    "xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 20)) click 1\n";

// Where `text` first occurs in the log, or npos; `from` moves the search on.
size_t Find(const std::string& log, const std::string& text, size_t from = 0) { return log.find(text, from); }

std::string WindowedSettings() {
  std::string s = kDefaultSettings;
  s.replace(s.find("bFullscreen\t\t1"), 14, "bFullscreen\t\t0");
  return s;
}

class ProgramTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(m_folder.Path().empty());
  }

  // Starts the program, waits for its window, closes it and expects a clean
  // end with no message box on the way.
  void StartAndClose(Window* seen = nullptr) {
    RunningProgram run(m_folder.Program(), m_display.Name());
    Window w = FindWindow(m_display.X(), kGameCaption, 20);
    ASSERT_NE(w, 0u) << run.Stderr();
    if (seen) *seen = w;
    CloseWindow(m_display.X(), w);
    EXPECT_EQ(run.WaitExit(20), 0) << run.Stderr();
    EXPECT_TRUE(MessageBoxLines(run.Stderr()).empty()) << run.Stderr();
  }

  // The font pictures the list names, in its order.
  std::vector<std::string> ListedFonts() {
    std::vector<std::string> names;
    std::istringstream list(m_folder.Read("fonts/fonts.txt"));
    std::string name;
    int spacing;
    while (list >> name >> spacing) names.push_back(name);
    return names;
  }

  // Waits while the window's corner is white (the splash pages); false when
  // it still is after `seconds`.
  bool WaitWhileWhite(Window w, double seconds) {
    for (int tries = 0; tries < static_cast<int>(seconds * 20); ++tries) {
      int rgb[3] = {0, 0, 0};
      if (WindowPixel(m_display.X(), w, 10, 10, rgb) && (rgb[0] < 240 || rgb[1] < 240 || rgb[2] < 240)) {
        usleep(1200000);  // the rest of the white fading out
        return true;
      }
      usleep(50000);
    }
    return false;
  }
};

TEST_F(ProgramTest, OpensItsWindowRunsFramesAndEndsCleanlyWhenClosed) {
  m_folder.Write("_save/Cfg.state", WindowedSettings());
  // A player is there already, so the scene shows once the splash is over.
  m_folder.Write("_save/players.cfg", "Tess\n");
  m_folder.Write("_save/game.cfg", "Tess\n");
  RunningProgram run(m_folder.Program(), m_display.Name());
  Window w = FindWindow(m_display.X(), kGameCaption, 20);
  ASSERT_NE(w, 0u) << run.Stderr();
  EXPECT_EQ(WindowName(m_display.X(), w), kGameCaption);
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
  EXPECT_TRUE(WaitWhileWhite(w, 12.0)) << "the splash does not end";
  RunCommand(m_display.Name(), "import -window " + std::to_string(w) + " " + ShotPath("program_window.png"));
  // The menu scene: sky, floor, road, gates and objects in many colours, not
  // a flat clear colour, and the camera sways, so the picture moves.
  auto sample = [&]() {
    std::vector<int> px;
    for (int y = 20; y < 600; y += 20)
      for (int x = 20; x < 800; x += 20) {
        int c[3] = {0, 0, 0};
        WindowPixel(m_display.X(), w, x, y, c);
        px.push_back(c[0] << 16 | c[1] << 8 | c[2]);
      }
    return px;
  };
  const std::vector<int> first = sample();
  std::vector<int> buckets;
  for (int c : first) buckets.push_back((c >> 20 & 0xf) << 8 | (c >> 12 & 0xf) << 4 | (c >> 4 & 0xf));
  std::sort(buckets.begin(), buckets.end());
  const long colours = std::unique(buckets.begin(), buckets.end()) - buckets.begin();
  EXPECT_GT(colours, 40) << "the scene looks flat";
  usleep(2000000);
  const std::vector<int> later = sample();
  int moved = 0;
  for (size_t i = 0; i < first.size(); ++i) moved += first[i] != later[i];
  EXPECT_GT(moved, static_cast<int>(first.size() / 10)) << "the camera does not sway";
  RunCommand(m_display.Name(), "import -window " + std::to_string(w) + " " + ShotPath("program_window_later.png"));
  EXPECT_TRUE(MessageBoxLines(run.Stderr()).empty()) << run.Stderr();

  CloseWindow(m_display.X(), w);
  EXPECT_EQ(run.WaitExit(20), 0) << run.Stderr();
  std::string log = m_folder.Read("_save/log.txt");
  EXPECT_NE(log.find("] : WM: Ativate\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] : WM: Deativate\n"), std::string::npos) << log;
}

TEST_F(ProgramTest, FirstStartPlaysTheSplashAndThenAsksForAName) {
  m_folder.Write("_save/Cfg.state", WindowedSettings());
  RunningProgram run(m_folder.Program(), m_display.Name());
  Window w = FindWindow(m_display.X(), kGameCaption, 20);
  ASSERT_NE(w, 0u) << run.Stderr();
  // The developer's page on white, from the first frames on.
  bool white = false;
  for (int tries = 0; tries < 100 && !white; ++tries) {
    int corner[3] = {0, 0, 0}, far[3] = {0, 0, 0};
    white = WindowPixel(m_display.X(), w, 10, 10, corner) && WindowPixel(m_display.X(), w, 790, 590, far) &&
            corner[0] > 240 && corner[1] > 240 && corner[2] > 240 && far[0] > 240 && far[2] > 240;
    if (!white) usleep(50000);
  }
  EXPECT_TRUE(white) << "no splash page";
  RunCommand(m_display.Name(), "import -window " + std::to_string(w) + " " + ShotPath("first_start_splash.png"));
  // Then the scene, with the first-player screen's panel in the middle.
  ASSERT_TRUE(WaitWhileWhite(w, 12.0)) << "the splash does not end";
  RunCommand(m_display.Name(), "import -window " + std::to_string(w) + " " + ShotPath("first_start_name.png"));
  int panel[3] = {0, 0, 0};
  ASSERT_TRUE(WindowPixel(m_display.X(), w, 400, 420, panel));
  EXPECT_GT(panel[2], panel[0] + 20) << "no name screen";
  EXPECT_LT(panel[0] + panel[1] + panel[2], 400);
  EXPECT_FALSE(m_folder.Exists("_save/players.cfg"));  // nobody until a name is typed
  EXPECT_TRUE(MessageBoxLines(run.Stderr()).empty()) << run.Stderr();
  CloseWindow(m_display.X(), w);
  EXPECT_EQ(run.WaitExit(20), 0) << run.Stderr();
}

TEST_F(ProgramTest, FirstStartWritesTheDefaultSettingsAndStartsBothLogs) {
  ASSERT_FALSE(m_folder.Exists("_save"));
  StartAndClose();
  EXPECT_EQ(m_folder.Read("_save/Cfg.state"), kDefaultSettings);
  const char* kOneRun = "\n- START LOG -\n- EXIT GAME (last level time=0 secs)\n";
  EXPECT_EQ(m_folder.Read("_save/GAME_LOG.txt"), kOneRun);
  // No records yet: the default tables are written at once.
  const std::string records = m_folder.Read("_save/records_0.rec");
  EXPECT_EQ(records.size(), 63488u);
  // The level current at shut-down: the menu scene, 106, loaded at start-up.
  EXPECT_EQ(m_folder.Read("_save/editor.cfg"), std::string("\x6a\0\0\0", 4));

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

  // The loaders run in their order: the date, the sounds, the particles, the
  // seven fonts of the list, the creature, the gems, the skill table and the
  // effects' debris glow.
  std::smatch date;
  ASSERT_TRUE(std::regex_search(log, date, std::regex(R"(\] : DATE: 20[0-9]{2}\.[0-9]{1,2}\.[0-9]{1,2}  [0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}\n)")))
      << log;
  size_t at = static_cast<size_t>(date.position(0));
  EXPECT_EQ(Find(log, "DATE:", at + date.length(0)), std::string::npos) << "the date is logged once";
  std::vector<std::string> steps = {"] : LOAD 26 SOUNDS", "] : FILE_TEXTURE effects\\particles.png  "};
  const std::vector<std::string> fonts = ListedFonts();
  ASSERT_EQ(fonts.size(), 7u);
  for (const std::string& f : fonts) {
    const std::string stem = f.substr(0, f.rfind('.'));
    steps.push_back("] : LOAD FONT Fonts\\" + stem + " \n");
    steps.push_back("] : FILE_TEXTURE Fonts\\" + f + "  ");
  }
  for (const char* step : {"] : FILE_TEXTURE gfx\\rockgun1c.jpg  ", "] : FILE_TEXTURE skins\\00\\skin_00.png  ",
                           "] : FILE_TEXTURE gfx\\shaiba5.jpg  ", "] : FILE_TEXTURE gfx\\bonus_luck.png  ",
                           "] : 1 LEVEL 1-1  speed=", "] : 105 LEVEL 15-9  speed=",
                           "] : FILE_TEXTURE gfx\\shaibaGlow.jpg  "})
    steps.push_back(step);
  for (const std::string& step : steps) {
    size_t next = Find(log, step, at);
    ASSERT_NE(next, std::string::npos) << "'" << step << "' missing or out of order in\n" << log;
    at = next;
  }

  // A second start starts the engine log afresh and appends to the game log.
  StartAndClose();
  lines = ReadLines(m_folder.Join("_save/log.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Log File: _save\\log.txt ");
  int heads = 0;
  for (const std::string& l : lines) heads += l.rfind("Log File:", 0) == 0;
  EXPECT_EQ(heads, 1);
  EXPECT_EQ(m_folder.Read("_save/GAME_LOG.txt"), std::string(kOneRun) + kOneRun);
  EXPECT_EQ(m_folder.Read("_save/Cfg.state"), kDefaultSettings);
  // The records are read back, not made afresh.
  EXPECT_EQ(m_folder.Read("_save/records_0.rec"), records);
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

// Without its font list the program says so and ends by itself, cleanly.
TEST_F(ProgramTest, AMissingFontListIsReportedAndTheProgramQuits) {
  ASSERT_EQ(unlink(m_folder.Join("fonts").c_str()), 0);
  ASSERT_EQ(mkdir(m_folder.Join("fonts").c_str(), 0755), 0);
  RunningProgram run(m_folder.Program(), m_display.Name());
  // The box waits for an answer: its button is clicked once it is up.
  m_folder.Write("click_box.sh", kClickMessageBox);
  EXPECT_EQ(RunCommand(m_display.Name(), "sh " + m_folder.Join("click_box.sh"), 20), 0) << run.Stderr();
  // A failed run: exit code 1, after the orderly shut-down.
  EXPECT_EQ(run.WaitExit(20), 1) << run.Stderr();
  EXPECT_EQ(MessageBoxLines(run.Stderr()),
            std::vector<std::string>{"[Message] ERROR: File 'fonts\\fonts.txt' couldn't opened !"})
      << run.Stderr();
  // No start-up step after the fonts ran: no creature, no records, no game
  // log start; the shut-down still wrote its lines.
  const std::string log = m_folder.Read("_save/log.txt");
  EXPECT_NE(log.find("] : MESSAGE: ERROR: File 'fonts\\fonts.txt' couldn't opened !\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("FILE_TEXTURE gfx\\rockgun1c.jpg"), std::string::npos) << log;
  EXPECT_FALSE(m_folder.Exists("_save/records_0.rec"));
  EXPECT_EQ(m_folder.Read("_save/GAME_LOG.txt"), "- EXIT GAME (last level time=0 secs)\n");
}

// Missing world data ends the program with its message and exit code 1,
// before the level is loaded or the game log is started.
TEST_F(ProgramTest, MissingWorldDataIsReportedAndTheProgramQuitsWithOne) {
  const struct {
    const char* name;
    const char* remake;  // shell, in the program's folder: the folder links into the built game
    const char* box;
  } cases[] = {
      {"empty sky folder",
       "rm gfx && mkdir gfx && ln -s \"$SRC\"/gfx/* gfx/ && rm gfx/bg && mkdir gfx/bg",
       "[Message] Error - LoadAnyCountTexture: No files found in gfx\\bg folder!"},
      {"no prefab list",
       "rm gfx && mkdir gfx && ln -s \"$SRC\"/gfx/* gfx/ && rm gfx/objects && mkdir gfx/objects && "
       "ln -s \"$SRC\"/gfx/objects/* gfx/objects/ && rm gfx/objects/prefabs",
       "[Message] Could'not open gfx\\objects\\prefabs.txt"},
  };
  for (const auto& c : cases) {
    ProgramFolder folder(std::string(QV_BINARY_DIR) + "/game", "quorvish");
    const std::string command = "cd '" + folder.Path() + "' && SRC='" + std::string(QV_BINARY_DIR) + "/game' && " + c.remake;
    ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
    RunningProgram run(folder.Program(), m_display.Name());
    folder.Write("click_box.sh", kClickMessageBox);
    EXPECT_EQ(RunCommand(m_display.Name(), "sh " + folder.Join("click_box.sh"), 20), 0) << c.name << run.Stderr();
    EXPECT_EQ(run.WaitExit(20), 1) << c.name << run.Stderr();
    EXPECT_EQ(MessageBoxLines(run.Stderr()), std::vector<std::string>{c.box}) << c.name << run.Stderr();
    EXPECT_EQ(folder.Read("_save/GAME_LOG.txt"), "- EXIT GAME (last level time=0 secs)\n") << c.name;
    // No level was loaded: none of its objects' pictures.
    EXPECT_EQ(folder.Read("_save/log.txt").find("FILE_TEXTURE gfx\\objects\\"), std::string::npos) << c.name;
  }
}

// On a 1024 x 768 desktop a 1024 x 768 window does not fit: the program runs
// full screen, but the settings file keeps saying window through every save.
TEST(ProgramOnASmallDesktop, AFullScreenForcedAtStartIsNotWrittenBack) {
  PrivateDisplay display(1024, 768);
  ASSERT_TRUE(display.Ok()) << "no private X server";
  ProgramFolder folder(std::string(QV_BINARY_DIR) + "/game", "quorvish");
  std::string settings = WindowedSettings();
  settings.replace(settings.find("w\t\t800"), 6, "w\t\t1024");
  settings.replace(settings.find("h\t\t600"), 6, "h\t\t768");
  folder.Write("_save/Cfg.state", settings);
  RunningProgram run(folder.Program(), display.Name());
  Window w = FindWindow(display.X(), kGameCaption, 20);
  ASSERT_NE(w, 0u) << run.Stderr();
  int width = 0, height = 0;
  ASSERT_TRUE(WindowSize(display.X(), w, &width, &height));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  CloseWindow(display.X(), w);
  EXPECT_EQ(run.WaitExit(20), 0) << run.Stderr();
  EXPECT_EQ(folder.Read("_save/Cfg.state"), settings);
}

TEST(ProgramWithoutDisplay, ReportsTheWindowAndExitsWithOne) {
  ProgramFolder folder(std::string(QV_BINARY_DIR) + "/game", "quorvish");
  RunningProgram run(folder.Program(), "");
  EXPECT_EQ(run.WaitExit(20), 1);
  EXPECT_NE(run.Stderr().find("Window Creation Error!"), std::string::npos) << run.Stderr();
}

}  // namespace
