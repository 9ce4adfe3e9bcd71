// The window procedure's plumbing on a window without a screen: dispatch,
// activation, the default handling of close and the system keys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace {

// The window handle is not kept, since each test works with the fixture's single window.
struct Seen {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};
// Global because the window procedure is a plain function with no fixture to reach; SetUp empties
// it so no test sees another's messages.
std::vector<Seen> g_seen;

// Records before passing the message on, so whatever the default handling sends in turn lands
// behind its cause: WM_CLOSE first, then the WM_DESTROY it leads to.
intptr_t RecordingProc(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  g_seen.push_back({message, wParam, lParam});
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    ClearMessageQueue();
    m_hwnd = PlatformCreateHeadlessWindow(RecordingProc);
  }
  void TearDown() override { ClearMessageQueue(); }

  std::vector<uint32_t> Messages() const {
    std::vector<uint32_t> m;
    for (const Seen& s : g_seen) m.push_back(s.message);
    return m;
  }
  // Bypasses the queue: the procedure has run, nested messages included, by the time this returns,
  // so g_seen can be checked at once.
  void Dispatch(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    MSG msg;
    msg.hwnd = m_hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    DispatchMessage(&msg);
  }

  HWND m_hwnd = nullptr;
};

TEST_F(WindowTest, ShowingActivatesOnceAndMinimisingDeactivates) {
  EXPECT_FALSE(IsWindowActive(m_hwnd));
  ShowWindow(m_hwnd, SW_SHOWDEFAULT);
  // Showing has already activated the window, so these two calls must add no second WM_ACTIVATE.
  SetForegroundWindow(m_hwnd);
  SetFocus(m_hwnd);
  ASSERT_EQ(Messages(), std::vector<uint32_t>({WM_ACTIVATE}));
  EXPECT_EQ(g_seen[0].wParam, static_cast<uintptr_t>(WA_ACTIVE));
  EXPECT_TRUE(IsWindowActive(m_hwnd));

  ShowWindow(m_hwnd, SW_MINIMIZE);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[1].wParam, static_cast<uintptr_t>(WA_INACTIVE));
  EXPECT_FALSE(IsWindowActive(m_hwnd));
}

TEST_F(WindowTest, FocusIsNotTakenBeforeTheWindowIsShown) {
  SetForegroundWindow(m_hwnd);
  SetFocus(m_hwnd);
  EXPECT_TRUE(g_seen.empty());
  EXPECT_FALSE(IsWindowActive(m_hwnd));
}

TEST_F(WindowTest, CloseDeactivatesThenDestroysOnceAndDropsLaterMessages) {
  ShowWindow(m_hwnd, SW_SHOWDEFAULT);
  // Drops the activation from showing, so index 1 below is the deactivation.
  g_seen.clear();
  Dispatch(WM_CLOSE);
  EXPECT_EQ(Messages(), std::vector<uint32_t>({WM_CLOSE, WM_ACTIVATE, WM_DESTROY}));
  EXPECT_EQ(g_seen[1].wParam, static_cast<uintptr_t>(WA_INACTIVE));
  EXPECT_FALSE(IsWindowAlive(m_hwnd));

  // A dead handle is tried three ways, destroyed again, dispatched to and sent to; none may reach
  // the procedure.
  g_seen.clear();
  DestroyWindow(m_hwnd);
  Dispatch(WM_KEYDOWN, 'A');
  EXPECT_EQ(SendMessage(m_hwnd, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(WindowTest, SystemKeysBecomeTheMenuKeyAndAltF4Closes) {
  Dispatch(WM_SYSKEYDOWN, VK_F10, 1);
  // In lParam the low bits are the repeat count, bit 29 says Alt is down and bit 30 that the key
  // was down already.
  Dispatch(WM_SYSKEYDOWN, VK_MENU, 1 | (1 << 29));
  Dispatch(WM_SYSKEYDOWN, VK_MENU, 1 | (1 << 29) | (1 << 30));  // held: no second menu key
  Dispatch(WM_SYSKEYDOWN, 'X', 1 | (1 << 29));
  // Four key messages give seven records: two each for F10, the first Alt and X, but one for the
  // held Alt.
  EXPECT_EQ(Messages(), std::vector<uint32_t>({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_SYSKEYDOWN, WM_SYSCOMMAND,
                                               WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND}));
  for (const Seen& s : g_seen) {
    if (s.message == WM_SYSCOMMAND) {
      EXPECT_EQ(s.wParam, SC_KEYMENU);
    }
  }
  // The menu command carries the letter pressed with Alt.
  EXPECT_EQ(g_seen.back().lParam, 'X');
  EXPECT_TRUE(IsWindowAlive(m_hwnd));

  g_seen.clear();
  Dispatch(WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
  // No WM_ACTIVATE here, unlike the close test: this window was never shown, so there is nothing
  // to deactivate.
  EXPECT_EQ(Messages(), std::vector<uint32_t>({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(g_seen[1].wParam, SC_CLOSE);
  EXPECT_FALSE(IsWindowAlive(m_hwnd));
}

TEST_F(WindowTest, QueuedMessagesReachTheProcedureInOrder) {
  PostMessage(m_hwnd, WM_KEYDOWN, 'A', 0);
  PostMessage(m_hwnd, WM_MOUSEMOVE, 0, 0);
  PostQuitMessage(0);
  MSG msg;
  std::vector<uint32_t> taken;
  // PeekMessage takes each message off the queue and ends the loop once it is empty.
  while (PeekMessage(&msg)) {
    taken.push_back(msg.message);
    DispatchMessage(&msg);  // the quit message has no window and goes nowhere
  }
  EXPECT_EQ(taken, std::vector<uint32_t>({WM_KEYDOWN, WM_MOUSEMOVE, WM_QUIT}));
  EXPECT_EQ(Messages(), std::vector<uint32_t>({WM_KEYDOWN, WM_MOUSEMOVE}));
}

}  // namespace
