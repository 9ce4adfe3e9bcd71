// Where things stand on the stage map: the 15 stage dots, the winding road
// between them (the paths file's points), the stage pictures' corners and
// the towers' pictures. The painter and the paths file both come from here,
// so the road drawn on the map is the road the game flashes along.
#pragma once

#include <vector>

namespace mapart {

struct Point {
  float x, y;
};

const int kStages = 15;
const int kPlaceW = 72, kPlaceH = 64;  // a stage picture
const int kTowerW = 64, kTowerH = 100;

// Dot of stage i + 1.
extern const Point kDots[kStages];
// Top-left corners of the four tower pictures (the game's anchors).
extern const Point kTowerAnchors[4];

// Path i: from dot i towards dot i + 1 (the last one to the Dark tower's
// foot), one point every few pixels, the first point the dot itself.
std::vector<std::vector<Point>> RoadPaths();
// Top-left corner of the picture of stage s (2..15), beside its dot.
Point PlaceCorner(int stage);

}  // namespace mapart
