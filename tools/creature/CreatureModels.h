// The creature's models and the weapon models, built in world units around the
// creature's origin on the floor (y up, facing +x, its side +z) and scaled for
// the factor the game loads them with.
#pragma once

#include "tools/modelgen/lib/Shape.h"

namespace creature {

// Loader scales of the models (world = model x scale).
const float kBodyScale = 0.013f;
const float kBaseScale = 0.014f;
const float kGunScale = 0.013f;

// Where the game puts things, in world units: the eye centres (the beams start
// there) and the rock-gun muzzles.
const float kEyeForward = 0.16f;
const float kEyeHeight = 0.24f;
const float kEyeSide = 0.10f;
const float kEyeRadius = 0.068f;
const float kMuzzleForward = 0.20f;
const float kMuzzleHeight = 0.124f;
const float kMuzzleSide = 0.18f;

// The body's texture layout: u runs once around from the back (u 0) through
// -z (u 0.25) to the face (+x, u 0.5); v from the top of the head (0) to the
// bottom (1). The skin pictures are drawn to match.
float BodyVOfHeight(float y);

// All in world units; Scaled() turns them into file units.
modelgen::Shape MakeBody();       // rounded body with two ear nubs
modelgen::Shape MakeEyes();       // two big eyeballs, each mapping the whole eye picture
modelgen::Shape MakeBase();       // a stubby pedestal with two feet
modelgen::Shape MakeBackGem();    // the cut gem on top of the head
modelgen::Shape MakeGunMounts();  // rock gun, fixed part: side housings
modelgen::Shape MakeGunBarrels(); // rock gun, moving part: the two barrels
modelgen::Shape MakeBall();       // weapon ball: radius 1 (the loader scales it)

modelgen::Shape Scaled(const modelgen::Shape& s, float loaderScale);

}  // namespace creature
