// Where the picture of the virtual screen lies in a window of another size:
// scaled to fit with its aspect ratio kept, centred, bars around it. The
// device presents through this rectangle and the mouse is mapped back
// through the same one, so the two always agree.
#pragma once

// The virtual screen every mouse position is mapped onto.
enum { VIRTUAL_SCREEN_WIDTH = 800, VIRTUAL_SCREEN_HEIGHT = 600 };

struct ScreenFit {
  int x = 0, y = 0;  // top-left corner in the window, top row 0
  int w = 0, h = 0;
};

// The largest centred rectangle of the picture's aspect inside the window.
// A picture size of 0 means the picture is stretched over the whole window.
ScreenFit FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// A window position on the virtual screen through `fit`. Clamped into the
// virtual screen (a position in the bars lands on the nearest edge), or left
// running past its edges when `clamp` is false.
void MapThroughFit(const ScreenFit& fit, int px, int py, bool clamp, int* vx, int* vy);
