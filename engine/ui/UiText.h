// A block of text wrapped inside its rectangle's width ("text").
#pragma once

#include "engine/ui/UiElement.h"

class UiText : public UiElement {
 public:
  UiText();
  void Draw() override;

  int m_font;
  String m_text;
};
