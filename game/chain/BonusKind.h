// Bonuses a chain gem can carry, and their pop-up names.
#pragma once

enum BonusKind {
  BK_NONE = -1,
  BK_ROLLBACK = 0,
  BK_STOP = 1,
  BK_FIREBALL = 2,
  BK_EAGLE_EYE = 3,
  BK_BURNING_EYES = 4,
  BK_ICE_BLAST = 5,
  BK_ROCK_GUN = 6,
  BK_RAINBOW_GEMS = 7,
};

const int kGemBonusKinds = 8;

extern const char* const g_bonusNames[kGemBonusKinds];
