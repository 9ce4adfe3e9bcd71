/*
 * Turns raw performance-counter readings into seconds for callers that hold no clock object, since
 * all state is static. Init samples the counter and its scale; the two since-start queries
 * subtract a fixed start from a fresh reading, while Delta also moves its own mark forward.
 */
#include "engine/framework/PerfClock.h"

#include "platform/Clock.h"

int64_t PerfClock::s_frequency = 0;
float PerfClock::s_secsPerCount = 0.001f;
bool PerfClock::s_available = false;
int64_t PerfClock::s_start = 0;
int64_t PerfClock::s_last = 0;
int64_t PerfClock::s_firstStart = -1;
uint32_t PerfClock::s_lastMs = 0;

void PerfClock::Init() {
  // Taken before the counter check, so Delta's fallback measures from Init when there is no
  // counter.
  s_lastMs = timeGetTime();
  int64_t frequency = 0;
  if (!QueryPerformanceFrequency(&frequency) || frequency <= 0) {
    s_secsPerCount = 0.001f;
    s_available = false;
    return;
  }
  int64_t counter = 0;
  QueryPerformanceCounter(&counter);
  s_frequency = frequency;
  s_start = counter;
  s_secsPerCount = static_cast<float>(1.0 / static_cast<double>(frequency));
  s_available = true;
  s_last = s_start;
  // -1 marks "never started"; a later Init moves s_start but leaves this one.
  if (s_firstStart == -1) s_firstStart = s_start;
}

double PerfClock::SecondsSinceInit() {
  if (!s_available) return 0.0;
  int64_t now = 0;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now - s_start) * s_secsPerCount;
}

double PerfClock::SecondsSinceFirstInit() {
  if (!s_available || s_firstStart == -1) return 0.0;
  int64_t now = 0;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now - s_firstStart) * s_secsPerCount;
}

double PerfClock::Delta() {
  if (!s_available) {
    // No counter: the millisecond timer keeps the frame limiter moving.
    uint32_t now = timeGetTime();
    // Unsigned subtraction survives the timer's 32-bit wrap: from 0xFFFFFFF0 to 0x10 is 32 ms,
    // giving 0.032.
    double d = static_cast<double>(static_cast<uint32_t>(now - s_lastMs)) * 0.001;
    s_lastMs = now;
    return d;
  }
  int64_t now = 0;
  QueryPerformanceCounter(&now);
  double d = static_cast<double>(now - s_last) * s_secsPerCount;
  // Each call consumes the interval, so two callers would split the time between them.
  s_last = now;
  return d;
}

void PerfClock::ResetForTesting() {
  s_frequency = 0;
  s_secsPerCount = 0.001f;
  s_available = false;
  s_start = 0;
  s_last = 0;
  s_firstStart = -1;
  s_lastMs = 0;
}
