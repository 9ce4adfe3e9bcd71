// The application framework's loop, message handling and shut-down, on a
// window without a screen, a recording engine and a scripted clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/MessageCapture.h"
#include "engine/framework/FrameTimer.h"
#include "engine/framework/GameAppBase.h"
#include "engine/framework/GameClock.h"
#include "engine/framework/KeyboardDevice.h"
#include "engine/framework/MouseDevice.h"
#include "engine/framework/PerfClock.h"
#include "engine/framework/TimeSource.h"
#include "framework/TestEngine.h"
#include "platform/Clock.h"
#include "platform/DirectInput.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace {

// Shared by the pump, the app and the tests: the pump counts, and RecordingApp stamps each frame
// and mouse call with the current pass.
int g_passes = 0;
std::function<void(int)> g_onPass;

// Every loop pass looks for a message once: count the passes, and let a test
// act at a given one.
void CountingPump() {
  // Counts before calling, so passes are numbered from 1. The callback runs before the loop takes
  // its message, which means a message posted in pass 50 can be taken in pass 50.
  ++g_passes;
  if (g_onPass) g_onPass(g_passes);
}

struct MouseCall {
  int event, x, y;
  bool operator==(const MouseCall& o) const { return event == o.event && x == o.x && y == o.y; }
};

// Entries with the same index belong together: m_dts, m_framePasses and m_fpsSeen describe one
// frame, m_mouse and m_mousePasses one mouse call, m_keys and m_limiterAtKey one key press.
class RecordingApp : public GameAppBase {
 public:
  explicit RecordingApp(std::vector<std::string>* calls) : m_calls(calls) {}

  int Update(float dt) override {
    m_dts.push_back(dt);
    m_framePasses.push_back(g_passes);
    m_fpsSeen.push_back(m_fFps);
    // Runs after the frame has been recorded, so a callback that looks at m_dts.size() counts the
    // current frame too.
    if (m_onUpdate) m_onUpdate();
    return 0;
  }
  int Shutdown() override {
    m_calls->push_back("app.Shutdown");
    return 0;
  }
  void OnMouse(int event, int x, int y) override {
    m_mouse.push_back({event, x, y});
    m_mousePasses.push_back(g_passes);
  }
  void OnKeyDown(int vk) override {
    m_keys.push_back(vk);
    m_limiterAtKey.push_back(m_nFrameLimiter);
  }
  void OnActivate(bool active) override { m_activations.push_back(active); }

  std::vector<std::string>* m_calls;
  std::vector<float> m_dts;
  std::vector<int> m_framePasses;
  std::vector<float> m_fpsSeen;
  std::vector<MouseCall> m_mouse;
  std::vector<int> m_mousePasses;
  std::vector<int> m_keys;
  std::vector<int> m_limiterAtKey;
  std::vector<bool> m_activations;
  std::function<void()> m_onUpdate;
};

class GameAppTest : public ::testing::Test {
 protected:
  // Engine and app write to the same list, so the order between their calls can be checked.
  // m_calls is declared before both and therefore outlives them.
  GameAppTest() : m_engine(&m_calls), m_app(&m_calls) {}

  void SetUp() override {
    // The fake clock goes in before PerfClock is reset and started, so that it measures scripted
    // time from the beginning.
    SetFakeClock(&m_clock);
    PerfClock::ResetForTesting();
    PerfClock::Init();
    ClearMessageQueue();
    m_dir.MakeDir("_save");
    g_passes = 0;
    g_onPass = nullptr;
    // These are globals, and time left from an earlier test would shift the moment the frame rate
    // is next updated.
    g_fpsSeconds = g_fpsFrames = g_fpsLast = 0.0f;
    m_app.Create("Test", &m_engine);
    // The tests call MessageLoop, the step functions and FinishRun themselves instead of Run, so
    // the window, frame timer and game clock they need are set up here by hand.
    m_app.m_hWnd = PlatformCreateHeadlessWindow(&GameAppBase::WndProc);
    m_app.m_pFrameTimer = new FrameTimer(new TimeSource());
    m_app.m_pGameClock = new GameClock(m_app.m_pFrameTimer);
    m_app.m_pFrameTimer->SetAveraging(10, 0.03f);
    SetMessagePump(CountingPump);
  }
  void TearDown() override {
    SetMessagePump(nullptr);
    // Callbacks capture the fixture, so they must be dropped before it is destroyed.
    g_onPass = nullptr;
    ClearMessageQueue();
    SetFakeClock(nullptr);
    PerfClock::ResetForTesting();
  }

