/*
 * Turns mouse positions and arrow keys into a hovered and a chosen row of a paged list, and draws
 * the page being shown. Rows are numbered through the whole list, so a row's page is its number
 * divided by the rows per page. The handlers change the stored row and page numbers, and drawing
 * reads them back to pick each row's colour.
 */
#include "game/editor/ObjectSelectList.h"

#include "engine/framework/MouseEvent.h"
#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"

ObjectSelectList g_objectSelectList;

namespace {
const int kKeyLeft = 0x25;
const int kKeyUp = 0x26;
const int kKeyRight = 0x27;
const int kKeyDown = 0x28;

void Colour(float r, float g, float b) {
  if (g_pEngine) g_pEngine->SetColor4f(r, g, b, 1.0f);
}
}  // namespace

ObjectSelectList::ObjectSelectList()
    : m_x(50.0f),
      m_y(50.0f),
      m_lineHeight(15),
      m_width(300),
      m_rowsPerPage(20),
      m_selected(0),
      m_hovered(-1),
      m_page(0),
      m_pageCount(0) {}

void ObjectSelectList::OnMouse(int event, int x, int y) {
  if (event != MOUSE_MOVE && event != MOUSE_LBUTTON_DOWN) return;
  const int left = static_cast<int>(m_x);
  const int top = static_cast<int>(m_y);
  const int right = left + m_width;
  const int bottom = top + m_lineHeight * m_rowsPerPage;
  if (x >= left && x <= right && y >= top && y <= bottom) {
    // With the default sizes, y = 95 on page 2 gives 45 / 15 = 3 rows down plus 2 * 20 rows before
    // the page, so row 43.
    m_hovered = static_cast<int>((y - m_y) / m_lineHeight + m_page * m_rowsPerPage);
    // The last page may be part filled; a place below its last row counts as no row, so a press
    // there chooses nothing.
    if (m_hovered >= RowCount()) m_hovered = -1;
  } else {
    m_hovered = -1;
  }
  if (event == MOUSE_LBUTTON_DOWN && m_hovered != -1) {
    m_selected = m_hovered;
    // Draw tests the hovered row first, so the hover is cleared to let the new choice show in its
    // own colour until the mouse moves again.
    m_hovered = -1;
  }
}

void ObjectSelectList::UpdatePageCount() {
  if (m_rowsPerPage <= 0) {
    m_pageCount = 0;
    return;
  }
  // Rounds up to count a part-filled last page: 41 rows at 20 a page give 2 + 1 = 3, 40 rows give
  // 2.
  m_pageCount = RowCount() / m_rowsPerPage + (RowCount() % m_rowsPerPage ? 1 : 0);
}

bool ObjectSelectList::OnKey(int vk) {
  switch (vk) {
    case kKeyDown:
      if (m_selected < RowCount() - 1) {
        ++m_selected;
        // The page follows the choice: stepping from row 19 to row 20 turns to page 20 / 20 = 1.
        m_page = m_selected / m_rowsPerPage;
      }
      return true;
    case kKeyUp:
      if (m_selected > 0) {
        --m_selected;
        m_page = m_selected / m_rowsPerPage;
      }
      return true;
    case kKeyRight:
      // The names may have changed since the last count, so it is taken again before the bound is
      // tested.
      UpdatePageCount();
      if (m_page < m_pageCount - 1) {
        ++m_page;
        // The choice moves to the new page's first row, which keeps it on the page being shown.
        m_selected = m_page * m_rowsPerPage;
      }
      return true;
    case kKeyLeft:
      UpdatePageCount();
      if (m_page > 0) {
        --m_page;
        m_selected = m_page * m_rowsPerPage;
      }
      return true;
    default:
      return false;
  }
}

void ObjectSelectList::Draw() {
  UpdatePageCount();
  for (int r = 0; r < m_rowsPerPage; ++r) {
    const int i = m_page * m_rowsPerPage + r;
    if (i >= RowCount()) break;
    if (i == m_hovered)
      Colour(1, 1, 0);
    else if (i == m_selected)
      Colour(1, 0, 0);
    else
      Colour(1, 1, 1);
    // The name is data: drawn as it is, after the number.
    const float y = m_y + static_cast<float>(m_lineHeight * r);
    DrawString(m_x, y, "%d   %s", i, m_names[i].c_str() ? m_names[i].c_str() : "");
  }
  Colour(1, 1, 1);
  DrawString(m_x, m_y - 16, "  SELECT NEW OBJECT      page %d/%d", m_page + 1, m_pageCount);
}
