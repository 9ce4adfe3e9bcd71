// Buttons of three kinds: a built-in picture slot with a caption
// ("button_t" and the question box's answers), a picture with a hover
// picture ("button_g"), and a picture whose hover and pressed pictures are
// found beside it as name_h and name_s ("button_g3"). The callback runs on
// the left button going down.
#pragma once

#include "engine/ui/UiElement.h"
#include "engine/ui/UiPicture.h"

class UiButton : public UiElement {
 public:
  UiButton();
  int OnMouse(int event, int x, int y) override;
  void Init() override;
  void Close() override;
  void Draw() override;
  void Update(float) override {}

  String m_hoverPath;
  String m_picturePath;
  UiPicture m_hoverPicture;
  UiPicture m_picture;
  UiPicture m_pressedPicture;  // loaded with the three-picture kind, not drawn
  UiPicture* m_pSlotPicture;       // built-in slot pictures (text kind)
  UiPicture* m_pSlotHoverPicture;
  int m_textKind;
  String m_caption;
  int m_font;
  int m_captionX, m_captionY;
  int m_hovered;
  int m_hasPicture;
  int m_threePictures;
};
