// The player screens and dialogs: choosing, creating (the first player at
// start-up and later ones), renaming and deleting players. Each is a plain
// callback bound to a control of its screen file.
#pragma once

// "ui\SelectPlayer.ui" and its buttons.
void ShowSelectPlayer();
void OnPlayerSelected();
void OnSelectPlayerCancel();

// Creating a player: from the select screen, the first one at start-up, and
// the next one after the last was deleted.
void ShowPlayerCreate2();
void OnPlayerCreate2Ok();
void ReopenPlayerCreate2();
void ShowPlayerCreateFirst();
void OnPlayerCreateFirstOk();
void ShowPlayerCreate();
void OnPlayerCreateOk();

// Renaming the selected player.
void ShowPlayerRename();
void OnRenameOk();
void OnRenameCancel();
void ReopenPlayerRename();

// Deleting the selected player, after the question.
void AskDeletePlayer();
void OnDeletePlayerYes();

// Closes the dialog on top (the "no", "cancel" and "ok" of several boxes).
void OnCloseDialog();

// The main menu (the menus' own screen; until it is built, the main-menu
// state with an empty screen).
void ShowMainMenu();

// Where the players should go at start-up: the first-player screen when
// nobody is listed yet. True when it was shown.
bool ShowPlayerCreateFirstWhenNoPlayers();

// Puts the players, the saved game's reader and the splash behind the menus'
// links (game/flow/MenuFlowLink.h) once the menus are built in; nothing
// before. Start-up calls it before the menus use any of them.
void InstallPlayerAndSplashLinks();
