// A private X server (Xvfb, no window manager) for one test.
#pragma once

#include <sys/types.h>

#include <string>

class XvfbServer {
 public:
  // Starts a server with one screen of width x height; Name() is empty when
  // it did not come up within 15 seconds.
  XvfbServer(int width, int height);
  // Stops it (SIGTERM, then SIGKILL after 5 seconds).
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // The display name, ":N".
  const std::string& Name() const { return m_name; }

 private:
  pid_t m_pid = -1;
  std::string m_name;
};
