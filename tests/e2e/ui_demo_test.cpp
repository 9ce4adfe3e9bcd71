// The demonstration screen in a real window under a private X server, driven
// with real mouse and key events through xdotool: clicks fire the bound
// callbacks, a drag moves the slider, typing fills the input, the question
// box takes over the clicks until it is answered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "E2eHarness.h"

namespace {

namespace fs = std::filesystem;

const char* kCaption = "Quorvish UI demo";

struct Box {
  int l = 0, t = 0, r = 0, b = 0;
  int cx() const { return (l + r) / 2; }
  int cy() const { return (t + b) / 2; }
};

class UiDemoTest : public ::testing::Test {
 protected:
  UiDemoTest() : m_folder(QV_GAME_DIR, "quorvish") {}

  void SetUp() override {
    m_display.reset(new PrivateDisplay(1024, 768));
    ASSERT_TRUE(m_display->Ok()) << "no private X server";
    ASSERT_FALSE(m_folder.Path().empty());
    std::error_code ec;
    fs::copy_file(std::string(QV_BINARY_DIR) + "/ui_demo/qv_ui_demo", m_folder.Join("qv_ui_demo"), ec);
    ASSERT_FALSE(ec) << ec.message();
    m_folder.Write("_save/Cfg.state",
                   "8\nbFullscreen\t\t0\t\tfullscreen\ngraphicsSettings\t\t3\t\tgraphics (1-low,3-high)\n"
                   "soundVolume\t\t0.800000\t\t\nmusicVolume\t\t1.000000\t\t\ngem_shine\t\t1\t\t\n"
                   "gem_shadows\t\t1\t\t\nw\t\t800\t\tscreen resolution x\nh\t\t600\t\tscreen resolution y\n");
    m_folder.Write("_save/players.cfg", "Ada\nBram\nCleo\n");
    m_run.reset(new RunningProgram(m_folder.Join("qv_ui_demo"), m_display->Name()));
    m_window = FindWindow(m_display->X(), kCaption, 20);
    ASSERT_NE(m_window, 0u) << m_run->Stderr();
    ASSERT_TRUE(WaitForLine(Events(), "READY", 20)) << Dump();
    for (const std::string& l : ReadLines(Events())) {
      if (l.rfind("WIDGET ", 0) != 0) continue;
      std::istringstream in(l.substr(7));
      std::string name;
      Box b;
      in >> name >> b.l >> b.t >> b.r >> b.b;
      m_widgets[name] = b;
    }
    ASSERT_EQ(m_widgets.count("play"), 1u) << Dump();
  }
  void TearDown() override {
    if (!m_run) return;
    CloseWindow(m_display->X(), m_window);
    EXPECT_EQ(m_run->WaitExit(20), 0) << m_run->Stderr();
    EXPECT_EQ(Only("BOX").size(), 0u) << Dump();
  }

  std::string Events() const { return m_folder.Join("ui_demo.txt"); }
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : ReadLines(Events()))
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::string Dump() const {
    std::string all;
    for (const std::string& l : ReadLines(Events())) all += l + "\n";
    return all;
  }
  void Xdo(const std::string& args) { EXPECT_EQ(RunCommand(m_display->Name(), "xdotool " + args), 0) << args; }
  std::string Move(int x, int y) const {
    return "mousemove --window " + std::to_string(m_window) + " " + std::to_string(x) + " " + std::to_string(y);
  }
  void ClickAt(int x, int y) { Xdo(Move(x, y) + " sleep 0.1 click 1"); }
  bool WaitFor(const std::string& line) { return WaitForLine(Events(), line, 10); }
  // Waits for `count` lines starting with `prefix`.
  bool WaitForCount(const std::string& prefix, size_t count) {
    for (int i = 0; i < 200; ++i) {
      if (Only(prefix).size() >= count) return true;
      usleep(50000);
    }
    return false;
  }
  void Shot(const std::string& name) {
    usleep(300000);
    RunCommand(m_display->Name(), "import -window " + std::to_string(m_window) + " " + ShotPath(name));
  }

  PrivateDisplay* Display() { return m_display.get(); }
  std::unique_ptr<PrivateDisplay> m_display;
  ProgramFolder m_folder;
  std::unique_ptr<RunningProgram> m_run;
  Window m_window = 0;
  std::map<std::string, Box> m_widgets;
};

}  // namespace

