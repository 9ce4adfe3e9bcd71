/*
 * Picks a file name in one folder by running a small modal loop over its own widgets. Begin lists
 * the folder and builds the widgets; keys and mouse events then move the selection, the name field
 * and m_state until that state is no longer open. Confirm works from the text in the name field,
 * not from the selected row, so a typed name and a picked one take the same path. RunFileChooser
 * feeds in the window's messages, draws the frames and copies the result out.
 */
#include "engine/ui/UiFileChooser.h"

#include <cstring>

#include "engine/framework/FileUtil.h"
#include "engine/framework/MouseEvent.h"
#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/UiBackground.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiManager.h"
#include "engine/ui/UiPicture.h"
#include "engine/ui/UiText.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "platform/Paths.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace {

const int kPanelX = 120, kPanelY = 40;
// Twelve rows of 22 pixels make the list 264 high, from y 128 to 392, which leaves 28 pixels above
// the name field at 420. Changing the row count or height moves that end.
const int kListX = 150, kListY = 128, kRowHeight = 22, kRows = 12, kListWidth = 360;
const int kNameX = 150, kNameY = 420;
const int kButtonY = 494;

// Buttons run plain callbacks: they act on the chooser that is open.
UiFileChooser* g_openChooser = nullptr;

void OnOk() {
  if (g_openChooser) g_openChooser->Confirm();
}
void OnCancel() {
  if (g_openChooser) g_openChooser->Cancel();
}
// The answer buttons are passed on as key presses, so a click and the Y or N key share the branch
// in OnKey.
void OnYes() {
  if (g_openChooser) g_openChooser->OnKey('Y');
}
void OnNo() {
  if (g_openChooser) g_openChooser->OnKey('N');
}

UiButton* MakeButton(int x, int y, int slot, const char* caption, UiCallback fn) {
  UiButton* b = new UiButton;
  b->m_layer = 1;
  b->m_textKind = 1;
  b->m_pSlotPicture = &g_uiManager.ButtonPicture(slot);
  b->m_pSlotHoverPicture = &g_uiManager.ButtonHoverPicture(slot);
  b->m_font = 1;
  b->m_caption = caption;
  b->m_left = x;
  b->m_top = y;
  // The edges come from the slot's picture, so that picture has to be loaded before the button is
  // made. The bottom edge stops 12 pixels short of the picture's height.
  b->m_right = x + b->m_pSlotPicture->Width();
  b->m_bottom = y + b->m_pSlotPicture->Height() - 12;
  b->m_captionX = -3;
  b->m_captionY = -4;
  b->m_callback = fn;
  return b;
}

UiText* MakeText(int x, int y, int width, int font, const char* text, float r, float g, float b) {
  UiText* t = new UiText;
  t->m_layer = 1;
  t->m_font = font;
  t->m_text = text;
  t->SetColour(r, g, b);
  t->m_left = x;
  t->m_top = y;
  t->m_right = x + width;
  t->m_bottom = y + 40;
  return t;
}

// A name the player may give: one plain name in the dialog's folder.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A separator of either kind or a colon could make the joined path point outside the dialog's
  // folder, so such names are refused before the general path check.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name.find(':') != std::string::npos) return false;
  return IsSafeDataPath(name.c_str());
}

// Both halves go through the unsigned type, so the shift brings in no sign bits and the results
// lie between 0 and 65535.
int LowWord(intptr_t v) { return static_cast<int>(static_cast<uintptr_t>(v) & 0xFFFF); }
int HighWord(intptr_t v) { return static_cast<int>((static_cast<uintptr_t>(v) >> 16) & 0xFFFF); }

