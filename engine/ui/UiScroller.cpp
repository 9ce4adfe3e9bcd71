/*
 * Draws the thumb and turns presses and drags back into the caller's position. Draw works out the
 * thumb rectangle and stores it, and OnMouse tests presses against it, so hits follow the last
 * drawing. A press sets m_dragging and m_grabOffset, moves go through DragTo, and the button
 * coming up ends the drag. Without both pointers nothing is drawn or moved.
 */
#include "engine/ui/UiScroller.h"

#include "engine/render/Engine.h"

UiScroller::UiScroller()
    : m_dragging(0),
      m_outlineR(1),
      m_outlineG(1),
      m_outlineB(1),
      m_pPosition(nullptr),
      m_pTotal(nullptr),
      m_grabOffset(0),
      m_thumbLeft(0),
      m_thumbTop(0),
      m_thumbRight(0),
      m_thumbBottom(0),
      m_vertical(0) {
  m_type = UI_SCROLLER;
}

void UiScroller::Draw() {
  if (!m_pPosition || !m_pTotal) return;
  const float len = static_cast<float>(TrackLength());
  if (len <= 0) return;
  const float total = *m_pTotal;
  // Content that is empty (or no longer than the bar) shows a full thumb.
  float thumb = total > 0 ? len * len / total : len;
  // The fill is drawn 2 shorter than the outline, so a shorter thumb would give it a negative
  // length.
  if (thumb < 2) thumb = 2;
  if (thumb > len) thumb = len;
  // With a bar of 100, a content of 400 and position 100, the thumb is 25 long and starts at 25.
  const float start = total > 0 ? *m_pPosition / total * len : 0.0f;
  float x, y, w, h;
  if (m_vertical) {
    x = static_cast<float>(m_left);
    y = static_cast<float>(m_top) + start;
    w = static_cast<float>(m_right - m_left);
    h = thumb;
  } else {
    x = static_cast<float>(m_left) + start;
    y = static_cast<float>(m_top);
    w = thumb;
    h = static_cast<float>(m_bottom - m_top);
  }
  m_thumbLeft = static_cast<int>(x);
  m_thumbTop = static_cast<int>(y);
  m_thumbRight = static_cast<int>(x + w);
  m_thumbBottom = static_cast<int>(y + h);
  g_pEngine->SetState(ES_TEXTURE, 0);
  g_pEngine->SetColor4f(m_outlineR, m_outlineG, m_outlineB, 1);
  g_pEngine->DrawSprite(x, y, w, h, 0, 0, 1, 1);
  g_pEngine->SetColor4f(m_r, m_g, m_b, 1);
  g_pEngine->DrawSprite(x + 1, y + 1, w - 2, h - 2, 0, 0, 1, 1);
  g_pEngine->SetState(ES_TEXTURE, 1);
}

void UiScroller::DragTo(float p) {
  const float len = static_cast<float>(TrackLength());
  if (!m_pPosition || !m_pTotal || len <= 0) return;
  const float start = static_cast<float>(m_vertical ? m_top : m_left);
  float pos = (p - start) / len * *m_pTotal;
  if (pos > *m_pTotal - len) pos = *m_pTotal - len;
  // Comes after the upper limit, which is negative when the content is shorter than the bar.
  if (pos < 0) pos = 0;
  *m_pPosition = pos;
}

int UiScroller::OnMouse(int event, int x, int y) {
  if (!m_pPosition || !m_pTotal) return 0;
  const int len = TrackLength();
  if (len <= 0 || !(*m_pTotal > static_cast<float>(len))) return 0;
  const int along = m_vertical ? y : x;
  if (event == MOUSE_LBUTTON_DOWN) {
    if (x >= m_thumbLeft && x <= m_thumbRight && y >= m_thumbTop && y <= m_thumbBottom) {
      m_dragging = 1;
      // Keeps the grabbed point under the pointer: a thumb at 50 pressed at 60 gives 10, and a
      // move to 70 then starts it at 60.
      m_grabOffset = static_cast<float>(along - (m_vertical ? m_thumbTop : m_thumbLeft));
      return 1;
    }
    if (Contains(x, y)) {
      m_dragging = 1;
      m_grabOffset = 0;
      DragTo(static_cast<float>(along));
      return 1;
    }
    return 0;
  }
  if (event == MOUSE_LBUTTON_UP) {
    m_dragging = 0;
    return 0;
  }
  if (event == MOUSE_MOVE && m_dragging) DragTo(static_cast<float>(along) - m_grabOffset);
  return 0;
}
