// A line of text that lights up under the pointer and runs its callback when
// clicked ("hyperlink"). Centred screens place it by its text width.
#pragma once

#include "engine/ui/UiElement.h"

class UiHyperlink : public UiElement {
 public:
  UiHyperlink();
  int OnMouse(int event, int x, int y) override;
  void Init() override;
  void Draw() override;
  int GetWidth() override;

  String m_text;
  int m_font;
  int m_hovered;
  float m_hoverR, m_hoverG, m_hoverB;
};
