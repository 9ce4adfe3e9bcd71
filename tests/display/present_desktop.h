// A private X server with a desktop of a chosen size for one test, so a full
// screen window really is 1280 x 1024 or 1600 x 900 whatever display the rest
// of the suite runs on. SDL's video is restarted on it and, afterwards, on the
// display the process had before. No window manager runs there.
#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/XvfbServer.h"

class PrivateDesktop {
 public:
  PrivateDesktop(int width, int height) : m_server(width, height) {
    const char* old = std::getenv("DISPLAY");
    m_hadDisplay = old != nullptr;
    if (old) m_oldDisplay = old;
    if (m_server.Name().empty()) return;
    m_name = m_server.Name();
    StopVideo();
    setenv("DISPLAY", m_name.c_str(), 1);
  }

  ~PrivateDesktop() {
    StopVideo();
    if (m_hadDisplay)
      setenv("DISPLAY", m_oldDisplay.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

  PrivateDesktop(const PrivateDesktop&) = delete;
  PrivateDesktop& operator=(const PrivateDesktop&) = delete;

  bool Ok() const { return !m_name.empty(); }
  const std::string& Name() const { return m_name; }

  // Runs a command (xdotool) against this desktop; its exit code.
  int Run(const std::string& command) const {
    std::string line = "DISPLAY=" + m_name + " " + command + " >/dev/null 2>&1";
    return std::system(line.c_str());
  }

 private:
  static void StopVideo() {
    for (int i = 0; i < 8 && SDL_WasInit(SDL_INIT_VIDEO); ++i) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  XvfbServer m_server;
  std::string m_name;
  std::string m_oldDisplay;
  bool m_hadDisplay = false;
};