// Zero means the message is no mouse event, which sends RunFileChooser on to its next branch.
int MouseEventOf(uint32_t message) {
  switch (message) {
    case WM_MOUSEMOVE: return MOUSE_MOVE;
    case WM_LBUTTONDOWN: return MOUSE_LBUTTON_DOWN;
    case WM_LBUTTONUP: return MOUSE_LBUTTON_UP;
    case WM_LBUTTONDBLCLK: return MOUSE_LBUTTON_DBLCLK;
    case WM_RBUTTONDOWN: return MOUSE_RBUTTON_DOWN;
    case WM_RBUTTONUP: return MOUSE_RBUTTON_UP;
    case WM_MOUSEWHEEL: return MOUSE_WHEEL;
    default: return 0;
  }
}

}  // namespace

UiFileChooser::UiFileChooser()
    : m_input(nullptr),
      m_okButton(nullptr),
      m_cancelButton(nullptr),
      m_yesButton(nullptr),
      m_noButton(nullptr),
      m_state(FILE_CHOOSER_OPEN),
      m_asking(false),
      m_selected(-1),
      m_hovered(-1),
      m_scroll(0) {}

// End also clears the global pointer, so a button callback cannot reach a destroyed chooser.
UiFileChooser::~UiFileChooser() { End(); }

void UiFileChooser::Begin(const FileDialogRequest& request) {
  // Ending first makes a second Begin on the same object start without the widgets and pictures of
  // the one before.
  End();
  m_request = request;
  m_folder = request.initialDir ? request.initialDir : "";
  m_pattern = request.pattern && request.pattern[0] ? request.pattern : "*.*";
  m_state = FILE_CHOOSER_OPEN;
  m_result.clear();
  m_message.clear();
  m_asking = false;
  m_selected = m_hovered = -1;
  m_scroll = 0;
  // Checked before any widget is made, so a refused folder leaves m_input and the button pointers
  // null. Name and SetName allow for that.
  if (m_folder.empty() || !IsSafeDataPath(m_folder.c_str())) {
    m_state = FILE_CHOOSER_CANCELLED;
    return;
  }
  m_files.clear();
  for (const FolderEntry& f : ListFolder(m_folder.c_str(), m_pattern.c_str()))
    if (!f.isDirectory) m_files.push_back(f.name);
  g_openChooser = this;

  UiBackground* panel = new UiBackground;
  panel->m_layer = 1;
  panel->m_picturePath = g_uiManager.m_uiFolder + "panel.png";
  panel->Init();
  panel->m_left = kPanelX;
  panel->m_top = kPanelY;
  panel->m_right = kPanelX + panel->m_picture.Width();
  panel->m_bottom = kPanelY + panel->m_picture.Height();
  // m_widgets owns every widget built here. The m_input and button members just borrow theirs, and
  // End sets them to null.
  m_widgets.emplace_back(panel);
  m_widgets.emplace_back(MakeText(kListX, 62, 460, 3, request.save ? "Save as" : "Open", 0.9f, 0.7f, 0.3f));
  const std::string where = m_folder + "   " + m_pattern;
  m_widgets.emplace_back(MakeText(kListX, 100, 460, 0, where.c_str(), 0.8f, 0.8f, 0.9f));

  m_input = new UiInput;
  m_input->m_layer = 1;
  m_input->m_font = 1;
  m_input->m_picturePath = g_uiManager.m_uiFolder + "input_field.png";
  // Init works out the right and bottom edges from a left and top that are still 0, so all four
  // edges are set after it. It also empties the text, so a name has to be set later than this.
  m_input->Init();
  m_input->m_left = kNameX;
  m_input->m_top = kNameY;
  m_input->m_right = kNameX + m_input->m_picture.Width();
  m_input->m_bottom = kNameY + m_input->m_picture.Height();
  m_widgets.emplace_back(m_input);

  m_okButton = MakeButton(kPanelX + 150, kButtonY, 1, request.save ? "Save" : "Open", &OnOk);
  m_cancelButton = MakeButton(kPanelX + 290, kButtonY, 1, "Cancel", &OnCancel);
  // Yes and No sit exactly where the confirm and cancel buttons are; m_hidden decides which pair
  // is drawn.
  m_yesButton = MakeButton(kPanelX + 150, kButtonY, 1, "Yes", &OnYes);
  m_noButton = MakeButton(kPanelX + 290, kButtonY, 1, "No", &OnNo);
  m_yesButton->m_hidden = m_noButton->m_hidden = 1;
  for (UiButton* b : {m_okButton, m_cancelButton, m_yesButton, m_noButton}) m_widgets.emplace_back(b);

  m_rowSelected.reset(new UiPicture);
  m_rowSelected->Load((g_uiManager.m_uiFolder + "list_sel.png").c_str());
  m_rowHover.reset(new UiPicture);
  m_rowHover->Load((g_uiManager.m_uiFolder + "list_hover.png").c_str());
}

