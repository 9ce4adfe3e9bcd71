// A message box that cannot be shown: where no display can be reached, the
// text still reaches stderr and the engine log, and the call returns at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/TempDir.h"
#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "platform/MessageBox.h"

namespace {

std::string Slurp(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  std::string s;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

class UnshownBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No handler: the real box is tried, against displays that are not there.
    m_previous = SetMessageBoxHandler(nullptr);
    const char* display = std::getenv("DISPLAY");
    if (display) m_display = display;
    m_hadDisplay = display != nullptr;
    unsetenv("WAYLAND_DISPLAY");
    m_dir.MakeDir("_save");
    g_log.Init(false);
  }
  void TearDown() override {
    if (m_hadDisplay)
      setenv("DISPLAY", m_display.c_str(), 1);
    else
      unsetenv("DISPLAY");
    SetMessageBoxHandler(m_previous);
  }

  // Shows the box; its result, stderr meanwhile and the seconds it took.
  int Show(std::string* err, double* seconds) {
    testing::internal::CaptureStderr();
    auto start = std::chrono::steady_clock::now();
    int result = ShowMessage("ERROR: File '%s' couldn't opened !", "fonts\\fonts.txt");
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *err = testing::internal::GetCapturedStderr();
    return result;
  }

  TempDir m_dir;
  MessageBoxHandler m_previous = nullptr;
  std::string m_display;
  bool m_hadDisplay = false;
};

TEST_F(UnshownBoxTest, ReachesStderrAndTheLogAndReturnsAtOnce) {
  // No display named at all, and one named that no server answers.
  for (const char* display : {static_cast<const char*>(nullptr), "", ":4093"}) {
    SCOPED_TRACE(display ? display : "(unset)");
    if (display)
      setenv("DISPLAY", display, 1);
    else
      unsetenv("DISPLAY");
    g_log.Init(false);
    std::string err;
    double seconds = 0.0;
    EXPECT_EQ(Show(&err, &seconds), 0);
    EXPECT_LT(seconds, 10.0);
    EXPECT_NE(err.find("[Message] ERROR: File 'fonts\\fonts.txt' couldn't opened !\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Message box not shown: "), std::string::npos) << err;
    const std::string log = Slurp(m_dir.Join("_save/log.txt"));
    EXPECT_NE(log.find("] : MESSAGE: ERROR: File 'fonts\\fonts.txt' couldn't opened !\n"), std::string::npos)
        << log;
  }
}

}  // namespace
