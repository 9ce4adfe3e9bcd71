/*
 * Turns the names file into rows 23 high and lets the mouse pick one. Reload fills m_names and
 * PlaceRows then gives m_rows the same count and order, so one index serves both in Draw, OnMouse
 * and the selection. Init has to come before Layout: rows take their width from the hover picture,
 * which Init loads only after its Reload, and Layout then places them again.
 */
#include "engine/ui/UiPlayersList.h"

#include "engine/framework/PlayerName.h"
#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/TextLines.h"

UiPlayersList::UiPlayersList() : m_font(0), m_selected(0), m_hovered(-1) {
  m_type = UI_PLAYERS_LIST;
  m_name = "playersList";
  SetColour(1.0f, 0.7f, 0.3f);
}

void UiPlayersList::PlaceRows() {
  m_rows.SetSize(m_names.GetSize());
  for (int i = 0; i < m_rows.GetSize(); ++i) {
    UiRowRect& r = m_rows[i];
    r.left = m_left + 9;
    // With m_left 100 and m_top 50, row 2 gets left 109, top 101 and bottom 124.
    r.top = m_top + 5 + 23 * i;
    r.right = r.left + m_hoverPicture.Width();
    r.bottom = r.top + 23;
  }
}

void UiPlayersList::Reload() {
  m_names.SetSize(0);
  Array<String> lines;
  LoadTextLines(&lines, "_save//players.cfg", 2);
  // A line that is no valid player name is no row: the front end skips it
  // too, and a name picked here becomes part of file names.
  for (int i = 0; i < lines.GetSize(); ++i)
    if (IsValidPlayerName(lines[i])) m_names.Add(lines[i]);
  // An empty list also ends up with 0 here; SelectedName checks the range and returns null then.
  if (m_selected >= m_names.GetSize()) m_selected = 0;
  PlaceRows();
  if (m_hovered >= m_rows.GetSize()) m_hovered = -1;
}

void UiPlayersList::Init() {
  Reload();
  m_hoverPicture.Load(m_hoverPath);
  m_selectionPicture.Load(m_selectionPath);
}

void UiPlayersList::Layout() {
  PlaceRows();
  m_selected = 0;
  m_hovered = -1;
}

void UiPlayersList::Close() {
  m_hoverPicture.Release();
  m_selectionPicture.Release();
}

void UiPlayersList::Draw() {
  for (int i = 0; i < m_rows.GetSize(); ++i) {
    const UiRowRect& r = m_rows[i];
    if (i == m_selected)
      g_pEngine->SetColor4f(1.0f, 0.2f, 0.2f, 1);
    else
      g_pEngine->SetColor4f(m_r, m_g, m_b, 1);
    if (SelectUiFont(m_font)) DrawPlainStringInBox(r.left + 180, r.top, 0, m_names[i]);
    // White again, so the pictures are not tinted by the name's colour.
    g_pEngine->SetColor4f(1, 1, 1, 1);
    if (i == m_selected) m_selectionPicture.Draw(static_cast<float>(r.left - 5), static_cast<float>(r.top - 2));
    if (i == m_hovered) m_hoverPicture.Draw(static_cast<float>(r.left - 3), static_cast<float>(r.top));
  }
}

int UiPlayersList::OnMouse(int event, int x, int y) {
  m_hovered = -1;
  for (int i = 0; i < m_rows.GetSize(); ++i) {
    const UiRowRect& r = m_rows[i];
    // Both edges count, so a y shared by two rows goes to the upper one, which is found first.
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
      m_hovered = i;
      break;
    }
  }
  if (event == MOUSE_LBUTTON_DOWN && m_hovered >= 0) {
    if (m_hovered != m_selected) {
      m_selected = m_hovered;
      return 1;
    }
    if (m_callback) m_callback();
    return 1;
  }
  return 0;
}

const char* UiPlayersList::SelectedName() const {
  if (m_selected < 0 || m_selected >= m_names.GetSize()) return nullptr;
  return m_names[m_selected];
}

void UiPlayersList::Select(const char* name) {
  if (!name) return;
  for (int i = 0; i < m_names.GetSize(); ++i)
    if (m_names[i].Equals(name)) {
      m_selected = i;
      return;
    }
}
