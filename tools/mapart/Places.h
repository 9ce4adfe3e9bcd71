// The small illustrated places of the stage map (one a stage), the four
// challenge towers and the tower's marker ball, in the map's inked style.
#pragma once

#include "tools/mapart/Brush.h"

namespace mapart {

// Stage s (1..15) drawn into the kPlaceW x kPlaceH box at (ox, oy).
void DrawPlace(Picture& pic, int stage, float ox, float oy);
// Tower k (0 sand, 1 ice, 2 dark, 3 wood), kTowerW x kTowerH.
Picture Tower(int k);
Picture TowerBall(int size);

}  // namespace mapart
