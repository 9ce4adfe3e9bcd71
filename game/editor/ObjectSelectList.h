// The editor's paged list of prefabs from which a new arena object is
// placed: one row per prefab of the arena's list, in list order, twenty rows
// a page, hovered and chosen rows picked with the mouse.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"

class ObjectSelectList {
 public:
  ObjectSelectList();

  // Only mouse moves and left presses count; a press on a row chooses it.
  void OnMouse(int event, int x, int y);
  // The rows of the shown page and the page line, in the current font.
  void Draw();
  void UpdatePageCount();

  // The list keys: Down, Up, Right, Left (true when the key is one of them,
  // also when its bound stops it). Enter is the caller's.
  bool OnKey(int vk);

  int RowCount() const { return m_names.GetSize(); }

  float m_x;
  float m_y;
  int m_lineHeight;
  int m_width;
  int m_rowsPerPage;
  Array<String> m_names;
  int m_selected;
  int m_hovered;
  int m_page;
  int m_pageCount;
};

extern ObjectSelectList g_objectSelectList;
