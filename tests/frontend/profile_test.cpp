#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/BinaryFields.h"
#include "frontend/Profile.h"

namespace {

// The body as Profile::Write puts it into a file.
std::vector<unsigned char> BodyOf(const Profile& p) {
  FILE* f = tmpfile();
  EXPECT_NE(f, nullptr);
  EXPECT_TRUE(p.Write(f));
  long size = ftell(f);
  rewind(f);
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  EXPECT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  fclose(f);
  return bytes;
}

// Reads a body through a file, as the game does; extra bytes may follow it.
bool ReadBody(Profile& p, const std::vector<unsigned char>& bytes) {
  FILE* f = tmpfile();
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  rewind(f);
  bool ok = p.Read(f);
  fclose(f);
  return ok;
}

ShopItem Item(int type, int subType, int level, int price, int closed) {
  ShopItem i;
  i.Set(type, subType, price);
  i.m_level = level;
  i.m_closed = closed;
  return i;
}

bool Same(const ShopItem& a, const ShopItem& b) {
  return a.m_type == b.m_type && a.m_subType == b.m_subType && a.m_level == b.m_level && a.m_price == b.m_price &&
         a.m_closed == b.m_closed;
}

int FindShop(const Profile& p, int type, int subType) {
  for (int i = 0; i < p.m_shopItems.GetSize(); ++i)
    if (p.m_shopItems[i].m_type == type && p.m_shopItems[i].m_subType == subType) return i;
  return -1;
}

}  // namespace

TEST(ShopItemRecord, DefaultsAndFileOrder) {
  ShopItem d;
  EXPECT_TRUE(Same(d, Item(IT_SKIN, 1000, 1, 0, 0)));
  EXPECT_FALSE(d.IsSound());  // sub-type 1000 is no skin

  ShopItem u = Item(IT_UPGRADE, 7, 3, 12500, 0);
  unsigned char b[20];
  u.ToBytes(b);
  // subType, type, price, closed, level
  EXPECT_EQ(GetInt32(b + 0), 7);
  EXPECT_EQ(GetInt32(b + 4), IT_UPGRADE);
  EXPECT_EQ(GetInt32(b + 8), 12500);
  EXPECT_EQ(GetInt32(b + 12), 0);
  EXPECT_EQ(GetInt32(b + 16), 3);
  ShopItem back;
  back.FromBytes(b);
  EXPECT_TRUE(Same(back, u));
}

TEST(ShopItemRecord, SkinPriceTable) {
  const int prices[18] = {0,     15000, 25000, 35000, 30000, 45000, 40000,  35000,  30000,
                          32000, 25000, 50000, 60000, 90000, 95000, 92000, 140000, 150000};
  for (int id = 0; id < 18; ++id) EXPECT_EQ(DefaultSkinPrice(id), prices[id]) << id;
  EXPECT_EQ(DefaultSkinPrice(18), 0);
  EXPECT_EQ(DefaultSkinPrice(-1), 0);
}

TEST(ProfileDefaults, NewPlayer) {
  Profile p;
  p.SetDefaults();
  EXPECT_EQ(p.m_money, 0);
  EXPECT_EQ(p.m_initialLives, 3);
  EXPECT_EQ(p.m_reachedStage, 1);
  EXPECT_EQ(p.m_selectedSkin, 0);
  EXPECT_EQ(p.m_equippedIndex, 0);
  for (int t : p.m_towerFound) EXPECT_EQ(t, 0);
  ASSERT_EQ(p.m_inventory.GetSize(), 1);
  EXPECT_TRUE(Same(p.m_inventory[0], Item(IT_SKIN, 0, 1, 0, 0)));

  ASSERT_EQ(p.m_shopItems.GetSize(), 20);
  EXPECT_TRUE(Same(p.m_shopItems[0], Item(IT_LIFE, 4, 1, 25000, 0)));
  EXPECT_TRUE(Same(p.m_shopItems[1], Item(IT_BONUS, 2, 1, 500, 0)));
  EXPECT_TRUE(Same(p.m_shopItems[2], Item(IT_BONUS, 5, 1, 500, 0)));
  for (int id = 1; id <= 17; ++id)
    EXPECT_TRUE(Same(p.m_shopItems[2 + id], Item(IT_SKIN, id, 1, DefaultSkinPrice(id), id >= 4))) << id;
  EXPECT_EQ(p.BodySize(), 40 + 20 * 21);
}

