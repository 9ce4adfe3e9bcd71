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

// No decoded sample goes past this; the match explosion keeps room for its
// loudest combo, which plays it at volume 100 instead of 80.
const float kSoundPeakLimit = 0.95f;
const float kLoudestComboGain = 100.0f / 80.0f;

// Peak level every sample is first scaled to, before its loudness is set.
const float kSamplePeak = 0.7f;

// Loudness of each effect's loudest tenth of a second in its file, dBFS, by
// its role: the match explosion (played at volume 80, 2 dB down, rising with
// the combo), the weapons' blasts and the combo chimes loudest; shots, pick-ups
// and chain events below them; knocks quieter; the score tick, the map dot and
// the alarm 8 dB under the explosions, since they repeat or last.
inline const float kSampleLoudness[kSoundIdCount] = {
    -15.0f,  // SND_FIRE
    -10.0f,  // SND_EXPLODE
    -12.0f,  // SND_EXPLODE_ICE
    -17.0f,  // SND_COLLIDE_FLY
    -16.0f,  // SND_COLLIDE_ROLLBACK
    -15.0f,  // SND_ROLLBACK
    -14.0f,  // SND_STOP
    -20.0f,  // SND_COUNT
    -20.0f,  // SND_LEVEL_DOT_FLASH
    -14.0f,  // SND_LAUNCH_FIREBALL
    -12.0f,  // SND_EXPLODE_FIREBALL
    -15.0f,  // SND_LAUNCH_ICE
    -14.0f,  // SND_BURNING_EYES_FIRE
    -14.0f,  // SND_LAUNCH_ROCK
    -15.0f,  // SND_RECEIVE_FIREBALL
    -15.0f,  // SND_RECEIVE_EYE
    -15.0f,  // SND_RECEIVE_ICE
    -15.0f,  // SND_RECEIVE_BURNING
    -15.0f,  // SND_RECEIVE_ROCK
    -15.0f,  // SND_RECEIVE_RAINBOW
    -16.0f,  // SND_FILLBAR
    -20.0f,  // SND_DANGER
    -13.0f,  // SND_LOSE_FALLING
    -12.0f,  // SND_CHAIN
    -12.0f,  // SND_GAP_SHOT
    -13.0f,  // SND_APPEAR_TOWER
};
