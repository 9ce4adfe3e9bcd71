/*
 * Draws its text in a normal or a hover colour and tests the pointer against a box measured from
 * that text. Init measures the box once, so the text, font and position have to be set before it
 * runs.
 */
#include "engine/ui/UiHyperlink.h"

#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"

UiHyperlink::UiHyperlink() : m_font(0), m_hovered(0), m_hoverR(1.0f), m_hoverG(0.2f), m_hoverB(0.2f) {
  m_type = UI_HYPERLINK;
  SetColour(1, 1, 1);
}

void UiHyperlink::Init() {
  m_hovered = 0;
  m_right = m_left + UiTextWidth(m_font, m_text);
  m_bottom = m_top + UiCharHeight(m_font, m_text);
  m_hoverR = 1.0f;
  m_hoverG = 0.2f;
  m_hoverB = 0.2f;
  // Init overwrites the colours, so a caller's own colour has to be set after it.
  SetColour(1.0f, 0.7f, 0.3f);
}

int UiHyperlink::GetWidth() { return UiTextWidth(m_font, m_text); }

void UiHyperlink::Draw() {
  if (m_hovered)
    g_pEngine->SetColor4f(m_hoverR, m_hoverG, m_hoverB, 1);
  else
    g_pEngine->SetColor4f(m_r, m_g, m_b, 1);
  if (!SelectUiFont(m_font)) return;
  DrawPlainString(static_cast<float>(m_left), static_cast<float>(m_top), m_text);
}

int UiHyperlink::OnMouse(int event, int x, int y) {
  if (event == MOUSE_MOVE) {
    m_hovered = Contains(x, y) ? 1 : 0;
    return 0;
  }
  // A link without a callback does not take the click.
  if (event == MOUSE_LBUTTON_DOWN && Contains(x, y) && m_callback) {
    m_callback();
    return 1;
  }
  return 0;
}
