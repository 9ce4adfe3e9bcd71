/*
 * Connects the controls of the player screens to handlers that pass the typed or selected name on
 * to g_session, which changes the list and the files. A function that opens a screen loads it,
 * binds its callbacks and names the enter and escape controls; the handler then acts and moves on
 * to the main menu or back to the select screen. g_session.m_playerName is the state they share:
 * it holds the current player, and "empty" after the last one was deleted.
 */
#include "frontend/PlayerScreens.h"

#include <cstdio>
#include <cstring>

#include "engine/framework/PlayerName.h"
#include "engine/ui/UiManager.h"
#include "frontend/PlayerList.h"
#include "frontend/Records.h"
#include "game/app/GameState.h"
#include "game/session/GameSession.h"

namespace {

// The limit works through the create button: ShowSelectPlayer hides it at nine players, and
// OnDeletePlayerYes shows it again once there are fewer.
const int kMaxPlayers = 9;

void SetKeys(const char* enter, const char* escape) {
  g_uiManager.m_enterControl = enter;
  g_uiManager.m_escapeControl = escape;
}

// The typed name, or null when the dialog has no input or the name is too
// short to be one. Anything else the check refuses never gets in: the input
// only takes letters, digits and blanks, up to 15.
const char* TypedName() { return g_uiManager.GetInputText("playerName"); }

// The callback has to close this box itself; each one passed in here begins with CloseDialog.
void AskNameConflict(const char* name, void (*onOk)()) {
  char text[160];
  std::snprintf(text, sizeof text, "The name '%s' is already being used. Please enter another name.", name);
  g_uiManager.AskDialog("Name Conflict", text, 1);
  g_uiManager.SetCallback("ok", onOk);
}

void ResetShopScroll() {
  for (float& s : g_session.m_shopScroll) s = 0.0f;
}

// Binds the ok control alone; unlike ShowPlayerCreate2 there is no cancel callback.
void ShowCreateScreen(bool dialog, const char* file, void (*onOk)()) {
  if (dialog)
    g_uiManager.LoadDialog(file);
  else
    g_uiManager.LoadScreen(file);
  g_uiManager.SetCallback("playercreate_ok", onOk);
  SetKeys("playercreate_ok", "");
  g_session.m_menuWelcome = 0;
}

}  // namespace

// Weak, so a normal definition elsewhere in the program replaces this one at link time.
__attribute__((weak)) void ShowMainMenu() {
  g_uiManager.Clear();
  g_session.m_gameState = GS_MAIN_MENU;
}

__attribute__((weak)) void OnCloseDialog() { g_uiManager.CloseDialog(); }

void ShowSelectPlayer() {
  g_uiManager.LoadScreen("ui\\SelectPlayer.ui");
  g_uiManager.SetCallback("players_ok", OnPlayerSelected);
  // The list and the ok button share one handler, so either of them confirms the selected player.
  g_uiManager.SetCallback("playersList", OnPlayerSelected);
  g_uiManager.SetCallback("players_cancel", OnSelectPlayerCancel);
  g_uiManager.SetCallback("players_create", ShowPlayerCreate2);
  g_uiManager.SetCallback("players_rename", ShowPlayerRename);
  g_uiManager.SetCallback("players_delete", AskDeletePlayer);
  g_session.m_menuWelcome = 0;
  g_uiManager.SelectPlayer(g_session.m_playerName);
  SetKeys("players_ok", "players_cancel");
  if (PlayerCount() >= kMaxPlayers) g_uiManager.SetVisible("players_create", false);
}

void OnPlayerSelected() {
  const char* name = g_uiManager.GetSelectedPlayerName();
  ResetShopScroll();
  if (!IsValidPlayerName(name)) return;
  // The name must be set first, because LoadProfile takes no argument and works for the current
  // player. SaveCurrentPlayer then records the choice in game.cfg.
  g_session.m_playerName = name;
  g_session.LoadProfile();
  g_session.SaveCurrentPlayer();
  ShowMainMenu();
}

void OnSelectPlayerCancel() {
  // Opening the rename dialog may have made another player current without loading anything, so
  // the profile is loaded again to match m_playerName.
  g_session.LoadProfile();
  ShowMainMenu();
}

