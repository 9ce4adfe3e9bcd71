// The quiet screens' shared state: the credits lines and their scroll, and
// the congratulation time before the credits start to move. Their frames are
// GameApp::UpdateHelp, UpdateCredits, UpdateCongratulations and
// UpdateChallengeResults (frontend/QuietScreens.cpp).
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"

extern Array<String> g_creditsLines;  // every line of "data//credits.txt", empty ones too
extern float g_creditsY;              // y of the first credits line
extern float g_congratsTime;          // seconds before the credits move
extern float g_borderSmokeTimer;      // seconds to the next border smoke (the shop keeps its own)

// One credits step: up 25 pixels a second, back to 600 once the last line
// has passed the top.
void MoveCredits(float dt);
// The alpha of a credits line at y: fades in over the top 200 pixels and out
// over the bottom 200.
float CreditsLineAlpha(float y);
