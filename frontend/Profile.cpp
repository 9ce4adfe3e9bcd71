/*
 * Keeps a player's progress: the state of a new player, its binary form, and the shop rules that
 * change it. Read parses into locals and fills the members only once every check has passed.
 * ApplyPurchase moves a sold record into the inventory or raises it for its next sale. Inserting
 * or removing inventory records shifts the others, so the methods that do it finish by finding
 * m_equippedIndex again from m_selectedSkin.
 */
#include "frontend/Profile.h"

#include <vector>

#include "frontend/BinaryFields.h"

namespace {

// Header words before the inventory count.
const int kHeaderWords = 8;

// The four bonus kinds the shop restocks (Fireball, Ice Blast, Burning Eyes,
// Rock Gun) and their prices.
const int kRestockKinds[4] = {2, 5, 4, 6};
// Runs parallel to kRestockKinds: index 1 is kind 5 at 600.
const int kRestockPrices[4] = {500, 600, 400, 700};

void CopyItems(Array<ShopItem>& to, const Array<ShopItem>& from) {
  to.SetSize(0);
  if (from.GetSize() == 0) return;
  to.SetSize(from.GetSize());
  for (int i = 0; i < from.GetSize(); ++i) to[i] = from[i];
}

void FillItems(Array<ShopItem>& to, const std::vector<ShopItem>& from) {
  to.SetSize(0);
  if (from.empty()) return;
  to.SetSize(static_cast<int>(from.size()));
  for (size_t i = 0; i < from.size(); ++i) to[static_cast<int>(i)] = from[i];
}

// Bytes left between the current position and the end, or -1 when the stream
// cannot tell (then only short reads catch a bad count).
long BytesLeft(FILE* f) {
  long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(f);
  // Reading goes on from the old position, so the jump to the end has to be undone.
  if (std::fseek(f, here, SEEK_SET) != 0 || end < here) return -1;
  return end - here;
}

bool ReadExact(FILE* f, void* to, size_t n) { return std::fread(to, 1, n, f) == n; }

// A count followed by that many records, each record checked.
bool ReadItems(FILE* f, long& left, std::vector<ShopItem>& out) {
  unsigned char word[4];
  if (!ReadExact(f, word, 4)) return false;
  if (left >= 0) left -= 4;
  int32_t count = GetInt32(word);
  if (count < 0) return false;
  // Tested before any record is read. The product is taken in long long because a large count
  // times the record size can overflow 32 bits.
  if (left >= 0 && static_cast<long long>(count) * kShopItemFileSize > left) return false;
  // Without a known size, grow as the records arrive instead of trusting the count.
  for (int32_t i = 0; i < count; ++i) {
    ShopItem item;
    if (!item.Read(f) || !item.IsSound()) return false;
    out.push_back(item);
  }
  // The next list is then measured against what this one left over.
  if (left >= 0) left -= static_cast<long>(count) * kShopItemFileSize;
  return true;
}

}  // namespace

// This is not yet a valid profile: Read would refuse 0 lives and stage 0. SetDefaults, CopyFrom or
// Read has to fill it.
Profile::Profile()
    : m_money(0), m_initialLives(0), m_selectedSkin(0), m_equippedIndex(0), m_reachedStage(0), m_towerFound{0, 0, 0, 0} {}

void Profile::SetDefaults() {
  m_money = 0;
  m_initialLives = 3;
  m_reachedStage = 1;
  for (int& t : m_towerFound) t = 0;

  m_inventory.SetSize(0);
  ShopItem skin;
  skin.Set(IT_SKIN, 0, 0);
  m_inventory.Add(skin);
  m_equippedIndex = 0;
  m_selectedSkin = 0;

  m_shopItems.SetSize(0);
  ShopItem item;
  // The subtype of a life upgrade is the number of lives it gives, so the first offer is one more
  // than the 3 set above.
  item.Set(IT_LIFE, 4, 25000);
  m_shopItems.Add(item);
  item.Set(IT_BONUS, 2, 500);
  m_shopItems.Add(item);
  item.Set(IT_BONUS, 5, 500);
  m_shopItems.Add(item);
  for (int i = 0; i < kShopSkinCount; ++i) {
    item.Set(IT_SKIN, g_skinIds[i], g_skinPrices[i]);
    // The first three skins are on sale at once; the others wait for OpenNextSkin.
    item.m_closed = i < 3 ? 0 : 1;
    m_shopItems.Add(item);
  }
}