void UiFileChooser::End() {
  // Close gives each widget's pictures back and must run while the widget still exists. The
  // borrowed pointers are nulled once the clear has destroyed their targets.
  for (auto& w : m_widgets) w->Close();
  m_widgets.clear();
  m_input = nullptr;
  m_okButton = m_cancelButton = m_yesButton = m_noButton = nullptr;
  if (m_rowSelected) m_rowSelected->Release();
  if (m_rowHover) m_rowHover->Release();
  // Cleared just when it names this chooser, so ending one leaves another open chooser's buttons
  // working.
  if (g_openChooser == this) g_openChooser = nullptr;
}

const char* UiFileChooser::Name() const { return m_input ? m_input->m_text : ""; }

void UiFileChooser::SetName(const char* name) {
  if (m_input) m_input->SetText(name);
}

void UiFileChooser::Pick(int row) {
  // Rows outside the list are ignored, which lets the Down key ask for the row after the last
  // without a check of its own.
  if (row < 0 || row >= static_cast<int>(m_files.size())) return;
  m_selected = row;
  // Scrolls no further than needed to show the row. With the scroll at 0, picking row 15 gives 15
  // - 12 + 1 = 4, so rows 4 to 15 show and the picked one is at the bottom.
  if (m_selected < m_scroll) m_scroll = m_selected;
  if (m_selected >= m_scroll + kRows) m_scroll = m_selected - kRows + 1;
  SetName(m_files[row].c_str());
  m_message.clear();
}

void UiFileChooser::Cancel() {
  // A choice already made is not turned into a cancel.
  if (m_state == FILE_CHOOSER_OPEN) m_state = FILE_CHOOSER_CANCELLED;
}

// The tests run from the name itself to the folder and then to the file. The first one that fails
// leaves the chooser open with a message, so the player can correct the name and try again.
void UiFileChooser::Confirm() {
  if (m_state != FILE_CHOOSER_OPEN) return;
  std::string name = Name();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (name.empty()) {
    m_message = "Pick or type a name.";
    return;
  }
  if (!IsPlainName(name)) {
    m_message = "A name in this folder only.";
    return;
  }
  if ((m_request.flags & OFN_PATHMUSTEXIST) && !PathIsDirectory(m_folder.c_str())) {
    m_message = "The folder is missing.";
    return;
  }
  // The result keeps the name as entered, without the forced extension. The copy with the
  // extension serves the existence tests below.
  m_result = m_folder + "\\" + name;
  // The file the dialog will give back, with the filter's extension.
  char withExtension[512];
  std::snprintf(withExtension, sizeof withExtension, "%s", m_result.c_str());
  ForceExtension(withExtension, sizeof withExtension, m_pattern.c_str());
  const bool exists = PathIsFile(withExtension);
  if (!m_request.save && (m_request.flags & OFN_FILEMUSTEXIST) && !exists) {
    m_message = "There is no such file.";
    return;
  }
  if (m_request.save && (m_request.flags & OFN_OVERWRITEPROMPT) && exists) {
    // The state stays open while the question stands. m_result is already filled in, so a yes has
    // nothing left to do but call Choose.
    m_asking = true;
    m_message = "Replace " + name + "?";
    m_okButton->m_hidden = m_cancelButton->m_hidden = 1;
    m_yesButton->m_hidden = m_noButton->m_hidden = 0;
    return;
  }
  Choose();
}

