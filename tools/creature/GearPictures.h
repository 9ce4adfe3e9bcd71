// Pictures of the creature's gear: its base, the rock gun, the fireball and
// the backdrop of the weapon rows on the screen.
#pragma once

#include "tools/picgen/lib/Picture.h"

namespace creature {

picgen::Picture DrawBasePicture();     // mossy stone, seen from above
picgen::Picture DrawRockGunPicture();  // riveted light metal (the game tints it)
picgen::Picture DrawFireballPicture(); // swirling fire
picgen::Picture DrawItemBase();        // translucent rounded panel with alpha

const int kItemBaseWidth = 96;
const int kItemBaseHeight = 44;

}  // namespace creature
