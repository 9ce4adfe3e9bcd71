// SDL events become the window messages the framework reads.
#include <gtest/gtest.h>

#include <vector>

#include "platform/EventTranslate.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace {

// Hand-built SDL events go through TranslateSdlEvent, and the tests check the messages that come
// back: their type, wParam, lParam and number. The static builders stamp each event with window id
// 7, the id SetUp gives the window, and Translate runs the event against the shared context. A
// test that needs another window size or held modifiers changes m_ctx before translating. The
// translator also keeps state in m_window.active, so the order of calls matters in the focus test.
// A last test checks the lookup from virtual keys back to SDL scancodes without the fixture.
class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window starts active, so the first focus loss counts as a change and yields a message.
    m_window.active = true;
    m_window.shown = true;
    // This must equal the id used by the builders below; with any other value their events would
    // count as another window's and be dropped.
    m_window.sdlId = 7;
    m_ctx.window = &m_window;
    // The real size equals the 800 x 600 virtual screen, so positions map one to one until a test
    // sets another size.
    m_ctx.realWidth = 800;
    m_ctx.realHeight = 600;
  }

  // The count returned by the translator sets the length of the result, so an ignored event comes
  // back as an empty vector. At most 8 messages fit.
  std::vector<MSG> Translate(const SDL_Event& e) {
    MSG out[8];
    int n = TranslateSdlEvent(e, m_ctx, out, 8);
    return std::vector<MSG>(out, out + n);
  }

  // The modifiers travel inside the key event itself, unlike the wheel's, which the tests set in
  // m_ctx.keyMods. A nonzero repeat marks a key that is being held down.
  static SDL_Event Key(Uint32 type, SDL_Scancode scan, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
    // SDL_Event is a union, so it is cleared first; fields a builder does not set then read as
    // zero instead of garbage.
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = 7;
    e.key.keysym.scancode = scan;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e = {};
    e.type = type;
    e.button.windowID = 7;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // The state is SDL's mask of the buttons held during the move, such as SDL_BUTTON_LMASK, not a
  // button number.
  static SDL_Event Motion(int x, int y, Uint32 state = 0) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = 7;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
  }
  // Here y counts wheel steps; the horizontal amount stays zero.
  static SDL_Event Wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = 7;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
  }
  // The id can be overridden so that a test can pose as another window.
  static SDL_Event WindowEvent(Uint8 what, Uint32 id = 7) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = what;
    return e;
  }

  PlatformWindow m_window;
  EventContext m_ctx;
};

// Both helpers take the halves of a packed position as unsigned: 19661200 is 300 * 65536 + 400,
// giving 400 low and 300 high. An unclamped -1 would read as 65535 and fail the comparison.
int LowWord(intptr_t v) { return static_cast<int>(v & 0xFFFF); }
int HighWord(intptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }

// One physical key, the symbol the layout gives it, and the virtual key code expected for the
// pair.
struct KeyCase {
  SDL_Scancode scan;
  SDL_Keycode sym;
  int vk;
};

TEST_F(EventsTest, KeysBecomeVirtualKeyCodes) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 0x41},       {SDL_SCANCODE_Z, SDLK_z, 0x5A},
      {SDL_SCANCODE_M, SDLK_m, 0x4D},       {SDL_SCANCODE_0, SDLK_0, 0x30},
      {SDL_SCANCODE_9, SDLK_9, 0x39},       {SDL_SCANCODE_F1, SDLK_F1, 0x70},
      {SDL_SCANCODE_F9, SDLK_F9, 0x78},     {SDL_SCANCODE_F12, SDLK_F12, 0x7B},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D}, {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x0D},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B}, {SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x08}, {SDL_SCANCODE_TAB, SDLK_TAB, 0x09},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0x10}, {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0x10},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0x11},   {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0x11},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},     {SDL_SCANCODE_UP, SDLK_UP, 0x26},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},   {SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60},     {SDL_SCANCODE_KP_5, SDLK_KP_5, 0x65},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 0x69},     {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0x6A},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0x6D},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0x6E}, {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0x6F},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, 0x2D}, {SDL_SCANCODE_DELETE, SDLK_DELETE, 0x2E},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0x21}, {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0x22},
      {SDL_SCANCODE_HOME, SDLK_HOME, 0x24},     {SDL_SCANCODE_END, SDLK_END, 0x23},
      // Letters follow the layout (an AZERTY board's Q key types A), digits
      // the position (its 1 key types '&').
      {SDL_SCANCODE_Q, SDLK_a, 0x41},           {SDL_SCANCODE_1, SDLK_AMPERSAND, 0x31},
  };
  // Press and release must give the same code, or code that tracks held keys would never see the
  // key come up. Left and right Shift share 0x10, and both Enter keys share 0x0D.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.scan));
    auto down = Translate(Key(SDL_KEYDOWN, c.scan, c.sym));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].message, WM_KEYDOWN);
    EXPECT_EQ(down[0].wParam, static_cast<uintptr_t>(c.vk));
    EXPECT_EQ(down[0].hwnd, &m_window);
    auto up = Translate(Key(SDL_KEYUP, c.scan, c.sym));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, WM_KEYUP);
    EXPECT_EQ(up[0].wParam, static_cast<uintptr_t>(c.vk));
  }
}