void UiFileChooser::Choose() { m_state = FILE_CHOOSER_CHOSEN; }

void UiFileChooser::Scroll(int rows) {
  const int most = static_cast<int>(m_files.size()) - kRows;
  m_scroll += rows;
  // The upper limit is applied first because it is negative for a short list: 5 files give 5 - 12
  // = -7, and the lower limit then brings the scroll back to 0.
  if (m_scroll > most) m_scroll = most;
  if (m_scroll < 0) m_scroll = 0;
}

int UiFileChooser::OnKey(int vk) {
  if (m_state != FILE_CHOOSER_OPEN) return 0;
  // While the question stands every key is taken here, so typing cannot change the name that was
  // asked about.
  if (m_asking) {
    if (vk == 'Y' || vk == VK_RETURN) {
      Choose();
    } else if (vk == 'N' || vk == VK_ESCAPE) {
      m_asking = false;
      m_message.clear();
      m_okButton->m_hidden = m_cancelButton->m_hidden = 0;
      m_yesButton->m_hidden = m_noButton->m_hidden = 1;
    }
    return 1;
  }
  switch (vk) {
    case VK_ESCAPE: Cancel(); return 1;
    case VK_RETURN: Confirm(); return 1;
    // With nothing selected m_selected is -1, and both Up and Down then land on row 0.
    case VK_UP: Pick(m_selected > 0 ? m_selected - 1 : 0); return 1;
    case VK_DOWN: Pick(m_selected + 1); return 1;
    case VK_PRIOR: Scroll(-kRows); return 1;
    case VK_NEXT: Scroll(kRows); return 1;
    default: break;
  }
  // Any other key counts as editing the name, so the old message goes. The selected row keeps its
  // highlight even when the text no longer matches it.
  m_message.clear();
  return m_input ? m_input->OnKey(vk) : 0;
}

int UiFileChooser::RowAt(int x, int y) const {
  // The bottom edge is excluded, since y 392 would count as a thirteenth row; the right edge is
  // included.
  if (x < kListX || x > kListX + kListWidth || y < kListY || y >= kListY + kRows * kRowHeight) return -1;
  // With the scroll at 4, y 175 is 47 pixels into the list, 47 / 22 = 2, so the row is 6. Space
  // below the last file gives -1.
  const int row = m_scroll + (y - kListY) / kRowHeight;
  return row < static_cast<int>(m_files.size()) ? row : -1;
}

int UiFileChooser::OnMouse(int event, int x, int y) {
  if (m_state != FILE_CHOOSER_OPEN) return 0;
  if (event == MOUSE_WHEEL) {
    // For the wheel, y carries the turn and not a position: a positive turn moves three rows
    // towards the top.
    Scroll(y > 0 ? -3 : 3);
    return 1;
  }
  // The list does not react while the question stands, so the selection and the name stay as they
  // were.
  if (!m_asking) {
    const int row = RowAt(x, y);
    if (event == MOUSE_MOVE) m_hovered = row;
    if (row >= 0 && (event == MOUSE_LBUTTON_DOWN || event == MOUSE_LBUTTON_DBLCLK)) {
      // Pick comes first because Confirm reads the name field that Pick fills.
      Pick(row);
      if (event == MOUSE_LBUTTON_DBLCLK) Confirm();
      return 1;
    }
  }
  // The buttons last: a callback may end the chooser.
  for (auto& w : m_widgets)
    if (w->OnMouse(event, x, y)) return 1;
  return 0;
}

void UiFileChooser::Update(float dt) {
  for (auto& w : m_widgets) w->Update(dt);
}

