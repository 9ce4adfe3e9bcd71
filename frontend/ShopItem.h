// One item of the shop offer or of a player's inventory, and the tables that
// name and price the items.
#pragma once

#include <cstdio>

enum ItemType {
  IT_SKIN = 0,     // a creature skin; sub-type = skin id
  IT_UPGRADE = 1,  // the next level of an owned skin; sub-type = skin id
  IT_LIFE = 2,     // life upgrade; sub-type = the initial lives it gives
  IT_BONUS = 3     // one bonus charge; sub-type = bonus kind
};

// Skin ids run 0..17 (0 is the skin every player starts with); bonus kinds 0..7.
const int kSkinIdCount = 18;
const int kShopSkinCount = 17;
const int kBonusKindCount = 8;

// Bytes of one item record in a profile file.
const int kShopItemFileSize = 20;
// Bounds of a read item: its price, and its level or lives.
const int kMaxShopPrice = 100000000;
const int kMaxItemLevel = 10000;

struct ShopItem {
  ShopItem() : m_type(IT_SKIN), m_subType(1000), m_level(1), m_price(0), m_closed(0) {}

  void Set(int type, int subType, int price) {
    m_type = type;
    m_subType = subType;
    m_level = 1;
    m_price = price;
    m_closed = 0;
  }

  // The file keeps the fields in another order than memory:
  // subType, type, price, closed, level (little-endian int32 each).
  void ToBytes(unsigned char out[kShopItemFileSize]) const;
  void FromBytes(const unsigned char in[kShopItemFileSize]);
  bool Write(FILE* f) const;  // false when the write failed
  bool Read(FILE* f);         // false on a short read; the record is then unchanged

  // Whether the fields are ones the game can have made (type known, sub-type
  // within its table, level at least 1, price not negative, closed 0 or 1).
  bool IsSound() const;

  int m_type;     // ItemType
  int m_subType;  // skin id, bonus kind, or lives for IT_LIFE
  int m_level;    // skin level; for IT_UPGRADE the level buying it gives
  int m_price;    // in $
  int m_closed;   // 1 = a skin that cannot be bought yet
};

// Shop order of the skins and their prices.
extern const int g_skinIds[kShopSkinCount];
extern const int g_skinPrices[kShopSkinCount];

// Table price of skin ids 1..17, 0 for any other id.
int DefaultSkinPrice(int skinId);

