// Game time: the frame timer's smoothed frame time, scaled, unless paused.
#pragma once

#include "engine/framework/FrameTimer.h"

class GameClock : public TimerListener {
 public:
  explicit GameClock(FrameTimer* timer);
  ~GameClock() override;
  GameClock(const GameClock&) = delete;
  GameClock& operator=(const GameClock&) = delete;

  void OnTick() override;

  FrameTimer* m_pTimer;
  float m_fTime = 0.0f;
  float m_fDelta = 0.0f;
  bool m_bPaused = false;
  float m_fScale = 1.0f;
};
