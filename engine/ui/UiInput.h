// A one-line text field ("input"), used for player names. It has no focus of
// its own: every input of the active layer gets every key.
#pragma once

#include "engine/ui/UiElement.h"
#include "engine/ui/UiPicture.h"

enum { UI_INPUT_BUFFER = 128, UI_INPUT_MAX_CHARS = 15, UI_INPUT_MAX_WIDTH = 240 };

class UiInput : public UiElement {
 public:
  UiInput();
  int OnKey(int key) override;
  void Init() override;
  void Close() override;
  void Draw() override;
  void Update(float dt) override;

  // Copies at most 127 characters.
  void SetText(const char* text);

  int m_font;
  String m_picturePath;
  UiPicture m_picture;
  char m_text[UI_INPUT_BUFFER];
  int m_length;
  float m_caretTimer;
  int m_caretVisible;
};
