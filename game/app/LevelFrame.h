// State the level frame keeps between frames: the mouse's point on the
// floor, whether the mouse moved since the ray was last computed, the
// darkening of a paused picture, the score count-up's clock and the debug
// lines' switch.
#pragma once

#include "engine/framework/Vec3.h"

extern Vec3 g_mouseFloorPoint;
extern int g_mouseMoved;
extern float g_pauseDim;
extern float g_scoreCountTimer;
extern int g_debugLines;

// Bonus kinds the timed power-up's shop restock offers, in turn, and their prices.
const int kRestockKinds[4] = {2, 5, 4, 6};
const int kRestockPrices[4] = {500, 600, 400, 700};

// Seconds until an owned power-up fires by itself.
const float kTimedItemDelay = 45.0f;

// One challenge wave further (the target score was reached).
void StartNextChallengeWave();

// Gem::Draw on every chain gem from the front.
void DrawChainGems();
