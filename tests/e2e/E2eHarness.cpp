/*
 * Launches a program in a throwaway folder on its own X server, watches it from outside and cleans
 * up after it. ProgramFolder supplies the path that RunningProgram executes, and PrivateDisplay
 * supplies the display name for the child and the connection the window helpers query. Helpers
 * that wait poll against a deadline from one monotonic clock, so a stuck program makes a call fail
 * instead of hanging the tests. Destructors undo the setup: kill the child, delete the temporary
 * files and close the connection.
 */
#include "E2eHarness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The steady clock never jumps when the system time is changed, so deadlines built on it hold.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

PrivateDisplay::PrivateDisplay(int width, int height) : m_server(width, height) {
  // Xlib's default handler ends the whole process on an error. With this one, a failed query just
  // returns zero or null, which the helpers below check.
  XSetErrorHandler(IgnoreXErrors);  // windows may vanish while we look at them
  if (!m_server.Name().empty()) m_display = XOpenDisplay(m_server.Name().c_str());
  // A key that a loaded machine holds past the repeat delay would type twice.
  if (m_display) {
    XAutoRepeatOff(m_display);
    // Xlib buffers requests; the sync makes the server apply the setting before a program starts.
    XSync(m_display, False);
  }
}

PrivateDisplay::~PrivateDisplay() {
  // Runs before m_server is destroyed, so the connection closes while its server still exists.
  if (m_display) XCloseDisplay(m_display);
}

ProgramFolder::ProgramFolder(const std::string& sourceFolder, const std::string& programName)
    : m_program(programName) {
  char tmpl[] = "/tmp/qv_e2e_XXXXXX";
  // On failure m_path stays empty, which the destructor takes as nothing to remove.
  if (!mkdtemp(tmpl)) return;
  m_path = tmpl;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(sourceFolder, ec)) {
    std::string name = entry.path().filename().string();
    // A link here would send the program's writes under _save into the source folder.
    if (name == "_save") continue;
    if (name == programName)
      fs::copy_file(entry.path(), m_path + "/" + name, ec);  // the program finds its folder by its own path
    else
      fs::create_symlink(entry.path(), m_path + "/" + name, ec);
  }
}

ProgramFolder::~ProgramFolder() {
  if (m_path.empty()) return;
  std::error_code ec;
  fs::remove_all(m_path, ec);  // the links go, not what they point at
}

void ProgramFolder::Write(const std::string& relative, const std::string& bytes) const {
  fs::path p = Join(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramFolder::Read(const std::string& relative) const {
  std::ifstream in(Join(relative), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ProgramFolder::Exists(const std::string& relative) const { return fs::exists(Join(relative)); }

RunningProgram::RunningProgram(const std::string& program, const std::string& display) {
  char tmpl[] = "/tmp/qv_e2e_err_XXXXXX";
  int errFd = mkstemp(tmpl);
  m_stderrPath = tmpl;
  m_pid = fork();
  if (m_pid == 0) {
    // The child leads its own process group, so kill with a negative pid also reaches processes it
    // starts.
    setpgid(0, 0);
    if (chdir("/") != 0) _exit(126);  // the program must find its own folder
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    if (errFd >= 0) dup2(errFd, 2);
    if (display.empty()) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
    } else {
      setenv("DISPLAY", display.c_str(), 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and stdio buffers inherited from
    // the test process.
    _exit(127);
  }
  if (errFd >= 0) close(errFd);
}

RunningProgram::~RunningProgram() {
  if (Running()) {
    kill(-m_pid, SIGKILL);
    // Covers a child killed before it has run setpgid, when its group does not exist yet.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &m_status, 0);
  }
  unlink(m_stderrPath.c_str());
}

bool RunningProgram::Running() {
  // A status other than -1 means the child is already reaped; its pid may be reused, so it must
  // not be waited for again.
  if (m_pid <= 0 || m_status != -1) return false;
  int status;
  pid_t r = waitpid(m_pid, &status, WNOHANG);
  if (r == m_pid) {
    m_status = status;
    return false;
  }
  return r == 0;
}

int RunningProgram::WaitExit(double seconds) {
  double until = Now() + seconds;
  while (Running()) {
    if (Now() > until) {
      kill(-m_pid, SIGKILL);
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &m_status, 0);
      return -1;
    }
    Pause(0.02);
  }
  if (m_status == -1) return -1;
  // An exit code of 3 returns 3; death by signal 11 returns 128 + 11 = 139, as a shell reports it.
  return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status);
}

std::string RunningProgram::Stderr() const {
  std::ifstream in(m_stderrPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WindowName(Display* d, Window w) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(d, w, &name) && name) {
    result = name;
    XFree(name);
  }
  return result;
}

Window FindWindow(Display* d, const std::string& caption, double seconds) {
  double until = Now() + seconds;
  while (Now() < until) {
    Window root = DefaultRootWindow(d), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // Lists only the root's direct children. That is enough without a window manager, which could
    // wrap windows in frames.
    if (XQueryTree(d, root, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            WindowName(d, children[i]) == caption)
          found = children[i];
      }
      if (children) XFree(children);
    }
    if (found) return found;
    Pause(0.05);
  }
  return 0;
}

bool WindowSize(Display* d, Window w, int* width, int* height) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return false;
  *width = a.width;
  *height = a.height;
  return true;
}

bool WindowPixel(Display* d, Window w, int x, int y, int rgb[3]) {
  XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return false;
  unsigned long p = XGetPixel(img, 0, 0);
  // Masks the channel, then shifts it down by the mask's trailing zeros: pixel 0x336699 with red
  // mask 0xff0000 gives 0x33, or 51. The masks must be non-zero, as on a TrueColor visual.
  rgb[0] = static_cast<int>((p & img->red_mask) >> __builtin_ctzl(img->red_mask));
  rgb[1] = static_cast<int>((p & img->green_mask) >> __builtin_ctzl(img->green_mask));
  rgb[2] = static_cast<int>((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
  XDestroyImage(img);
  return true;
}

void CloseWindow(Display* d, Window w) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

int RunCommand(const std::string& display, const std::string& command, double seconds) {
  // The limit is rounded to whole seconds, so 2.5 becomes 3. The command sits inside single quotes
  // and must contain none itself.
  std::string cmd = "DISPLAY=" + display + " timeout -k 2 " + std::to_string(static_cast<int>(seconds + 0.5)) +
                    " sh -c '" + command + "' >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

bool WaitForFile(const std::string& path, double seconds, bool (*pred)(const std::string&), std::string* content) {
  double until = Now() + seconds;
  std::string text;
  for (;;) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    if (in) s << in.rdbuf();
    text = s.str();
    // A missing file reads as empty text, so pred must reject that if the file has to exist. The
    // test comes before the deadline check, so even a zero limit gets one look.
    if (pred(text)) break;
    if (Now() > until) {
      if (content) *content = text;
      return false;
    }
    Pause(0.05);
  }
  if (content) *content = text;
  return true;
}

bool WaitForLine(const std::string& path, const std::string& line, double seconds) {
  double until = Now() + seconds;
  for (;;) {
    for (const std::string& l : ReadLines(path))
      if (l == line) return true;
    if (Now() > until) return false;
    Pause(0.05);
  }
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string l;
  while (std::getline(in, l)) lines.push_back(l);
  return lines;
}

std::string ShotPath(const std::string& name) {
  std::string dir = std::string(QV_BINARY_DIR) + "/e2e_shots";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir + "/" + name;
}
