// Fires a named 2D effect at each point of a list in turn, the intervals
// changing point by point, then runs its completion callback and sets its
// flag. Draws nothing itself.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"
#include "game/effects/Effect.h"

struct ScreenPoint {
  float x, y;
};

class PathFlashEffect : public Effect {
 public:
  PathFlashEffect();

  void Update(float dt) override;
  void Render() override {}

  Array<ScreenPoint> m_points;
  float m_interval;        // seconds until the next point
  float m_intervalChange;  // added after each point (the interval stays at least 0.01)
  String m_effectName;     // a global function of the effect script
  int m_sound;             // SoundId, -1 none
  int m_next;
  float m_timer;
  void (*m_onDone)();
  int* m_doneFlag;
};
