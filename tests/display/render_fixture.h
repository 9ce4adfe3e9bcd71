// A real 800 x 600 window with the DX8Engine on it (GL under Xvfb in CI), and
// pixel reads of the back buffer. A test that fails writes what it saw as a
// PNG into <build>/display-shots/; QV_SAVE_SHOTS=1 writes them always.
#pragma once

#include <gtest/gtest.h>

#include <IL/il.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"
#include "platform/Window.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

// Gives each test an 800 x 600 window with an initialised engine and takes both down afterwards. A
// test draws after BeginFrame, calls Grab before EndFrame, then compares At's pixels through Near.
// The grabbed RGBA bytes stay in one buffer, which At indexes and SaveShot writes out, so both
// show the last Grab and not the live frame.
struct Pixel {
  int r, g, b, a;
};

// Alpha is printed nowhere and not compared; a test that cares about it must check p.a itself.
inline ::testing::AssertionResult Near(const Pixel& p, int r, int g, int b, int tol = 2) {
  if (std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") expected (" << r
                                       << ", " << g << ", " << b << ") within " << tol;
}

class RenderDisplayTest : public TempDirTest {
 protected:
  static intptr_t Proc(HWND h, uint32_t m, uintptr_t w, intptr_t l) {
    if (m == WM_DESTROY || m == WM_CLOSE) return 0;
    return DefWindowProc(h, m, w, l);
  }

  void SetUp() override {
    m_dir.MakeDir("_save");
    MatrixStack::Reset();
    // The skip returns from SetUp here, with engine and m_window still null, which is why TearDown
    // tests both.
    if (!PlatformInitVideo()) GTEST_SKIP() << "no display";
    m_window = PlatformCreateWindow("render test", 800, 600, false, Proc);
    ASSERT_NE(m_window, nullptr);
    ShowWindow(m_window, SW_SHOWNORMAL);
    engine.reset(new DX8Engine);
    engine->m_bWindowed = 1;
    ASSERT_EQ(engine->Init(m_window, 800, 600, 32, 0), 0);
    engine->Resize(800, 600);
    ASSERT_TRUE(g_dx8.dev->HasGL());
  }

  void TearDown() override {
    if (engine && (HasFailure() || std::getenv("QV_SAVE_SHOTS"))) SaveShot();
    // The engine goes before the window it was initialised on.
    if (engine) engine->Shutdown();
    engine.reset();
    if (m_window) DestroyWindow(m_window);
    m_window = nullptr;
  }

  // The whole back buffer, read before the frame is presented.
  void Grab() {
    // Sized and zeroed first, so if the read fails, which ends only Grab and not the calling test,
    // At still indexes valid memory.
    m_shot.assign(800 * 600 * 4, 0);
    ASSERT_TRUE(g_dx8.dev->ReadBackBuffer(0, 0, 800, 600, m_shot.data()));
  }
  Pixel At(int x, int y) const {
    // Needs an earlier Grab, x in 0..799 and y in 0..599. At(15, 15) starts at byte (15 * 800 +
    // 15) * 4 = 48060.
    const uint8_t* p = &m_shot[(size_t(y) * 800 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  void SaveShot(const char* suffix = "") {
    if (m_shot.empty()) return;
    std::string dir = std::string(QV_BINARY_DIR) + "/display-shots";
    mkdir(dir.c_str(), 0755);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = dir + "/" + info->test_suite_name() + "." + info->name() + suffix + ".png";
    // Static because each test gets a new fixture object, while ilInit should run once per
    // process.
    static bool started = false;
    if (!started) {
      ilInit();
      started = true;
    }
    ILuint image = ilGenImage();
    ilBindImage(image);
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    // DevIL stores the rows the other way up.
    std::vector<uint8_t> rows(m_shot.size());
    // Output row 0 takes grabbed row 599, and row 599 takes row 0.
    for (int y = 0; y < 600; ++y) std::copy_n(&m_shot[size_t(599 - y) * 800 * 4], 800 * 4, &rows[size_t(y) * 800 * 4]);
    ilTexImage(800, 600, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, rows.data());
    // Without this DevIL refuses to replace a picture left by an earlier run.
    ilEnable(IL_FILE_OVERWRITE);
    ilSaveImage(path.c_str());
    ilDeleteImage(image);
    std::printf("saved %s\n", path.c_str());
  }

  IDirect3DDevice8* Dev() { return g_dx8.dev; }

  MessageCapture boxes;
  std::unique_ptr<DX8Engine> engine;
  HWND m_window = nullptr;
  std::vector<uint8_t> m_shot;
};
