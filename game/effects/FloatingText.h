// A score pop-up: a line of text that rises and fades over its last 0.2 s.
#pragma once

#include "game/effects/Effect.h"

const int kEffectTextSize = 128;  // 127 characters and the end

class FloatingText : public Effect {
 public:
  // Centred on x; vy in pixels per second (negative rises).
  FloatingText(float x, float y, float vy, int font, float life, const char* text);
  void SetColor(float r, float g, float b, float a);

  void Update(float dt) override;
  void Render() override;

  float m_x, m_y;
  float m_vy;
  float m_r, m_g, m_b, m_a;
  float m_reserved;  // 1.0
  int m_font;
  float m_life;
  char m_text[kEffectTextSize];
};
