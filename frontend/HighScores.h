// Callbacks of the high-score screen ("ui\Highscores.ui"): "quit" and "clear".
//
// The screen's UI calls go through HighscoreScreenUi so the rules here run
// (and are tested) before and without the UI manager; the front end's screen
// code fills the hooks in. A null hook skips that call.
#pragma once

struct HighscoreScreenUi {
  void (*showMainMenu)();
  // The yes/no question box; "yes" runs onYes, "no" runs onNo.
  void (*askYesNo)(const char* title, const char* text, void (*onYes)(), void (*onNo)());
  void (*closeDialog)();
};

extern HighscoreScreenUi g_highscoreScreenUi;

// "quit": the main menu's high-score overlay starts hidden for 20 s, then the main menu.
void OnHighscoresQuit();
// "clear": asks "Clear Highscores" before clearing.
void AskClearHighscores();
// "yes" of that question: every table back to its defaults, saved, dialog closed.
void OnClearHighscoresYes();
// "no": just closes the question.
void OnClearHighscoresNo();
