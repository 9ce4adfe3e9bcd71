// The walk along the rest of the track when a level is finished: a flash
// and 300 points every step, all the points awarded at the end.
#pragma once

#include "game/effects/Effect.h"

class LevelCompleteEffect : public Effect {
 public:
  LevelCompleteEffect(float startDistance, float endDistance, float speed, float stepLength);

  void Update(float dt) override;
  void Render() override {}

  float m_distance;
  float m_endDistance;
  float m_speed;       // distance per second
  float m_stepAcc;
  float m_stepLength;
  float m_points;
};
