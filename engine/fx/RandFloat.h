// The particles' own random generator: a 32-bit linear congruential state
// shared by every emitter (and the stage map's decorations). Game decisions
// never use it; they go through GameRandom.
#pragma once

#include <cstdint>

// One draw in [0, 1). With reseed set, the state restarts from `seed` before
// stepping; otherwise it steps from where the last draw left it.
float RandFloat(uint32_t seed = 0, int reseed = 0);

// The raw state word, for tests that need to restart the sequence.
uint32_t GetRandFloatState();
void SetRandFloatState(uint32_t state);
