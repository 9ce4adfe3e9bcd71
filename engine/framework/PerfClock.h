// A static clock over the performance counter: the log's timestamps, the
// frame limiter and the splash timing.
#pragma once

#include <cstdint>

class PerfClock {
 public:
  // (Re)starts the clock; only the first successful call sets the first start.
  static void Init();
  static double SecondsSinceInit();       // 0 when the counter is unavailable
  static double SecondsSinceFirstInit();  // 0 when the counter is unavailable
  // Seconds since the previous call (or since Init). Without a performance
  // counter it advances with the multimedia timer.
  static double Delta();

  // Back to the never-started state (tests).
  static void ResetForTesting();

  static int64_t s_frequency;
  static float s_secsPerCount;
  static bool s_available;
  static int64_t s_start;
  static int64_t s_last;
  static int64_t s_firstStart;  // all ones until the first successful Init
  static uint32_t s_lastMs;     // multimedia time at the previous Delta
};
