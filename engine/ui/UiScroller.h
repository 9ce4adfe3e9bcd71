// A scroll bar over a position within a content length, both owned by the
// caller ("scroller"). Only the thumb is drawn: an outlined, filled bar whose
// length is the visible share of the content.
#pragma once

#include "engine/ui/UiElement.h"

class UiScroller : public UiElement {
 public:
  UiScroller();
  int OnMouse(int event, int x, int y) override;
  void Draw() override;

  // Moves the position so the thumb starts at p (along the bar), kept
  // within 0..total - track length.
  void DragTo(float p);
  int TrackLength() const { return m_vertical ? m_bottom - m_top : m_right - m_left; }

  int m_dragging;
  float m_outlineR, m_outlineG, m_outlineB;
  float* m_pPosition;
  float* m_pTotal;
  float m_grabOffset;
  int m_thumbLeft, m_thumbTop, m_thumbRight, m_thumbBottom;
  int m_vertical;
};