void ShowPlayerCreate2() {
  g_uiManager.LoadDialog("ui\\PlayerCreate2.ui");
  g_uiManager.SetCallback("playercreate_ok", OnPlayerCreate2Ok);
  g_uiManager.SetCallback("playercreate_cancel", OnCloseDialog);
  SetKeys("playercreate_ok", "");
}

void ReopenPlayerCreate2() {
  // This closes the message box; the create dialog itself was closed before the box was opened.
  g_uiManager.CloseDialog();
  ShowPlayerCreate2();
}

void OnPlayerCreate2Ok() {
  ResetShopScroll();
  const char* typed = TypedName();
  if (!typed) {
    g_uiManager.CloseDialog();
    ShowMainMenu();
    return;
  }
  // A name that is too short leaves the dialog open, so the player can go on typing.
  if (std::strlen(typed) < PLAYER_NAME_MIN) return;
  // Copied: closing the dialog destroys the input that holds the text.
  char name[32];
  std::snprintf(name, sizeof name, "%s", typed);
  // AddPlayer refuses a taken name too, but with the same false as for a failed write. Asking
  // first gives each case its own message.
  if (PlayerExists(name)) {
    g_uiManager.CloseDialog();
    AskNameConflict(name, ReopenPlayerCreate2);
    return;
  }
  if (!g_session.AddPlayer(name)) {
    // The name is free, but the players list could not be written.
    g_uiManager.CloseDialog();
    g_uiManager.AskDialog("New player", "The player could not be created: the players list could not be written.", 1);
    g_uiManager.SetCallback("ok", ReopenPlayerCreate2);
    return;
  }
  g_uiManager.CloseDialog();
  ShowMainMenu();
}

void ShowPlayerCreateFirst() { ShowCreateScreen(false, "ui\\PlayerCreateFirst.ui", OnPlayerCreateFirstOk); }

void OnPlayerCreateFirstOk() {
  const char* typed = TypedName();
  if (!typed || std::strlen(typed) < PLAYER_NAME_MIN) return;
  char name[32];
  std::snprintf(name, sizeof name, "%s", typed);
  // A line of an old list may own the name's files even with nobody listed.
  if (!g_session.AddPlayer(name)) {
    // The create form is a screen here, not a dialog, so it is still there under the box and
    // closing the box is enough.
    AskNameConflict(name, OnCloseDialog);
    return;
  }
  ShowMainMenu();
}

void ShowPlayerCreate() { ShowCreateScreen(true, "ui\\PlayerCreate.ui", OnPlayerCreateOk); }

void OnPlayerCreateOk() {
  const char* typed = TypedName();
  if (!typed || std::strlen(typed) < PLAYER_NAME_MIN) return;
  char name[32];
  std::snprintf(name, sizeof name, "%s", typed);
  if (!g_session.AddPlayer(name)) {
    g_uiManager.CloseDialog();
    // The lambda captures nothing, which lets it convert to the plain function pointer
    // AskNameConflict takes.
    AskNameConflict(name, [] {
      g_uiManager.CloseDialog();
      ShowPlayerCreate();
    });
    return;
  }
  g_uiManager.CloseDialog();
  ShowMainMenu();
}

void ShowPlayerRename() {
  g_uiManager.LoadDialog("ui\\PlayerRename.ui");
  g_uiManager.SetCallback("rename_ok", OnRenameOk);
  g_uiManager.SetCallback("rename_cancel", OnRenameCancel);
  SetKeys("rename_ok", "rename_cancel");
  const char* selected = g_uiManager.GetSelectedPlayerName();
  // Makes the selected player the current one, since OnRenameOk takes the old name from
  // m_playerName. The profile is not loaded here; RenamePlayer does that.
  if (IsValidPlayerName(selected)) g_session.m_playerName = selected;
  g_uiManager.SetInputText("playerName", g_session.m_playerName);
}

void ReopenPlayerRename() {
  g_uiManager.CloseDialog();
  ShowPlayerRename();
}

