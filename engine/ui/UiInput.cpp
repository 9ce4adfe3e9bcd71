/*
 * Edits a short text in a fixed buffer, with m_length and the closing zero kept in step by every
 * change. Init empties the field, so SetText belongs after it. Update blinks the caret and OnKey
 * shows it at once.
 */
#include "engine/ui/UiInput.h"

#include <cstring>

#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"

UiInput::UiInput() : m_font(0), m_length(0), m_caretTimer(0.3f), m_caretVisible(0) {
  m_type = UI_INPUT;
  m_text[0] = '\0';
}

void UiInput::Init() {
  m_picture.Load(m_picturePath);
  m_right = m_left + m_picture.Width();
  m_bottom = m_top + m_picture.Height();
  m_text[0] = '\0';
  m_length = 0;
  m_caretVisible = 0;
  m_caretTimer = 0.3f;
}

void UiInput::Close() { m_picture.Release(); }

void UiInput::SetText(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  // Null text counts as length 0 and empties the field; the copy is then skipped.
  m_length = static_cast<int>(n < UI_INPUT_BUFFER - 1 ? n : UI_INPUT_BUFFER - 1);
  if (m_length) std::memcpy(m_text, text, static_cast<size_t>(m_length));
  m_text[m_length] = '\0';
}

void UiInput::Draw() {
  g_pEngine->SetColor4f(1, 1, 1, 1);
  m_picture.Draw(static_cast<float>(m_left), static_cast<float>(m_top));
  if (!SelectUiFont(m_font)) return;
  g_pEngine->SetColor4f(0.9f, 0.9f, 0.99f, 1);
  DrawPlainString(static_cast<float>(m_left + 10), static_cast<float>(m_top + 10), m_text);
  if (m_caretVisible)
    DrawPlainString(static_cast<float>(m_left + 10 + UiTextWidth(m_font, m_text)), static_cast<float>(m_top + 10), "_");
}

void UiInput::Update(float dt) {
  m_caretTimer -= dt;
  if (m_caretTimer < 0) {
    m_caretVisible = !m_caretVisible;
    m_caretTimer = 0.5f;
  }
}

int UiInput::OnKey(int key) {
  m_caretVisible = 1;
  m_caretTimer = 0.5f;
  // Only the keys that mean a letter, a digit or a blank type anything: the
  // codes just above the letters are the keypad and function keys.
  const bool typed = (key >= 0x41 && key <= 0x5A) || (key >= 0x30 && key <= 0x39) || key == 0x20;
  if (typed) {
    // The width is tested before the new character goes in, so the text may end up to one
    // character wider than 240. Text from SetText can exceed 15 characters, and then it can only
    // be shortened here.
    if (m_length < UI_INPUT_MAX_CHARS && UiTextWidth(m_font, m_text) < UI_INPUT_MAX_WIDTH) {
      // The accepted letter codes are those of the capitals, so letters are stored as capitals.
      m_text[m_length++] = static_cast<char>(key);
      m_text[m_length] = '\0';
      return 1;
    }
    return 0;
  }
  // Backspace and Delete both remove the last character, as the caret is always at the end.
  if (key == 8 || key == 46) {
    if (m_length > 0) {
      m_text[--m_length] = '\0';
      return 1;
    }
    return 0;
  }
  return 0;
}