TEST(ProfileBody, LayoutAndRoundTrip) {
  Profile p;
  p.SetDefaults();
  p.m_money = 123456;
  p.m_initialLives = 6;
  p.m_reachedStage = 9;
  p.m_towerFound[1] = 1;
  p.m_towerFound[3] = 1;
  p.ApplyPurchase(FindShop(p, IT_SKIN, 2));
  p.ApplyPurchase(FindShop(p, IT_BONUS, 5));
  p.ApplyPurchase(FindShop(p, IT_UPGRADE, 2));
  const int n = p.m_inventory.GetSize(), m = p.m_shopItems.GetSize();
  ASSERT_EQ(n, 3);

  std::vector<unsigned char> b = BodyOf(p);
  ASSERT_EQ(b.size(), static_cast<size_t>(40 + 20 * (n + m)));
  EXPECT_EQ(GetInt32(&b[0]), p.m_money);
  EXPECT_EQ(GetInt32(&b[4]), 6);
  EXPECT_EQ(GetInt32(&b[8]), 2);   // selected skin
  EXPECT_EQ(GetInt32(&b[12]), 9);
  EXPECT_EQ(GetInt32(&b[16]), 0);
  EXPECT_EQ(GetInt32(&b[20]), 1);
  EXPECT_EQ(GetInt32(&b[24]), 0);
  EXPECT_EQ(GetInt32(&b[28]), 1);
  EXPECT_EQ(GetInt32(&b[32]), n);
  // Inventory newest first: the bonus, then skin 2 at level 2, then skin 0.
  EXPECT_EQ(GetInt32(&b[36 + 0]), 5);
  EXPECT_EQ(GetInt32(&b[36 + 4]), IT_BONUS);
  EXPECT_EQ(GetInt32(&b[36 + 20 + 0]), 2);
  EXPECT_EQ(GetInt32(&b[36 + 20 + 16]), 2);
  EXPECT_EQ(GetInt32(&b[36 + 20 * n]), m);
  EXPECT_EQ(GetInt32(&b[40 + 20 * n + 4]), IT_LIFE);  // first shop record's type

  Profile back;
  ASSERT_TRUE(ReadBody(back, b));
  EXPECT_EQ(BodyOf(back), b);
  EXPECT_EQ(back.m_equippedIndex, 1);  // not stored: found again from the skin
  EXPECT_EQ(back.m_selectedSkin, 2);
}

TEST(ProfileBody, ReadTakesTablePricesForSkinsOnly) {
  Profile p;
  p.SetDefaults();
  p.m_shopItems[FindShop(p, IT_SKIN, 3)].m_price = 1;      // an older price list
  p.ApplyPurchase(FindShop(p, IT_SKIN, 1));
  p.m_shopItems[FindShop(p, IT_UPGRADE, 1)].m_price = 9999;  // upgrades keep theirs
  p.m_shopItems[0].m_price = 777;
  Profile back;
  ASSERT_TRUE(ReadBody(back, BodyOf(p)));
  EXPECT_EQ(back.m_shopItems[FindShop(back, IT_SKIN, 3)].m_price, 35000);
  EXPECT_EQ(back.m_shopItems[FindShop(back, IT_UPGRADE, 1)].m_price, 9999);
  EXPECT_EQ(back.m_shopItems[0].m_price, 777);
}

TEST(ProfileBody, DamagedBodiesAreRefusedAndChangeNothing) {
  Profile good;
  good.SetDefaults();
  good.ApplyPurchase(1);  // own a bonus too
  const std::vector<unsigned char> body = BodyOf(good);
  const int n = good.m_inventory.GetSize();
  auto with = [&](int offset, int value) {
    std::vector<unsigned char> b = body;
    PutInt32(&b[offset], value);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"header only", std::vector<unsigned char>(body.begin(), body.begin() + 20)},
      {"cut in the shop", std::vector<unsigned char>(body.begin(), body.end() - 7)},
      {"negative inventory count", with(32, -1)},
      {"inventory count past the end", with(32, 1000000)},
      {"huge shop count", with(36 + 20 * n, 0x7FFFFFFF)},
      {"negative shop count", with(36 + 20 * n, -5)},
      {"selected skin 18", with(8, 18)},
      {"negative selected skin", with(8, -1)},
      {"stage 0", with(12, 0)},
      {"stage 16", with(12, 16)},
      {"tower flag 2", with(24, 2)},
      {"no lives", with(4, 0)},
      {"unknown item type", with(36 + 4, 9)},
      {"bonus kind 8", with(36 + 0, 8)},
      {"skin id 18 in the shop", with(40 + 20 * n + 20 * 5, 18)},
      {"closed flag 3", with(40 + 20 * n + 12, 3)},
      {"level 0", with(36 + 20 + 16, 0)},
      {"negative price", with(40 + 20 * n + 8, -10)},
      // Found by fuzzing: buying at these wrapped the money or the offer.
      {"money far below zero", with(0, -2147483000)},
      {"money beyond any game", with(0, 0x7FFFFFF0)},
      {"price beyond any shop", with(40 + 20 * n + 8, 0x7FFFFFFF)},
      {"lives offer beyond any count", with(40 + 20 * n, 0x7FFFFFFF)},
      {"level beyond any upgrade", with(36 + 20 + 16, 0x7FFFFFFF)},
      {"garbage", std::vector<unsigned char>(body.size(), 0xA5)},
  };
  for (const Case& c : cases) {
    Profile p;
    p.SetDefaults();
    p.m_money = 42;
    EXPECT_FALSE(ReadBody(p, c.bytes)) << c.what;
    EXPECT_EQ(p.m_money, 42) << c.what;
    EXPECT_EQ(p.m_shopItems.GetSize(), 20) << c.what;
  }
  // An inventory without any skin cannot be a player's.
  Profile noSkin;
  noSkin.SetDefaults();
  noSkin.m_inventory[0] = Item(IT_BONUS, 2, 1, 500, 0);
  Profile p;
  EXPECT_FALSE(ReadBody(p, BodyOf(noSkin)));
  // Counts are checked against the file, but a body followed by more data
  // (the saved game) reads fine.
  std::vector<unsigned char> longer = body;
  longer.resize(body.size() + 100, 0);
  EXPECT_TRUE(ReadBody(p, longer));
}

