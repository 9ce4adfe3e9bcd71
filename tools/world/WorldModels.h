// The arena's own models, in world units (main() stores them at the scale
// the game loads each with): the floor disc, the start gate, the end gate
// with its four leaves and the dark hole under them, and the sky sphere.
#pragma once

#include "tools/modelgen/lib/Shape.h"

namespace world {

const float kFloorScale = 0.02f;
const float kStartScale = 0.02f;
const float kEndGateScale = 0.016f;
const float kSkyScale = 0.39999998f;

const float kFloorRadius = 10.5f;  // beyond the shots' boundary of 10
// The floor picture repeats every kFloorTile world units, matching the
// road picture the level load renders from straight above: eye 98 high,
// 3.5 degrees field of view, so 2 x 98 x tan(1.75 degrees) across.
const float kFloorTile = 5.98802f;

const float kLeafRadius = 0.152f;  // leaf centres on the diagonals, closed
const float kHoleRadius = 0.262f;  // the leaves together cover this disc
const float kSkyRadius = 40.0f;

modelgen::Shape MakeArenaFloor();
modelgen::Shape MakeStartGate();
modelgen::Shape MakeEndGate();
// Leaf 0..3, about its own centre (the game draws it at its position).
modelgen::Shape MakeGateLeaf(int index);
modelgen::Shape MakeEndGateFloor();
modelgen::Shape MakeSkySphere();

}  // namespace world