  // Post queues a message for the loop to find. Send hands it to the window procedure at once and
  // returns its answer, without a loop pass.
  void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    PostMessage(m_app.m_hWnd, message, wParam, lParam);
  }
  intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    MSG msg;
    msg.hwnd = m_app.m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return DispatchMessage(&msg);
  }
  // Quits after `frames` frames.
  void QuitAfterFrames(size_t frames) {
    // Tests for equality, so the quit is posted once, during the last wanted frame. The loop meets
    // it in the following pass.
    m_app.m_onUpdate = [this, frames] {
      if (m_app.m_dts.size() == frames) PostQuitMessage(0);
    };
  }

  TempDir m_dir;
  MessageCapture m_boxes;
  FakeClock m_clock;
  std::vector<std::string> m_calls;
  TestEngine m_engine;
  RecordingApp m_app;
};

// Passes 1 to 3 each take one mouse message. Pass 4 finds the queue empty and runs the frame,
// which posts the quit for pass 5.
TEST_F(GameAppTest, WaitingMessagesAreAllHandledBeforeTheNextFrame) {
  m_app.m_bActive = true;
  Post(WM_MOUSEMOVE, 0, 0x00020001);
  Post(WM_MOUSEMOVE, 0, 0x00040003);
  Post(WM_MOUSEMOVE, 0, 0x00060005);
  QuitAfterFrames(1);
  m_app.MessageLoop();
  EXPECT_EQ(m_app.m_mousePasses, std::vector<int>({1, 2, 3}));
  EXPECT_EQ(m_app.m_framePasses, std::vector<int>({4}));
  EXPECT_EQ(g_passes, 5);  // the fifth pass takes the quit message
  EXPECT_TRUE(g_bAppRunning);
}

TEST_F(GameAppTest, AnInactiveWindowRunsNoFramesAndSleepsAMillisecondAPass) {
  m_app.m_bActive = false;
  g_onPass = [this](int pass) {
    if (pass == 50) PostQuitMessage(0);
  };
  m_app.MessageLoop();
  EXPECT_TRUE(m_app.m_dts.empty());
  // Passes 1 to 49 sleep one millisecond each. Pass 50 finds the quit message and ends the loop
  // without sleeping.
  EXPECT_EQ(m_clock.sleptMs, 49u);
}

// The app starts inactive, so the first nine passes are idle. Pass 10 handles the activation, and
// passes 11 to 13 each run a frame.
TEST_F(GameAppTest, ActivationStartsTheFramesAndIsLogged) {
  g_onPass = [this](int pass) {
    if (pass == 10) Post(WM_ACTIVATE, WA_ACTIVE);
  };
  QuitAfterFrames(3);
  m_app.MessageLoop();
  EXPECT_EQ(m_app.m_activations, std::vector<bool>({true}));
  EXPECT_EQ(m_app.m_framePasses, std::vector<int>({11, 12, 13}));

  Send(WM_ACTIVATE, WA_INACTIVE);
  EXPECT_FALSE(m_app.m_bActive);
  EXPECT_EQ(m_app.m_activations, std::vector<bool>({true, false}));
  std::string log = m_dir.ReadFile("_save/log.txt");
  // Must match the framework's log text letter for letter, spelling included.
  EXPECT_NE(log.find("] : WM: Ativate\n"), std::string::npos);
  EXPECT_NE(log.find("] : WM: Deativate\n"), std::string::npos);
}

// The first F9 sets the limiter to 1, 'A' leaves it there and the second F9 sets it back to 0.
TEST_F(GameAppTest, F9TogglesTheLimiterAndStillReachesTheGame) {
  Send(WM_KEYDOWN, VK_F9);
  EXPECT_EQ(m_app.m_nFrameLimiter, 1);
  Send(WM_KEYDOWN, 'A');
  Send(WM_KEYDOWN, VK_F9);
  EXPECT_EQ(m_app.m_nFrameLimiter, 0);
  EXPECT_EQ(m_app.m_keys, std::vector<int>({VK_F9, 'A', VK_F9}));
  // The toggle comes first: the game already sees the new state.
  EXPECT_EQ(m_app.m_limiterAtKey, std::vector<int>({1, 1, 0}));
}

