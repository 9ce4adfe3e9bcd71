/*
 * Tests how the session's profile travels to and from its file under _save and how item names are
 * built. Each profile test sets up the global g_session, saves, loads or buys through it, then
 * compares the bytes on disk with what Profile::Write produces for the same profile. Damaged
 * files, a save killed midway and unusable player names are covered as well. Because g_session
 * outlives a test, the fixture sets name and profile before each one and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "TempGameFolder.h"
#include "frontend/ItemNames.h"
#include "frontend/ProfileFile.h"
#include "game/session/GameSession.h"

namespace {

// Gives the exact bytes a saved file should hold, so tests can compare whole files instead of
// single fields. The size is the write position after Write, which is why ftell has to come before
// rewind.
std::vector<unsigned char> BodyOf(const Profile& p) {
  FILE* f = tmpfile();
  p.Write(f);
  long size = ftell(f);
  rewind(f);
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  EXPECT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  fclose(f);
  return bytes;
}

// Returns the index of the first matching offer, or -1. Purchases take an index, and indexes shift
// when a bonus leaves the shop, so look it up again after buying.
int FindShop(const Profile& p, int type, int subType) {
  for (int i = 0; i < p.m_shopItems.GetSize(); ++i)
    if (p.m_shopItems[i].m_type == type && p.m_shopItems[i].m_subType == subType) return i;
  return -1;
}

}  // namespace

class ProfileFile : public TempGameFolder {
 protected:
  void SetUp() override {
    TempGameFolder::SetUp();
    // The blank is deliberate: this name maps to Player_One.pla, the path used throughout.
    g_session.m_playerName = "Player One";
    g_session.m_profile.SetDefaults();
    g_session.m_lives = 3;
  }
  void TearDown() override {
    g_session.m_playerName = "";
    g_session.m_profile.SetDefaults();
  }
};

TEST_F(ProfileFile, PathTurnsBlanksIntoUnderscores) {
  EXPECT_STREQ(GetProfilePath().c_str(), "_save\\Player_One.pla");
  EXPECT_STREQ(GetProfilePath("A B C").c_str(), "_save\\A_B_C.pla");
}

TEST_F(ProfileFile, SaveAndLoadRoundTrip) {
  Profile& p = g_session.m_profile;
  p.m_money = 50000;
  // Skin 3 costs 35000, so 50000 - 35000 leaves the 15000 expected after loading. Its shop record
  // turns into an upgrade in place, so the shop keeps 20 records while the inventory grows to 2.
  p.ApplyPurchase(FindShop(p, IT_SKIN, 3));
  p.m_towerFound[2] = 1;
  g_session.SaveProfile();
  std::vector<unsigned char> file = ReadAll("_save/Player_One.pla");
  EXPECT_EQ(file, BodyOf(p));
  // 40 fixed bytes plus 20 for each of the 22 records: 480.
  EXPECT_EQ(file.size(), static_cast<size_t>(40 + 20 * (2 + 20)));
  EXPECT_TRUE(SaveFilesStartingWith("Player_One.pla.").empty());  // no temporary left

  // Another player without a file gets the defaults.
  g_session.m_playerName = "Nobody";
  g_session.LoadProfile();
  EXPECT_EQ(p.m_money, 0);
  EXPECT_EQ(p.m_inventory.GetSize(), 1);

  // The underscore spelling shares the file.
  g_session.m_playerName = "Player_One";
  g_session.LoadProfile();
  EXPECT_EQ(p.m_money, 15000);
  EXPECT_EQ(p.m_selectedSkin, 3);
  // The index is not stored; it is found again from the selected skin, which the purchase put at
  // the front of the inventory.
  EXPECT_EQ(p.m_equippedIndex, 0);
  EXPECT_EQ(p.m_towerFound[2], 1);
  EXPECT_EQ(BodyOf(p), file);

  g_session.DeleteProfile();
  EXPECT_FALSE(Exists("_save/Player_One.pla"));
  g_session.DeleteProfile();  // a missing file is no error
}

TEST_F(ProfileFile, DamagedFileGivesDefaultsAndIsKeptAside) {
  Profile& p = g_session.m_profile;
  p.m_money = 1234;
  g_session.SaveProfile();
  const std::vector<unsigned char> good = ReadAll("_save/Player_One.pla");
  std::vector<unsigned char> longer = good;
  // Profile::Read accepts a body with data after it, so refusing this extra byte depends on the
  // profile file's own length check.
  longer.push_back(7);
  const std::vector<unsigned char> cases[] = {
      std::vector<unsigned char>(good.begin(), good.begin() + 30),   // truncated
      std::vector<unsigned char>(good.begin(), good.end() - 1),
      longer,                                                        // oversized
      std::vector<unsigned char>(good.size(), 0xEE),                 // garbage
      std::vector<unsigned char>(),
  };
  int kept = 0;
  for (const auto& damaged : cases) {
    WriteAll("_save/Player_One.pla", damaged);
    // A refused Read leaves the profile unchanged, so 999 would survive unless LoadProfile sets
    // the defaults itself.
    p.m_money = 999;
    g_session.LoadProfile();
    EXPECT_EQ(p.m_money, 0) << damaged.size();
    EXPECT_EQ(p.m_shopItems.GetSize(), 20);
    // Each damaged copy is kept under its own name; none replaces another.
    ++kept;
    // The first copy ends in .damaged, the second in .damaged.2, the fifth in .damaged.5.
    std::string copy = "_save/Player_One.pla.damaged" + (kept == 1 ? std::string() : "." + std::to_string(kept));
    EXPECT_EQ(ReadAll(copy), damaged);
    EXPECT_FALSE(Exists("_save/Player_One.pla"));  // not overwritten behind the player's back
  }
  std::vector<unsigned char> log = ReadAll("_save/log.txt");
  EXPECT_NE(std::string(log.begin(), log.end()).find("Player_One.pla"), std::string::npos);

  // The next save writes a fresh file; the damaged copy stays.
  g_session.SaveProfile();
  // A default profile has 1 inventory and 20 shop records: 40 + 20 * 21 = 460.
  EXPECT_EQ(ReadAll("_save/Player_One.pla").size(), 460u);
  EXPECT_TRUE(Exists("_save/Player_One.pla.damaged"));
}

TEST_F(ProfileFile, SaveKilledHalfWayLeavesTheOldFile) {
  Profile& p = g_session.m_profile;
  p.m_money = 777;
  g_session.SaveProfile();
  const std::vector<unsigned char> before = ReadAll("_save/Player_One.pla");
  int sig = RunKilledMidWrite(100, [] {
    g_session.m_profile.m_money = 1;
    g_session.SaveProfile();
  });
  // This signal means a write passed the file size limit, which proves the save died while writing
  // rather than never starting.
  EXPECT_EQ(sig, SIGXFSZ);
  EXPECT_EQ(ReadAll("_save/Player_One.pla"), before);
  g_session.LoadProfile();
  EXPECT_EQ(p.m_money, 777);
}

TEST_F(ProfileFile, NamesThatLeaveTheFolderAreNotUsed) {
  g_session.m_playerName = "../../escape";
  g_session.m_profile.m_money = 5;
  g_session.SaveProfile();
  EXPECT_FALSE(Exists("escape.pla"));
  EXPECT_FALSE(Exists("../escape.pla"));
  g_session.LoadProfile();
  // The 5 set above must give way to the default 0.
  EXPECT_EQ(g_session.m_profile.m_money, 0);
  g_session.m_playerName = "";
  g_session.SaveProfile();
  EXPECT_FALSE(Exists("_save/.pla"));
}

TEST_F(ProfileFile, BuyingSavesAndALifeReachesTheRunningGame) {
  Profile& p = g_session.m_profile;
  p.m_money = 30000;
  EXPECT_EQ(p.BuyItem(0), -1);  // life upgrade
  EXPECT_EQ(g_session.m_lives, 4);
  EXPECT_EQ(p.m_initialLives, 4);
  EXPECT_EQ(ReadAll("_save/Player_One.pla"), BodyOf(p));

  // After the 25000 life upgrade only 5000 is left, and skin 1 costs 15000. The purchase still
  // goes through, since the balance is tested by the shop screen beforehand.
  int opened = p.BuyItem(FindShop(p, IT_SKIN, 1));
  EXPECT_EQ(opened, FindShop(p, IT_SKIN, 4));
  EXPECT_EQ(g_session.m_lives, 4);  // only life upgrades add a life
  EXPECT_EQ(ReadAll("_save/Player_One.pla"), BodyOf(p));
  EXPECT_EQ(p.BuyItem(99), -1);
}

TEST_F(ProfileFile, ItemNamesAreCopies) {
  g_session.m_skinNames.SetSize(0);
  for (int i = 0; i < 18; ++i) {
    char line[32];
    snprintf(line, sizeof line, i == 5 ? "%%s%%n Skin%d" : "Skin%d", i);
    g_session.m_skinNames.Add(String(line));
  }
  String a = GetItemName(IT_UPGRADE, 2, 3);
  String b = GetItemName(IT_LIFE, 5, 1);
  EXPECT_STREQ(a.c_str(), "Skin2 Upgrade 3");  // still intact after the next call
  EXPECT_STREQ(b.c_str(), "Life Upgrade 5");
  EXPECT_STREQ(GetItemName(IT_SKIN, 17, 1).c_str(), "Skin17");
  EXPECT_STREQ(GetItemName(IT_BONUS, 7, 1).c_str(), "Rainbow Gems");
  EXPECT_STREQ(GetItemName(IT_BONUS, 3, 1).c_str(), "Eagle Eye");
  EXPECT_STREQ(GetItemName(9, 0, 1).c_str(), "Unknown Item");
  // A skin name is text, never a format.
  EXPECT_STREQ(GetItemName(IT_UPGRADE, 5, 2).c_str(), "%s%n Skin5 Upgrade 2");
  // Ids without a line have no name.
  EXPECT_STREQ(GetSkinName(18), "");
  EXPECT_STREQ(GetSkinName(-1), "");
  EXPECT_STREQ(GetBonusName(8), "");
  // With three lines left, id 4 is within the usual 0 to 17 but has no text, so the lookup must
  // follow the current table size.
  g_session.m_skinNames.SetSize(3);
  EXPECT_STREQ(GetSkinName(4), "");
  g_session.m_skinNames.SetSize(0);
}