TEST_F(UiDemoTest, ClicksFireTheBoundCallbacks) {
  for (const char* name : {"play", "options", "close", "gem"}) {
    const Box& b = m_widgets[name];
    ClickAt(b.cx(), b.t + 6);
    EXPECT_TRUE(WaitFor(std::string("CLICK ") + name)) << name << "\n" << Dump();
  }
  // Outside every widget nothing fires.
  ClickAt(60, 580);
  usleep(300000);
  EXPECT_EQ(Only("CLICK").size(), 4u) << Dump();
  // The check box flips its value, then tells.
  ClickAt(m_widgets["sound"].cx(), m_widgets["sound"].cy());
  EXPECT_TRUE(WaitFor("CHECK 0")) << Dump();
  ClickAt(m_widgets["sound"].cx(), m_widgets["sound"].cy());
  EXPECT_TRUE(WaitFor("CHECK 1")) << Dump();
  // The players list: the first click selects a row, the second confirms it.
  const Box& list = m_widgets["playersList"];
  const int bramY = list.t + 5 + 23 + 11;
  ClickAt(list.l + 150, bramY);
  usleep(300000);
  EXPECT_TRUE(Only("PLAYER").empty()) << Dump();
  ClickAt(list.l + 150, bramY);
  EXPECT_TRUE(WaitFor("PLAYER Bram")) << Dump();
  // Enter and Escape fire their controls.
  Xdo("key --window " + std::to_string(m_window) + " Return");
  EXPECT_TRUE(WaitForCount("CLICK play", 2)) << Dump();
  Xdo("key --window " + std::to_string(m_window) + " Escape");
  EXPECT_TRUE(WaitForCount("CLICK close", 2)) << Dump();
}

TEST_F(UiDemoTest, DraggingTheKnobMovesTheSliderAcrossItsTravel) {
  const Box& s = m_widgets["music"];
  const int y = s.cy();
  // From the start of the travel (margin 10) past its end, then back to the middle.
  Xdo(Move(s.l + 10, y) + " sleep 0.1 mousedown 1 sleep 0.1 " + Move(s.l + 60, y + 30) + " sleep 0.1 " +
      Move(s.r + 80, y) + " sleep 0.1 mouseup 1");
  ASSERT_TRUE(WaitForCount("SLIDER", 4)) << Dump();
  std::vector<std::string> values = Only("SLIDER");
  EXPECT_EQ(values.front(), "SLIDER 0.000");
  EXPECT_EQ(values.back(), "SLIDER 1.000");
  const int travel = s.r - s.l - 20;
  Xdo(Move(s.l + 10 + travel / 2, y) + " sleep 0.1 click 1");
  EXPECT_TRUE(WaitFor("SLIDER 0.500")) << Dump();
  // Moving without the button down changes nothing.
  const size_t before = Only("SLIDER").size();
  Xdo(Move(s.l + 20, y));
  usleep(300000);
  EXPECT_EQ(Only("SLIDER").size(), before);
}

TEST_F(UiDemoTest, TypingFillsTheInputWithinItsLimits) {
  Xdo("type --window " + std::to_string(m_window) + " --delay 60 \"ada 7\"");
  EXPECT_TRUE(WaitFor("KEY 55 1 INPUT ADA 7")) << Dump();
  Xdo("key --window " + std::to_string(m_window) + " BackSpace");
  EXPECT_TRUE(WaitFor("KEY 8 1 INPUT ADA ")) << Dump();
  // The keypad's keys type nothing into the name.
  Xdo("key --window " + std::to_string(m_window) + " KP_1 F2");
  ASSERT_TRUE(WaitForCount("KEY", 8)) << Dump();
  EXPECT_NE(Only("KEY").back().find("INPUT ADA "), std::string::npos) << Dump();
  EXPECT_EQ(Only("KEY").back().substr(Only("KEY").back().size() - 4), "ADA ");
  // Fifteen characters at most.
  Xdo("type --window " + std::to_string(m_window) + " --delay 40 abcdefghijklmnop");
  ASSERT_TRUE(WaitForCount("KEY", 8 + 16)) << Dump();
  EXPECT_EQ(Only("KEY").back(), "KEY 80 0 INPUT ADA ABCDEFGHIJK") << Dump();
  Xdo(Move(m_widgets["options"].cx(), m_widgets["options"].cy()));
  Shot("ui_demo_screen.png");
}

TEST_F(UiDemoTest, TheQuestionBoxTakesTheClicksUntilAnswered) {
  const Box& ask = m_widgets["ask"];
  ClickAt(ask.cx(), ask.cy());
  ASSERT_TRUE(WaitFor("CLICK ask")) << Dump();
  // The screen's buttons are under the box's layer now.
  ClickAt(m_widgets["gem"].cx(), m_widgets["gem"].cy());
  usleep(300000);
  EXPECT_TRUE(Only("CLICK gem").empty()) << Dump();
  Xdo(Move(330, 360));
  Shot("ui_demo_question.png");
  // "no" stands at x 407 and y 350 on the box.
  ClickAt(440, 360);
  ASSERT_TRUE(WaitFor("CLICK no")) << Dump();
  ClickAt(m_widgets["gem"].cx(), m_widgets["gem"].cy());
  EXPECT_TRUE(WaitFor("CLICK gem")) << Dump();
}
