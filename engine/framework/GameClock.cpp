/*
 * Registers with a frame timer for its own lifetime and adds each tick's scaled frame time to the
 * total.
 */
#include "engine/framework/GameClock.h"

GameClock::GameClock(FrameTimer* timer) : m_pTimer(timer) {
  if (m_pTimer) m_pTimer->AddListener(this);
}

GameClock::~GameClock() {
  if (m_pTimer) m_pTimer->RemoveListener(this);
}

void GameClock::OnTick() {
  if (m_bPaused || !m_pTimer) return;
  m_fDelta = m_pTimer->m_fFrameTime * m_fScale;
  m_fTime += m_fDelta;
}
