// On-screen messages that leave one at a time, oldest first, every 3 seconds.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"

class TimedMessageList {
 public:
  void Update(float dt);

  Array<String> m_messages;
  float m_fTimer = 0.0f;
};

extern TimedMessageList g_messages;
