/*
 * Starts a child X server that picks its own free display, learns the display's number through a
 * pipe and ends the child on destruction. The constructor blocks until a newline, end of file or
 * the time limit, and m_pid and m_name carry the outcome on to the destructor and to Name().
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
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
  // Without this close the parent would itself hold the pipe open, and a child that exits early
  // would never show as end of file.
  close(fds[1]);
  if (m_pid < 0) {
    close(fds[0]);
    return;
  }
  // The server writes its display number once it takes clients.
  std::string number;
  double until = Now() + 15;
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  while (Now() < until) {
    char c;
    ssize_t n = read(fds[0], &c, 1);
    if (n == 1) {
      if (c == '\n') break;
      number += c;
    } else if (n == 0) {
      break;
    } else {
      Pause();
    }
  }
  close(fds[0]);
  if (!number.empty()) m_name = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  double until = Now() + 5;
  int status;
  while (waitpid(m_pid, &status, WNOHANG) == 0) {
    if (Now() > until) {
      kill(m_pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait ends and leaves no zombie.
      waitpid(m_pid, &status, 0);
      break;
    }
    Pause();
  }
}