void Profile::CopyFrom(const Profile& other) {
  // CopyItems empties its target first, so copying a profile onto itself would lose both lists.
  if (&other == this) return;
  CopyItems(m_inventory, other.m_inventory);
  CopyItems(m_shopItems, other.m_shopItems);
  m_money = other.m_money;
  m_initialLives = other.m_initialLives;
  m_selectedSkin = other.m_selectedSkin;
  m_equippedIndex = other.m_equippedIndex;
  m_reachedStage = other.m_reachedStage;
  for (int i = 0; i < kTowerCount; ++i) m_towerFound[i] = other.m_towerFound[i];
}

bool Profile::Write(FILE* f) const {
  if (!f) return false;
  // Nine words, 36 bytes: the header and the inventory count go out together. Read takes 32 bytes
  // and leaves the count to ReadItems, so the two layouts must change together.
  unsigned char head[kHeaderWords * 4 + 4];
  PutInt32(head + 0, m_money);
  PutInt32(head + 4, m_initialLives);
  PutInt32(head + 8, m_selectedSkin);
  PutInt32(head + 12, m_reachedStage);
  for (int i = 0; i < kTowerCount; ++i) PutInt32(head + 16 + 4 * i, m_towerFound[i]);
  PutInt32(head + 32, m_inventory.GetSize());
  if (std::fwrite(head, 1, sizeof head, f) != sizeof head) return false;
  for (int i = 0; i < m_inventory.GetSize(); ++i)
    if (!m_inventory[i].Write(f)) return false;
  unsigned char count[4];
  PutInt32(count, m_shopItems.GetSize());
  if (std::fwrite(count, 1, 4, f) != 4) return false;
  for (int i = 0; i < m_shopItems.GetSize(); ++i)
    if (!m_shopItems[i].Write(f)) return false;
  return true;
}

bool Profile::Read(FILE* f) {
  if (!f) return false;
  long left = BytesLeft(f);
  unsigned char head[kHeaderWords * 4];
  if (!ReadExact(f, head, sizeof head)) return false;
  if (left >= 0) left -= sizeof head;

  int money = GetInt32(head + 0);
  int lives = GetInt32(head + 4);
  int skin = GetInt32(head + 8);
  int stage = GetInt32(head + 12);
  int towers[kTowerCount];
  for (int i = 0; i < kTowerCount; ++i) {
    towers[i] = GetInt32(head + 16 + 4 * i);
    if (towers[i] != 0 && towers[i] != 1) return false;
  }
  if (money < -kMaxProfileMoney || money > kMaxProfileMoney) return false;
  if (lives < 1 || skin < 0 || skin >= kSkinIdCount || stage < 1 || stage > kStageCount) return false;

  // Both lists are read into temporaries, so damage in the second cannot leave the first one
  // already replaced.
  std::vector<ShopItem> inventory, shop;
  if (!ReadItems(f, left, inventory) || !ReadItems(f, left, shop)) return false;
  // Every player owns at least the starting skin.
  bool ownsSkin = false;
  for (const ShopItem& item : inventory) ownsSkin = ownsSkin || item.m_type == IT_SKIN;
  if (!ownsSkin) return false;

  m_money = money;
  m_initialLives = lives;
  m_selectedSkin = skin;
  m_reachedStage = stage;
  for (int i = 0; i < kTowerCount; ++i) m_towerFound[i] = towers[i];
  FillItems(m_inventory, inventory);
  FillItems(m_shopItems, shop);
  // Needs the inventory and m_selectedSkin in place: it derives the index, which is not in the
  // file, and selects another owned skin if the stored one is not owned.
  RecomputeEquippedIndex();
  FixSkinPrices();
  return true;
}

void Profile::FixSkinPrices() {
  for (int i = 0; i < m_shopItems.GetSize(); ++i) {
    ShopItem& item = m_shopItems[i];
    if (item.m_type != IT_SKIN) continue;
    int price = DefaultSkinPrice(item.m_subType);
    // A skin for which DefaultSkinPrice gives 0 keeps the price it was read with.
    if (price != 0) item.m_price = price;
  }
}