// With the limiter on, frames take their time step from PerfClock. The updates still run, but the
// frame timer counts no frame and the game clock stays at 0.
TEST_F(GameAppTest, TheLimitedStepLeavesTheFrameTimerAlone) {
  m_app.m_bActive = true;
  m_app.m_nFrameLimiter = 1;
  QuitAfterFrames(3);
  m_app.MessageLoop();
  EXPECT_EQ(m_app.m_dts.size(), 3u);
  EXPECT_EQ(m_app.m_pFrameTimer->m_nFrameCount, 0);
  EXPECT_EQ(m_app.m_pGameClock->m_fTime, 0.0f);
}

// Bit 29 of lParam says that Alt is held. Windows also sends F10 as a system key, without that
// bit, so both forms are tried. Answering SC_KEYMENU with 0 keeps the window out of menu mode,
// which would hold up the loop.
TEST_F(GameAppTest, MenuKeyAndAltCombinationsNeverReachTheGame) {
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_KEYMENU), 0);
  Send(WM_SYSKEYDOWN, VK_F10, 1);
  Send(WM_SYSKEYDOWN, 'X', 1 | (1 << 29));
  Send(WM_SYSKEYDOWN, VK_MENU, 1 | (1 << 29));
  EXPECT_TRUE(m_app.m_keys.empty());
  EXPECT_EQ(m_app.m_nFrameLimiter, 0);
  EXPECT_TRUE(IsWindowAlive(m_app.m_hWnd));
}

