// The question box, built in code on the dialog layer.
#include "engine/ui/UiBackground.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiManager.h"
#include "engine/ui/UiText.h"

// Makes a text button on the dialog layer and hands it to Append. Its size is that of the slot's
// normal picture, less 12 in height, the same sum as in UiButton::Init. A slot out of range leaves
// both pictures null, so the button has no width.
UiButton* UiManager::AddDialogButton(int x, int y, int slot, const char* name, const char* caption) {
  UiButton* b = new UiButton;
  b->m_layer = 1;
  b->m_textKind = 1;
  if (slot >= 0 && slot < UI_BUTTON_SLOTS) {
    b->m_pSlotPicture = &m_buttonPictures[slot];
    b->m_pSlotHoverPicture = &m_buttonHoverPictures[slot];
  }
  b->m_font = 1;
  b->m_name = name ? name : "";
  b->m_caption = caption ? caption : "";
  b->m_left = x;
  b->m_top = y;
  const int w = b->m_pSlotPicture ? b->m_pSlotPicture->Width() : 0;
  const int h = b->m_pSlotPicture ? b->m_pSlotPicture->Height() : 0;
  b->m_right = x + w;
  b->m_bottom = y + h - 12;
  b->m_captionX = -3;
  b->m_captionY = -4;
  Append(b);
  return b;
}

void UiManager::AskDialog(const char* title, const char* text, int kind, const char* caption1,
                          const char* caption2) {
  UiBackground* box = new UiBackground;
  box->m_layer = 1;
  box->m_name = "topBase";
  box->m_picturePath = m_uiFolder + "ask_dialog.png";
  // The picture's size is known only after Init, so the rectangle is centred on (400, 300)
  // afterwards: a 400 by 200 picture spans 200 to 600 across and 200 to 400 down.
  box->Init();
  const int w = box->m_picture.Width();
  const int h = box->m_picture.Height();
  box->m_left = 400 - w / 2;
  box->m_top = 300 - h / 2;
  box->m_right = box->m_left + w;
  box->m_bottom = box->m_top + h;
  Append(box);

  UiText* head = new UiText;
  head->m_layer = 1;
  head->m_font = 3;
  head->SetColour(0.9f, 0.7f, 0.3f);
  head->m_text = title ? title : "";
  // Measured in font 3, the same as m_font, or the centring would be off; a title 100 wide starts
  // at 345.
  const int tw = UiTextWidth(3, head->m_text);
  head->m_left = 395 - tw / 2;
  head->m_top = 200;
  head->m_right = head->m_left + tw;
  head->m_bottom = 300;
  Append(head);

  UiText* message = new UiText;
  message->m_layer = 1;
  message->m_font = 4;
  message->SetColour(0.9f, 0.99f, 0.9f);
  message->m_text = text ? text : "";
  // The message starts 35 pixels inside the panel's left edge and ends 55 before its right edge.
  message->m_left = 435 - w / 2;
  message->m_top = 250;
  message->m_right = message->m_left + w - 90;
  message->m_bottom = 350;
  Append(message);

  // The left button is placed by its right edge, so its width is needed first: with w1 = 100,
  // "yes" spans 288 to 388.
  const int w1 = m_buttonPictures[1].Width();
  const int w3 = m_buttonPictures[3].Width();
  const char* no = caption2 ? caption2 : "No";
  switch (kind) {
    case ASK_YES_NO:
      // Passing caption1 also moves both buttons to slot 3; caption2 alone changes just the second
      // caption. The names stay "yes" and "no" whatever the captions say.
      if (!caption1) {
        AddDialogButton(400 - w1 - 12, 350, 1, "yes", "Yes");
        AddDialogButton(407, 350, 1, "no", no);
      } else {
        AddDialogButton(400 - w3 - 7, 350, 3, "yes", caption1);
        AddDialogButton(402, 350, 3, "no", no);
      }
      break;
    case ASK_OK:
      AddDialogButton(395 - w1 / 2, 350, 1, "ok", "Ok");
      break;
    case ASK_OK_CANCEL:
      AddDialogButton(388 - w1, 350, 1, "ok", "Ok");
      AddDialogButton(407, 350, 1, "cancel", "Cancel");
      break;
    default:
      break;
  }
  m_activeLayer = 1;
}
