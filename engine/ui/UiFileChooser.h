// The file chooser behind the editor's open and save dialogs, drawn in the
// game window with our own widgets: the dialog's folder listed (sorted, the
// filter applied), a name picked from the list or typed, the dialog's flags
// honoured (a save over an existing file asks first, an open wants a file
// that exists). Names are plain names inside the dialog's folder, so a
// choice never leaves the game folder. Escape cancels.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/FileDialogs.h"

class UiButton;
class UiElement;
class UiInput;
class UiPicture;

enum FileChooserState { FILE_CHOOSER_OPEN = 0, FILE_CHOOSER_CHOSEN = 1, FILE_CHOOSER_CANCELLED = 2 };

class UiFileChooser {
 public:
  UiFileChooser();
  ~UiFileChooser();
  UiFileChooser(const UiFileChooser&) = delete;
  UiFileChooser& operator=(const UiFileChooser&) = delete;

  // Lists the folder and builds the widgets. A folder outside the game
  // folder cancels at once.
  void Begin(const FileDialogRequest& request);
  // Gives the widgets' pictures back.
  void End();

  int OnKey(int vk);
  int OnMouse(int event, int x, int y);
  void Update(float dt);
  void Draw();

  // The name field's text (typed or picked).
  const char* Name() const;
  void SetName(const char* name);
  // Row i of the list becomes the chosen one and its name the field's.
  void Pick(int row);
  // Finishes with the field's name when the flags allow it; otherwise says
  // why in the message line (or asks before replacing a file).
  void Confirm();
  void Cancel();

  FileChooserState State() const { return m_state; }
  // The chosen path, the folder and the name ("levels\curve\a.curve").
  const std::string& Result() const { return m_result; }
  const std::vector<std::string>& Files() const { return m_files; }
  const std::string& Message() const { return m_message; }
  bool Asking() const { return m_asking; }
  int Selected() const { return m_selected; }

 private:
  int RowAt(int x, int y) const;
  void Choose();
  void Scroll(int rows);

  FileDialogRequest m_request;
  std::string m_folder;
  std::string m_pattern;
  std::vector<std::string> m_files;
  std::vector<std::unique_ptr<UiElement>> m_widgets;
  std::unique_ptr<UiPicture> m_rowSelected;
  std::unique_ptr<UiPicture> m_rowHover;
  UiInput* m_input;
  UiButton* m_okButton;
  UiButton* m_cancelButton;
  UiButton* m_yesButton;
  UiButton* m_noButton;
  FileChooserState m_state;
  std::string m_result;
  std::string m_message;
  bool m_asking;
  int m_selected;
  int m_hovered;
  int m_scroll;
};

// The modal dialog: runs the chooser in the game window, taking the
// window's messages itself (a quit or close is put back for the main loop
// and cancels), until a name is chosen or the player cancels. Fits
// SetFileChooser.
bool RunFileChooser(const FileDialogRequest& request, char* out, size_t size);
