// The base of every widget of a screen. The UI manager makes widgets from a
// screen file, owns them and calls these operations; game code reaches them
// only by name through the manager.
#pragma once

#include "engine/framework/MouseEvent.h"
#include "engine/framework/String.h"

typedef void (*UiCallback)();

// Class codes kept with every widget.
enum UiElementType {
  UI_BACKGROUND = 1,
  UI_TEXT = 2,
  UI_BUTTON = 10,
  UI_HYPERLINK = 15,
  UI_SLIDER = 20,
  UI_CHECK = 30,
  UI_PLAYERS_LIST = 70,
  UI_INPUT = 80,
  UI_SCROLLER = 90,
};

class UiElement {
 public:
  UiElement();
  virtual ~UiElement();
  UiElement(const UiElement&) = delete;
  UiElement& operator=(const UiElement&) = delete;

  // slot 0-8. A widget that runs its callback returns at once afterwards:
  // the callback may have replaced the whole screen, this widget included.
  virtual int OnMouse(int event, int x, int y);
  virtual int OnKey(int key);
  virtual void Init();
  virtual void Layout();
  virtual void Close();
  virtual void Draw();
  virtual void SetColour(float r, float g, float b);
  virtual int GetWidth();
  virtual void Update(float dt);

  // All four edges belong to the widget.
  bool Contains(int x, int y) const { return x >= m_left && x <= m_right && y >= m_top && y <= m_bottom; }

  String m_name;
  int m_hidden;
  UiCallback m_callback;
  int m_left, m_top, m_right, m_bottom;
  int m_type;
  int m_layer;  // 0 screen, 1 dialog
  float m_r, m_g, m_b;
};

// Font index -> the font to draw with (font 0 when that index has none);
// selects it and returns false when there is no font at all.
bool SelectUiFont(int index);
// Width of a text in the font of `index` (with the same fall-back); 0 without a font.
int UiTextWidth(int index, const char* text);
// Height of the glyph of a text's first character in that font.
int UiCharHeight(int index, const char* text);
