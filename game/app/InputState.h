// State the menus' frame and the input keep across frames: the path
// editor's marker switch and the snow period of the menu scene (the mouse's
// own state is the level frame's, game/app/LevelFrame.h), and two small value
// types of the screen.
#pragma once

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
