/*
 * Steps the game's loop from test code. A frame is one Pump, which hands waiting window messages
 * to g_gameApp, followed by one RunFrame. Input goes out through m_hand and is then polled for in
 * the cursor or key state, with a Pump before each poll. Start has to succeed before frames and
 * input are used, and Finish comes last. Once Pump has seen the program quit, m_quit stays set and
 * later frames and input steps return false.
 */
#include "ProgramDriver.h"

#include <unistd.h>

#include <chrono>

#include "engine/framework/FrameTimer.h"
#include "engine/framework/TimeSource.h"
#include "engine/ui/UiManager.h"
#include "game/app/GameApp.h"
#include "platform/Input.h"
#include "platform/VirtualKeys.h"

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A clock that moves one frame on at every reading (the frame timer reads
// it once a frame).
class SteppedTime : public TimeSource {
 public:
  // The first reading is already 1/60, not 0. A second reading within one frame would double that
  // frame's step.
  double GetTime() override { return m_time += ProgramDriver::kFrameTime; }

 private:
  double m_time = 0.0;
};

// Bounded waits for the program to take an event: 1 ms apart.
const int kInputWaits = 3000;

}  // namespace

bool ProgramDriver::Start(const char* caption) {
  if (g_gameApp.StartUp() != 0) return Fail("the start-up failed");
  // Swapped in before the first frame is run below, so no frame here is timed by the wall clock.
  g_gameApp.m_pFrameTimer->SetTimeSource(new SteppedTime);
  if (!m_hand.Open(caption, 20)) return Fail("no window on the display");
  // The window comes up active; its first messages say so.
  if (!FramesUntil([] { return g_gameApp.m_bActive; }, 1)) return Fail("the window never became active");
  return true;
}

int ProgramDriver::Finish() {
  if (!m_quit) {
    m_hand.Close();
    // Frames go on running while the program shuts down, for at least 20 seconds of sleeps before
    // giving up. They bypass Frame, so the frame count and timings leave them out.
    for (int i = 0; i < 20000 && Pump(); ++i) {
      g_gameApp.RunFrame();
      usleep(1000);
    }
    if (!m_quit) {
      Fail("the program did not end after its window was closed");
      return -1;
    }
  }
  return g_gameApp.FinishRun(m_exitCode);
}

bool ProgramDriver::Pump() {
  // After the quit TakeMessages is not called again, which keeps m_exitCode as it was then.
  if (!m_quit && !g_gameApp.TakeMessages(&m_exitCode)) m_quit = true;
  return !m_quit;
}

// RunFrame returning false means no frame was run, so the pass is tried again after 1 ms, up to
// 5000 times. Only the pass that succeeds is timed and counted.
bool ProgramDriver::Frame() {
  for (int i = 0; i < 5000; ++i) {
    if (!Pump()) return false;
    const double t0 = Now();
    if (g_gameApp.RunFrame()) {
      m_frameSeconds += Now() - t0;
      ++m_frames;
      return true;
    }
    usleep(1000);
  }
  return Fail("the window stayed inactive");
}

bool ProgramDriver::Frames(int n) {
  for (int i = 0; i < n; ++i)
    if (!Frame()) return false;
  return true;
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame.
bool ProgramDriver::FramesUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (!Pump()) return false;
    if (done()) return true;
    if (!Frame()) return false;
  }
  return Pump() && done();
}

bool ProgramDriver::PointAt(int x, int y) {
  const double t0 = Now();
  m_hand.MoveTo(x, y);
  for (int i = 0; i < kInputWaits; ++i) {
    if (!Pump()) return false;
    int cx = -1, cy = -1;
    GetCursorClientPos(g_gameApp.m_hWnd, &cx, &cy);
    // One unit of slack covers the rounding in WindowHand::ToWindow: at scale 1.25, x = 101
    // becomes window pixel 126, which is 100.8 on the screen.
    if (cx >= x - 1 && cx <= x + 1 && cy >= y - 1 && cy <= y + 1) {
      m_inputSeconds += Now() - t0;
      return true;
    }
    usleep(1000);
  }
  return Fail("the pointer never reached " + std::to_string(x) + "," + std::to_string(y));
}

bool ProgramDriver::Press(int button, bool down) {
  m_hand.Button(button, down);
  // Every button other than 1 is watched as the right one, so a middle click would time out here.
  const int vk = button == 1 ? VK_LBUTTON : VK_RBUTTON;
  for (int i = 0; i < kInputWaits; ++i) {
    if (!Pump()) return false;
    // Bit 0x8000 is set while the key is down; the wait ends when it matches the state asked for.
    if (((GetAsyncKeyState(vk) & 0x8000) != 0) == down) return true;
    usleep(1000);
  }
  return Fail("button " + std::to_string(button) + (down ? " press" : " release") + " never arrived");
}

bool ProgramDriver::ClickAt(int x, int y) { return PointAt(x, y) && Press(1, true) && Press(1, false); }

bool ProgramDriver::ClickWidget(const char* name, const std::function<void()>& beforePress) {
  UiElement* e = g_uiManager.Find(name);
  if (!e || e->m_hidden) return Fail(std::string("no widget \"") + name + "\" on " + g_uiManager.m_currentFile.c_str());
  // A frame with the pointer over it first, as a hand that comes to rest.
  if (!PointAt((e->m_left + e->m_right) / 2, (e->m_top + e->m_bottom) / 2) || !Frames(2)) return false;
  // Run after the two resting frames, so that random numbers drawn in them cannot disturb a
  // reseeding done here.
  if (beforePress) beforePress();
  return Press(1, true) && Press(1, false) && Frames(2);
}

bool ProgramDriver::TypeKey(const char* name, int vk) {
  for (bool down : {true, false}) {
    m_hand.Key(name, down);
    bool seen = false;
    for (int i = 0; i < kInputWaits && !seen; ++i) {
      if (!Pump()) return false;
      seen = ((GetAsyncKeyState(vk) & 0x8000) != 0) == down;
      if (!seen) usleep(1000);
    }
    if (!seen) return Fail(std::string("key ") + name + (down ? " press" : " release") + " never arrived");
    // The key stays down for two frames before its release is sent, so code that checks keys once
    // a frame sees it held.
    if (!Frames(2)) return false;
  }
  return true;
}

bool ProgramDriver::Shot(const std::string& path) {
  if (!m_hand.Screenshot(path)) return Fail("no screenshot " + path);
  Note("SHOT " + path);
  return true;
}

bool ProgramDriver::Fail(const std::string& why) {
  Note("FAIL " + why + " (frame " + std::to_string(m_frames) + ", screen " + g_uiManager.m_currentFile.c_str() + ")");
  return false;
}

void ProgramDriver::Note(const std::string& line) {
  if (!m_report) return;
  std::fprintf(m_report, "%s\n", line.c_str());
  // Flushed line by line, so the report is readable up to the last note even if the process is
  // killed.
  std::fflush(m_report);
}
