// Counts a number up to a limit at a steady rate, in whole steps, with a
// tick sound every 0.1 s. Draws nothing itself.
#pragma once

#include "game/effects/Effect.h"

class CountUpEffect : public Effect {
 public:
  CountUpEffect();

  void Update(float dt) override;
  void Render() override {}

  int* m_target;
  float m_rate;      // units per second
  int m_limit;
  float m_fraction;  // carried over between frames
  float m_tickTimer;
};
