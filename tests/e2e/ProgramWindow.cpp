/*
 * Sends the running game its input through xdotool and judges its state by polling window pixels
 * and the log. Launch comes first, since it sets the m_run and m_window that the input, pixel and
 * closing helpers use. Points are given on the 800 x 600 screen and pass through ToWindow before
 * they reach xdotool or a pixel read. A failed ASSERT ends just the function it stands in, so a
 * caller that must not go on checks HasFatalFailure.
 */
#include "ProgramWindow.h"

#include <unistd.h>

#include <algorithm>

ProgramFolderTest::ProgramFolderTest() : m_folder(std::string(QV_BINARY_DIR) + "/game", "quorvish") {}

void ProgramFolderTest::SetUp() { ASSERT_TRUE(m_display.Ok()) << "no private X server"; }

void ProgramWindowTest::SetUp() {
  ProgramFolderTest::SetUp();
  if (HasFatalFailure()) return;
  m_folder.Write("_save/Cfg.state", kWindowedSettings);
}

void ProgramWindowTest::Launch() {
  m_run.reset(new RunningProgram(m_folder.Program(), m_display.Name()));
  m_window = FindWindow(m_display.X(), kGameCaption, 20);
  ASSERT_NE(m_window, 0u) << m_run->Stderr();
}

void ProgramWindowTest::PassSplashToMenu() {
  usleep(1500000);
  Click(Spot{700, 560});
  ASSERT_TRUE(WaitForMenu()) << m_run->Stderr();
  usleep(1500000);
}

bool ProgramWindowTest::WaitForMenu() {
  return WaitForColour(40, 330, [](const int* c) { return c[2] > c[0] + 20 && c[2] > c[1] + 20; }, 30);
}

void ProgramWindowTest::CloseAndExpectCleanExit() {
  CloseWindow(m_display.X(), m_window);
  EXPECT_EQ(m_run->WaitExit(20), 0) << m_run->Stderr();
  EXPECT_EQ(m_run->Stderr().find("] "), std::string::npos) << "a message box: " << m_run->Stderr();
  m_run.reset();
}

Spot ProgramWindowTest::ToWindow(Spot s) {
  int w = 800, h = 600;
  WindowSize(m_display.X(), m_window, &w, &h);
  // The smaller ratio fits both sides and the rest is split into equal margins: in a 1000 x 600
  // window scale is 1 and ox is 100, so {40, 330} becomes {140, 330}.
  const double scale = std::min(w / 800.0, h / 600.0);
  const int ox = static_cast<int>((w - 800 * scale) / 2), oy = static_cast<int>((h - 600 * scale) / 2);
  return Spot{ox + static_cast<int>(s.x * scale), oy + static_cast<int>(s.y * scale)};
}

std::string ProgramWindowTest::Move(Spot s) {
  const Spot p = ToWindow(s);
  return "mousemove --window " + Win() + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

void ProgramWindowTest::Xdo(const std::string& args) {
  ASSERT_EQ(RunCommand(m_display.Name(), "xdotool " + args), 0) << args;
}

void ProgramWindowTest::Mouse(Spot s, const std::string& then) { Xdo(Move(s) + then); }

void ProgramWindowTest::Key(const std::string& key, const std::string& then) {
  Xdo("key --window " + Win() + " " + key + then);
}

void ProgramWindowTest::Type(const std::string& text) {
  Xdo("type --delay 80 --window " + Win() + " '" + text + "'");
  if (HasFatalFailure()) return;
  usleep(400000);
}

bool ProgramWindowTest::WaitForColour(int x, int y, std::function<bool(const int*)> pred, double seconds) {
  // Tries are spaced 50 ms apart, so 5 seconds make 100 of them; the time each read takes comes on
  // top, so a failing wait lasts longer than asked.
  for (int i = 0; i < seconds * 20; ++i) {
    int c[3] = {0, 0, 0};
    // Worked out anew on each try, so a window resized during the wait is still read at the
    // matching pixel.
    const Spot p = ToWindow(Spot{x, y});
    if (WindowPixel(m_display.X(), m_window, p.x, p.y, c) && pred(c)) return true;
    usleep(50000);
  }
  return false;
}

bool ProgramWindowTest::ShowsSceneAt(int x, int y, double seconds) {
  return WaitForColour(x, y, [](const int* c) { return c[1] > c[2] + 20; }, seconds);
}

bool ProgramWindowTest::ShowsPanelAt(int x, int y) {
  return WaitForColour(x, y, [](const int* c) { return c[2] > c[0] + 20 && c[2] > c[1] + 15 && c[1] < 120; });
}

bool ProgramWindowTest::WaitForLog(const std::string& text, double seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (Log().find(text) != std::string::npos) return true;
    usleep(100000);
  }
  return false;
}

void ProgramWindowTest::Shot(const std::string& name, useconds_t settleMicros) {
  if (settleMicros > 0) usleep(settleMicros);
  RunCommand(m_display.Name(), "import -window " + Win() + " " + ShotPath(name));
}
