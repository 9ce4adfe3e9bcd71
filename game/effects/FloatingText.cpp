/*
 * Moves a line of text vertically at a fixed speed while its life runs down, and draws it in the
 * chosen font.
 */
#include "game/effects/FloatingText.h"

#include <cstdio>

#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/text/TextDraw.h"

FloatingText::FloatingText(float x, float y, float vy, int font, float life, const char* text)
    : m_x(x), m_y(y), m_vy(vy), m_r(1), m_g(1), m_b(1), m_a(1), m_reserved(1.0f), m_font(font), m_life(life) {
  // The text is copied, so the caller's buffer may go; snprintf cuts long text and still ends it.
  std::snprintf(m_text, sizeof m_text, "%s", text ? text : "");
}

void FloatingText::SetColor(float r, float g, float b, float a) {
  m_r = r;
  m_g = g;
  m_b = b;
  m_a = a;
}

void FloatingText::Update(float dt) {
  m_y += dt * m_vy;
  m_life -= dt;
  if (m_life < 0.0f) m_alive = 0;
  // Replaces the alpha given to SetColor: 0.1 s before the end it is 0.5.
  if (m_life < 0.2f) m_a = 5.0f * m_life;  // fades over the last 0.2 s
}

void FloatingText::Render() {
  Font* font = FontOrDefault(m_font);
  if (!font || !g_pEngine) return;
  font->Select();
  g_pEngine->SetColor4f(m_r, m_g, m_b, m_a);
  // Half the measured width is taken off x, so text 80 wide at x = 400 starts at 360.
  const float width = static_cast<float>(font->GetTextWidth(m_text));
  DrawPlainString(m_x - width / 2.0f, m_y, m_text);
}
