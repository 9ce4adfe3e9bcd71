// A check box bound to an int the caller owns ("check"): a click flips it
// between 0 and 1, then runs the callback.
#pragma once

#include "engine/ui/UiElement.h"
#include "engine/ui/UiPicture.h"

class UiCheck : public UiElement {
 public:
  UiCheck();
  int OnMouse(int event, int x, int y) override;
  void Init() override;
  void Close() override;
  void Draw() override;

  String m_onPath, m_offPath, m_hoverPath;
  UiPicture m_onPicture, m_offPicture, m_hoverPicture;
  int* m_pValue;
  int m_hovered;
};
