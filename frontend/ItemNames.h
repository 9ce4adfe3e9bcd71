// Names of the shop's items as the player reads them.
#pragma once

#include "engine/framework/String.h"
#include "frontend/ShopItem.h"
// g_bonusNames, one table with the chain's bonus names.
#include "game/chain/BonusKind.h"

// Line skinId of the skin-name table; "" for an id without a line (such
// records are not shown).
const char* GetSkinName(int skinId);

// Name of bonus kind 0..7; "" for any other kind.
const char* GetBonusName(int kind);

// Display name of an item ("Life Upgrade 5", "<skin> Upgrade 3", ...), as a
// copy the caller keeps: two names can be held at once.
String GetItemName(int type, int subType, int level);
