// Where the virtual screen's picture lies in a window of another size, and
// how window positions map back through that place: the mouse messages clamp
// into the virtual screen in the bars, the cursor position runs past it.
#include <gtest/gtest.h>

#include "platform/EventTranslate.h"
#include "platform/ScreenFit.h"
#include "platform/Window.h"

namespace {

struct FitCase {
  int pw, ph, ww, wh;
  int x, y, w, h;
};

TEST(ScreenFitTest, ThePictureKeepsItsAspectCentredBetweenBars) {
  const FitCase cases[] = {
      {800, 600, 1280, 1024, 0, 32, 1280, 960},   // taller desktop: bars above and below
      {800, 600, 1600, 900, 200, 0, 1200, 900},   // wide desktop: bars left and right
      {800, 600, 1920, 1080, 240, 0, 1440, 1080},
      {800, 600, 1600, 1200, 0, 0, 1600, 1200},   // the same aspect fills the window
      {800, 600, 800, 600, 0, 0, 800, 600},
      {800, 600, 640, 480, 0, 0, 640, 480},       // a smaller window shrinks it
      {1024, 768, 1280, 1024, 0, 32, 1280, 960},  // any back-buffer size, by its aspect
      {800, 600, 801, 600, 0, 0, 800, 600},       // a one-pixel bar falls on the right
      {800, 600, 1366, 768, 171, 0, 1024, 768},
      {0, 0, 1280, 1024, 0, 0, 1280, 1024},       // no picture size: stretched
      {800, 600, 0, 0, 0, 0, 0, 0},               // no window: nothing
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph) + " in " + std::to_string(c.ww) + "x" +
                 std::to_string(c.wh));
    ScreenFit f = FitPicture(c.pw, c.ph, c.ww, c.wh);
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.y, c.y);
    EXPECT_EQ(f.w, c.w);
    EXPECT_EQ(f.h, c.h);
  }
}

struct MapCase {
  int px, py;
  int clampedX, clampedY;  // the mouse messages
  int freeX, freeY;        // the cursor position for the mouse ray
};

TEST(ScreenFitTest, PositionsMapThroughTheFitClampedOrRunningPastTheEdges) {
  ScreenFit f = FitPicture(800, 600, 1280, 1024);  // 1.6 times, 32 rows of bar each side
  const MapCase cases[] = {
      {640, 512, 400, 300, 400, 300},
      {0, 32, 0, 0, 0, 0},
      {1, 33, 0, 0, 0, 0},
      {2, 34, 1, 1, 1, 1},
      {1279, 991, 799, 599, 799, 599},
      {320, 10, 200, 0, 200, -14},    // top bar
      {320, 31, 200, 0, 200, -1},
      {320, 992, 200, 599, 200, 600}, // bottom bar
      {-8, 1100, 0, 599, -5, 667},    // outside the window
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + ", " + std::to_string(c.py));
    int vx = -1, vy = -1;
    MapThroughFit(f, c.px, c.py, true, &vx, &vy);
    EXPECT_EQ(vx, c.clampedX);
    EXPECT_EQ(vy, c.clampedY);
    MapThroughFit(f, c.px, c.py, false, &vx, &vy);
    EXPECT_EQ(vx, c.freeX);
    EXPECT_EQ(vy, c.freeY);
  }
}

class LetterboxEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_window.sdlId = 7;
    m_ctx.window = &m_window;
  }
  MSG Translate(const SDL_Event& e) {
    MSG out[4] = {};
    EXPECT_EQ(TranslateSdlEvent(e, m_ctx, out, 4), 1);
    return out[0];
  }
  static SDL_Event Button(int x, int y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = 7;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Wheel(int x, int y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = 7;
    e.wheel.y = 1;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
  }
  static int Lo(intptr_t l) { return int(l & 0xFFFF); }
  static int Hi(intptr_t l) { return int((l >> 16) & 0xFFFF); }

  PlatformWindow m_window;
  EventContext m_ctx;
};

TEST_F(LetterboxEventsTest, ClicksInThePillarboxBarsLandOnTheVirtualScreensEdge) {
  PlatformSetPictureSize(&m_window, 800, 600);
  m_ctx.realWidth = 1600;
  m_ctx.realHeight = 900;  // the picture is 1200 x 900 from x 200
  struct {
    int x, y, vx, vy;
  } cases[] = {{800, 450, 400, 300}, {200, 0, 0, 0}, {1399, 899, 799, 599}, {500, 675, 200, 450},
               {100, 450, 0, 300},   {1500, 225, 799, 150}, {0, 899, 0, 599}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    MSG m = Translate(Button(c.x, c.y));
    EXPECT_EQ(m.message, uint32_t(WM_LBUTTONDOWN));
    EXPECT_EQ(Lo(m.lParam), c.vx);
    EXPECT_EQ(Hi(m.lParam), c.vy);
  }
  // The wheel's message carries the position the same way.
  MSG w = Translate(Wheel(100, 450));
  EXPECT_EQ(Lo(w.lParam), 0);
  EXPECT_EQ(Hi(w.lParam), 300);
}

TEST_F(LetterboxEventsTest, AWindowWithoutAPictureSizeIsStretchedAsBefore) {
  m_ctx.realWidth = 1280;
  m_ctx.realHeight = 1024;
  MSG m = Translate(Button(640, 10));
  EXPECT_EQ(Lo(m.lParam), 400);
  EXPECT_EQ(Hi(m.lParam), 5);
  // A picture size of nothing means the same; so does a broken one.
  PlatformSetPictureSize(&m_window, 0, 600);
  EXPECT_EQ(m_window.pictureWidth, 0);
  EXPECT_EQ(m_window.pictureHeight, 0);
  PlatformSetPictureSize(&m_window, 800, 600);
  m = Translate(Button(640, 10));
  EXPECT_EQ(Hi(m.lParam), 0);
}

}  // namespace
