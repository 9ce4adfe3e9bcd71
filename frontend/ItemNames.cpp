/*
 * Builds the text shown for an item from its type, subtype and level. Skin names come from the
 * session's table and bonus names from g_bonusNames; an id out of range gives an empty name, and
 * an unknown type gives "Unknown Item".
 */
#include "frontend/ItemNames.h"

#include <cstdio>

#include "game/session/GameSession.h"

static_assert(kGemBonusKinds == kBonusKindCount, "the chain's bonus names are the shop's");

const char* GetSkinName(int skinId) {
  // The id is also held against the table's current size, which can be smaller than kSkinIdCount.
  if (skinId < 0 || skinId >= kSkinIdCount || skinId >= g_session.m_skinNames.GetSize()) return "";
  const char* name = g_session.m_skinNames[skinId].c_str();
  return name ? name : "";
}

const char* GetBonusName(int kind) {
  if (kind < 0 || kind >= kBonusKindCount) return "";
  return g_bonusNames[kind];
}

String GetItemName(int type, int subType, int level) {
  char text[256];
  switch (type) {
    case IT_LIFE:
      std::snprintf(text, sizeof text, "Life Upgrade %d", subType);
      return String(text);
    case IT_SKIN:
      return String(GetSkinName(subType));
    case IT_BONUS:
      return String(GetBonusName(subType));
    case IT_UPGRADE:
      std::snprintf(text, sizeof text, "%s Upgrade %d", GetSkinName(subType), level);
      return String(text);
    default:
      return String("Unknown Item");
  }
}
