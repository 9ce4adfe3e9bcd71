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
#include <thread>

class PrivateDesktop {
 public:
  PrivateDesktop(int width, int height) {
    const char* old = std::getenv("DISPLAY");
    m_hadDisplay = old != nullptr;
    if (old) m_oldDisplay = old;
    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 1);
      dup2(devnull, 2);
      std::string fd = std::to_string(fds[1]);
      std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (m_pid < 0) {
      close(fds[0]);
      return;
    }
    // The server writes its display number once it takes clients.
    std::string number;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (std::chrono::steady_clock::now() < until) {
      char c;
      ssize_t n = read(fds[0], &c, 1);
      if (n == 1) {
        if (c == '\n') break;
        number += c;
      } else if (n == 0) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    close(fds[0]);
    if (number.empty()) return;
    m_name = ":" + number;
    StopVideo();
    setenv("DISPLAY", m_name.c_str(), 1);
  }

  ~PrivateDesktop() {
    StopVideo();
    if (m_hadDisplay)
      setenv("DISPLAY", m_oldDisplay.c_str(), 1);
    else
      unsetenv("DISPLAY");
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      int status;
      waitpid(m_pid, &status, 0);
    }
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

  pid_t m_pid = -1;
  std::string m_name;
  std::string m_oldDisplay;
  bool m_hadDisplay = false;
};
