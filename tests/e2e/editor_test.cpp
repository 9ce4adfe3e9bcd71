// The real program's level editor under a private X server: stage level 1-1
// with its track file gone opens in the editor; a track is drawn with
// Shift-clicks in path mode, a curve is laid with Shift-clicks in curve mode
// and saved through the in-window file chooser; an object is placed from the
// selector; Space commits, writing the level's track file, and the chain
// rolls along the new track. Leaves screenshots in build/e2e_shots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramWindow.h"

namespace fs = std::filesystem;

namespace {

const Spot kStart{134, 178}, kMapPlay{716, 560};
// Where the track goes on the 800 x 600 screen.
const std::vector<Spot> kTrack = {{200, 330}, {320, 220}, {480, 220}, {600, 330}, {480, 440}, {320, 440}};

class EditorTest : public ProgramWindowTest {
 protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The levels folder of this run is its own, links to the built files
    // but for level 1's track, so the editor's writes stay here.
    const std::string levels = m_folder.Join("levels");
    const fs::path built = fs::read_symlink(levels);
    fs::remove(levels);
    fs::create_directory(levels);
    for (const auto& entry : fs::directory_iterator(built)) {
      const std::string name = entry.path().filename().string();
      if (name == "01.path") continue;
      fs::create_symlink(entry.path(), levels + "/" + name);
    }
    m_builtMap = ReadBytes(built.string() + "/01.map");
    m_folder.Write("_save/players.cfg", "Ann\n");
    m_folder.Write("_save/game.cfg", "Ann\n");
    Launch();
    if (HasFatalFailure()) return;
    PassSplashToMenu();
  }

  static std::string ReadBytes(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
      std::fclose(f);
    } else {
      out = "<missing>";
    }
    return out;
  }

  void ShiftClick(Spot s) {
    Xdo(Move(s) + " sleep 0.2 keydown shift sleep 0.2 click 1 sleep 0.2 keyup shift sleep 0.3");
  }
  // The editor's keys are given a longer pause after them.
  void Key(const std::string& key) { ProgramWindowTest::Key(key, " sleep 0.5"); }
  // The pixels in small squares around the track's points.
  std::vector<int> TrackPixels() {
    std::vector<int> out;
    for (const Spot& s : kTrack)
      for (int dy = -12; dy <= 12; dy += 4)
        for (int dx = -12; dx <= 12; dx += 4) {
          int c[3] = {0, 0, 0};
          const Spot p = ToWindow(Spot{s.x + dx, s.y + dy});
          WindowPixel(m_display.X(), m_window, p.x, p.y, c);
          out.insert(out.end(), c, c + 3);
        }
    return out;
  }
  std::vector<std::string> CurveFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_folder.Join("levels/curve"), ec))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Taken at once: the editor's pictures need no settling.
  void Shot(const std::string& name) { ProgramWindowTest::Shot(name, 0); }

  std::string m_builtMap;
};

TEST_F(EditorTest, ALevelWithoutATrackIsDrawnSavedFurnishedAndCommittedAndTheChainRolls) {
  ASSERT_FALSE(m_folder.Exists("levels/01.path"));
  Click(kStart);
  usleep(1500000);
  Click(kMapPlay);
  ASSERT_TRUE(WaitForLine(m_folder.Join("_save/GAME_LOG.txt"),
                          "Player Ann had STARTED the game from LEVEL 1-1  (MONEY=$0 , SCORE=0)", 10))
      << m_folder.Read("_save/GAME_LOG.txt");
  usleep(1500000);
  Shot("editor_opened.png");

  // Path mode: Shift-clicks add the track's points.
  Key("F1");
  for (const Spot& s : kTrack) ShiftClick(s);
  usleep(500000);
  Shot("editor_path_mode.png");

  // Curve mode: Shift-clicks add the curve's segments.
  Key("F2");
  for (const Spot& s : kTrack) ShiftClick(s);
  usleep(500000);
  Shot("editor_curve_mode.png");

  // Saved through the chooser in the window under a typed name.
  ASSERT_TRUE(CurveFiles().empty());
  Key("s");
  usleep(800000);
  Xdo("type --window " + Win() + " --delay 80 e2etrack");
  usleep(500000);
  Shot("editor_chooser.png");
  Key("Return");
  // The field takes typed letters as the keys name them.
  for (int i = 0; i < 50 && CurveFiles().empty(); ++i) usleep(100000);
  EXPECT_EQ(CurveFiles(), std::vector<std::string>{"E2ETRACK.curve"}) << m_run->Stderr();

  // Object mode: an object from the selector at the mouse.
  Key("F3");
  Xdo(Move(Spot{400, 330}) + " sleep 0.3");
  Key("a");
  usleep(500000);
  Shot("editor_object_selector.png");
  Key("Return");
  usleep(500000);
  Shot("editor_object_mode.png");

  // The commit writes the level's track and starts the level.
  Key("F2");
  const std::vector<int> before = TrackPixels();
  Key("space");
  for (int i = 0; i < 50 && !m_folder.Exists("levels/01.path"); ++i) usleep(100000);
  ASSERT_TRUE(m_folder.Exists("levels/01.path")) << m_run->Stderr();
  EXPECT_NE(m_folder.Read("levels/01.map"), m_builtMap) << "the placed object was not saved";
  usleep(1500000);
  Shot("editor_committed.png");
  // The chain rolls in along the track: the pixels there keep changing.
  std::vector<int> last = TrackPixels();
  int changes = 0;
  for (int i = 0; i < 6; ++i) {
    usleep(500000);
    const std::vector<int> now = TrackPixels();
    if (now != last) ++changes;
    last = now;
  }
  Shot("editor_chain_rolling.png");
  EXPECT_GE(changes, 4);
  EXPECT_NE(last, before);

  CloseWindow(m_display.X(), m_window);
  EXPECT_EQ(m_run->WaitExit(20), 0) << m_run->Stderr();
  m_run.reset();
}

}  // namespace
