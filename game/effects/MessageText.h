// A level-start message line: slides in from the left to its place, stays,
// and fades over its last 0.2 s.
#pragma once

#include "game/effects/FloatingText.h"

class MessageText : public Effect {
 public:
  MessageText(float x, float y, float vx, float targetX, int font, float life, const char* text);
  void SetColor(float r, float g, float b, float a);

  void Update(float dt) override;
  void Render() override;

  float m_x, m_y;
  float m_vx;
  float m_targetX;
  float m_r, m_g, m_b, m_a;
  int m_font;
  float m_life;
  char m_text[kEffectTextSize];
};
