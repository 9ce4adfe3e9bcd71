// An absolute clock in seconds over the performance counter, falling back to
// the millisecond multimedia timer.
#pragma once

class TimeSource {
 public:
  TimeSource();
  virtual ~TimeSource();

  virtual double GetTime();
  // Switches to the multimedia timer for the rest of the run (once).
  void SwitchToMultimedia();

  double m_secsPerTick = 0.0;
  int m_nPeriod = 0;          // multimedia timer period requested, in ms
  bool m_bMultimedia = false;
};
