// The real program stepped frame by frame in this process: the start-up of
// GameApp::Run, then its loop one pass at a time on a clock that advances
// one sixtieth of a second a frame, so a run plays the same however fast the
// machine draws. Input goes through the window (WindowHand) and each event
// is waited for until the program has taken it, so it lands between the same
// two frames every run. Every wait is bounded.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "WindowHand.h"

class ProgramDriver {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  explicit ProgramDriver(FILE* report) : m_report(report) {}

  // The run's start-up on the given engine; the window found on the display.
  bool Start(const char* caption);
  // Closes the window and lets the program end in order; its exit code.
  int Finish();

  // One frame as the loop runs it (waiting while the window is inactive).
  bool Frame();
  bool Frames(int n);
  // Frames until `done` holds, at most `maxFrames`.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames);

  // Confirmed input: each returns once the program has seen it.
  bool PointAt(int x, int y);
  bool Press(int button, bool down);
  bool ClickAt(int x, int y);
  // The middle of the named widget of the screen or dialog showing now;
  // `beforePress` runs once the pointer rests on it.
  bool ClickWidget(const char* name, const std::function<void()>& beforePress = nullptr);
  // A key by its X name, seen by the program as the virtual key `vk`.
  bool TypeKey(const char* name, int vk);

  bool Shot(const std::string& path);
  WindowHand& Hand() { return m_hand; }

  // "FAIL ..." into the report; false, for `return Fail(...)`.
  bool Fail(const std::string& why);
  void Note(const std::string& line);
  bool Quit() const { return m_quit; }
  int FrameCount() const { return m_frames; }
  // Wall-clock seconds spent in frames and in waiting for the pointer.
  double FrameSeconds() const { return m_frameSeconds; }
  double InputSeconds() const { return m_inputSeconds; }

 private:
  bool Pump();
  FILE* m_report;
  WindowHand m_hand;
  bool m_quit = false;
  int m_exitCode = 0;
  int m_frames = 0;
  double m_frameSeconds = 0.0;
  double m_inputSeconds = 0.0;
};
