// Drives a real program under a private Xvfb: a copy of its folder, the
// launch, its window, input through xdotool, and a bounded wait for its end.
// Every wait has a limit; a program that does not end in time is killed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "support/XvfbServer.h"

// A private X server for one test (no window manager), stopped on destruction.
class PrivateDisplay {
 public:
  PrivateDisplay(int width = 1280, int height = 1024);
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool Ok() const { return m_display != nullptr; }
  const std::string& Name() const { return m_server.Name(); }  // ":N"
  Display* X() const { return m_display; }

 private:
  XvfbServer m_server;
  Display* m_display = nullptr;
};

// A fresh folder holding a copy of the program and links to the rest of its
// folder (all but "_save"), removed afterwards.
class ProgramFolder {
 public:
  ProgramFolder(const std::string& sourceFolder, const std::string& programName);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::string Program() const { return m_path + "/" + m_program; }
  std::string Join(const std::string& relative) const { return m_path + "/" + relative; }
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;  // "<missing>" when absent
  bool Exists(const std::string& relative) const;

 private:
  std::string m_path;
  std::string m_program;
};

// One run of a program, started from another folder than its own.
class RunningProgram {
 public:
  // `display` empty: started with no DISPLAY at all.
  RunningProgram(const std::string& program, const std::string& display);
  ~RunningProgram();  // kills it if still running
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Waits for the exit; -1 (after killing it) when it did not end in time.
  int WaitExit(double seconds);
  bool Running();
  std::string Stderr() const;

 private:
  pid_t m_pid = -1;
  int m_status = -1;
  std::string m_stderrPath;
};

// The first mapped top-level window whose name is exactly `caption`, or 0.
Window FindWindow(Display* d, const std::string& caption, double seconds);
bool WindowSize(Display* d, Window w, int* width, int* height);
std::string WindowName(Display* d, Window w);
// RGB of a pixel of the window's content.
bool WindowPixel(Display* d, Window w, int x, int y, int rgb[3]);
// Asks the window to close, as a window manager's close button does.
void CloseWindow(Display* d, Window w);

// Runs a shell command against `display` with a time limit; its exit code.
int RunCommand(const std::string& display, const std::string& command, double seconds = 10);

// Waits until `pred` holds on the file's content; the last content read.
bool WaitForFile(const std::string& path, double seconds, bool (*pred)(const std::string&), std::string* content);
bool WaitForLine(const std::string& path, const std::string& line, double seconds);
std::vector<std::string> ReadLines(const std::string& path);

// Where the tests leave screenshots to look at.
std::string ShotPath(const std::string& name);

// The game window's caption, and settings for an 800 x 600 window, shared by
// the tests that drive the real program through its menus.
inline const char* const kGameCaption = "Quorvish  by Harnskel Entertainment";
inline const char* const kWindowedSettings =
    "8\n"
    "bFullscreen\t\t0\t\tfullscreen\n"
    "graphicsSettings\t\t3\t\tgraphics (1-low,3-high)\n"
    "soundVolume\t\t0.800000\t\t\n"
    "musicVolume\t\t1.000000\t\t\n"
    "gem_shine\t\t1\t\t\n"
    "gem_shadows\t\t1\t\t\n"
    "w\t\t800\t\tscreen resolution x\n"
    "h\t\t600\t\tscreen resolution y\n";
