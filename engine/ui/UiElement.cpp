/*
 * Gives widgets their do-nothing defaults and the font helpers they share for drawing and
 * measuring text. An event handler that returns 0 reports the event as not taken, so a widget
 * overrides just the events it cares about.
 */
#include "engine/ui/UiElement.h"

#include "engine/text/Fonts.h"

UiElement::UiElement()
    : m_hidden(0),
      m_callback(nullptr),
      m_left(0),
      m_top(0),
      m_right(0),
      m_bottom(0),
      m_type(0),
      m_layer(0),
      m_r(1.0f),
      m_g(1.0f),
      m_b(1.0f) {}

UiElement::~UiElement() = default;

int UiElement::OnMouse(int, int, int) { return 0; }
int UiElement::OnKey(int) { return 0; }
void UiElement::Init() {}
void UiElement::Layout() {}
void UiElement::Close() {}
void UiElement::Draw() {}
void UiElement::SetColour(float r, float g, float b) {
  m_r = r;
  m_g = g;
  m_b = b;
}
// A fixed figure for widgets that do not measure themselves.
int UiElement::GetWidth() { return 100; }
void UiElement::Update(float) {}

bool SelectUiFont(int index) {
  Font* f = FontOrDefault(index);
  if (!f) return false;
  f->Select();
  return true;
}

int UiTextWidth(int index, const char* text) {
  Font* f = FontOrDefault(index);
  return f ? f->GetTextWidth(text) : 0;
}

// Null text measures 0, the same as having no font.
int UiCharHeight(int index, const char* text) {
  Font* f = FontOrDefault(index);
  return f && text ? f->GetCharHeight(text) : 0;
}
