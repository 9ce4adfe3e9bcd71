/*
 * Converts shop items to and from their 20-byte file record, looks up the table price of a skin
 * and judges whether a record's values are plausible. Read and Write move a whole record through a
 * byte buffer, and ToBytes and FromBytes must agree on the offsets. Read accepts whatever values
 * the bytes hold, so a caller has to ask IsSound separately.
 */
#include "frontend/ShopItem.h"

#include "frontend/BinaryFields.h"

const int g_skinIds[kShopSkinCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
const int g_skinPrices[kShopSkinCount] = {15000, 25000, 35000, 30000, 45000, 40000,
                                          35000, 30000, 32000, 25000, 50000, 60000,
                                          90000, 95000, 92000, 140000, 150000};

// The two tables are paired by index: skin id 4 is found at index 3 and costs 30000.
int DefaultSkinPrice(int skinId) {
  for (int i = 0; i < kShopSkinCount; ++i)
    if (g_skinIds[i] == skinId) return g_skinPrices[i];
  return 0;
}

void ShopItem::ToBytes(unsigned char out[kShopItemFileSize]) const {
  PutInt32(out + 0, m_subType);
  PutInt32(out + 4, m_type);
  PutInt32(out + 8, m_price);
  PutInt32(out + 12, m_closed);
  PutInt32(out + 16, m_level);
}

void ShopItem::FromBytes(const unsigned char in[kShopItemFileSize]) {
  m_subType = GetInt32(in + 0);
  m_type = GetInt32(in + 4);
  m_price = GetInt32(in + 8);
  m_closed = GetInt32(in + 12);
  m_level = GetInt32(in + 16);
}

bool ShopItem::Write(FILE* f) const {
  unsigned char bytes[kShopItemFileSize];
  ToBytes(bytes);
  return f && std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
}

bool ShopItem::Read(FILE* f) {
  unsigned char bytes[kShopItemFileSize];
  if (!f || std::fread(bytes, 1, sizeof bytes, f) != sizeof bytes) return false;
  FromBytes(bytes);
  return true;
}

bool ShopItem::IsSound() const {
  // Prices, levels and lives far above any the shop makes would overflow
  // as the shop adds to them.
  if (m_level < 1 || m_level > kMaxItemLevel || m_price < 0 || m_price > kMaxShopPrice ||
      (m_closed != 0 && m_closed != 1))
    return false;
  // What the sub-type may be depends on the type. A default-constructed item fails here, because
  // sub-type 1000 is beyond the skin ids.
  switch (m_type) {
    case IT_SKIN:
    case IT_UPGRADE:
      return m_subType >= 0 && m_subType < kSkinIdCount;
    case IT_BONUS:
      return m_subType >= 0 && m_subType < kBonusKindCount;
    case IT_LIFE:
      return m_subType >= 1 && m_subType <= kMaxItemLevel;
    default:
      return false;
  }
}
