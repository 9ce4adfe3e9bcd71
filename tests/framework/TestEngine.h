// An engine that draws nothing and records the calls the framework makes.
#pragma once

#include <string>
#include <vector>

#include "support/NullEngine.h"

// Given the same list as the app under test, it puts engine and app calls into one sequence whose
// order can be compared. A null list turns the recording off.
class TestEngine : public NullEngine {
 public:
  explicit TestEngine(std::vector<std::string>* calls = nullptr) : m_calls(calls) {}

  int Init(HWND hWnd, int width, int height, int bpp, int fullscreen) override {
    Note("engine.Init");
    m_hWnd = hWnd;
    m_width = width;
    m_height = height;
    m_initFullscreen = fullscreen;
    return m_initResult;
  }
  int Shutdown() override {
    Note("engine.Shutdown");
    ++m_shutdowns;
    return 0;
  }
  void Resize(int w, int h) override {
    Note("engine.Resize");
    m_width = w;
    m_height = h;
  }
  // Not noted, so frames never clutter the call list.
  int BeginFrame() override { return 1; }

  void Note(const char* what) {
    if (m_calls) m_calls->push_back(what);
  }

  std::vector<std::string>* m_calls;
  HWND m_hWnd = nullptr;
  int m_initResult = 0;
  // -1 tells "Init was not called" from a windowed start with 0.
  int m_initFullscreen = -1;
  int m_shutdowns = 0;
};
