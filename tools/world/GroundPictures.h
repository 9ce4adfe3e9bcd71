// The arena's numbered picture sets, all 512 x 512 and seamless where they
// repeat: floors (gfx\arena\NN, tiling across the arena), roads (gfx\road\NN:
// the upper half the road's top across its width, the lower half its sides;
// both repeat along the track) and skies (gfx\bg\NN, wrapped around the sky
// sphere: repeating left to right, zenith at the top, horizon in the middle).
// The gates' picture gfx\start.jpg has four quarters: carved stone (upper
// left), gold (upper right), the portal's swirl (lower left), bronze (lower
// right).
#pragma once

#include "tools/picgen/lib/Picture.h"

namespace world {

const int kFloorCount = 16;
const int kRoadCount = 8;
const int kSkyCount = 4;
const int kGroundSize = 512;

picgen::Picture DrawFloor(int number);  // 1..kFloorCount
picgen::Picture DrawRoad(int number);   // 1..kRoadCount
picgen::Picture DrawSky(int number);    // 1..kSkyCount
picgen::Picture DrawGatePicture();

}  // namespace world
