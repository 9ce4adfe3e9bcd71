// What the in-level overlay reads besides the session and the level frame's
// pause dimming and debug switch (game/app/LevelFrame.h): its pictures, the
// money-arrow pulse and shop-shine clock of the level-complete panel, and the
// seams through which the editor and the shop draw their own parts.
#pragma once

#include "engine/framework/Sprite.h"
#include "engine/framework/TiledPicture.h"

// Result panels: empty, half and full star; the stage bar; the money arrow.
extern TiledPicture g_starPictures[3];
extern TiledPicture g_stageProgressSilver;
extern TiledPicture g_stageProgressGold;
extern Sprite g_moneyArrow;
// The tick beside a reached bonus goal.
extern TiledPicture g_goalCheckPicture;

extern float g_moneyArrowPulse;
extern float g_shopShineTimer;

// The editor's information lines (by editor mode) and the shop's panels;
// null until those modules install them.
extern void (*g_pfnDrawEditorInfo)();
extern void (*g_pfnDrawShopPanels)();

// Splits whole seconds into hours, minutes and seconds (truncating).
void SplitSeconds(int total, int* seconds, int* minutes, int* hours);
// The first row of the game-over panel's three-row excerpt of a table of
// rowCount rows, for the row just entered (-1: none). Never negative.
int HighscoreExcerptFirstRow(int newRow, int rowCount);
// The game-over panel (totals and the excerpt).
void DrawGameOverPanel();