TEST_F(GameAppTest, MouseMessagesBecomeMouseEvents) {
  struct {
    uint32_t message;
    int event;
  } cases[] = {{WM_MOUSEMOVE, MOUSE_MOVE},          {WM_LBUTTONDOWN, MOUSE_LBUTTON_DOWN},
               {WM_LBUTTONUP, MOUSE_LBUTTON_UP},    {WM_RBUTTONDOWN, MOUSE_RBUTTON_DOWN},
               {WM_RBUTTONUP, MOUSE_RBUTTON_UP},    {WM_MBUTTONDOWN, MOUSE_MBUTTON_DOWN},
               {WM_MBUTTONUP, MOUSE_MBUTTON_UP},    {WM_LBUTTONDBLCLK, MOUSE_LBUTTON_DBLCLK}};
  // The low word of lParam is x and the high word is y, so every event must arrive as 799, 599.
  // They are sent in table order, which lets the check below compare by index.
  for (const auto& c : cases) Send(c.message, MK_LBUTTON, (599 << 16) | 799);
  ASSERT_EQ(m_app.m_mouse.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(m_app.m_mouse[i], (MouseCall{cases[i].event, 799, 599}));

  m_app.m_mouse.clear();
  Send(WM_MOUSEMOVE, 0, static_cast<intptr_t>(0xFFFFFFFFu));  // positions are taken unsigned
  // For the wheel, the low word of wParam holds the key flags and the high word a signed distance.
  // -120 travels as 65416 and must come back negative. The flags arrive in x and the distance in
  // y.
  Send(WM_MOUSEWHEEL, MK_CONTROL | (static_cast<uintptr_t>(static_cast<uint16_t>(-120)) << 16), 0);
  Send(WM_MOUSEWHEEL, static_cast<uintptr_t>(240) << 16, 0);
  EXPECT_EQ(m_app.m_mouse, std::vector<MouseCall>({{MOUSE_MOVE, 65535, 65535},
                                                   {MOUSE_WHEEL, MK_CONTROL, -120},
                                                   {MOUSE_WHEEL, 0, 240}}));
}

TEST_F(GameAppTest, LimitedStepClampsStallsAndStretchesShortFrames) {
  PerfClock::Delta();  // start measuring from here
  // A stall of 0.2 s reaches the game as 0.05 s, and a frame that is already late must not sleep.
  m_clock.Advance(0.2);
  m_app.StepFrameLimited();
  ASSERT_EQ(m_app.m_dts.size(), 1u);
  EXPECT_FLOAT_EQ(m_app.m_dts[0], 0.05f);
  EXPECT_EQ(m_clock.sleptMs, 0u);

  // 2 ms is below the 7 ms minimum, so the step sleeps 1 ms at a time until it is reached: 2 + 5 =
  // 7. A sixth sleep makes it 8 ms, hence the upper limit of 0.0081.
  m_clock.Advance(0.002);
  m_app.StepFrameLimited();
  ASSERT_EQ(m_app.m_dts.size(), 2u);
  EXPECT_GE(m_app.m_dts[1], 0.007f - 1e-6f);
  EXPECT_LT(m_app.m_dts[1], 0.0081f);
  // One millisecond at a time (a sixth when the counter's rounding falls short).
  EXPECT_GE(m_clock.sleptMs, 5u);
  EXPECT_LE(m_clock.sleptMs, 6u);
  uint64_t slept = m_clock.sleptMs;

  m_clock.Advance(0.03);
  m_app.StepFrameLimited();
  EXPECT_NEAR(m_app.m_dts[2], 0.03f, 1e-5f);  // neither clamped nor stretched
  EXPECT_EQ(m_clock.sleptMs, slept);
}

TEST_F(GameAppTest, FramesPerSecondChangeAboutEveryTwoSeconds) {
  std::vector<float> shown;
  for (int i = 0; i < 6 * 50; ++i) {  // six seconds at 50 frames a second
    m_clock.Advance(0.02);
    m_app.StepFrame();
    // Keeps a value only when it differs from the one before: 0, then one near 2 s and one near 4
    // s. The one due at 6 s may fall just inside or just outside the 300 frames, so three or four
    // entries are accepted.
    if (shown.empty() || shown.back() != m_app.m_fFps) shown.push_back(m_app.m_fFps);
  }
  // 0 until the first two seconds are full, then one new value every two seconds.
  ASSERT_GE(shown.size(), 3u);
  ASSERT_LE(shown.size(), 4u);
  EXPECT_EQ(shown[0], 0.0f);
  EXPECT_NEAR(shown.back(), 50.0f, 2.0f);
  EXPECT_EQ(m_app.m_pFrameTimer->m_nFrameCount, 300);
}

TEST_F(GameAppTest, ClosingTheWindowShutsTheEngineDownThenRunsTheShutdownOrder) {
  m_app.m_bActive = true;
  m_app.m_config.bFullscreenAtStart = 1;
  // Hidden on purpose, so that a visible cursor at the end proves FinishRun brought it back.
  SetCursorVisible(false);
  ShowWindow(m_app.m_hWnd, SW_SHOWDEFAULT);
  // Showing the window activates it. Clearing the list leaves only what closing the window causes.
  m_app.m_activations.clear();
  Post(WM_CLOSE);
  m_app.MessageLoop();
  EXPECT_FALSE(IsWindowAlive(m_app.m_hWnd));
  EXPECT_EQ(m_app.m_activations, std::vector<bool>({false}));
  EXPECT_EQ(m_calls, std::vector<std::string>({"engine.Shutdown"}));

  EXPECT_EQ(m_app.FinishRun(), 0);
  // The engine is shut down with the window and once more by FinishRun, so an engine's Shutdown
  // has to cope with a second call.
  EXPECT_EQ(m_calls, std::vector<std::string>({"engine.Shutdown", "app.Shutdown", "engine.Shutdown"}));
  EXPECT_TRUE(IsCursorVisible());  // full screen gives the cursor back
}

TEST_F(GameAppTest, AQuitMessageFromAnywhereEndsTheLoopInOrder) {
  m_app.m_bActive = true;
  QuitAfterFrames(2);
  m_app.MessageLoop();
  EXPECT_EQ(m_app.FinishRun(), 0);
  EXPECT_EQ(m_calls, std::vector<std::string>({"app.Shutdown", "engine.Shutdown"}));
  // Nothing closed the window here, which is why the engine's Shutdown appears only once in the
  // list.
  EXPECT_TRUE(IsWindowAlive(m_app.m_hWnd));
}

// A fatal data error quits with code 1: the loop hands the code on and the
// run ends with it after the same orderly shut-down.
TEST_F(GameAppTest, TheQuitMessagesCodeBecomesTheExitCode) {
  // The 1 comes first, so the second round also shows that an old exit code does not stick.
  for (int code : {1, 0}) {
    SCOPED_TRACE(code);
    m_calls.clear();
    m_app.m_bActive = true;
    m_app.m_dts.clear();
    m_app.m_onUpdate = [code] {
      PostQuitMessage(code);
      EXPECT_TRUE(GameAppBase::QuitPosted());
    };
    int loopCode = m_app.MessageLoop();
    EXPECT_EQ(loopCode, code);
    // Taking the quit message clears the posted state, so the next loop can start on the same app.
    EXPECT_FALSE(GameAppBase::QuitPosted());
    EXPECT_EQ(m_app.FinishRun(loopCode), code);
    EXPECT_EQ(m_calls, std::vector<std::string>({"app.Shutdown", "engine.Shutdown"}));
  }
}

// The Windows cursor call keeps a counter, where two hides need two shows. SetCursorVisible works
// by state instead: after hiding twice, a single call must bring the cursor back.
TEST(CursorVisibility, OnlyChangesWhenTheWantedStateDiffers) {
  SetCursorVisible(true);
  EXPECT_TRUE(IsCursorVisible());
  SetCursorVisible(false);
  SetCursorVisible(false);
  EXPECT_FALSE(IsCursorVisible());
  SetCursorVisible(true);
  EXPECT_TRUE(IsCursorVisible());
}

class InitDirectInputTest : public GameAppTest {
 protected:
  // Keyboard and mouse are globals. They are shut down while the scripted DirectInput still
  // stands, then the script is reset for the next test.
  void TearDown() override {
    g_keyboard.Shutdown();
    g_mouse.Shutdown();
    ResetDirectInputScript();
    GameAppTest::TearDown();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : m_boxes.Boxes()) t.push_back(b.text);
    return t;
  }
};

