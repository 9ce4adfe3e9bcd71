/*
 * Gives the path marker switch its start value, off.
 */
#include "game/app/InputState.h"

int g_showPathMarkers = 0;
float g_snowTimer = 0.0f;
