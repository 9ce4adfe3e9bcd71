// The 800 x 600 screen in a full-screen window on desktops of other sizes: the
// frame is drawn at its own size and only scaled when presented, with black
// bars where the aspect differs, and the mouse is mapped back through the same
// fit. Each test runs on a private X server of the desktop's size; the
// presented window is written to <build>/display-shots/ to be looked at.
#include <gtest/gtest.h>

#include <IL/il.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/framework/TiledPicture.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/ScreenFit.h"
#include "platform/Window.h"
#include "present_desktop.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "tools/picgen/lib/PictureFiles.h"

using picgen::MakeRgba;
using picgen::Picture;
using picgen::Rgba;

namespace {

// Blocks of 16 pixels starting 8 pixels before the picture's edge: every edge
// between the picture's tiles (x 256, 512, 768; y 256, 512, 576, 592) runs
// through the middle of a block, where a seam would show against one colour.
// Some blocks hold a one-pixel checker, which only a texel-exact copy keeps.
Rgba BlockColour(int bx, int by) {
  unsigned h = unsigned(bx) * 73856093u ^ unsigned(by) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return MakeRgba(uint8_t(40 + h % 200), uint8_t(40 + (h >> 8) % 200), uint8_t(40 + (h >> 16) % 200));
}

Picture SharpPattern() {
  Picture pic(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      int bx = (x + 8) / 16, by = (y + 8) / 16;
      Rgba c = BlockColour(bx, by);
      if ((bx * 7 + by * 3) % 5 == 0 && ((x + y) & 1))
        c = MakeRgba(uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b));
      pic.Set(x, y, c);
    }
  return pic;
}

struct Desktop {
  int width, height;
  ScreenFit fit;  // where the 800 x 600 picture must land
};

void PrintTo(const Desktop& d, std::ostream* os) { *os << d.width << "x" << d.height; }