// Windows reports F10, Alt itself and any key pressed with Alt as system keys, so code that waits
// for WM_KEYDOWN does not see them.
TEST_F(EventsTest, SystemKeysNeverArriveAsKeyDown) {
  auto f10 = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10));
  ASSERT_EQ(f10.size(), 1u);
  EXPECT_EQ(f10[0].message, WM_SYSKEYDOWN);
  EXPECT_EQ(f10[0].wParam, static_cast<uintptr_t>(VK_F10));

  auto alt = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT));
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_EQ(alt[0].message, WM_SYSKEYDOWN);
  EXPECT_EQ(alt[0].wParam, static_cast<uintptr_t>(VK_MENU));

  // The right Alt counts as well as the left. The code is the capital 'X' (0x58), although SDL's
  // symbol is the lower-case one.
  auto altX = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, KMOD_RALT));
  ASSERT_EQ(altX.size(), 1u);
  EXPECT_EQ(altX[0].message, WM_SYSKEYDOWN);
  EXPECT_EQ(altX[0].wParam, static_cast<uintptr_t>('X'));
  EXPECT_TRUE(altX[0].lParam & (1 << 29));  // the Alt context bit

  auto altUp = Translate(Key(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x, KMOD_LALT));
  ASSERT_EQ(altUp.size(), 1u);
  EXPECT_EQ(altUp[0].message, WM_SYSKEYUP);
}

// Bit 30 of lParam tells whether the key was already down: clear on the first press, set on a
// repeat. A reader can use it to tell a new press from a held key.
TEST_F(EventsTest, HeldKeysRepeatAsKeyDownWithThePreviousStateBit) {
  auto first = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT));
  auto again = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 1));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_FALSE(first[0].lParam & (1 << 30));
  EXPECT_EQ(again[0].message, WM_KEYDOWN);
  EXPECT_TRUE(again[0].lParam & (1 << 30));
}

// Such a key gives no message at all, not one with a zero code.
TEST_F(EventsTest, KeysWithoutAVirtualCodeAreDropped) {
  EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY)).empty());
}

// The messages expected for one button, and the MK_ flag its press must carry in wParam.
struct ButtonCase {
  Uint8 button;
  Uint32 down;
  Uint32 up;
  uintptr_t heldWord;
};

TEST_F(EventsTest, ButtonsBecomeButtonMessagesOnTheVirtualScreen) {
  // Twice the virtual screen on each axis, so 800, 600 becomes 400, 300.
  m_ctx.realWidth = 1600;
  m_ctx.realHeight = 1200;
  const ButtonCase cases[] = {
      {SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
      {SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
      {SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(int(c.button));
    auto down = Translate(Button(SDL_MOUSEBUTTONDOWN, c.button, 800, 600));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].message, c.down);
    EXPECT_EQ(LowWord(down[0].lParam), 400);
    EXPECT_EQ(HighWord(down[0].lParam), 300);
    EXPECT_EQ(down[0].wParam, c.heldWord);  // the pressed button counts as held
    // The last pixel of the window must land on the last virtual pixel: 1599 / 2 is 799.5, cut
    // down to 799. The released button no longer counts as held, so wParam is zero.
    auto up = Translate(Button(SDL_MOUSEBUTTONUP, c.button, 1599, 1199));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, c.up);
    EXPECT_EQ(LowWord(up[0].lParam), 799);
    EXPECT_EQ(HighWord(up[0].lParam), 599);
    EXPECT_EQ(up[0].wParam, 0u);
  }
  // Only the left, right and middle buttons are translated; an extra button gives nothing.
  EXPECT_TRUE(Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10)).empty());
}

