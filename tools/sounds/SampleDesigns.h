// The length of each generated effect, in id order. The generator makes each
// sample exactly this long; the listening test checks the files against it.
#pragma once

#include "engine/framework/SoundId.h"

const int kSampleRate = 44100;

inline const float kSampleSeconds[kSoundIdCount] = {
    0.30f,  // SND_FIRE
    0.70f,  // SND_EXPLODE
    0.90f,  // SND_EXPLODE_ICE
    0.16f,  // SND_COLLIDE_FLY
    0.30f,  // SND_COLLIDE_ROLLBACK
    1.10f,  // SND_ROLLBACK
    0.90f,  // SND_STOP
    0.06f,  // SND_COUNT
    0.35f,  // SND_LEVEL_DOT_FLASH
    0.80f,  // SND_LAUNCH_FIREBALL
    1.40f,  // SND_EXPLODE_FIREBALL
    0.70f,  // SND_LAUNCH_ICE
    0.45f,  // SND_BURNING_EYES_FIRE
    0.55f,  // SND_LAUNCH_ROCK
    0.80f,  // SND_RECEIVE_FIREBALL
    0.90f,  // SND_RECEIVE_EYE
    0.80f,  // SND_RECEIVE_ICE
    0.80f,  // SND_RECEIVE_BURNING
    0.70f,  // SND_RECEIVE_ROCK
    1.10f,  // SND_RECEIVE_RAINBOW
    1.00f,  // SND_FILLBAR
    0.90f,  // SND_DANGER
    2.20f,  // SND_LOSE_FALLING
    0.80f,  // SND_CHAIN
    0.90f,  // SND_GAP_SHOT
    2.20f,  // SND_APPEAR_TOWER
};

// Peak level every sample is scaled to, leaving room for several at once.
const float kSamplePeak = 0.7f;
