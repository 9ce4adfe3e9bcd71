/*
 * Leads the player between the menu, options, help, credits, the paused level and the saved game.
 * A screen function loads a .ui file and then ties its widgets to callbacks, which are mostly
 * other functions here, so control passes from screen to screen through g_uiManager. What has to
 * outlast a screen is kept in g_session, g_records and g_helpFromGame. InstallMenuLinks and
 * InstallHighscoreScreenUi hand these functions to other modules as pointers and must run before
 * those modules use them.
 */
#include "frontend/ScreenFlow.h"

#include <cstdio>

#include "engine/framework/FileUtil.h"
#include "engine/framework/GameAppBase.h"
#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "engine/framework/Sound.h"
#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "engine/ui/UiManager.h"
#include "frontend/HighScores.h"
#include "frontend/QuietScreens.h"
#include "frontend/Records.h"
#include "game/app/GameApp.h"
#include "game/app/GameMusic.h"
#include "game/app/GameState.h"
#include "game/app/LevelFrame.h"
#include "game/chain/Gem.h"
#include "game/flow/LevelFlowLink.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlow.h"
#include "game/flow/MenuFlowLink.h"
#include "game/session/GameSession.h"
#include "game/world/CameraMotion.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"

// 1 while help was opened from a running level, 0 from the menu. It decides where leaving help
// leads and whether the credits change the music.
int g_helpFromGame = 0;

namespace {
// Null while there is no application object, so callers check it.
GameConfig* Settings() { return g_pApp ? &g_pApp->m_config : nullptr; }

void SaveSettings() {
  if (GameConfig* c = Settings()) c->Save();
}
}  // namespace

void ShowMainMenu() {
  g_session.m_gameState = GS_MAIN_MENU;
  g_uiManager.LoadScreen("ui\\MainMenu.ui");
  g_uiManager.SetCallback("start", OnMainMenuStart);
  g_uiManager.SetCallback("quit", QuitGame);
  g_uiManager.SetCallback("scores", ShowHighscores);
  g_uiManager.SetCallback("options", ShowOptions);
  g_uiManager.SetCallback("help", ShowHelpFromMenu);
  // Without an installed player screen the widget gets no callback.
  if (g_pfnShowSelectPlayer) g_uiManager.SetCallback("players", g_pfnShowSelectPlayer);
  g_session.m_menuWelcome = 1;
  g_session.m_highscorePage = 0;
}

// Returns at once; the program ends when the message loop meets the quit message.
void QuitGame() { PostQuitMessage(0); }

void ShowHighscores() {
  // Stays set until ShowMainMenu clears it.
  g_session.m_highscorePage = 1;
  g_session.m_menuWelcome = 0;
  g_uiManager.LoadScreen("ui\\Highscores.ui");
  g_uiManager.SetCallback("quit", OnHighscoresQuit);
  g_uiManager.SetCallback("clear", AskClearHighscores);
}

// The controls edit the live settings; every change is written at once.
void ShowOptions() {
  g_session.m_menuWelcome = 0;
  g_uiManager.LoadScreen("ui\\Options.ui");
  g_uiManager.SetCallback("quit", OnOptionsQuit);
  GameConfig* c = Settings();
  // Without settings the screen still opens, and its quit already works because it was tied above.
  if (!c) return;
  // The widgets get the addresses of the settings themselves, so the callbacks find the new values
  // there and need no arguments.
  g_uiManager.BindSlider("sound", &c->soundVolume);
  g_uiManager.SetCallback("sound", OnVolumeChanged);
  g_uiManager.BindSlider("music", &c->musicVolume);
  g_uiManager.SetCallback("music", OnVolumeChanged);
  g_uiManager.BindCheck("fullscreen", &c->bFullscreen);
  g_uiManager.SetCallback("fullscreen", OnFullscreenChanged);
  g_uiManager.BindCheck("gem_shine", &c->gem_shine);
  g_uiManager.SetCallback("gem_shine", OnGemOptionChanged);
  g_uiManager.BindCheck("gem_shadows", &c->gem_shadows);
  g_uiManager.SetCallback("gem_shadows", OnGemOptionChanged);
}

