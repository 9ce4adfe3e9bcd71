/*
 * Loads, draws and handles clicks for a button that shows either a shared slot picture with a
 * caption or pictures of its own. Init sets the rectangle from the picture sizes, mouse moves set
 * the hover flag, and Draw picks the picture by that flag. Slot pictures are only pointed to, so
 * Close releases just the button's own.
 */
#include "engine/ui/UiButton.h"

#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"

UiButton::UiButton()
    : m_pSlotPicture(nullptr),
      m_pSlotHoverPicture(nullptr),
      m_textKind(0),
      m_font(0),
      m_captionX(0),
      m_captionY(0),
      m_hovered(0),
      m_hasPicture(0),
      m_threePictures(0) {
  m_type = UI_BUTTON;
}

void UiButton::Init() {
  m_hovered = 0;
  if (m_textKind) {
    const int w = m_pSlotPicture ? m_pSlotPicture->Width() : 0;
    const int h = m_pSlotPicture ? m_pSlotPicture->Height() : 0;
    m_right = m_left + w;
    m_bottom = m_top + h - 12;
    return;
  }
  if (m_hasPicture) m_picture.Load(m_picturePath);
  if (m_threePictures) {
    const String folder = m_picturePath.GetFolder();
    const String name = m_picturePath.GetFileNameWithoutExtension();
    const String ext = m_picturePath.GetExtension();
    m_hoverPicture.Load(folder + name + "_h." + ext);
    m_pressedPicture.Load(folder + name + "_s." + ext);
  } else {
    m_hoverPicture.Load(m_hoverPath);
  }
  // The hover picture gives the size, since the normal picture is optional.
  m_right = m_left + m_hoverPicture.Width();
  m_bottom = m_top + m_hoverPicture.Height();
}

void UiButton::Close() {
  m_picture.Release();
  m_hoverPicture.Release();
  m_pressedPicture.Release();
}

void UiButton::Draw() {
  if (m_hidden) return;
  g_pEngine->SetColor4f(1, 1, 1, 1);
  const float x = static_cast<float>(m_left), y = static_cast<float>(m_top);
  if (m_textKind) {
    UiPicture* pic = m_hovered ? m_pSlotHoverPicture : m_pSlotPicture;
    if (pic) pic->Draw(x, y);
    if (!SelectUiFont(m_font)) return;
    const int slotW = m_pSlotPicture ? m_pSlotPicture->Width() : 0;
    const int slotH = m_pSlotPicture ? m_pSlotPicture->Height() : 0;
    // Centres the caption in the slot picture's full height: 40 high, with text 16 high and
    // m_captionY at -4, it starts 8 below m_top.
    const int textY = m_top + m_captionY + (slotH - UiCharHeight(m_font, m_caption)) / 2;
    g_pEngine->SetColor4f(1.0f, 0.7f, 0.3f, 1);
    DrawPlainStringInBox(m_left + m_captionX, textY, slotW, m_caption);
    return;
  }
  // With no normal picture the button shows only while hovered.
  if (m_hovered)
    m_hoverPicture.Draw(x, y);
  else if (m_hasPicture)
    m_picture.Draw(x, y);
}

int UiButton::OnMouse(int event, int x, int y) {
  if (m_hidden) return 0;
  if (event == MOUSE_MOVE) {
    // Moves outside the rectangle matter too, as they are what ends the hover.
    m_hovered = Contains(x, y) ? 1 : 0;
    return 0;
  }
  if (event == MOUSE_LBUTTON_DOWN && Contains(x, y) && m_callback) {
    m_callback();
    return 1;
  }
  return 0;
}
