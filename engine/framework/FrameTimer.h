// Measures each frame, guards the measure against timer faults and smooths it
// over the last frames, then tells its listeners.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

class TimeSource;

class TimerListener {
 public:
  virtual ~TimerListener() {}
  virtual void OnTick() = 0;
};

class FrameTimer {
 public:
  explicit FrameTimer(TimeSource* source);
  ~FrameTimer();
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // Takes ownership of `source` (the previous one is deleted).
  void SetTimeSource(TimeSource* source);
  // Averages over the last `n` frames (at least 1), seeded with one `fill` sample.
  void SetAveraging(int n, float fill);
  // Once per frame.
  void Update();

  void AddListener(TimerListener* listener);
  void RemoveListener(TimerListener* listener);  // every occurrence

  TimeSource* m_pTimeSource = nullptr;
  double m_fTotalTime = 0.0;   // sum of all smoothed frame times
  float m_fFrameTime = 0.0f;   // smoothed time of the last frame
  int m_nFrameCount = 0;
  // Readings of the source. Kept in double: the source counts from program
  // start, and a float would quantise frame times after a few hours.
  double m_fStartTime = 0.0;
  double m_fPrevTime = 0.0;
  int m_nMaxSamples = 1;
  std::deque<float> m_samples;  // oldest first
  std::vector<TimerListener*> m_listeners;
  uint32_t m_dwLastTick = 0;
};
