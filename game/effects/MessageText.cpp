/*
 * Slides a line of text along x to a target and holds it there until its life, which also runs
 * during the slide, is over.
 */
#include "game/effects/MessageText.h"

#include <cstdio>

#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/text/TextDraw.h"

MessageText::MessageText(float x, float y, float vx, float targetX, int font, float life, const char* text)
    : m_x(x), m_y(y), m_vx(vx), m_targetX(targetX), m_r(1), m_g(1), m_b(1), m_a(1), m_font(font), m_life(life) {
  std::snprintf(m_text, sizeof m_text, "%s", text ? text : "");
}

void MessageText::SetColor(float r, float g, float b, float a) {
  m_r = r;
  m_g = g;
  m_b = b;
  m_a = a;
}

void MessageText::Update(float dt) {
  m_x += dt * m_vx;
  // The stop works for movement to the right; a line starting right of its target jumps to it at
  // once.
  if (m_x > m_targetX) m_x = m_targetX;
  m_life -= dt;
  if (m_life < 0.0f) m_alive = 0;
  // Overrides the alpha from SetColor near the end: 0.05 s left gives 0.25.
  if (m_life < 0.2f) m_a = m_life / 0.2f;
}

void MessageText::Render() {
  Font* font = FontOrDefault(m_font);
  if (!font || !g_pEngine) return;
  font->Select();
  g_pEngine->SetColor4f(m_r, m_g, m_b, m_a);
  DrawPlainString(m_x, m_y, m_text);
}
