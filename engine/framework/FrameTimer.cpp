#include "engine/framework/FrameTimer.h"

#include <algorithm>

#include "engine/framework/Log.h"
#include "engine/framework/TimeSource.h"
#include "platform/Clock.h"

FrameTimer::FrameTimer(TimeSource* source) {
  SetTimeSource(source);
  SetAveraging(1, 0.03f);
  m_fFrameTime = m_samples.front();
}

FrameTimer::~FrameTimer() { delete m_pTimeSource; }

void FrameTimer::SetTimeSource(TimeSource* source) {
  if (source != m_pTimeSource) delete m_pTimeSource;
  m_pTimeSource = source;
  if (m_pTimeSource) {
    m_fStartTime = m_pTimeSource->GetTime();
    m_fPrevTime = m_fStartTime;
  }
  m_dwLastTick = GetTickCount();
}

void FrameTimer::SetAveraging(int n, float fill) {
  m_nMaxSamples = n < 2 ? 1 : n;
  m_samples.clear();
  m_samples.push_back(fill);
}

void FrameTimer::Update() {
  double now = m_pTimeSource ? m_pTimeSource->GetTime() : 0.0;
  double d = now - m_fPrevTime;

  // The tick count is coarse but trustworthy; a counter that disagrees with it
  // by more than half a second is not believed this frame.
  uint32_t tick = GetTickCount();
  double t = static_cast<double>(static_cast<uint32_t>(tick - m_dwLastTick)) * 0.001;
  m_dwLastTick = tick;
  if (t - d > 0.5 || t - d < -0.5) {
    d = t;
    now = m_fPrevTime + t;
  }

  const double previousSample = m_samples.empty() ? 0.0 : m_samples.back();
  // The tolerance keeps a frame of exactly 0.2 s accepted despite rounding in
  // the counter's conversion to seconds.
  if (d > 0.2 + 1e-9) {
    // A stall (loading, a dragged window) must not reach the game as one step.
    d = previousSample;
  } else if (d < -0.00001) {
    g_log.Printf(
        "HIGH RESOLUTION TIMER - ERROR: frame time is negative =%f . Switching to multimedia timer. \n", d);
    if (m_pTimeSource) m_pTimeSource->SwitchToMultimedia();
    d = previousSample;
  }
  m_fPrevTime = now;

  m_samples.push_back(static_cast<float>(d));
  while (static_cast<int>(m_samples.size()) > m_nMaxSamples) m_samples.pop_front();

  double sum = 0.0;
  for (float s : m_samples) sum += s;
  m_fFrameTime = static_cast<float>(sum / static_cast<double>(m_samples.size()));
  m_fTotalTime += m_fFrameTime;
  ++m_nFrameCount;

  // A copy, so a listener may add or remove listeners from its OnTick.
  std::vector<TimerListener*> listeners = m_listeners;
  for (TimerListener* l : listeners)
    if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) l->OnTick();
}

void FrameTimer::AddListener(TimerListener* listener) { m_listeners.push_back(listener); }

void FrameTimer::RemoveListener(TimerListener* listener) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}
