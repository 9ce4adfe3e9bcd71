// A picture standing on the screen ("bg"); also the question box's panel.
#pragma once

#include "engine/ui/UiElement.h"
#include "engine/ui/UiPicture.h"

class UiBackground : public UiElement {
 public:
  UiBackground();
  void Init() override;
  void Close() override;
  void Draw() override;

  String m_picturePath;
  UiPicture m_picture;
};
