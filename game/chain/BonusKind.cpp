/*
 * Keeps the pop-up names in BonusKind order; BK_NONE (-1) has no entry and must not be used as an
 * index.
 */
#include "game/chain/BonusKind.h"

const char* const g_bonusNames[kGemBonusKinds] = {
    "Rollback", "Stop", "Fireball", "Eagle Eye", "Burning Eyes", "Ice Blast", "Rock Gun", "Rainbow Gems",
};