void OnOptionsQuit() { ShowMainMenu(); }

// Options left from the game go straight back to the resumed level.
void ShowInGameOptions() {
  ShowOptions();
  // Must follow ShowOptions, which ties "quit" to the way back to the main menu; this replaces it.
  g_uiManager.SetCallback("quit", OnInGameOptionsQuit);
}

void OnInGameOptionsQuit() { ShowGameScreen(); }

void OnVolumeChanged() {
  // Both volumes are set whichever slider moved, so one callback serves the two.
  if (GameConfig* c = Settings()) {
    g_sound.SetSampleVolume(c->soundVolume);
    g_sound.SetMusicVolume(c->musicVolume);
  }
  SaveSettings();
}

void OnGemOptionChanged() { SaveSettings(); }

// The window follows the box at once; the note about restarting is the
// game's own and stays.
void OnFullscreenChanged() {
  SaveSettings();
  if (GameConfig* c = Settings()) {
    if (g_pApp->m_hWnd) SetWindowFullscreen(g_pApp->m_hWnd, c->bFullscreen != 0);
  }
  // The box can be clicked again while the earlier note is still open, so that one is closed
  // first.
  g_uiManager.CloseDialog();
  g_uiManager.AskDialog("Change Screen Mode", "You should restart the game to change to fullscreen or window mode.",
                        ASK_OK);
  g_uiManager.SetCallback("ok", OnCloseDialog);
}

void OnCloseDialog() { g_uiManager.CloseDialog(); }

void ShowHelpFromMenu() {
  g_helpFromGame = 0;
  g_gameLog.PrintfRaw("HELP ENTERED");
  g_session.m_gameState = GS_HELP;
  ShowHelp1();
}

void ShowHelpFromGame() {
  g_helpFromGame = 1;
  g_gameLog.PrintfRaw("HELP ENTERED");
  g_session.m_gameState = GS_HELP;
  ShowHelp1();
}

void ShowHelp1() {
  g_uiManager.LoadScreen("ui\\Help_1.ui");
  g_uiManager.SetCallback("exit", OnHelpExit);
  g_uiManager.SetCallback("next", ShowHelp2);
}

void ShowHelp2() {
  g_uiManager.LoadScreen("ui\\Help_2.ui");
  g_uiManager.SetCallback("exit", OnHelpExit);
  g_uiManager.SetCallback("back", ShowHelp1);
  g_uiManager.SetCallback("next", ShowHelp3);
  // Credits are offered on this page, and LeaveCredits comes back to it.
  g_uiManager.SetCallback("credits", ShowCredits);
}

void ShowHelp3() {
  g_uiManager.LoadScreen("ui\\Help_3.ui");
  g_uiManager.SetCallback("exit", OnHelpExit);
  g_uiManager.SetCallback("back", ShowHelp2);
}

void OnHelpExit() {
  if (g_helpFromGame == 0) {
    ShowMainMenu();
  } else {
    // Help had changed the state to GS_HELP, so it goes back to GS_LEVEL before the level resumes.
    g_session.m_gameState = GS_LEVEL;
    ShowGameScreen();
  }
}

void ShowCredits() {
  // Starts the scroll below the screen on each visit, wherever it stopped last time.
  g_creditsY = 600.0f;
  // Opened from a level, the credits leave the music alone; LeaveCredits tests the same flag, so
  // the two stay matched.
  if (g_helpFromGame == 0) PlayGameMusic(89);
  g_session.m_gameState = GS_CREDITS;
  g_uiManager.LoadScreen("ui\\Credits.ui");
}

void LeaveCredits() {
  if (g_helpFromGame == 0) PlayGameMusic(79);
  g_session.m_gameState = GS_HELP;
  ShowHelp2();
}

