// The game's sound effects, by index into the sample table. Each id is named
// after its file in "sounds\" (the name plus ".ogg").
#pragma once

enum SoundId {
  SND_FIRE = 0,
  SND_EXPLODE = 1,
  SND_EXPLODE_ICE = 2,
  SND_COLLIDE_FLY = 3,
  SND_COLLIDE_ROLLBACK = 4,
  SND_ROLLBACK = 5,
  SND_STOP = 6,
  SND_COUNT = 7,  // the tick of a counting score, not a number of sounds
  SND_LEVEL_DOT_FLASH = 8,
  SND_LAUNCH_FIREBALL = 9,
  SND_EXPLODE_FIREBALL = 10,
  SND_LAUNCH_ICE = 11,
  SND_BURNING_EYES_FIRE = 12,
  SND_LAUNCH_ROCK = 13,
  SND_RECEIVE_FIREBALL = 14,
  SND_RECEIVE_EYE = 15,
  SND_RECEIVE_ICE = 16,
  SND_RECEIVE_BURNING = 17,
  SND_RECEIVE_ROCK = 18,
  SND_RECEIVE_RAINBOW = 19,
  SND_FILLBAR = 20,
  SND_DANGER = 21,
  SND_LOSE_FALLING = 22,
  SND_CHAIN = 23,
  SND_GAP_SHOT = 24,
  SND_APPEAR_TOWER = 25,
};

// How many samples the game loads.
const int kSoundIdCount = 26;

// The sample files in id order, as start-up hands them to Sound::LoadSounds
// with the folder "sounds\".
inline const char* const kSoundFileNames[kSoundIdCount] = {
    "SND_FIRE.ogg",
    "SND_EXPLODE.ogg",
    "SND_EXPLODE_ICE.ogg",
    "SND_COLLIDE_FLY.ogg",
    "SND_COLLIDE_ROLLBACK.ogg",
    "SND_ROLLBACK.ogg",
    "SND_STOP.ogg",
    "SND_COUNT.ogg",
    "SND_LEVEL_DOT_FLASH.ogg",
    "SND_LAUNCH_FIREBALL.ogg",
    "SND_EXPLODE_FIREBALL.ogg",
    "SND_LAUNCH_ICE.ogg",
    "SND_BURNING_EYES_FIRE.ogg",
    "SND_LAUNCH_ROCK.ogg",
    "SND_RECEIVE_FIREBALL.ogg",
    "SND_RECEIVE_EYE.ogg",
    "SND_RECEIVE_ICE.ogg",
    "SND_RECEIVE_BURNING.ogg",
    "SND_RECEIVE_ROCK.ogg",
    "SND_RECEIVE_RAINBOW.ogg",
    "SND_FILLBAR.ogg",
    "SND_DANGER.ogg",
    "SND_LOSE_FALLING.ogg",
    "SND_CHAIN.ogg",
    "SND_GAP_SHOT.ogg",
    "SND_APPEAR_TOWER.ogg",
};
