/*
 * Steps through a list of screen points on a timer, starting a sound and a script effect at each,
 * and reports once when the last has fired.
 */
#include "game/effects/PathFlashEffect.h"

#include "engine/render/Engine.h"
#include "game/app/GameHooks.h"

PathFlashEffect::PathFlashEffect()
    : m_interval(0.0f),
      m_intervalChange(0.0f),
      m_sound(-1),
      m_next(0),
      m_timer(0.0f),
      m_onDone(nullptr),
      m_doneFlag(nullptr) {}

void PathFlashEffect::Update(float dt) {
  // An empty list neither fires nor ends; the effect waits until points are added.
  if (!m_alive || m_points.GetSize() == 0) return;
  m_timer += dt;
  // A long frame can fire several points: 0.25 s at a steady 0.1 fires two and carries 0.05.
  while (m_alive && m_timer >= m_interval) {
    if (m_next < m_points.GetSize()) {
      if (g_pEngine) {
        g_pEngine->m_efCursor2d[0] = m_points[m_next].x;
        g_pEngine->m_efCursor2d[1] = m_points[m_next].y;
      }
      if (m_sound != -1) PlayGameSound(m_sound);
      if (m_effectName.c_str()) RunEffect(m_effectName.c_str());
      ++m_next;
    }
    m_timer -= m_interval;
    m_interval += m_intervalChange;
    if (m_interval < 0.01f) m_interval = 0.01f;
    if (m_next >= m_points.GetSize()) {
      if (m_onDone) m_onDone();
      if (m_doneFlag) *m_doneFlag = 1;
      m_alive = 0;
    }
  }
}