TEST_F(InitDirectInputTest, SetsUpBothDevicesSilently) {
  EXPECT_EQ(m_app.InitDirectInput(), 0);
  EXPECT_TRUE(m_boxes.Boxes().empty());
  EXPECT_TRUE(g_keyboard.IsReady());
  EXPECT_TRUE(g_mouse.IsReady());
  // Both devices share a single DirectInput object.
  EXPECT_EQ(GetDirectInputScript().liveObjects, 1);
}

// The keyboard set-up is tried even after its init has failed, while a failed mouse init skips the
// mouse set-up. That makes three boxes and not four.
TEST_F(InitDirectInputTest, NoDirectInputShowsEachStepAndGoesOn) {
  GetDirectInputScript().failCreate = true;
  EXPECT_EQ(m_app.InitDirectInput(), 1);
  EXPECT_EQ(Texts(), std::vector<std::string>({"ERROR! INIT KEYBOARD FOR DIRECT INPUT",
                                               "ERROR! SET UP KEYBOARD FOR DIRECT INPUT",
                                               "ERROR! INIT MOUSE FOR DIRECT INPUT"}));
  EXPECT_FALSE(g_keyboard.IsReady());
  EXPECT_FALSE(g_mouse.IsReady());
  // Polling a device that never came up just fails.
  m_app.PollInput();
}

// A failed set-up is reported but does not fail the whole call. The keyboard stays ready, and the
// one live device shows that the mouse device was released.
TEST_F(InitDirectInputTest, AMouseThatCannotBeSetUpIsShutDown) {
  GetDirectInputScript().failCooperativeLevel[DI_SYSMOUSE] = true;
  EXPECT_EQ(m_app.InitDirectInput(), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>({"ERROR! SETUP MOUSE FOR DIRECT INPUT"}));
  EXPECT_TRUE(g_keyboard.IsReady());
  EXPECT_FALSE(g_mouse.m_bCreated);
  EXPECT_EQ(GetDirectInputScript().liveDevices, 1);
}

TEST_F(InitDirectInputTest, FramesReacquireTheKeyboardOnceTheWindowIsActive) {
  ASSERT_EQ(m_app.InitDirectInput(), 0);
  EXPECT_FALSE(g_keyboard.m_pDevice->IsAcquired());  // the window was not in front yet
  m_app.PollInput();
  EXPECT_FALSE(g_keyboard.m_pDevice->IsAcquired());
  ShowWindow(m_app.m_hWnd, SW_SHOWDEFAULT);
  // Acquiring happens only after a failed poll, so the keyboard can be read from the next poll on,
  // as the check with Poll shows.
  m_app.PollInput();  // fails, then acquires
  EXPECT_TRUE(g_keyboard.m_pDevice->IsAcquired());
  EXPECT_TRUE(g_keyboard.Poll(nullptr));
  // The mouse is left alone: the game reads it from messages.
  EXPECT_FALSE(g_mouse.m_pDevice->IsAcquired());
}

}  // namespace
