/*
 * Carries out the choices of the high-score screen: it changes the session and the records itself
 * and reaches the UI through hooks. Asking clears nothing; the tables change only once the "yes"
 * callback runs.
 */
#include "frontend/HighScores.h"

#include "frontend/Records.h"
#include "game/session/GameSession.h"

HighscoreScreenUi g_highscoreScreenUi = {nullptr, nullptr, nullptr};

void OnHighscoresQuit() {
  g_session.m_highscorePhase = 0;
  g_session.m_highscoreTimer = 20.0f;
  if (g_highscoreScreenUi.showMainMenu) g_highscoreScreenUi.showMainMenu();
}

void AskClearHighscores() {
  if (g_highscoreScreenUi.askYesNo)
    g_highscoreScreenUi.askYesNo("Clear Highscores", "Are you sure you want to clear the Highscores list?",
                                 OnClearHighscoresYes, OnClearHighscoresNo);
}

void OnClearHighscoresYes() {
  // Cleared before the save, so the defaults are what gets written.
  g_records.ClearTables();
  g_records.Save(0);
  if (g_highscoreScreenUi.closeDialog) g_highscoreScreenUi.closeDialog();
}

void OnClearHighscoresNo() {
  if (g_highscoreScreenUi.closeDialog) g_highscoreScreenUi.closeDialog();
}
