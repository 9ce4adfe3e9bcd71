// Input state kept across frames: the last mouse move, the editor's floor
// point and marker switch, and the snow period of the menu scene.
#pragma once

#include "engine/framework/Vec3.h"

extern int g_mouseMoved;          // set by every move; the level frame clears it
extern Vec3 g_mouseFloorPoint;    // where the mouse ray meets the floor
extern int g_showPathMarkers;     // the path editor's markers are drawn
extern float g_snowTimer;         // seconds to the next snow burst

// A rectangle with its edges included, and a point of the screen.
struct Rect {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

struct Vec2 {
  float x, y;
  void Sub(Vec2& out, const Vec2& other) const {
    out.x = x - other.x;
    out.y = y - other.y;
  }
};
