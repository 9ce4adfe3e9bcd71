// The gem's models, built in world units (y up) and scaled for the factor the
// game loads each one with: the cut gem, its shadow card, the trail behind a
// shot, and the track editor's point marker.
#pragma once

#include <vector>

#include "tools/modelgen/lib/Shape.h"

namespace gems {

// Loader scales (world = model x scale).
const float kGemScale = 0.013333333f;    // the gem and its trail
const float kShadowScale = 0.058f;
const float kMarkerScale = 0.004f;       // the larger of the two marker loads

// The gem in world units: it stands on its point at y = 0 (the road top) and
// its table is one layer high; the chain spaces gems 0.24 apart.
const float kGemHeight = 0.12f;
const float kGemRadius = 0.112f;
const float kGemTableRadius = 0.058f;
const float kGemGirdleTop = 0.068f;
const float kGemGirdleBottom = 0.06f;
// Facets around the girdle (the crown and pavilion use half as many mains).
const int kGemSides = 16;

// Shadow card half size and the trail's length and width, world units.
const float kShadowHalfSize = 0.175f;
const float kTrailLength = 0.7f;
const float kTrailWidth = 0.19f;
// The trail runs through the ball's middle.
const float kTrailHeight = 0.06f;

// All in world units; Scaled() turns them into file units.
// A round brilliant cut: table, two crown tiers, girdle band, two pavilion
// tiers. Every facet is flat. Texture coordinates are the facet's position
// seen from above, so the gem picture's centre lies under the table.
modelgen::Shape MakeGemBody();
// A square card on the floor, facing up, mapping the whole shadow picture.
modelgen::Shape MakeShadowCard();
// Two crossed ribbons from the ball backwards along +x (a shot's heading
// turns +x to point behind it); u runs from the ball (0) to the tail (1),
// both faces of each ribbon are drawn.
modelgen::Shape MakeTrail();
// A small three-sided pyramid standing on the floor, pointing along +z.
modelgen::Shape MakeMarker();

// The shards a gem bursts into: small flat-faceted chunks lying where they
// were in the gem (around its middle, kGemHeight / 2 above the floor). Each
// face maps the whole glow picture.
const int kDebrisShards = 14;
std::vector<modelgen::Shape> MakeDebrisShards();

modelgen::Shape Scaled(const modelgen::Shape& s, float loaderScale);

}  // namespace gems