// With "Ann" current, typing "Ann" only closes the dialog. "ANN" differs in strcmp but is the same
// player, so it goes on to RenamePlayer. "Bob" is a conflict when the list already holds "bob".
void OnRenameOk() {
  const char* typed = TypedName();
  if (typed && std::strlen(typed) < PLAYER_NAME_MIN) return;
  if (typed && std::strcmp(typed, g_session.m_playerName) != 0) {
    char name[32];
    std::snprintf(name, sizeof name, "%s", typed);
    // Another player's name (or files) is a conflict; the same player under
    // another spelling is a rename that moves no file.
    const bool taken = PlayerExists(name) && !SamePlayer(name, g_session.m_playerName);
    if (taken) {
      g_uiManager.CloseDialog();
      AskNameConflict(name, ReopenPlayerRename);
      return;
    }
    // A copy is needed because RenamePlayer assigns m_playerName while it still uses the old name;
    // passing the member itself would change that name halfway through.
    const String current = g_session.m_playerName;
    if (!g_session.RenamePlayer(current, name)) {
      // The player's files could not be written under the new name; the old
      // ones are all still there.
      g_uiManager.CloseDialog();
      g_uiManager.AskDialog("Rename", "The player could not be renamed: the new files could not be written.", 1);
      g_uiManager.SetCallback("ok", ReopenPlayerRename);
      return;
    }
    g_session.m_playerName = name;
    // RenamePlayer leaves game.cfg alone, so the new name is stored there now.
    g_session.SaveCurrentPlayer();
    // The list has to be refilled before the new name can be selected in it.
    g_uiManager.ReloadPlayers();
    g_uiManager.SelectPlayer(name);
  }
  g_uiManager.CloseDialog();
  // Enter and escape still name the dialog's controls, so they are pointed back at the select
  // screen underneath.
  SetKeys("players_ok", "players_cancel");
}

void OnRenameCancel() {
  g_uiManager.CloseDialog();
  SetKeys("players_ok", "players_cancel");
}

// Only asks. OnDeletePlayerYes reads the selection again, so the selection must stay the same
// while the question is open.
void AskDeletePlayer() {
  const char* name = g_uiManager.GetSelectedPlayerName();
  if (!IsValidPlayerName(name)) return;
  char text[160];
  std::snprintf(text, sizeof text, "Are you sure you want to delete player '%s'?", name);
  g_uiManager.AskDialog("Delete", text, 0);
  g_uiManager.SetCallback("yes", OnDeletePlayerYes);
  g_uiManager.SetCallback("no", OnCloseDialog);
}

void OnDeletePlayerYes() {
  const char* selected = g_uiManager.GetSelectedPlayerName();
  if (!IsValidPlayerName(selected)) {
    g_uiManager.CloseDialog();
    return;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%s", selected);
  g_session.DeletePlayer(name);
  g_records.FinalizeInGameRows(name);
  g_uiManager.ReloadPlayers();
  g_uiManager.CloseDialog();
  // DeletePlayer sets this name when nobody is left. Otherwise m_playerName is a listed player:
  // the first one if the current player was deleted, else the same as before.
  if (std::strcmp(g_session.m_playerName, "empty") == 0) {
    ShowPlayerCreate();
    return;
  }
  g_uiManager.SelectPlayer(g_session.m_playerName);
  if (PlayerCount() < kMaxPlayers) g_uiManager.SetVisible("players_create", true);
}

// PlayerCount counts valid names only, so a file with nothing but invalid lines also leads to the
// first-player screen.
bool ShowPlayerCreateFirstWhenNoPlayers() {
  if (PlayerCount() != 0) return false;
  ShowPlayerCreateFirst();
  return true;
}

#if __has_include("game/flow/MenuFlowLink.h")
#include "frontend/Splash.h"
#include "game/flow/MenuFlowLink.h"

// Free functions are assigned directly; calls on g_session and g_splash are wrapped in lambdas
// that supply the object.
void InstallPlayerAndSplashLinks() {
  g_pfnLoadGame = [] { return g_session.LoadGame(); };
  g_pfnLoadCurrentPlayer = [] { g_session.LoadCurrentPlayer(); };
  g_pfnPlayerCount = PlayerCount;
  g_pfnShowPlayerCreateFirst = ShowPlayerCreateFirst;
  g_pfnShowSelectPlayer = ShowSelectPlayer;
  g_pfnSplashLoad = [] { g_splash.Load(); };
  g_pfnSplashActive = [] { return g_splash.m_active != 0; };
  g_pfnSplashPlay = [](float dt) { g_splash.Play(dt); };
  g_pfnSplashSkip = [] { g_splash.Skip(); };
  g_pfnSplashStop = [] { g_splash.Stop(); };
}
#else
void InstallPlayerAndSplashLinks() {}
#endif