class PresentTest : public TempDirTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  static intptr_t Proc(HWND h, uint32_t m, uintptr_t w, intptr_t l) {
    if (m == WM_DESTROY || m == WM_CLOSE) return 0;
    return DefWindowProc(h, m, w, l);
  }

  void SetUp() override {
    m_dir.MakeDir("_save");
    m_dir.MakeDir("gfx");
    MatrixStack::Reset();
    ClearMessageQueue();
    m_desktop.reset(new PrivateDesktop(GetParam().width, GetParam().height));
    if (!m_desktop->Ok()) GTEST_SKIP() << "no Xvfb to make a desktop of this size";
    ASSERT_TRUE(PlatformInitVideo());
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), GetParam().width);
    // Full screen: a desktop-sized window, and the engine asks for the
    // 800 x 600 back buffer of its display mode.
    m_window = PlatformCreateWindow("present test", 800, 600, true, Proc);
    ASSERT_NE(m_window, nullptr);
    ShowWindow(m_window, SW_SHOWNORMAL);
    SetFocus(m_window);
    engine.reset(new DX8Engine);
    engine->m_bWindowed = 0;
    ASSERT_EQ(engine->Init(m_window, 800, 600, 32, 1), 0);
    engine->Resize(800, 600);
    ASSERT_TRUE(g_dx8.dev->HasGL());
    ASSERT_TRUE(g_dx8.dev->DrawsOffscreen());
    int rw = 0, rh = 0;
    GetWindowRealSize(m_window, &rw, &rh);
    ASSERT_EQ(rw, GetParam().width);
    ASSERT_EQ(rh, GetParam().height);
  }

  void TearDown() override {
    if (engine && !m_window_shot.empty() && (HasFailure() || std::getenv("QV_SAVE_SHOTS") || m_alwaysSave))
      SaveShot();
    if (engine) engine->Shutdown();
    engine.reset();
    if (m_window) DestroyWindow(m_window);
    m_window = nullptr;
    ClearMessageQueue();
    m_desktop.reset();
  }

  // One frame with the picture drawn whole, as the game draws its screens
  // (the engine's own filtering and addressing), then presented.
  void DrawFrame(TiledPicture& pic) {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0.5f, 0.5f, 0.5f);
    engine->SetColor4f(1, 1, 1, 1);
    engine->BeginSprites(0);
    pic.Draw(0, 0);
    engine->FlushSprites(0);
    m_back.assign(800 * 600 * 4, 0);
    ASSERT_TRUE(g_dx8.dev->ReadBackBuffer(0, 0, 800, 600, m_back.data()));
    engine->SaveScreenshot("shot.tga", 0, 0, 800, 600);
    engine->EndFrame();
    ReadWindow();
  }

  // What the desktop shows, read from the X server; the window covers it.
  void ReadWindow() {
    int w = GetParam().width, h = GetParam().height;
    std::string path = m_dir.Join("shown.png");
    ASSERT_EQ(m_desktop->Run("import -window root png:" + path), 0);
    static bool started = false;
    if (!started) {
      ilInit();
      started = true;
    }
    ILuint image = ilGenImage();
    ilBindImage(image);
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    bool loaded = ilLoadImage(path.c_str()) && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(ilGetInteger(IL_IMAGE_WIDTH), w);
    ASSERT_EQ(ilGetInteger(IL_IMAGE_HEIGHT), h);
    m_window_shot.assign(size_t(w) * h * 4, 0);
    ilCopyPixels(0, 0, 0, w, h, 1, IL_RGBA, IL_UNSIGNED_BYTE, m_window_shot.data());
    ilDeleteImage(image);
  }

  Rgba Back(int x, int y) const {
    const uint8_t* p = &m_back[(size_t(y) * 800 + x) * 4];
    return MakeRgba(p[0], p[1], p[2]);
  }
  Rgba Shown(int x, int y) const {
    const uint8_t* p = &m_window_shot[(size_t(y) * GetParam().width + x) * 4];
    return MakeRgba(p[0], p[1], p[2]);
  }

  void SaveShot() {
    std::string dir = std::string(QV_BINARY_DIR) + "/display-shots";
    mkdir(dir.c_str(), 0755);
    std::string path = dir + "/PresentTest." + std::to_string(GetParam().width) + "x" +
                       std::to_string(GetParam().height) + ".png";
    std::string cmd = "cp '" + m_dir.Join("shown.png") + "' '" + path + "'";
    if (std::system(cmd.c_str()) == 0) std::printf("saved %s\n", path.c_str());
  }

  // Moves the real pointer to a window pixel (by way of another spot, so it
  // really moves) and returns the position of the last mouse message that
  // arrives for it.
  bool PointerAt(int x, int y, int* vx, int* vy) {
    int ox = (x + GetParam().width / 2) % GetParam().width, oy = (y + 7) % GetParam().height;
    std::string cmd = "xdotool mousemove --sync " + std::to_string(ox) + " " + std::to_string(oy) +
                      " mousemove --sync " + std::to_string(x) + " " + std::to_string(y);
    if (m_desktop->Run(cmd) != 0) return false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto quiet = std::chrono::steady_clock::now();
    bool got = false;
    while (std::chrono::steady_clock::now() < until) {
      MSG m;
      while (PeekMessage(&m)) {
        if (m.message != WM_MOUSEMOVE) continue;
        *vx = int(m.lParam & 0xFFFF);
        *vy = int((m.lParam >> 16) & 0xFFFF);
        got = true;
        quiet = std::chrono::steady_clock::now();
      }
      if (got && std::chrono::steady_clock::now() - quiet > std::chrono::milliseconds(60)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
  }

  MessageCapture boxes;
  std::unique_ptr<PrivateDesktop> m_desktop;
  std::unique_ptr<DX8Engine> engine;
  HWND m_window = nullptr;
  std::vector<uint8_t> m_back;
  std::vector<uint8_t> m_window_shot;
  bool m_alwaysSave = false;
};

bool Same(const Rgba& a, const Rgba& b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string Text(const Rgba& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace

TEST_P(PresentTest, TheFrameStaysExactAndIsShownScaledWithoutSeamsBetweenBlackBars) {
  const Desktop& d = GetParam();
  Picture source = SharpPattern();
  ASSERT_TRUE(picgen::WritePng(source, m_dir.Join("gfx/pattern.png"), picgen::PngChannels::Rgb));
  TiledPicture pic;
  pic.Load("gfx\\pattern.png");
  ASSERT_EQ(pic.m_tiles.GetSize(), 20);
  m_alwaysSave = true;
  ASSERT_NO_FATAL_FAILURE(DrawFrame(pic));

  // The back buffer is the 800 x 600 picture, texel for texel.
  int wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (!Same(Back(x, y), source.Get(x, y), 0) && ++wrong <= 5)
        ADD_FAILURE() << "back buffer (" << x << ", " << y << ") " << Text(Back(x, y)) << " not "
                      << Text(source.Get(x, y));
  EXPECT_EQ(wrong, 0);
  // So is the screenshot: 800 x 600, rows from the top, blue, green, red.
  std::string tga = m_dir.ReadFile("shot.tga");
  ASSERT_EQ(tga.size(), 18u + 800u * 600u * 3u);
  EXPECT_EQ(uint8_t(tga[12]) | uint8_t(tga[13]) << 8, 800);
  EXPECT_EQ(uint8_t(tga[14]) | uint8_t(tga[15]) << 8, 600);
  wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const char* p = &tga[18 + (size_t(y) * 800 + x) * 3];
      if (!Same(MakeRgba(uint8_t(p[2]), uint8_t(p[1]), uint8_t(p[0])), source.Get(x, y), 0)) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "screenshot pixels differ from the picture";

  // The bars are black to the last pixel; the picture's own edge rows and
  // columns are not.
  const ScreenFit& f = d.fit;
  int barWrong = 0, edgeBlack = 0;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      bool inside = x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h;
      Rgba c = Shown(x, y);
      bool black = c.r == 0 && c.g == 0 && c.b == 0;
      if (!inside && !black && ++barWrong <= 5) ADD_FAILURE() << "bar pixel (" << x << ", " << y << ") " << Text(c);
      bool edge = inside && (x == f.x || x == f.x + f.w - 1 || y == f.y || y == f.y + f.h - 1);
      if (edge && black) ++edgeBlack;
    }
  EXPECT_EQ(barWrong, 0);
  EXPECT_EQ(edgeBlack, 0) << "the picture does not reach the edge of its place";

  // Inside, wherever the source is one colour around the spot a window pixel
  // shows, the window has that colour: no line of another colour along the
  // tiles' edges, no shift, no stretch beyond the fit.
  const double scale = double(f.w) / 800.0;
  int checked = 0, seamChecked = 0, mismatched = 0;
  for (int y = f.y; y < f.y + f.h; ++y) {
    double v = (y - f.y + 0.5) / scale - 0.5;
    int sy = int(std::floor(v));
    for (int x = f.x; x < f.x + f.w; ++x) {
      double u = (x - f.x + 0.5) / scale - 0.5;
      int sx = int(std::floor(u));
      Rgba want = source.Get(std::clamp(sx, 0, 799), std::clamp(sy, 0, 599));
      bool uniform = true;
      for (int j = sy - 1; j <= sy + 2 && uniform; ++j)
        for (int i = sx - 1; i <= sx + 2 && uniform; ++i)
          uniform = Same(source.Get(std::clamp(i, 0, 799), std::clamp(j, 0, 599)), want, 0);
      if (!uniform) continue;
      ++checked;
      bool nearTileEdge = false;
      for (int e : {256, 512, 768}) nearTileEdge = nearTileEdge || std::abs(sx - e) <= 1;
      for (int e : {256, 512, 576, 592}) nearTileEdge = nearTileEdge || std::abs(sy - e) <= 1;
      if (nearTileEdge) ++seamChecked;
      if (!Same(Shown(x, y), want, 2) && ++mismatched <= 5)
        ADD_FAILURE() << "window (" << x << ", " << y << ") " << Text(Shown(x, y)) << " not " << Text(want)
                      << " of source (" << sx << ", " << sy << ")";
    }
  }
  EXPECT_EQ(mismatched, 0);
  EXPECT_GT(checked, f.w * f.h / 3);
  EXPECT_GT(seamChecked, f.w + f.h) << "the tile edges were not looked at";
  pic.Release();
}

TEST_P(PresentTest, ThePointerMapsThroughTheSameFitAndIsClampedInTheBars) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
  const Desktop& d = GetParam();
  const ScreenFit& f = d.fit;
  // A frame first, as the game shows one before the player moves.
  ASSERT_EQ(engine->BeginFrame(), 1);
  engine->ClearToColor(0.2f, 0.4f, 0.6f);
  engine->EndFrame();

  struct Case {
    int x, y, vx, vy;
  };
  std::vector<Case> cases = {
      {f.x + f.w / 2, f.y + f.h / 2, 400, 300},  // the middle
      {f.x, f.y, 0, 0},                          // the picture's corners
      {f.x + f.w - 1, f.y + f.h - 1, 799, 599},
      {f.x + f.w / 4, f.y + f.h * 3 / 4, 200, 450},
      {0, 0, 0, 0},                              // the desktop's corners
      {d.width - 1, d.height - 1, 799, 599},
  };
  if (f.y > 0) {
    // Bars above and below: x still maps, y is held at the picture's edge.
    cases.push_back({d.width / 2, f.y / 2, 400, 0});
    cases.push_back({f.w / 4, f.y + f.h + 3, 200, 599});
  }
  if (f.x > 0) {
    cases.push_back({f.x / 2, d.height / 2, 0, 300});
    cases.push_back({f.x + f.w + 5, f.h / 4, 799, 150});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    int vx = -1, vy = -1;
    ASSERT_TRUE(PointerAt(c.x, c.y, &vx, &vy));
    EXPECT_EQ(vx, c.vx);
    EXPECT_EQ(vy, c.vy);
    // The position the mouse ray reads agrees inside the picture and runs
    // past its edges in the bars.
    int cx = 0, cy = 0;
    ASSERT_TRUE(GetCursorClientPos(m_window, &cx, &cy));
    int ux = 0, uy = 0;
    MapThroughFit(f, c.x, c.y, false, &ux, &uy);
    EXPECT_EQ(cx, ux);
    EXPECT_EQ(cy, uy);
    EXPECT_EQ(std::clamp(cx, 0, 799), c.vx);
    EXPECT_EQ(std::clamp(cy, 0, 599), c.vy);
  }
  // A click in a bar arrives at the edge as well.
  int barX = f.x > 0 ? f.x / 2 : d.width / 2, barY = f.y > 0 ? d.height - 1 : d.height / 2;
  ASSERT_EQ(m_desktop->Run("xdotool mousemove --sync " + std::to_string(barX) + " " + std::to_string(barY) +
                           " click 1"),
            0);
  bool down = false;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!down && std::chrono::steady_clock::now() < until) {
    MSG m;
    while (PeekMessage(&m))
      if (m.message == WM_LBUTTONDOWN) {
        down = true;
        int vx = int(m.lParam & 0xFFFF), vy = int((m.lParam >> 16) & 0xFFFF);
        int wx = 0, wy = 0;
        MapThroughFit(f, barX, barY, true, &wx, &wy);
        EXPECT_EQ(vx, wx);
        EXPECT_EQ(vy, wy);
        EXPECT_TRUE(vx == 0 || vy == 599) << vx << ", " << vy;
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(down);
}

INSTANTIATE_TEST_SUITE_P(Desktops, PresentTest,
                         ::testing::Values(Desktop{1280, 1024, {0, 32, 1280, 960}},
                                           Desktop{1600, 900, {200, 0, 1200, 900}}),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
