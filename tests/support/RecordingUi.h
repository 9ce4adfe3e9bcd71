// Stands in for the UI manager in rule tests: records the screens and
// dialogs opened and the callbacks bound, and can press a control.
#pragma once

#include <map>
#include <string>
#include <vector>

class RecordingUi {
 public:
  RecordingUi();   // installs itself
  ~RecordingUi();
  RecordingUi(const RecordingUi&) = delete;
  RecordingUi& operator=(const RecordingUi&) = delete;

  std::vector<std::string> screens;   // in the order opened
  std::vector<std::string> dialogs;
  std::map<std::string, void (*)()> callbacks;  // control name -> callback

  std::string CurrentScreen() const { return screens.empty() ? std::string() : screens.back(); }
  // Runs the callback bound to `control`; false when none is bound.
  bool Press(const std::string& control);

 private:
  static void LoadScreen(const char* file);
  static void LoadDialog(const char* file);
  static void SetCallback(const char* control, void (*callback)());
};
