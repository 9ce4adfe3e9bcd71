/*
 * Serves the performance counter, the millisecond clocks and Sleep from one monotonic time, or
 * from a scripted clock while g_fake is set. The pointer is looked at on every call, so a switch
 * takes effect at once and readings may jump. The scripted clock has to outlive its installation.
 */
#include "platform/Clock.h"

#include <time.h>

#include <cerrno>

namespace {

FakeClock* g_fake = nullptr;

int64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Program start: taken at the first request, which static initialisation
// below makes happen before main.
int64_t StartNs() {
  static const int64_t start = MonotonicNs();
  return start;
}
const int64_t g_forceStart = StartNs();

int64_t NsSinceStart() { return MonotonicNs() - StartNs(); }

// The cast keeps the low 32 bits; a difference taken in uint32_t stays right across one wrap.
uint32_t MsSinceStart() { return static_cast<uint32_t>(NsSinceStart() / 1000000); }

}  // namespace

void FakeClock::Advance(double seconds) {
  // Half a unit away from zero turns the cast's truncation into rounding. The clocks round
  // separately: 0.0004 s adds 400 counts at the default frequency but 0 ms.
  counter += static_cast<int64_t>(seconds * static_cast<double>(frequency) + (seconds >= 0 ? 0.5 : -0.5));
  uint32_t ms = static_cast<uint32_t>(static_cast<int64_t>(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5)));
  tickCount += ms;
  multimediaTime += ms;
}

void SetFakeClock(FakeClock* fake) { g_fake = fake; }
FakeClock* GetFakeClock() { return g_fake; }

bool QueryPerformanceFrequency(int64_t* frequency) {
  if (g_fake) {
    // A frequency of zero or less counts as no counter, so a caller that gets true can divide by
    // it.
    if (!g_fake->counterAvailable || g_fake->frequency <= 0) return false;
    if (frequency) *frequency = g_fake->frequency;
    return true;
  }
  if (frequency) *frequency = 1000000000LL;
  return true;
}

bool QueryPerformanceCounter(int64_t* counter) {
  if (g_fake) {
    if (!g_fake->counterAvailable) return false;
    if (counter) *counter = g_fake->counter;
    return true;
  }
  if (counter) *counter = NsSinceStart();
  return true;
}

uint32_t timeGetTime() { return g_fake ? g_fake->multimediaTime : MsSinceStart(); }

uint32_t GetTickCount() { return g_fake ? g_fake->tickCount : MsSinceStart(); }

uint32_t timeGetDevCaps(TIMECAPS* caps, uint32_t size) {
  if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  if (g_fake) {
    if (!g_fake->devCapsAvailable) return TIMERR_NOCANDO;
    *caps = g_fake->caps;
    return TIMERR_NOERROR;
  }
  caps->wPeriodMin = 1;
  caps->wPeriodMax = 1000000;
  return TIMERR_NOERROR;
}

uint32_t timeBeginPeriod(uint32_t periodMs) {
  if (g_fake) {
    ++g_fake->beginPeriodCalls;
    g_fake->lastPeriod = periodMs;
  }
  return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

uint32_t timeEndPeriod(uint32_t periodMs) {
  if (g_fake) ++g_fake->endPeriodCalls;
  return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

void Sleep(uint32_t ms) {
  if (g_fake) {
    g_fake->sleptMs += ms;
    g_fake->Advance(ms * 0.001);
    return;
  }
  timespec req;
  req.tv_sec = ms / 1000;
  req.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  // A signal ends nanosleep early with the remaining time in req, so the loop sleeps only the
  // rest.
  while (nanosleep(&req, &req) != 0 && errno == EINTR) {
  }
}