// Greys every gem of the chain as the sign of a pause. ResumeGame is the counterpart and gives the
// colours back.
void PauseGame(int keyPaused) {
  g_pauseDim = 0.0f;
  g_session.m_keyPaused = keyPaused;
  g_session.m_paused = 1;
  for (Gem& g : g_chain) g.SetGray();
}

void ResumeGame() {
  g_session.m_keyPaused = 0;
  g_session.m_paused = 0;
  for (Gem& g : g_chain) g.SetAllLayerColors();
}

// Resumes before loading the screen, so it can serve directly as the "resume" callback and as the
// way back from help, options and a cancelled dialog.
void ShowGameScreen() {
  ResumeGame();
  g_uiManager.LoadScreen("ui\\Game.ui");
  g_uiManager.SetCallback("menu", ShowInGameMenu);
}

void ShowInGameMenu() {
  // 0 marks a pause that comes from the menu rather than from the key.
  PauseGame(0);
  g_uiManager.LoadScreen("ui\\InGameMenu.ui");
  g_uiManager.SetCallback("options", ShowInGameOptions);
  g_uiManager.SetCallback("help", ShowHelpFromGame);
  g_uiManager.SetCallback("leave", AskSaveAndQuit);
  g_uiManager.SetCallback("resume", ShowGameScreen);
  g_session.m_paused = 1;
}

void AskSaveAndQuit() {
  g_uiManager.AskDialog("Save and quit",
                        "Your game session will be saved. Next time you play, you can choose to continue the game.",
                        ASK_OK_CANCEL);
  g_uiManager.SetCallback("ok", OnSaveAndQuit);
  g_uiManager.SetCallback("cancel", OnSaveQuitCancel);
}

// Also the "ok" of the failed-save note, so both ways lead back into the level.
void OnSaveQuitCancel() {
  g_uiManager.CloseDialog();
  ShowGameScreen();
}

namespace {
// The player's provisional row of the main table follows the running score.
void KeepProvisionalRow() {
  GameSession& s = g_session;
  const char* name = s.m_playerName.c_str() ? s.m_playerName.c_str() : "";
  for (int i = 0; i < g_records.m_highscoreCount; ++i) {
    RecordEntry& row = g_records.m_highscores[i];
    // The row takes the current score even when it is lower, and the table is sorted again.
    // Without such a row the score is inserted as provisional, or left out when no row is lower.
    if (row.m_inGame && row.HasName(name)) {
      row.m_score = s.m_totalScore;
      g_records.m_defaultsOnly = 0;
      SortScoreTable(g_records.m_highscores, g_records.m_highscoreCount);
      return;
    }
  }
  for (int i = 0; i < g_records.m_highscoreCount; ++i) {
    if (g_records.m_highscores[i].m_score < s.m_totalScore) {
      g_records.InsertEntry(i, s.m_totalScore, name, g_records.m_highscores, g_records.m_highscoreCount, 1);
      return;
    }
  }
}
}  // namespace

