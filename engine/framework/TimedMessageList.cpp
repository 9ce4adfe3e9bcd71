/*
 * Accumulates frame time and drops the front message once three seconds pass.
 */
#include "engine/framework/TimedMessageList.h"

TimedMessageList g_messages;

void TimedMessageList::Update(float dt) {
  m_fTimer += dt;
  if (m_fTimer > 3.0f) {
    m_fTimer = 0.0f;
    if (m_messages.GetSize() > 0) m_messages.RemoveAt(0);
  }
}