// Halves are cut off, so 1 maps to 0 and 2 to 1. Each axis is clamped on its own: -5, 1300 becomes
// 0, 599.
TEST_F(EventsTest, MovesMapAndClampOntoTheVirtualScreen) {
  m_ctx.realWidth = 1600;
  m_ctx.realHeight = 1200;
  struct {
    int x, y, vx, vy;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 1, 1}, {1599, 1199, 799, 599},
               {-5, 1300, 0, 599}, {2000, -1, 799, 0}, {400, 900, 200, 450}};
  for (const auto& c : cases) {
    auto m = Translate(Motion(c.x, c.y));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(LowWord(m[0].lParam), c.vx) << c.x;
    EXPECT_EQ(HighWord(m[0].lParam), c.vy) << c.y;
  }
  // A smaller window is stretched up the same way.
  m_ctx.realWidth = 640;
  m_ctx.realHeight = 480;
  // 320 * 800 / 640 gives 400 and 240 * 600 / 480 gives 300. The held button arrives as an MK_
  // flag in wParam.
  auto m = Translate(Motion(320, 240, SDL_BUTTON_LMASK));
  EXPECT_EQ(LowWord(m[0].lParam), 400);
  EXPECT_EQ(HighWord(m[0].lParam), 300);
  EXPECT_EQ(m[0].wParam, static_cast<uintptr_t>(MK_LBUTTON));
}

// One wheel step is 120, so 3 steps give 360, and a flipped direction reverses the sign.
TEST_F(EventsTest, WheelCarriesKeyStateAndSignedDelta) {
  struct {
    int y;
    Uint32 dir;
    int delta;
  } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 120}, {-1, SDL_MOUSEWHEEL_NORMAL, -120},
               {3, SDL_MOUSEWHEEL_NORMAL, 360}, {1, SDL_MOUSEWHEEL_FLIPPED, -120}};
  for (const auto& c : cases) {
    auto w = Translate(Wheel(c.y, c.dir));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].message, WM_MOUSEWHEEL);
    // The delta is the signed upper half of wParam: -120 is stored as 0xFF88, which reads as 65416
    // without the cast to int16_t.
    EXPECT_EQ(static_cast<int16_t>((w[0].wParam >> 16) & 0xFFFF), c.delta);
    EXPECT_EQ(w[0].wParam & 0xFFFF, 0u);
  }
  // An SDL wheel event has no modifier field, so the keys come from the context. Either side's
  // Ctrl or Shift sets the flag.
  m_ctx.keyMods = KMOD_LCTRL | KMOD_RSHIFT;
  auto w = Translate(Wheel(1));
  EXPECT_EQ(w[0].wParam & 0xFFFF, static_cast<uintptr_t>(MK_CONTROL | MK_SHIFT));
  EXPECT_TRUE(Translate(Wheel(0)).empty());  // sideways only
}

// The steps build on each other, because a message is sent only when the active state really
// changes.
TEST_F(EventsTest, FocusChangesActivateOnceEach) {
  auto lost = Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].message, WM_ACTIVATE);
  EXPECT_EQ(lost[0].wParam, static_cast<uintptr_t>(WA_INACTIVE));
  // The translator updates the window itself; this is what silences the second loss and the
  // minimizing that follow.
  EXPECT_FALSE(m_window.active);
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)).empty());
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)).empty());

  auto gained = Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  ASSERT_EQ(gained.size(), 1u);
  EXPECT_EQ(gained[0].wParam, static_cast<uintptr_t>(WA_ACTIVE));
  EXPECT_TRUE(m_window.active);
  // Restoring a window that is already active changes nothing, so no second activation is sent.
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_RESTORED)).empty());

  // With the window active again, minimizing alone is enough to deactivate it.
  auto minimized = Translate(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  ASSERT_EQ(minimized.size(), 1u);
  EXPECT_EQ(minimized[0].wParam, static_cast<uintptr_t>(WA_INACTIVE));
}

TEST_F(EventsTest, ClosingAndQuittingAskTheWindowToClose) {
  auto close = Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0].message, WM_CLOSE);
  // A quit event names no window, yet it must get past the window id check and ask for the same
  // close.
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  auto q = Translate(quit);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].message, WM_CLOSE);
}

TEST_F(EventsTest, EventsOfOtherWindowsAreIgnored) {
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE, 8)).empty());
  // The builder stamps id 7, so the id is overwritten afterwards to make the event foreign.
  SDL_Event e = Motion(10, 10);
  e.motion.windowID = 8;
  EXPECT_TRUE(Translate(e).empty());
}

// The numpad 3 leads to the keypad key and '7' to the digit row, so the two sets of digits stay
// apart. A code with no key gives 0, SDL's unknown scancode.
TEST(VirtualKeys, ReverseLookupFindsTheKeyToRead) {
  EXPECT_EQ(SdlScancodeFromVirtualKey(VK_F9), SDL_SCANCODE_F9);
  EXPECT_EQ(SdlScancodeFromVirtualKey(VK_NUMPAD3), SDL_SCANCODE_KP_3);
  EXPECT_EQ(SdlScancodeFromVirtualKey('7'), SDL_SCANCODE_7);
  EXPECT_EQ(SdlScancodeFromVirtualKey(0xFF), 0);
}

}  // namespace