// The saved game is written before the way back to the menu: when it cannot
// be written the player is told and stays in the paused level.
void OnSaveAndQuit() {
  GameSession& s = g_session;
  if (s.m_challengeMode) {
    // During a challenge m_totalScore counts the challenge alone. The two scores change places so
    // that the high-score row and the saved game get the ordinary total: with 1200 in the
    // challenge and 50000 before it, 50000 becomes the total and 1200 is set aside.
    s.m_challengeScore = s.m_totalScore;
    s.m_totalScore = s.m_scoreBeforeChallenge;
  }
  KeepProvisionalRow();
  EnsureFolder("_save");
  g_records.Save(0);
  g_uiManager.CloseDialog();
  if (!RunSaveGame()) {
    if (s.m_challengeMode) {
      // Undoes the exchange above, since the challenge goes on and must count from its own score.
      s.m_scoreBeforeChallenge = s.m_totalScore;
      s.m_totalScore = s.m_challengeScore;
    }
    g_uiManager.AskDialog("Save and quit", "Your game could not be saved. The level goes on.", ASK_OK);
    g_uiManager.SetCallback("ok", OnSaveQuitCancel);
    return;
  }
  const int total = s.m_gameStats[0] + static_cast<int>(s.m_levelTime);
  // The danger time as a percentage of the level time: 30 of 120 seconds give 25. The level time
  // is tested first so that nothing is divided by zero.
  const float danger =
      (s.m_dangerTime > 0.1f && s.m_levelTime > 0.1f) ? s.m_dangerTime / s.m_levelTime * 100.0f : 0.0f;
  GoToMainMenu();
  g_gameLog.PrintfRaw("LEVEL %d-%d EXIT at %.0f secs(TOTAL %d secs), $%d ,%d pts, LIVES=%d, MAXP=%.1f, DANGER=%.0f%%",
                      s.m_stage, s.m_levelInStage, static_cast<double>(s.m_levelTime), total, s.m_profile.m_money,
                      s.m_totalScore, s.m_lives, static_cast<double>(s.m_maxDangerPercent),
                      static_cast<double>(danger));
}

// The music is chosen from the level the saved game holds, so it is read
// first; a saved game that cannot be read leaves the player on the menu.
void ContinueSavedGame() {
  GameSession& s = g_session;
  g_uiManager.CloseDialog();
  if (!RunLoadGame()) {
    GoToMainMenu();
    g_uiManager.AskDialog("Continue game", "Your saved game could not be read.", ASK_OK);
    g_uiManager.SetCallback("ok", OnCloseDialog);
    return;
  }
  SwitchGameMusic(IsOddLevel() ? 77 : 89);
  // Reverses the exchange OnSaveAndQuit made, so it may only run after the load has filled in both
  // scores.
  if (s.m_challengeMode) {
    s.m_scoreBeforeChallenge = s.m_totalScore;
    s.m_totalScore = s.m_challengeScore;
  }
  g_cameraMotion.m_active = 0;
  s.m_gameState = GS_LEVEL;
  ShowGameScreen();
  if (g_pEngine) {
    // Clears particles left from before the load, which do not belong to the restored level.
    if (g_pEngine->m_pEmitter3d) g_pEngine->m_pEmitter3d->KillAll();
    if (g_pEngine->m_pEmitter2d) g_pEngine->m_pEmitter2d->KillAll();
  }
  g_gameLog.PrintfRaw("Player %s had LOADED the game from LEVEL %d-%d  (MONEY=$%d , SCORE=%d)",
                      s.m_playerName.c_str() ? s.m_playerName.c_str() : "", s.m_stage, s.m_levelInStage,
                      s.m_profile.m_money, s.m_totalScore);
}

void StartNewGame() {
  g_uiManager.CloseDialog();
  // Comes before the save so the abandoned run's row is stored as final. Otherwise the new game
  // would find that row by name and overwrite its score.
  g_records.FinalizeInGameRows(g_session.m_playerName.c_str() ? g_session.m_playerName.c_str() : "");
  EnsureFolder("_save");
  g_records.Save(0);
  // The old saved game is removed only when a path function is installed and gives a path.
  if (g_pfnGetSaveGamePath) {
    String path = g_pfnGetSaveGamePath();
    if (!path.IsEmpty()) DeleteFile(path.c_str());
  }
  RunShowStageMapNewGame();
}

void OnGameOverQuit() {
  g_session.m_mapMode = 1;
  RunShowStageMap();
  // Set after the map call, so this value stands whatever that call did to the lives.
  g_session.m_lives = g_session.m_profile.m_initialLives;
}

void OnChallengeResultsPlay() { StartChallenge(); }

