// The list of player names from "_save//players.cfg" (the one widget named
// "playersList"); lines that are no valid player name get no row. The first
// click on a row selects it, a second click on the selected row runs the
// callback.
#pragma once

#include "engine/framework/Array.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiPicture.h"

struct UiRowRect {
  int left, top, right, bottom;
};

class UiPlayersList : public UiElement {
 public:
  UiPlayersList();
  int OnMouse(int event, int x, int y) override;
  void Init() override;
  void Layout() override;
  void Close() override;
  void Draw() override;

  // Reads the names again; the selection is kept while it is still a row.
  void Reload();
  // The selected row's name; null when there are no rows.
  const char* SelectedName() const;
  // Selects the row of that name; nothing when no row has it.
  void Select(const char* name);

  int m_font;
  Array<String> m_names;
  Array<UiRowRect> m_rows;
  String m_hoverPath, m_selectionPath;
  UiPicture m_hoverPicture, m_selectionPicture;
  int m_selected;
  int m_hovered;

 private:
  void PlaceRows();
};
