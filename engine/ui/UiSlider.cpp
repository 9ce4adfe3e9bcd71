/*
 * Maps a float 0..1 to a knob position and back over the same travel, the track width less both
 * margins. Init takes the rectangle from the track picture, so it must run before the slider is
 * moved, drawn or hit. A press on the track starts a drag; moves and the release go through
 * SetFromMouse, which stores the value before it runs the callback.
 */
#include "engine/ui/UiSlider.h"

#include "engine/framework/FileUtil.h"
#include "engine/render/Engine.h"

UiSlider::UiSlider() : m_knobX(0), m_knobY(0), m_margin(0), m_pValue(nullptr), m_dragging(0), m_extraLoaded(0) {
  m_type = UI_SLIDER;
}

void UiSlider::Init() {
  m_knobPicture.Load(m_knobPath);
  m_trackPicture.Load(m_trackPath);
  if (!m_extraPath.IsEmpty() && FileExists(m_extraPath)) {
    m_extraPicture.Load(m_extraPath);
    m_extraLoaded = 1;
  } else {
    m_extraLoaded = 0;
  }
  m_right = m_left + m_trackPicture.Width();
  m_bottom = m_top + m_trackPicture.Height();
}

void UiSlider::Close() {
  m_knobPicture.Release();
  m_trackPicture.Release();
  if (m_extraLoaded) m_extraPicture.Release();
  m_extraLoaded = 0;
}

void UiSlider::Draw() {
  g_pEngine->SetColor4f(1, 1, 1, 1);
  m_trackPicture.Draw(static_cast<float>(m_left), static_cast<float>(m_top));
  if (!m_pValue) return;
  const int travel = m_right - m_left - 2 * m_margin;
  // With a track 200 wide and a margin of 10 the travel is 180, so 0.5 puts the knob 90 past the
  // margin, plus m_knobX.
  const int knobX = m_left + m_margin + m_knobX + static_cast<int>(static_cast<float>(travel) * *m_pValue);
  m_knobPicture.Draw(static_cast<float>(knobX), static_cast<float>(m_top + m_knobY));
}

void UiSlider::SetFromMouse(int x) {
  const int travel = m_right - m_left - 2 * m_margin;
  if (m_pValue) {
    if (travel <= 0) {
      // A track no longer than its margins has nowhere to slide.
      *m_pValue = 0.0f;
    } else {
      int steps = x - m_left - m_margin;
      if (steps < 0) steps = 0;
      if (steps > travel) steps = travel;
      *m_pValue = static_cast<float>(steps) / static_cast<float>(travel);
    }
  }
  if (m_callback) m_callback();
}

int UiSlider::OnMouse(int event, int x, int y) {
  if (event == MOUSE_LBUTTON_DOWN && m_pValue && Contains(x, y)) {
    m_dragging = 1;
    SetFromMouse(x);
    return 1;
  }
  // No Contains here: a drag ends wherever the button comes up, and SetFromMouse limits the value.
  if (event == MOUSE_LBUTTON_UP && m_dragging) {
    m_dragging = 0;
    SetFromMouse(x);
    return 1;
  }
  if (event == MOUSE_MOVE && m_dragging) {
    SetFromMouse(x);
    return 1;
  }
  return 0;
}
