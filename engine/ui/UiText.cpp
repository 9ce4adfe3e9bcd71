#include "engine/ui/UiText.h"

#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"

UiText::UiText() : m_font(0) {
  m_type = UI_TEXT;
  SetColour(1.0f, 0.7f, 0.3f);
}

void UiText::Draw() {
  g_pEngine->SetColor4f(m_r, m_g, m_b, 1);
  if (!SelectUiFont(m_font)) return;
  // Plain text, however long: texts from files are never formats.
  DrawPlainStringWrapped(m_left, m_top, m_right - m_left, m_text);
}