TEST(ProfileBody, EquippedIndexNeverPointsAtABonusOrPastTheEnd) {
  Profile p;
  p.SetDefaults();
  p.ApplyPurchase(FindShop(p, IT_SKIN, 1));  // inventory: skin1, skin0
  p.ApplyPurchase(FindShop(p, IT_BONUS, 2));  // bonus, skin1, skin0
  EXPECT_EQ(p.m_equippedIndex, 1);
  p.SelectOwnedItem(0);  // a bonus record cannot be worn
  EXPECT_EQ(p.m_equippedIndex, 1);
  EXPECT_EQ(p.m_selectedSkin, 1);
  p.SelectOwnedItem(3);
  p.SelectOwnedItem(-1);
  EXPECT_EQ(p.m_equippedIndex, 1);
  p.SelectOwnedItem(2);
  EXPECT_EQ(p.m_equippedIndex, 2);
  EXPECT_EQ(p.m_selectedSkin, 0);

  // A file whose selected skin is not owned wears the first owned skin.
  Profile q;
  q.CopyFrom(p);
  q.m_selectedSkin = 9;
  Profile back;
  ASSERT_TRUE(ReadBody(back, BodyOf(q)));
  EXPECT_EQ(back.m_selectedSkin, 1);
  EXPECT_EQ(back.m_equippedIndex, 1);
}

TEST(ProfileBuy, EachItemType) {
  Profile p;
  p.SetDefaults();
  p.m_money = 100000;

  // Skin 1: worn at once, its record turns into the upgrade, skin 4 opens.
  int i = FindShop(p, IT_SKIN, 1);
  EXPECT_EQ(p.ApplyPurchase(i), FindShop(p, IT_SKIN, 4));
  EXPECT_EQ(p.m_money, 85000);
  EXPECT_TRUE(Same(p.m_inventory[0], Item(IT_SKIN, 1, 1, 15000, 0)));
  EXPECT_EQ(p.m_selectedSkin, 1);
  EXPECT_EQ(p.m_equippedIndex, 0);
  EXPECT_TRUE(Same(p.m_shopItems[i], Item(IT_UPGRADE, 1, 2, 7500, 0)));
  EXPECT_EQ(p.m_shopItems[FindShop(p, IT_SKIN, 4)].m_closed, 0);
  EXPECT_EQ(p.m_shopItems[FindShop(p, IT_SKIN, 5)].m_closed, 1);

  // Upgrade: the owned skin's level, then the next upgrade costs 5000 more.
  EXPECT_EQ(p.ApplyPurchase(i), -1);
  EXPECT_EQ(p.m_money, 77500);
  EXPECT_EQ(p.m_inventory[0].m_level, 2);
  EXPECT_TRUE(Same(p.m_shopItems[i], Item(IT_UPGRADE, 1, 3, 12500, 0)));

  // Life upgrade: initial lives 4, the next one gives 5 for $32000.
  EXPECT_EQ(p.ApplyPurchase(0), -1);
  EXPECT_EQ(p.m_initialLives, 4);
  EXPECT_TRUE(Same(p.m_shopItems[0], Item(IT_LIFE, 5, 1, 32000, 0)));
  EXPECT_EQ(p.m_money, 52500);

  // Bonus: leaves the shop, joins the inventory in front of the worn skin.
  int shopBefore = p.m_shopItems.GetSize();
  EXPECT_EQ(p.ApplyPurchase(1), -1);
  EXPECT_EQ(p.m_shopItems.GetSize(), shopBefore - 1);
  EXPECT_TRUE(Same(p.m_inventory[0], Item(IT_BONUS, 2, 1, 500, 0)));
  EXPECT_EQ(p.m_equippedIndex, 1);
  EXPECT_EQ(p.m_selectedSkin, 1);
  EXPECT_EQ(p.ApplyPurchase(1), -1);  // Ice Blast, now at index 1
  EXPECT_EQ(FindShop(p, IT_BONUS, 2), -1);
  EXPECT_EQ(FindShop(p, IT_BONUS, 5), -1);
  EXPECT_EQ(p.m_equippedIndex, 2);
  EXPECT_EQ(p.m_money, 51500);

  // Money is not tested here: the shop screen does that first.
  p.m_money = 0;
  p.ApplyPurchase(FindShop(p, IT_SKIN, 2));
  EXPECT_EQ(p.m_money, -25000);
  // An index outside the offer buys nothing.
  EXPECT_EQ(p.ApplyPurchase(-1), -1);
  EXPECT_EQ(p.ApplyPurchase(p.m_shopItems.GetSize()), -1);
  EXPECT_EQ(p.m_money, -25000);
}

