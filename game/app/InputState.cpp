#include "game/app/InputState.h"

int g_mouseMoved = 0;
Vec3 g_mouseFloorPoint;
int g_showPathMarkers = 0;
float g_snowTimer = 0.0f;
