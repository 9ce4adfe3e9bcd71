/*
 * Adds the whole units earned in each frame to an integer held elsewhere, and ends itself once
 * that integer reaches the limit.
 */
#include "game/effects/CountUpEffect.h"

#include "engine/framework/SoundId.h"
#include "game/app/GameHooks.h"

CountUpEffect::CountUpEffect() : m_target(nullptr), m_rate(0.0f), m_limit(0), m_fraction(0.0f), m_tickTimer(0.0f) {}

void CountUpEffect::Update(float dt) {
  if (!m_alive) return;
  if (!m_target) {
    m_alive = 0;
    return;
  }
  m_tickTimer -= dt;
  if (m_tickTimer < 0.0f) {
    m_tickTimer = 0.1f;
    PlayGameSound(SND_COUNT);
  }
  const float f = m_fraction + dt * m_rate;
  // Only whole units can be added: a carried 0.75 plus 0.03 s at rate 50 makes 2.25, so 2 are
  // added and 0.25 is kept.
  const int whole = static_cast<int>(f);
  *m_target += whole;
  m_fraction = f - static_cast<float>(whole);
  if (*m_target >= m_limit) {
    *m_target = m_limit;
    m_alive = 0;
  }
}
