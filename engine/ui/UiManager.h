// The one UI manager: the widgets of the current screen and of at most one
// modal dialog on top of it, read from screen files ("ui\*.ui"). It draws and
// updates them and routes mouse events and keys to them; callers bind
// callbacks and values to widgets by their names.
//
// Screen files: everything before the line starting with BEGIN is ignored;
// then commands (any case) with their arguments, up to "end". "--" or "//"
// starts a comment to the end of the line. A file without BEGIN or end, or
// with an unknown command, is refused: its widgets are dropped, the fault is
// logged and shown, and the load returns 0.
#pragma once

#include <cstdio>

#include "engine/framework/Array.h"
#include "engine/framework/String.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiPicture.h"

class UiButton;
class UiPlayersList;

enum { UI_BUTTON_SLOTS = 8, UI_BUILTIN_BUTTONS = 4 };

// The question box's kinds.
enum { ASK_YES_NO = 0, ASK_OK = 1, ASK_OK_CANCEL = 2 };

class UiManager {
 public:
  UiManager();
  ~UiManager();
  UiManager(const UiManager&) = delete;
  UiManager& operator=(const UiManager&) = delete;

  // The built-in button pictures of slots 0 to 3 ("ui\\button0.png", its
  // "_h" hover twin, ...). Slots 4 to 7 stay empty.
  void LoadButtonImages();
  // Gives back the built-in button pictures.
  void ReleaseButtonImages();

  // Replaces the whole screen. 1 on success.
  int LoadScreen(const char* path);
  // A dialog over the screen: its widgets alone take input until CloseDialog.
  int LoadDialog(const char* path);
  // Appends the widgets of one file (the dialog loader marks them afterwards).
  int Load(const char* path);
  // Every widget closed and destroyed; the screen layer takes input again.
  void Clear();
  void CloseDialog();
  // The question box: kind 0 "yes"/"no", 1 "ok", 2 "ok"/"cancel". With
  // caption1 the yes/no answers use the wider slot 3 and these captions.
  void AskDialog(const char* title, const char* text, int kind, const char* caption1 = nullptr,
                 const char* caption2 = nullptr);
  // A captioned button of a built-in slot on the dialog layer.
  UiButton* AddDialogButton(int x, int y, int slot, const char* name, const char* caption);

  // By name (case-sensitive, first in list order). A name no widget has
  // changes nothing and gives null.
  UiElement* Find(const char* name);
  void Click(const char* name);
  UiElement* SetCallback(const char* name, UiCallback fn);
  UiElement* SetVisible(const char* name, bool visible);
  UiElement* BindCheck(const char* name, int* value);
  UiElement* BindSlider(const char* name, float* value);
  UiElement* BindScroller(const char* name, float* position, float* total);
  // The edit buffer of the named input; null when there is none.
  char* GetInputText(const char* name);
  void SetInputText(const char* name, const char* text);

  // The players list ("playersList"); harmless without one (null name).
  const char* GetSelectedPlayerName();
  void SelectPlayer(const char* name);
  void ReloadPlayers();

  void Update(float dt);
  void DrawScreen();
  void DrawDialog();
  // 1 when the UI took the event.
  int OnMouse(int event, int x, int y);
  int OnKey(int key);

  int WidgetCount() const { return m_widgets.GetSize(); }
  UiElement* Widget(int i) const { return i >= 0 && i < m_widgets.GetSize() ? m_widgets[i] : nullptr; }
  UiPicture& ButtonPicture(int slot) { return m_buttonPictures[slot]; }
  UiPicture& ButtonHoverPicture(int slot) { return m_buttonHoverPictures[slot]; }

  Array<UiElement*> m_widgets;
  int m_offsetX, m_offsetY;
  int m_baseX, m_baseY;
  String m_uiFolder;
  String m_currentFile;
  UiPicture m_buttonPictures[UI_BUTTON_SLOTS];
  UiPicture m_buttonHoverPictures[UI_BUTTON_SLOTS];
  int m_activeLayer;
  String m_enterControl;
  String m_escapeControl;
  float m_textR, m_textG, m_textB;

 private:
  // Closes, destroys and removes the widgets from index `first` on.
  void DropFrom(int first);
  // Runs one command of a screen file; false for an unknown word.
  bool RunCommand(FILE* f, const char* word);
  void PostPass(int first);
  void Append(UiElement* e);
  UiPlayersList* PlayersList();
  // A picture argument: "-..." is none, anything else a file in the UI folder.
  String PicturePath(const char* token) const;

  // Counts every change of the widget list, so routing stops when a
  // callback has replaced the screen.
  unsigned m_generation;
};

extern UiManager g_uiManager;
