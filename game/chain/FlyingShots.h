// The shots in flight (g_flyingGems): each frame every shot moves, then the
// first one that has died leaves the array (at most one per frame).
#pragma once

#include "engine/framework/Array.h"
#include "game/chain/Gem.h"

void UpdateFlyingGems(Array<Gem>& shots, float dt);
