/*
 * Loads a picture, sizes the element to it and draws it at the element's top left corner.
 */
#include "engine/ui/UiBackground.h"

#include "engine/render/Engine.h"

UiBackground::UiBackground() { m_type = UI_BACKGROUND; }

void UiBackground::Init() {
  m_picture.Load(m_picturePath);
  m_right = m_left + m_picture.Width();
  m_bottom = m_top + m_picture.Height();
}

void UiBackground::Close() { m_picture.Release(); }

void UiBackground::Draw() {
  // Button captions leave another colour set, so it is reset here.
  g_pEngine->SetColor4f(1, 1, 1, 1);
  m_picture.Draw(static_cast<float>(m_left), static_cast<float>(m_top));
}