void UiFileChooser::Draw() {
  Engine* e = g_pEngine;
  if (!e) return;
  for (auto& w : m_widgets)
    if (!w->m_hidden) w->Draw();
  // Without a font the widgets are still drawn, but the rows and the message line are left out.
  if (!SelectUiFont(1)) return;
  for (int r = 0; r < kRows; ++r) {
    const int i = m_scroll + r;
    if (i >= static_cast<int>(m_files.size())) break;
    const float y = static_cast<float>(kListY + r * kRowHeight);
    e->SetColor4f(1, 1, 1, 1);
    // The selected row's picture wins when the pointer is also over that row.
    if (i == m_selected && m_rowSelected)
      m_rowSelected->Draw(kListX - 5, y - 2);
    else if (i == m_hovered && m_rowHover)
      m_rowHover->Draw(kListX, y);
    // A picture leaves its own texture selected: the font again for the text.
    SelectUiFont(1);
    e->SetColor4f(0.9f, 0.9f, 0.99f, 1);
    DrawPlainString(kListX + 8, y + 2, m_files[i].c_str());
  }
  if (m_files.empty()) {
    SelectUiFont(1);
    e->SetColor4f(0.6f, 0.6f, 0.7f, 1);
    DrawPlainString(kListX + 8, kListY + 2, "(no files yet)");
  }
  if (!m_message.empty()) {
    SelectUiFont(1);
    e->SetColor4f(1.0f, 0.6f, 0.4f, 1);
    DrawPlainString(kNameX, kNameY + 50, m_message.c_str());
  }
}

bool RunFileChooser(const FileDialogRequest& request, char* out, size_t size) {
  UiFileChooser chooser;
  chooser.Begin(request);
  Engine* e = g_pEngine;
  uint32_t last = GetTickCount();
  while (chooser.State() == FILE_CHOOSER_OPEN) {
    MSG msg;
    // The state is tested before each message is fetched, so once the dialog is decided the
    // remaining messages stay queued for the main loop.
    while (chooser.State() == FILE_CHOOSER_OPEN && PeekMessage(&msg)) {
      if (msg.message == WM_QUIT || msg.message == WM_CLOSE || msg.message == WM_DESTROY) {
        // The main loop still has to see it.
        if (msg.message == WM_QUIT)
          PostQuitMessage(static_cast<int>(msg.wParam));
        else
          PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        // Cancelling also ends the outer loop, so the message just put back is not fetched here
        // again.
        chooser.Cancel();
        break;
      }
      if (msg.message == WM_KEYDOWN) {
        chooser.OnKey(static_cast<int>(msg.wParam));
      } else if (const int event = MouseEventOf(msg.message)) {
        // The wheel turn is a signed 16-bit value in the high word. A turn of -120 arrives as
        // 65416, and the cast restores the sign that Scroll's direction depends on.
        if (event == MOUSE_WHEEL)
          chooser.OnMouse(event, 0, static_cast<int16_t>((msg.wParam >> 16) & 0xFFFF));
        else
          chooser.OnMouse(event, LowWord(msg.lParam), HighWord(msg.lParam));
      } else if (msg.message != WM_KEYUP && msg.message != WM_SYSKEYDOWN && msg.message != WM_SYSKEYUP) {
        // Messages that are neither input nor a close still go to the window's own procedure. Key
        // releases and system keys are dropped while the dialog is up.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    if (chooser.State() != FILE_CHOOSER_OPEN) break;
    const uint32_t now = GetTickCount();
    // The unsigned difference stays right when the tick counter wraps round to 0; the factor turns
    // milliseconds into seconds.
    chooser.Update(static_cast<float>(now - last) * 0.001f);
    last = now;
    if (e && e->BeginFrame() == 1) {
      e->ClearToColor(0.05f, 0.05f, 0.1f);
      e->BeginSprites(0);
      e->SetSpriteDepth(0);
      e->SetColor4f(1, 1, 1, 1);
      chooser.Draw();
      e->FlushSprites(0);
      e->EndFrame();
    }
    // Runs even when no frame could begin, so the loop does not spin at full speed.
    Sleep(10);
  }
  if (chooser.State() != FILE_CHOOSER_CHOSEN || !out || size == 0) return false;
  // A path longer than the buffer is cut to size - 1 characters and still ends in a zero.
  std::snprintf(out, size, "%s", chooser.Result().c_str());
  return true;
}
