// The shop's big skin pictures: the creature in each skin, rendered from its
// own models and skin pictures by a small software rasteriser (textured,
// lit, depth-tested, four samples a pixel each way) on a soft backdrop.
#pragma once

#include "tools/picgen/lib/Picture.h"

namespace creature {

// The shop's item pictures are 80 x 62.
const int kPortraitWidth = 80;
const int kPortraitHeight = 62;

picgen::Picture DrawShopPortrait(int skin, int width = kPortraitWidth, int height = kPortraitHeight);

}  // namespace creature
