// A slider bound to a float 0..1 the caller owns ("slider"): pressing on the
// track sets the value and drags the knob until the button comes up.
#pragma once

#include "engine/ui/UiElement.h"
#include "engine/ui/UiPicture.h"

class UiSlider : public UiElement {
 public:
  UiSlider();
  int OnMouse(int event, int x, int y) override;
  void Init() override;
  void Close() override;
  void Draw() override;

  // The value for a pointer at x (clamped to the track), then the callback.
  void SetFromMouse(int x);

  int m_knobX, m_knobY;
  int m_margin;
  float* m_pValue;
  int m_dragging;
  UiPicture m_extraPicture, m_trackPicture, m_knobPicture;
  String m_extraPath, m_trackPath, m_knobPath;
  int m_extraLoaded;
};
