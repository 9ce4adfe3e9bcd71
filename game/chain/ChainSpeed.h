// How fast the chain rolls, once per unpaused level frame before the chain
// controller: the level's skill values and the chain's progress, an
// adaptive term, the rushes, Stop, Rollback, the halt and the ramp after
// every interruption. While losing it speeds the chain into the hole and,
// once the chain is gone, ends the level (Losing.h).
// GameApp::UpdateChainSpeed is this.
#pragma once

void UpdateChainSpeed(float dt);

// Live gems below which a chain near the start rushes forward again.
const int kLateRushGems = 15;
