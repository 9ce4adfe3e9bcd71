// The DirectInput keyboard and mouse devices: the shared object's reference
// counting, set-up failures, focus and the poll buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "support/TempDir.h"
#include "engine/framework/InputDevice.h"
#include "engine/framework/KeyboardDevice.h"
#include "engine/framework/MouseDevice.h"
#include "platform/DirectInput.h"
#include "platform/Window.h"

namespace {

// The tests need a window handle but no message handling, so every message is answered with 0.
intptr_t NoProc(HWND, uint32_t, uintptr_t, intptr_t) { return 0; }

class InputDeviceTest : public ::testing::Test {
 protected:
  // The script is global state. It is reset before and after each test so that a failure flag set
  // by one cannot break the next.
  void SetUp() override {
    ResetDirectInputScript();
    m_hwnd = PlatformCreateHeadlessWindow(NoProc);
    m_dir.MakeDir("_save");
  }
  void TearDown() override {
    // Shutdown returns false when no reference is held, so it can be called here whether or not
    // the test has already done it. It returns any reference still held, as the user count
    // outlives the test.
    m_keyboard.Shutdown();
    m_mouse.Shutdown();
    ResetDirectInputScript();
  }
  DirectInputScript& Script() { return GetDirectInputScript(); }

  TempDir m_dir;
  HWND m_hwnd = nullptr;
  KeyboardDevice m_keyboard;
  MouseDevice m_mouse;
};

TEST_F(InputDeviceTest, TheSharedObjectIsMadeOnceAndReleasedWithTheLastDevice) {
  int made = Script().objectsCreated;
  ASSERT_TRUE(m_keyboard.Init(nullptr));
  ASSERT_TRUE(m_mouse.Init(nullptr));
  // The counter is compared with its value from before, so creations in earlier tests do not
  // matter.
  EXPECT_EQ(Script().objectsCreated, made + 1);
  EXPECT_EQ(DirectInputUserCount(), 2);
  EXPECT_FALSE(m_keyboard.Init(nullptr));  // holds a reference already
  EXPECT_EQ(DirectInputUserCount(), 2);

  ASSERT_TRUE(m_keyboard.Create(m_hwnd));
  ASSERT_TRUE(m_mouse.Create(m_hwnd));
  // The count falls from 2 to 1, so the mouse keeps the shared object alive; only its own Shutdown
  // destroys the object and clears the global pointer.
  EXPECT_TRUE(m_keyboard.Shutdown());
  EXPECT_EQ(Script().liveObjects, 1);
  EXPECT_NE(g_pDirectInput, nullptr);
  EXPECT_TRUE(m_mouse.Shutdown());
  EXPECT_EQ(Script().liveObjects, 0);
  EXPECT_EQ(g_pDirectInput, nullptr);
  EXPECT_EQ(Script().liveDevices, 0);
  EXPECT_FALSE(m_mouse.Shutdown());  // no reference left to give back
}

TEST_F(InputDeviceTest, AFailedCreationCountsNoUser) {
  Script().failCreate = true;
  EXPECT_FALSE(m_keyboard.Init(nullptr));
  EXPECT_EQ(DirectInputUserCount(), 0);
  // Setting up a device without the shared object fails instead of crashing.
  EXPECT_FALSE(m_keyboard.Create(m_hwnd));
  EXPECT_FALSE(m_keyboard.Poll(nullptr));
  // Giving back more than was taken leaves the count at zero.
  EXPECT_TRUE(ReleaseDirectInput());
  EXPECT_EQ(DirectInputUserCount(), 0);
}

TEST_F(InputDeviceTest, CreateOnAReadyDeviceFailsAndChangesNothing) {
  ASSERT_TRUE(m_keyboard.Init(nullptr));
  ASSERT_TRUE(m_keyboard.Create(m_hwnd));
  DirectInputDevice* device = m_keyboard.m_pDevice;
  uint8_t* state = m_keyboard.m_pState;
  // The refusal has to come before anything is allocated: a second device would replace the
  // pointers saved above or raise the live count to 2.
  EXPECT_FALSE(m_keyboard.Create(m_hwnd));
  EXPECT_EQ(m_keyboard.m_pDevice, device);
  EXPECT_EQ(m_keyboard.m_pState, state);
  EXPECT_EQ(Script().liveDevices, 1);
}

TEST_F(InputDeviceTest, ADeviceThatCannotBeSetUpIsReleasedAndStaysNotReady) {
  ASSERT_TRUE(m_keyboard.Init(nullptr));
  ASSERT_TRUE(m_mouse.Init(nullptr));
  // The two devices fail at different set-up steps. In both cases a device already exists by then,
  // so a live count of zero shows that it was released on the way out.
  Script().failDataFormat[DI_SYSKEYBOARD] = true;
  Script().failCooperativeLevel[DI_SYSMOUSE] = true;
  EXPECT_FALSE(m_keyboard.Create(m_hwnd));
  EXPECT_FALSE(m_mouse.Create(m_hwnd));
  EXPECT_EQ(Script().liveDevices, 0);
  EXPECT_FALSE(m_keyboard.IsReady());
  EXPECT_EQ(m_keyboard.m_pState, nullptr);
  EXPECT_FALSE(m_keyboard.Poll(nullptr));
  EXPECT_FALSE(m_mouse.Poll(nullptr));
}

TEST_F(InputDeviceTest, KeyboardPollFailsInTheBackgroundAndRecoversInFront) {
  ASSERT_TRUE(m_keyboard.Init(nullptr));
  ASSERT_TRUE(m_keyboard.Create(m_hwnd));  // the window is not shown: not acquired
  // Starting from true proves that Poll writes the flag. It becomes false because the input was
  // never acquired; after the minimise below it is true, since the device had the input and lost
  // it.
  bool lost = true;
  EXPECT_FALSE(m_keyboard.Poll(&lost));
  EXPECT_FALSE(lost);
  EXPECT_FALSE(m_keyboard.Acquire());

  ShowWindow(m_hwnd, SW_SHOWDEFAULT);
  EXPECT_TRUE(m_keyboard.Acquire());
  EXPECT_TRUE(m_keyboard.Poll(&lost));
  EXPECT_FALSE(lost);

  ShowWindow(m_hwnd, SW_MINIMIZE);  // the input goes with the focus
  EXPECT_FALSE(m_keyboard.Poll(&lost));
  EXPECT_TRUE(lost);
  EXPECT_FALSE(m_keyboard.Acquire());
  ShowWindow(m_hwnd, SW_SHOWNORMAL);
  EXPECT_TRUE(m_keyboard.Acquire());
  EXPECT_TRUE(m_keyboard.Poll(&lost));
}

TEST_F(InputDeviceTest, ThePreviousBufferHoldsTheStateOfThePollBefore) {
  // Scripted focus lets the device acquire its input although the window is never shown.
  Script().focus = 1;
  Script().useScriptedKeyboard = true;
  ASSERT_TRUE(m_keyboard.Init(nullptr));
  ASSERT_TRUE(m_keyboard.Create(m_hwnd));
  Script().keyboard[0x1E] = 0x80;  // A held
  ASSERT_TRUE(m_keyboard.Poll(nullptr));
  // A is cleared before B is set, so the two polls see different keys. After the second, the
  // previous buffer holds A and the current one B, which is how a fresh press is told from a held
  // key.
  std::memset(Script().keyboard, 0, sizeof Script().keyboard);
  Script().keyboard[0x30] = 0x80;  // B held
  ASSERT_TRUE(m_keyboard.Poll(nullptr));
  EXPECT_EQ(m_keyboard.m_pPrevState[0x1E], 0x80);
  EXPECT_EQ(m_keyboard.m_pPrevState[0x30], 0);
  EXPECT_EQ(m_keyboard.m_pState[0x1E], 0);
  EXPECT_EQ(m_keyboard.m_pState[0x30], 0x80);
}

TEST_F(InputDeviceTest, TheMouseStateStaysZeroAndItsAcquisitionsAreLogged) {
  Script().focus = 1;
  ASSERT_TRUE(m_mouse.Init(nullptr));
  ASSERT_TRUE(m_mouse.Create(m_hwnd));
  // The planted 99 shows that Poll really overwrites the state, and that the zeros are not just
  // left from construction.
  m_mouse.m_state.lX = 99;
  EXPECT_TRUE(m_mouse.Poll(nullptr));
  EXPECT_EQ(m_mouse.m_state.lX, 0);
  EXPECT_EQ(m_mouse.m_state.lY, 0);
  EXPECT_EQ(m_mouse.m_state.lZ, 0);
  EXPECT_EQ(m_mouse.m_state.rgbButtons[0], 0);
  EXPECT_TRUE(m_mouse.Release());
  // The first Release gave up the input, so there is nothing left to release and the call reports
  // false.
  EXPECT_FALSE(m_mouse.Release());
  std::string log = m_dir.ReadFile("_save/log.txt");
  EXPECT_NE(log.find("] : acquire mouse\n"), std::string::npos);
  EXPECT_NE(log.find("] : unacquire mouse\n"), std::string::npos);
}

}  // namespace
