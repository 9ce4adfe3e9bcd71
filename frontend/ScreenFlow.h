// The screens between the main menu and a running level: each loads its
// screen file, binds its controls by name and sets the game state. Also the
// pause of a level (the chain drawn grey), save and quit, and the answers of
// the start question.
#pragma once

// 1 while help and credits were opened from the in-game menu.
extern int g_helpFromGame;

// The main menu over whatever scene is behind it (music and scene stay).
void ShowMainMenu();
void QuitGame();
void ShowHighscores();

void ShowOptions();
void OnOptionsQuit();
void ShowInGameOptions();
void OnInGameOptionsQuit();
void OnVolumeChanged();
void OnGemOptionChanged();
void OnFullscreenChanged();
void OnCloseDialog();

void ShowHelpFromMenu();
void ShowHelpFromGame();
void ShowHelp1();
void ShowHelp2();
void ShowHelp3();
void OnHelpExit();
void ShowCredits();
void LeaveCredits();

void PauseGame(int keyPaused);
void ResumeGame();
void ShowGameScreen();
void ShowInGameMenu();
void AskSaveAndQuit();
void OnSaveQuitCancel();
void OnSaveAndQuit();
void ContinueSavedGame();
void StartNewGame();
void OnGameOverQuit();
void OnChallengeResultsPlay();
void OnChallengeResultsQuit();
int IsOddLevel();

// The high-score screen's calls into the UI manager.
void InstallHighscoreScreenUi();
// The menus' functions behind the level flow's links (start-up); while there
// is no stage map, its screen is passed as if its "play" were pressed.
void InstallMenuLinks();
