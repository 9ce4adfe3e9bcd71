/*
 * Shows the on or off picture according to the bound int and flips that int on a click. Init takes
 * the box's size from the off picture, so clicks and hovering are tested against that size
 * whichever picture is showing.
 */
#include "engine/ui/UiCheck.h"

#include "engine/render/Engine.h"

UiCheck::UiCheck() : m_pValue(nullptr), m_hovered(0) { m_type = UI_CHECK; }

void UiCheck::Init() {
  m_offPicture.Load(m_offPath);
  m_onPicture.Load(m_onPath);
  m_hoverPicture.Load(m_hoverPath);
  m_right = m_left + m_offPicture.Width();
  m_bottom = m_top + m_offPicture.Height();
}

void UiCheck::Close() {
  m_offPicture.Release();
  m_onPicture.Release();
  m_hoverPicture.Release();
}

void UiCheck::Draw() {
  g_pEngine->SetColor4f(1, 1, 1, 1);
  if (!m_pValue) return;
  const float x = static_cast<float>(m_left), y = static_cast<float>(m_top);
  if (*m_pValue)
    m_onPicture.Draw(x, y);
  else
    m_offPicture.Draw(x, y);
  if (m_hovered) m_hoverPicture.Draw(x, y);
}

int UiCheck::OnMouse(int event, int x, int y) {
  if (event == MOUSE_MOVE) {
    m_hovered = Contains(x, y) ? 1 : 0;
    return 0;
  }
  // An unbound box lets the click pass. The flip comes before the callback, which therefore reads
  // the new value.
  if (event == MOUSE_LBUTTON_DOWN && Contains(x, y) && m_pValue) {
    *m_pValue = 1 - *m_pValue;
    if (m_callback) m_callback();
    return 1;
  }
  return 0;
}
