// The 13 bonus icons, in the order the game loads them: the eight bonus kinds
// (rollback, stop, fireball, eagle eye, burning eyes, ice, rock, rainbow),
// then random bonus, random weapon, money, speed and luck. Each is a bold
// symbol with a dark outline and a soft drop shadow on a clear square, so it
// reads over any gem colour and in the weapon rows.
#pragma once

#include "tools/picgen/lib/Picture.h"

namespace gems {

const int kIconCount = 13;
const int kIconSize = 64;

// File names under gfx/, without the folder ("bonus_rollback.png", ...).
extern const char* const kIconFiles[kIconCount];

// Index 0..12; any other index gives an empty clear square.
picgen::Picture DrawBonusIcon(int index);

}  // namespace gems
