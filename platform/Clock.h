// Clocks in place of the performance counter, the multimedia timer and the
// tick count. All count from program start, so 32-bit milliseconds only wrap
// after 49 days of uptime. Tests can put a scripted clock in their place.
#pragma once

#include <cstdint>

// Performance counter: nanoseconds since program start (frequency 1e9).
// False when the counter is unavailable (only ever with a scripted clock).
bool QueryPerformanceFrequency(int64_t* frequency);
bool QueryPerformanceCounter(int64_t* counter);

// Multimedia time and tick count: 32-bit milliseconds since program start.
uint32_t timeGetTime();
uint32_t GetTickCount();

struct TIMECAPS {
  uint32_t wPeriodMin;
  uint32_t wPeriodMax;
};
enum : uint32_t { TIMERR_NOERROR = 0, TIMERR_NOCANDO = 97 };
uint32_t timeGetDevCaps(TIMECAPS* caps, uint32_t size);
// Timer period requests. Linux timers need none; they are counted so tests
// can see that every request is ended.
uint32_t timeBeginPeriod(uint32_t periodMs);
uint32_t timeEndPeriod(uint32_t periodMs);

// Sleeps at least `ms` milliseconds (with a scripted clock: advances it instead).
void Sleep(uint32_t ms);

// A scripted clock for tests. While installed, every function above reads it,
// and Sleep advances all three clocks by the slept time instead of sleeping.
struct FakeClock {
  bool counterAvailable = true;
  int64_t frequency = 1000000;  // counts per second
  int64_t counter = 0;
  uint32_t tickCount = 0;       // ms
  uint32_t multimediaTime = 0;  // ms
  bool devCapsAvailable = true;
  TIMECAPS caps = {1, 1000000};
  int beginPeriodCalls = 0;
  int endPeriodCalls = 0;
  uint32_t lastPeriod = 0;
  uint64_t sleptMs = 0;

  // Moves every clock forward by `seconds`.
  void Advance(double seconds);
};
// Installs `fake` (not owned); null returns to the real clocks.
void SetFakeClock(FakeClock* fake);
FakeClock* GetFakeClock();