int Profile::ApplyPurchase(int shopIndex) {
  if (shopIndex < 0 || shopIndex >= m_shopItems.GetSize()) return -1;
  ShopItem& item = m_shopItems[shopIndex];
  m_money -= item.m_price;
  int opened = -1;
  switch (item.m_type) {
    case IT_SKIN: {
      // Copied so that the inventory gets the record as it was sold; the shop's own record is
      // rewritten below.
      ShopItem owned = item;
      m_inventory.InsertAt(0, owned);
      m_selectedSkin = owned.m_subType;
      // The shop record becomes the skin's first upgrade.
      ShopItem& offer = m_shopItems[shopIndex];
      offer.m_type = IT_UPGRADE;
      offer.m_level = 2;
      // A skin sold at 10000 comes back as the level 2 upgrade at 5000, and after that sale as
      // level 3 at 10000.
      offer.m_price /= 2;
      opened = OpenNextSkin();
      break;
    }
    case IT_LIFE:
      // The starting record of 4 lives at 25000 sets m_initialLives to 4 and is next offered as 5
      // lives at 32000.
      m_initialLives = item.m_subType;
      item.m_subType += 1;
      item.m_price += 7000;
      break;
    case IT_BONUS: {
      ShopItem owned = item;
      m_inventory.InsertAt(0, owned);
      // The reference item points into this array and must not be used after the removal, hence
      // the copy above.
      m_shopItems.RemoveAt(shopIndex);
      break;
    }
    case IT_UPGRADE:
      SetSkinLevel(item.m_subType, item.m_level);
      item.m_level += 1;
      item.m_price += 5000;
      break;
    default:
      break;
  }
  // A purchase inserted at index 0 has moved the older records back by one.
  RecomputeEquippedIndex();
  return opened;
}

// Opens one closed skin per call, the first in display order. In the starting offer one life and
// two bonus records come before the skins, so the fourth skin is at index 6.
int Profile::OpenNextSkin() {
  for (int i = 0; i < m_shopItems.GetSize(); ++i) {
    ShopItem& item = m_shopItems[i];
    if (item.m_type == IT_SKIN && item.m_closed == 1) {
      item.m_closed = 0;
      return i;
    }
  }
  return -1;
}

void Profile::SetSkinLevel(int skinId, int level) {
  for (int i = 0; i < m_inventory.GetSize(); ++i) {
    ShopItem& item = m_inventory[i];
    if (item.m_type == IT_SKIN && item.m_subType == skinId) item.m_level = level;
  }
}

void Profile::SelectOwnedItem(int index) {
  if (index < 0 || index >= m_inventory.GetSize()) return;
  if (m_inventory[index].m_type != IT_SKIN) return;
  m_equippedIndex = index;
  m_selectedSkin = m_inventory[index].m_subType;
}

void Profile::RecomputeEquippedIndex() {
  int firstSkin = -1;
  for (int i = 0; i < m_inventory.GetSize(); ++i) {
    const ShopItem& item = m_inventory[i];
    if (item.m_type != IT_SKIN) continue;
    if (item.m_subType == m_selectedSkin) {
      m_equippedIndex = i;
      return;
    }
    if (firstSkin < 0) firstSkin = i;
  }
  m_equippedIndex = firstSkin;
  // When no skin is owned, m_selectedSkin keeps its value and only the index becomes -1.
  if (firstSkin >= 0) m_selectedSkin = m_inventory[firstSkin].m_subType;
}

// Purchases go in at index 0, so the first bonus found is the one bought last.
int Profile::FirstOwnedBonus() const {
  for (int i = 0; i < m_inventory.GetSize(); ++i)
    if (m_inventory[i].m_type == IT_BONUS) return i;
  return -1;
}

int Profile::UseFirstOwnedBonus() {
  int index = FirstOwnedBonus();
  if (index < 0) return -1;
  // The kind has to be read before RemoveAt takes the record away.
  int kind = m_inventory[index].m_subType;
  m_inventory.RemoveAt(index);
  RecomputeEquippedIndex();
  return kind;
}

void Profile::RestockBonus(int randomValue) {
  int r = randomValue % 4;
  // The remainder of a negative number is negative in C++: -3 % 4 is -3, which becomes 1 here.
  if (r < 0) r += 4;
  // Avoids repeating the kind now at position 1. If r is 1 and that record has subtype 5, r moves
  // on to 2, which is kind 4 at 400; from 3 it wraps to 0.
  if (m_shopItems.GetSize() >= 2 && m_shopItems[1].m_subType == kRestockKinds[r]) r = (r + 1) % 4;
  ShopItem item;
  item.Set(IT_BONUS, kRestockKinds[r], kRestockPrices[r]);
  // Position 1, or the end of a shorter offer (never leaving a blank record before it).
  m_shopItems.InsertAt(m_shopItems.GetSize() < 1 ? m_shopItems.GetSize() : 1, item);
}