TEST(ProfileBuy, SkinsOpenOneByOneInShopOrder) {
  Profile p;
  p.SetDefaults();
  // Each purchase opens the next closed skin: 4, 5, ... 17, then none.
  for (int expected = 4; expected <= 17; ++expected) {
    int i = -1;
    for (int k = 0; k < p.m_shopItems.GetSize(); ++k)
      if (p.m_shopItems[k].m_type == IT_SKIN && !p.m_shopItems[k].m_closed) i = k;
    ASSERT_GE(i, 0);
    int opened = p.ApplyPurchase(i);
    ASSERT_GE(opened, 0);
    EXPECT_EQ(p.m_shopItems[opened].m_subType, expected);
  }
  int left = 0;
  for (int k = 0; k < p.m_shopItems.GetSize(); ++k) left += p.m_shopItems[k].m_type == IT_SKIN;
  EXPECT_EQ(left, 3);  // the last three open skins, nothing closed behind them
  EXPECT_EQ(p.ApplyPurchase(FindShop(p, IT_SKIN, 17)), -1);
  EXPECT_EQ(p.m_inventory.GetSize(), 16);
  EXPECT_EQ(p.m_selectedSkin, 17);
  EXPECT_EQ(p.m_equippedIndex, 0);
}

TEST(ProfileTimedBonus, ChargesFireInOrderAndTheShopRestocks) {
  Profile p;
  p.SetDefaults();
  p.ApplyPurchase(FindShop(p, IT_SKIN, 1));
  p.ApplyPurchase(FindShop(p, IT_BONUS, 2));
  p.ApplyPurchase(FindShop(p, IT_BONUS, 5));  // inventory: Ice, Fire, skin1, skin0
  ASSERT_EQ(p.m_equippedIndex, 2);
  EXPECT_EQ(p.FirstOwnedBonus(), 0);
  EXPECT_EQ(p.UseFirstOwnedBonus(), 5);
  EXPECT_EQ(p.m_equippedIndex, 1);
  EXPECT_EQ(p.UseFirstOwnedBonus(), 2);
  EXPECT_EQ(p.m_equippedIndex, 0);
  EXPECT_EQ(p.FirstOwnedBonus(), -1);
  EXPECT_EQ(p.UseFirstOwnedBonus(), -1);
  EXPECT_EQ(p.m_inventory.GetSize(), 2);

  // Restock: rand() % 4 picks Fireball 500, Ice Blast 600, Burning Eyes 400
  // or Rock Gun 700 at position 1; a kind already at position 1 gives the next.
  struct Case {
    int random;
    int secondSubType;
    int kind;
    int price;
  } cases[] = {
      {0, 99, 2, 500}, {1, 99, 5, 600}, {2, 99, 4, 400}, {7, 99, 6, 700},
      {0, 2, 5, 600},  {3, 6, 2, 500},  {2, 4, 6, 700},
  };
  for (const Case& c : cases) {
    Profile s;
    s.SetDefaults();
    s.m_shopItems[1].m_subType = c.secondSubType;
    int before = s.m_shopItems.GetSize();
    s.RestockBonus(c.random);
    ASSERT_EQ(s.m_shopItems.GetSize(), before + 1);
    EXPECT_TRUE(Same(s.m_shopItems[1], Item(IT_BONUS, c.kind, 1, c.price, 0))) << c.random << " " << c.secondSubType;
  }
  // An empty offer gets the item as its only record, never a blank one before it.
  Profile e;
  e.SetDefaults();
  e.m_shopItems.SetSize(0);
  e.RestockBonus(1);
  ASSERT_EQ(e.m_shopItems.GetSize(), 1);
  EXPECT_TRUE(Same(e.m_shopItems[0], Item(IT_BONUS, 5, 1, 600, 0)));
}
