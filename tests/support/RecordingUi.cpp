/*
 * Takes over the screen, dialog and callback hooks, and files what arrives in the recorder
 * constructed last, whose bound callbacks Press can then run.
 */
#include "RecordingUi.h"

#include "game/app/GameHooks.h"

namespace {
RecordingUi* g_current = nullptr;
}

RecordingUi::RecordingUi() {
  g_current = this;
  g_pfnLoadScreen = &RecordingUi::LoadScreen;
  g_pfnLoadDialog = &RecordingUi::LoadDialog;
  g_pfnSetCallback = &RecordingUi::SetCallback;
}

RecordingUi::~RecordingUi() {
  if (g_current == this) {
    g_current = nullptr;
    g_pfnLoadScreen = nullptr;
    g_pfnLoadDialog = nullptr;
    g_pfnSetCallback = nullptr;
  }
}

bool RecordingUi::Press(const std::string& control) {
  auto it = callbacks.find(control);
  // A control bound to a null callback counts as unbound.
  if (it == callbacks.end() || !it->second) return false;
  // The callback may load a screen, which clears the map and invalidates `it`, so the iterator is
  // not used afterwards.
  it->second();
  return true;
}

void RecordingUi::LoadScreen(const char* file) {
  if (!g_current) return;
  g_current->screens.push_back(file ? file : "");
  // A new screen drops the controls of the old one.
  g_current->callbacks.clear();
}

void RecordingUi::LoadDialog(const char* file) {
  if (g_current) g_current->dialogs.push_back(file ? file : "");
}

void RecordingUi::SetCallback(const char* control, void (*callback)()) {
  if (g_current && control) g_current->callbacks[control] = callback;
}
