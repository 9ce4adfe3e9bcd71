// The level editor's shared state and small operations: where a new object
// goes, the track markers' switch, the selected track point, the level
// camera, the boundary table's entry for a floor point, and whether the
// level in memory has been edited since it was loaded.
#pragma once

#include "engine/framework/Vec3.h"

struct PathPoint;

// The floor point where an object chosen in the list is placed (key A).
extern Vec3 g_newObjectPoint;
// The track drawing shows its point markers (key 1 in the path mode).
extern int g_showPathMarkers;

// The selected point of g_levelPath, with Path::m_selected first brought
// back into 0 .. count - 1. Only for a path that has points.
PathPoint& GetSelectedPathPoint();

// The level camera's defaults (35, 50, -30, -6.2), then applied.
void ResetCameraDefaults();
// The engine's field of view and the camera from the level camera fields.
void ApplyLevelCamera();

// The boundary table's entry for the direction of floor point (x, z):
// a point (r cos d, r sin d) lies in entry d. -1 for a point at no finite place.
int ArenaRadiusIndex(float x, float z);

// The editor's limits on the curve's sampling: a step and a segment's extra
// steps stay within these, so a held key cannot make the track huge.
const int kMaxCurveStep = 100;
const int kMaxCurveExtraSteps = 100;

class GameApp;

// The editor's saves: the level's four files as GameApp::SaveLevel writes
// them, each existing one first copied beside itself as name.bak, so one
// session's save can always be taken back. False when a file failed.
bool SaveEditedLevel(GameApp& app);
// X and Z: saves only a level that was loaded from its own files and has
// been edited since, so another level's state never lands in its files.
void SaveLevelBeforeLeaving(GameApp& app);

// The overlay's editor lines for the current sub-mode, in the font and
// colour the overlay has chosen.
void DrawEditorInfo();
