// The gem's pictures: the body texture (light grey facets, so the layer
// colour the game lights it with reads true), the rainbow gem's bands, the
// soft shadow, the shot's trail and the glint star.
#pragma once

#include "tools/picgen/lib/Picture.h"

namespace gems {

const int kGemPictureSize = 256;

// Seen from above like the gem model maps it: the table in the middle, crown
// facets around it, the girdle at the rim. Opaque, greys 0.7..1 with white
// glints.
picgen::Picture DrawGemPicture();
// The same facets over slanted bands of the rainbow's hues.
picgen::Picture DrawRainbowPicture();
// Black with a round soft alpha: darkest in the middle, clear at the border.
picgen::Picture DrawShadowPicture();
// White glow streak: u from the ball (0) to the tail (1), v across.
picgen::Picture DrawTrailPicture();
// White four-ray glint with a soft core, on clear.
picgen::Picture DrawStarPicture();
// The shards' texture: a light glassy face, brightest in the middle.
picgen::Picture DrawGlowPicture();

}  // namespace gems