// Back on the stage map as if the last level before the reached stage had
// just been won.
void OnChallengeResultsQuit() {
  GameSession& s = g_session;
  s.m_totalScore = s.m_scoreBeforeChallenge;
  s.m_challengeMode = 0;
  s.m_mapMode = 0;
  int reached = s.m_profile.m_reachedStage;
  // Held to 1..15 so that reached - 1 stays a valid index into m_stageFirstLevel.
  if (reached < 1) reached = 1;
  if (reached > 15) reached = 15;
  // If stage 2 began at level 6, a reached stage of 2 would give level 5. The search below then
  // finds stage 1, the level becomes the fifth of that stage, and m_stage is set to 2.
  s.m_level = s.m_stageFirstLevel[reached - 1] - 1;
  int stage = 1;
  while (stage < 15 && s.m_stageFirstLevel[stage] <= s.m_level) ++stage;
  s.m_levelInStage = s.m_level - s.m_stageFirstLevel[stage - 1] + 1;
  s.m_stage = stage + 1;
  RunShowStageMap();
}

// The remainder serves as the truth value: 1 for odd levels, 0 for even ones.
int IsOddLevel() { return g_session.m_level % 2; }

namespace {
// The callbacks are tied after the dialog is opened, as with the other dialogs here.
void AskYesNo(const char* title, const char* text, void (*onYes)(), void (*onNo)()) {
  g_uiManager.AskDialog(title, text, ASK_YES_NO);
  g_uiManager.SetCallback("yes", onYes);
  g_uiManager.SetCallback("no", onNo);
}
void CloseDialog() { g_uiManager.CloseDialog(); }
}  // namespace

void InstallHighscoreScreenUi() {
  g_highscoreScreenUi.showMainMenu = ShowMainMenu;
  g_highscoreScreenUi.askYesNo = AskYesNo;
  g_highscoreScreenUi.closeDialog = CloseDialog;
}

namespace {
void AskWithAnswers(const char* title, const char* text, int kind, const char* yesCaption, const char* noCaption,
                    void (*yes)(), void (*no)()) {
  g_uiManager.AskDialog(title, text, kind, yesCaption, noCaption);
  g_uiManager.SetCallback("yes", yes);
  g_uiManager.SetCallback("no", no);
}

// Sets both values DrawCongratulations works from; the credits wait until the seconds have run
// out.
void StartCongratulations(float creditsY, float seconds) {
  g_creditsY = creditsY;
  g_congratsTime = seconds;
}

// Until the stage map is built, its screen is passed at once as if its "play"
// were pressed: a new game (map mode 1) starts at the chosen stage's first
// level, the first one when nothing is chosen; after a finished stage (map
// mode 0) the next level starts.
void StageMapPlayedAtOnce() {
  if (g_session.m_mapMode == 1)
    StartStageLevel();
  else
    AdvanceToNextLevel();
}

void NewGameWithoutStageMap() {
  // Mode 1 with node 0 means nothing was chosen, so the game starts at the first level.
  g_session.m_mapMode = 1;
  g_session.m_mapNode = 0;
  StartStageLevel();
}
}  // namespace

void InstallMenuLinks() {
  g_pfnShowGameScreen = ShowGameScreen;
  g_pfnShowInGameMenu = ShowInGameMenu;
  g_pfnPauseGame = PauseGame;
  g_pfnResumeGame = ResumeGame;
  g_pfnShowMainMenu = ShowMainMenu;
  g_pfnContinueSavedGame = ContinueSavedGame;
  g_pfnStartNewGame = StartNewGame;
  g_pfnStartCongratulations = StartCongratulations;
  g_pfnAskDialog = AskWithAnswers;
  g_pfnOnGameOverQuit = OnGameOverQuit;
  g_pfnOnChallengeResultsPlay = OnChallengeResultsPlay;
  g_pfnOnChallengeResultsQuit = OnChallengeResultsQuit;
  if (!g_pfnShowStageMapNewGame) g_pfnShowStageMapNewGame = NewGameWithoutStageMap;
  if (!g_pfnShowStageMap) g_pfnShowStageMap = StageMapPlayedAtOnce;
}
