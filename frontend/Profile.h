// A player's lasting progress: money, owned items, the shop's offer, initial
// lives, the worn skin, the stage reached and the towers found.
#pragma once

#include <cstdio>

#include "engine/framework/Array.h"
#include "frontend/ShopItem.h"

const int kTowerCount = 4;    // Desert, Ice, Dark, Wood
const int kStageCount = 15;
// Most money (either way) a read profile may hold; buying at any price
// cannot wrap it.
const int kMaxProfileMoney = 1000000000;

// Fixed part of the body: the eight header words and the two counts.
const int kProfileFixedSize = 40;

class Profile {
 public:
  Profile();

  // A new player: $0, 3 lives, stage 1, skin 0 owned, the starting offer.
  void SetDefaults();
  void CopyFrom(const Profile& other);

  // The body: money, initial lives, selected skin, reached stage, four tower
  // flags, then the inventory and the shop offer, each as a count and records.
  // Write returns false when a write failed.
  bool Write(FILE* f) const;
  // Read checks every count and field before taking any of it; on a damaged
  // body it returns false and leaves the profile as it was.
  bool Read(FILE* f);
  int BodySize() const { return kProfileFixedSize + kShopItemFileSize * (m_inventory.GetSize() + m_shopItems.GetSize()); }

  // Skin records of the offer always carry the table price.
  void FixSkinPrices();

  // Buys shop record i (the caller has checked the money): the profile part,
  // a life for the running game when it is a life upgrade, then the profile
  // is saved. Returns the shop index of a skin this opened, else -1.
  int BuyItem(int shopIndex);
  // Only the profile part of BuyItem.
  int ApplyPurchase(int shopIndex);

  int OpenNextSkin();
  void SetSkinLevel(int skinId, int level);
  // Wears the skin of inventory record index; any other record is ignored.
  void SelectOwnedItem(int index);
  // Points m_equippedIndex at the record of the selected skin (or, when that
  // skin is not owned, at the first owned skin, which becomes selected); -1
  // when no skin is owned.
  void RecomputeEquippedIndex();

  // Timed power-up: the first owned bonus charge fires in a level.
  int FirstOwnedBonus() const;   // inventory index, -1 when none
  int UseFirstOwnedBonus();      // removes it; returns its kind, -1 when none
  // Puts one bonus item at position 1 of the offer; randomValue picks it.
  void RestockBonus(int randomValue);

  Array<ShopItem> m_inventory;   // newest first
  Array<ShopItem> m_shopItems;   // display order
  int m_money;
  int m_initialLives;
  int m_selectedSkin;
  int m_equippedIndex;           // not stored
  int m_reachedStage;            // 1..15
  int m_towerFound[kTowerCount];

 private:
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
};
