/*
 * Converts a tick count into seconds. The constructor uses the performance counter when it reports
 * a positive frequency and otherwise switches to timeGetTime. Both paths leave their scale in
 * m_secsPerTick, so GetTime only reads and multiplies.
 */
#include "engine/framework/TimeSource.h"

#include <cstdint>

#include "engine/framework/Log.h"
#include "platform/Clock.h"

TimeSource::TimeSource() {
  int64_t frequency = 0;
  if (QueryPerformanceFrequency(&frequency) && frequency > 0) {
    m_nPeriod = 1;
    m_secsPerTick = 1.0 / static_cast<double>(frequency);
    g_log.Printf("TIME SOURCE - HIGH RESOLUTION TIMER m_secsPerTick=%f \n", m_secsPerTick);
  } else {
    g_log.Printf("TIME SOURCE - MULTIMEDIA TIMER \n");
    SwitchToMultimedia();
  }
}

TimeSource::~TimeSource() {
  // Must end the same period that was begun, so m_nPeriod may not change after the switch.
  if (m_bMultimedia) timeEndPeriod(static_cast<uint32_t>(m_nPeriod));
}

double TimeSource::GetTime() {
  if (m_bMultimedia) return static_cast<double>(timeGetTime()) * m_secsPerTick;
  int64_t counter = 0;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter) * m_secsPerTick;
}

void TimeSource::SwitchToMultimedia() {
  // The period is requested once and ended once, by the destructor.
  if (m_bMultimedia) return;
  m_bMultimedia = true;
  TIMECAPS caps;
  int period = 1;
  if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) {
    g_log.Printf("MULTIMEDIA TIMER - ERROR to get resolution in timeGetDevCaps() \n");
  } else {
    // At least 1 ms, then no more than the device's maximum: a reported minimum of 0 becomes 1.
    uint32_t p = caps.wPeriodMin < 1 ? 1 : caps.wPeriodMin;
    if (p > caps.wPeriodMax) p = caps.wPeriodMax;
    period = static_cast<int>(p);
    g_log.Printf("MULTIMEDIA TIMER RESOLUTION = %d ms \n", period);
  }
  m_nPeriod = period;
  timeBeginPeriod(static_cast<uint32_t>(m_nPeriod));
  m_secsPerTick = 0.001;
}
