#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TempGameFolder.h"
#include "engine/framework/GameRandom.h"
#include "frontend/BinaryFields.h"
#include "frontend/Records.h"

namespace {

const char* const kNames[7] = {"Emerald", "Golden", "Ruby", "Sapphire", "Amethyst", "Titan", "Silver"};
const int kVisibleScores[12] = {1000000, 750000, 500000, 425000, 345000, 225000,
                                150000,  100000, 75000,  50000,  35000,  15000};

// A scripted decision stream: 0, 1, 2, ... so names and random scores are known.
int g_next = 0;
int CountingRand() { return g_next++; }

struct ScriptedRand {
  ScriptedRand() {
    g_next = 0;
    SetGameRandHook(CountingRand);
  }
  ~ScriptedRand() { SetGameRandHook(nullptr); }
};

std::unique_ptr<Records> FreshRecords() {
  std::unique_ptr<Records> r(new Records);
  r->SetDefaults();
  return r;
}

std::vector<unsigned char> Bytes(const Records& r) {
  std::vector<unsigned char> b(kRecordsFileSize);
  r.ToBytes(b.data());
  return b;
}

int RowsNamed(const RecordEntry* table, int rows, const char* name) {
  int n = 0;
  for (int i = 0; i < rows; ++i) n += std::strcmp(table[i].m_name, name) == 0;
  return n;
}

}  // namespace

TEST(RecordsLayout, FieldsLandAtTheirOffsets) {
  auto r = FreshRecords();
  r->m_levels[1].m_bestScores[0].SetName("Ann");
  r->m_levels[1].m_bestScores[0].m_score = 1234;
  r->m_levels[199].m_bestTimes[2].SetName("Bob");
  r->m_levels[199].m_bestTimes[2].m_score = 77;
  r->m_levels[199].m_bestTimes[2].m_inGame = 1;
  r->m_levels[199].m_bestTimes[2].m_reserved[4] = 0xAB;
  r->m_levels[199].m_bestTimes[2].m_level = 0xCD;
  r->m_highscores[29].m_score = 0x01020304;
  r->m_spareTable[0].SetName("Spare");
  r->m_challenge[3][29].m_level = 42;
  r->m_highscoreCount = 17;
  r->m_defaultsOnly = 0;
  std::vector<unsigned char> b = Bytes(*r);
  ASSERT_EQ(b.size(), 63488u);

  EXPECT_STREQ(reinterpret_cast<const char*>(&b[276 * 1]), "Ann");
  EXPECT_EQ(GetInt32(&b[276 * 1 + 32]), 1234);
  const int bob = 276 * 199 + 138 + 2 * 46;
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[bob]), "Bob");
  EXPECT_EQ(GetInt32(&b[bob + 32]), 77);
  EXPECT_EQ(GetInt32(&b[bob + 36]), 1);
  EXPECT_EQ(b[bob + 44], 0xAB);
  EXPECT_EQ(b[bob + 45], 0xCD);
  EXPECT_EQ(GetInt32(&b[0xD7A0 + 29 * 46 + 32]), 0x01020304);
  EXPECT_EQ(b[0xD7A0 + 29 * 46 + 32], 0x04);  // little-endian
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[0xDD04]), "Spare");
  EXPECT_EQ(b[0xE268 + (3 * 30 + 29) * 46 + 45], 42);
  EXPECT_EQ(GetInt32(&b[0xF7F8]), 17);
  EXPECT_EQ(GetInt32(&b[0xF7FC]), 0);
  // An empty best-times row holds the largest time.
  EXPECT_EQ(GetInt32(&b[276 * 5 + 138 + 32]), 0x7FFFFFFF);
}

TEST(RecordsLayout, RoundTripIsByteForByte) {
  auto r = FreshRecords();
  r->SubmitHighscore(600000, "Ann", 1);
  r->SubmitLevelTime(7, 95, "Bob");
  r->SubmitLevelScore(105, 42000, "Cy");
  int row = r->SubmitChallengeScore(2, 60000, "Dee");
  r->m_challenge[2][row].m_level = 9;
  r->m_levels[0].m_bestScores[1].m_reserved[2] = 5;  // unused parts survive too
  std::vector<unsigned char> first = Bytes(*r);

  Records back;
  ASSERT_TRUE(back.FromBytes(first.data(), static_cast<long>(first.size())));
  EXPECT_EQ(Bytes(back), first);
  EXPECT_EQ(back.m_challenge[2][row].m_level, 9);
}

TEST(RecordsDefaults, FreshContents) {
  ScriptedRand script;
  std::unique_ptr<Records> r(new Records);
  g_next = 0;
  r->SetDefaults();
  EXPECT_EQ(r->m_highscoreCount, 12);
  EXPECT_EQ(r->m_defaultsOnly, 1);
  // Rows 0..11: a name drawn with rand() % 7 each, fixed scores.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(r->m_highscores[i].m_score, kVisibleScores[i]) << i;
    EXPECT_STREQ(r->m_highscores[i].m_name, kNames[i % 7]) << i;
    EXPECT_EQ(r->m_highscores[i].m_inGame, 0);
  }
  // Row 12 draws its name (value 12), then its score (value 13).
  EXPECT_STREQ(r->m_highscores[12].m_name, kNames[12 % 7]);
  EXPECT_EQ(r->m_highscores[12].m_score, (13 % 10 + 1200) * 50);
  EXPECT_EQ(r->m_highscores[29].m_score, ((12 + 2 * 17 + 1) % 10 + 2900) * 50);
  // The spare table is drawn after the main one, the same way.
  EXPECT_EQ(r->m_spareTable[0].m_score, 1000000);
  EXPECT_STREQ(r->m_spareTable[0].m_name, kNames[(12 + 2 * 18) % 7]);

  for (int l = 0; l < kRecordLevels; ++l)
    for (int k = 0; k < 3; ++k) {
      EXPECT_STREQ(r->m_levels[l].m_bestScores[k].m_name, "---");
      EXPECT_EQ(r->m_levels[l].m_bestScores[k].m_score, 0);
      EXPECT_STREQ(r->m_levels[l].m_bestTimes[k].m_name, "---");
      EXPECT_EQ(r->m_levels[l].m_bestTimes[k].m_score, 0x7FFFFFFF);
    }

  const char* medals[5] = {"Titan", "Diamond", "Golden", "Silver", "Bronze"};
  const int medalScores[5] = {100000, 75000, 50000, 25000, 10000};
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_STREQ(r->m_challenge[t][i].m_name, medals[i]);
      EXPECT_EQ(r->m_challenge[t][i].m_score, medalScores[i]);
      EXPECT_EQ(r->m_challenge[t][i].m_level, 13 - 3 * i);
    }
    EXPECT_STREQ(r->m_challenge[t][5].m_name, "---");
  }
  RecordEntry other;
  other.SetTowerMedal(7);
  EXPECT_STREQ(other.m_name, "---");
  EXPECT_EQ(other.m_score, 0);
  EXPECT_EQ(other.m_level, 1);
}

TEST(RecordsSubmit, PlacesScoresBelowEqualOnes) {
  struct Case {
    int score;
    int expectedRow;
  } cases[] = {
      {15000, -1},     // equal to the lowest visible row: stays out
      {14999, -1},
      {15001, 11},     // the old last row drops out
      {500000, 3},     // equal to a middle row: goes below it
      {2000000, 0},
  };
  for (const Case& c : cases) {
    auto r = FreshRecords();
    int row = r->SubmitScore(c.score, "Ann", r->m_highscores, 12, 0);
    EXPECT_EQ(row, c.expectedRow) << c.score;
    if (row < 0) {
      EXPECT_EQ(RowsNamed(r->m_highscores, 12, "Ann"), 0);
      EXPECT_EQ(r->m_defaultsOnly, 1);
      continue;
    }
    EXPECT_STREQ(r->m_highscores[row].m_name, "Ann");
    EXPECT_EQ(r->m_highscores[row].m_score, c.score);
    EXPECT_EQ(r->m_defaultsOnly, 0);
    if (row < 11) {
      EXPECT_EQ(r->m_highscores[11].m_score, kVisibleScores[10]);  // pushed down one
    }
    EXPECT_NE(r->m_highscores[11].m_score, 15000);  // the old last row is gone
    for (int i = 0; i + 1 < 12; ++i) EXPECT_GE(r->m_highscores[i].m_score, r->m_highscores[i + 1].m_score);
    // Rows past the twelfth are untouched.
    EXPECT_EQ(r->m_highscores[12].m_score / 50 / 100, 12);
  }
}

TEST(RecordsSubmit, ProvisionalRowIsUpdatedAndResorted) {
  auto r = FreshRecords();
  // Save and quit with 300000 points: a provisional row below 345000.
  int row = r->SubmitHighscore(300000, "Ann", 1);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(r->m_highscores[5].m_inGame, 1);
  // Another level won with 450000: the same row moves up past 425000.
  row = r->SubmitHighscore(450000, "Ann", 1);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(RowsNamed(r->m_highscores, 12, "Ann"), 1);
  EXPECT_EQ(r->m_highscores[3].m_score, 450000);
  EXPECT_EQ(r->m_highscores[4].m_score, 425000);
  // Game over: that row becomes final, no second row appears.
  row = r->SubmitHighscore(450000, "Ann", 0);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(RowsNamed(r->m_highscores, 12, "Ann"), 1);
  EXPECT_EQ(r->m_highscores[3].m_inGame, 0);
  // A final row is never updated: the next game gets its own row.
  row = r->SubmitHighscore(460000, "Ann", 1);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(RowsNamed(r->m_highscores, 12, "Ann"), 2);
}

TEST(RecordsSubmit, UpdatedRowStaysBelowAnEqualScore) {
  auto r = FreshRecords();
  EXPECT_EQ(r->SubmitHighscore(100, "Ann", 1), -1);  // too low for the table
  r->SubmitHighscore(200000, "Ann", 1);
  // Raised to exactly 500000: it moves up but stays below the old 500000 row.
  EXPECT_EQ(r->SubmitHighscore(500000, "Ann", 1), 3);
  EXPECT_STRNE(r->m_highscores[2].m_name, "Ann");
  // Names are compared exactly.
  EXPECT_EQ(r->SubmitHighscore(600000, "ann", 1), 2);
  EXPECT_EQ(RowsNamed(r->m_highscores, 12, "Ann"), 1);
}

TEST(RecordsSubmit, SortKeepsTheOlderOfEqualRowsAbove) {
  RecordEntry rows[5];
  const char* names[5] = {"a", "b", "c", "d", "e"};
  const int scores[5] = {10, 30, 10, 30, 20};
  for (int i = 0; i < 5; ++i) {
    rows[i].SetName(names[i]);
    rows[i].m_score = scores[i];
  }
  SortScoreTable(rows, 5);
  const char* expected[5] = {"b", "d", "e", "a", "c"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(rows[i].m_name, expected[i]) << i;
  // Only the rows in use are sorted.
  RecordEntry two[3];
  two[0].m_score = 1;
  two[1].m_score = 2;
  two[2].m_score = 3;
  SortScoreTable(two, 2);
  EXPECT_EQ(two[0].m_score, 2);
  EXPECT_EQ(two[2].m_score, 3);
}

TEST(RecordsChallenge, ScoreBeatingSilverTakesRowThree) {
  auto r = FreshRecords();
  int row = r->SubmitChallengeScore(1, 30000, "Ann");
  EXPECT_EQ(row, 3);
  // The new row keeps the level byte of the row it took until the wave is stored.
  EXPECT_EQ(r->m_challenge[1][3].m_level, 4);
  r->m_challenge[1][row].m_level = 6;
  EXPECT_STREQ(r->m_challenge[1][4].m_name, "Silver");
  EXPECT_EQ(r->m_challenge[1][4].m_level, 4);  // moved down with its row
  EXPECT_EQ(RowsNamed(r->m_challenge[1], 30, "Bronze"), 0);
  EXPECT_STREQ(r->m_challenge[1][5].m_name, "---");  // only five rows in use
  // Other towers are untouched; a tower outside 0..3 is refused.
  EXPECT_STREQ(r->m_challenge[0][3].m_name, "Silver");
  EXPECT_EQ(r->SubmitChallengeScore(4, 999999, "Ann"), -1);
  EXPECT_EQ(r->SubmitChallengeScore(-1, 999999, "Ann"), -1);
  EXPECT_EQ(r->SubmitChallengeScore(1, 10000, "Bob"), -1);

  Records back;
  std::vector<unsigned char> b = Bytes(*r);
  ASSERT_TRUE(back.FromBytes(b.data(), static_cast<long>(b.size())));
  EXPECT_EQ(back.m_challenge[1][3].m_level, 6);
  EXPECT_STREQ(back.m_challenge[1][3].m_name, "Ann");
}

TEST(RecordsLevels, BestTimesAndScores) {
  auto r = FreshRecords();
  EXPECT_EQ(r->SubmitLevelTime(3, 90, "Ann"), 0);
  EXPECT_EQ(r->SubmitLevelTime(3, 60, "Bob"), 0);
  EXPECT_EQ(r->SubmitLevelTime(3, 90, "Cy"), 2);   // equal time goes below
  EXPECT_EQ(r->SubmitLevelTime(3, 120, "Dee"), -1);
  EXPECT_STREQ(r->m_levels[3].m_bestTimes[1].m_name, "Ann");
  EXPECT_EQ(r->m_levels[3].m_bestTimes[2].m_score, 90);
  EXPECT_EQ(r->SubmitLevelScore(3, 5000, "Ann"), 0);
  EXPECT_EQ(r->SubmitLevelScore(3, 0, "Ann"), -1);  // no better than an empty row
  // Level numbers outside the table are refused, not written past it.
  EXPECT_EQ(r->SubmitLevelTime(200, 1, "Ann"), -1);
  EXPECT_EQ(r->SubmitLevelScore(-3, 1, "Ann"), -1);
  EXPECT_EQ(r->SubmitLevelScore(0, 1, "Ann"), -1);
}

TEST(RecordsClear, RestoresTablesButKeepsCountAndFlag) {
  auto r = FreshRecords();
  r->SubmitHighscore(2000000, "Ann", 0);
  r->SubmitLevelTime(10, 50, "Ann");
  r->SubmitLevelScore(10, 50000, "Ann");
  r->SubmitChallengeScore(0, 200000, "Ann");
  r->m_highscoreCount = 10;
  r->ClearTables();
  EXPECT_EQ(r->m_defaultsOnly, 0);
  EXPECT_EQ(r->m_highscoreCount, 10);
  EXPECT_EQ(RowsNamed(r->m_highscores, 30, "Ann"), 0);
  EXPECT_EQ(r->m_highscores[0].m_score, 1000000);
  EXPECT_EQ(r->m_levels[10].m_bestTimes[0].m_score, 0x7FFFFFFF);
  EXPECT_STREQ(r->m_levels[10].m_bestScores[0].m_name, "---");
  EXPECT_STREQ(r->m_challenge[0][0].m_name, "Titan");
  EXPECT_EQ(r->m_challenge[0][4].m_score, 10000);
}

TEST(RecordsNames, AlwaysEndWithinTheirBytes) {
  auto r = FreshRecords();
  const std::string longName(40, 'x');
  int row = r->SubmitHighscore(2000000, longName.c_str(), 1);
  ASSERT_EQ(row, 0);
  EXPECT_EQ(std::strlen(r->m_highscores[0].m_name), 31u);
  // The same long name finds its provisional row again.
  EXPECT_EQ(r->SubmitHighscore(3000000, longName.c_str(), 1), 0);
  EXPECT_EQ(RowsNamed(r->m_highscores, 12, std::string(31, 'x').c_str()), 1);

  // A file whose name bytes lack their end is read with the end in place.
  std::vector<unsigned char> b = Bytes(*r);
  std::memset(&b[0xD7A0], 'y', 32);
  Records back;
  ASSERT_TRUE(back.FromBytes(b.data(), static_cast<long>(b.size())));
  EXPECT_EQ(std::strlen(back.m_highscores[0].m_name), 31u);
}

TEST(RecordsNames, RenameAndFinalizeTouchOnlyProvisionalRows) {
  auto r = FreshRecords();
  r->SubmitHighscore(900000, "Ann", 0);
  r->SubmitHighscore(800000, "Ann", 1);
  r->RenameInGameRows("Ann", "Anna");
  EXPECT_STREQ(r->m_highscores[1].m_name, "Ann");
  EXPECT_STREQ(r->m_highscores[2].m_name, "Anna");
  r->FinalizeInGameRows("Anna");
  EXPECT_EQ(r->m_highscores[2].m_inGame, 0);
  EXPECT_EQ(r->m_highscores[2].m_score, 800000);
}

class RecordsFile : public TempGameFolder {};

TEST_F(RecordsFile, MissingFileIsCreatedWithDefaults) {
  Records r;
  EXPECT_FALSE(r.Load(0));
  std::vector<unsigned char> file = ReadAll("_save/records_0.rec");
  ASSERT_EQ(file.size(), 63488u);
  EXPECT_EQ(file, Bytes(r));
  EXPECT_EQ(GetInt32(&file[0xF7FC]), 1);

  // The first submission clears the flag, and it stays cleared in the file.
  r.SubmitHighscore(2000000, "Ann", 0);
  ASSERT_TRUE(r.Save(0));
  Records back;
  EXPECT_TRUE(back.Load(0));
  EXPECT_EQ(back.m_defaultsOnly, 0);
  EXPECT_EQ(Bytes(back), Bytes(r));
  EXPECT_TRUE(SaveFilesStartingWith("records_0.rec.").empty());  // no temporary left
}

TEST_F(RecordsFile, DamagedFilesAreKeptAsideAndRebuilt) {
  Records good;
  good.SetDefaults();
  std::vector<unsigned char> block = Bytes(good);

  std::vector<unsigned char> wrongCount = block;
  PutInt32(&wrongCount[0xF7F8], 31);
  std::vector<unsigned char> zeroCount = block;
  PutInt32(&zeroCount[0xF7F8], 0);
  std::vector<unsigned char> longer = block;
  longer.push_back(0);
  std::vector<unsigned char> garbage(63488, 0xFF);

  const std::vector<unsigned char> cases[] = {
      std::vector<unsigned char>(block.begin(), block.begin() + 1000),  // short
      std::vector<unsigned char>(),                                     // empty
      longer, wrongCount, zeroCount, garbage};
  int kept = 0;
  for (const auto& damaged : cases) {
    WriteAll("_save/records_0.rec", damaged);
    Records r;
    r.SubmitHighscore(5000000, "Stale", 0);  // whatever was in memory goes
    EXPECT_FALSE(r.Load(0)) << damaged.size();
    EXPECT_EQ(r.m_defaultsOnly, 1);
    EXPECT_EQ(r.m_highscoreCount, 12);
    EXPECT_EQ(r.m_highscores[0].m_score, 1000000);
    // Each damaged copy is kept under its own name; none replaces another.
    ++kept;
    std::string copy = "_save/records_0.rec.damaged" + (kept == 1 ? std::string() : "." + std::to_string(kept));
    EXPECT_EQ(ReadAll(copy), damaged);
    EXPECT_EQ(ReadAll("_save/records_0.rec"), Bytes(r));
  }
  std::vector<unsigned char> log = ReadAll("_save/log.txt");
  std::string text(log.begin(), log.end());
  EXPECT_NE(text.find("records_0.rec"), std::string::npos);
  EXPECT_NE(text.find("shorter than 63488 bytes"), std::string::npos);
  EXPECT_NE(text.find("row count 31"), std::string::npos);
}

TEST_F(RecordsFile, SaveKilledHalfWayLeavesTheOldFile) {
  Records r;
  r.SetDefaults();
  r.SubmitHighscore(2000000, "Keeper", 0);
  ASSERT_TRUE(r.Save(0));
  std::vector<unsigned char> before = ReadAll("_save/records_0.rec");

  int sig = RunKilledMidWrite(8192, [&] {
    r.SubmitHighscore(3000000, "Lost", 0);
    r.Save(0);
  });
  EXPECT_EQ(sig, SIGXFSZ);
  EXPECT_EQ(ReadAll("_save/records_0.rec"), before);
  Records back;
  EXPECT_TRUE(back.Load(0));
  EXPECT_STREQ(back.m_highscores[0].m_name, "Keeper");
}

TEST_F(RecordsFile, UnwritableFolderIsSkippedQuietly) {
  ASSERT_EQ(std::system("rm -rf _save && touch _save"), 0);  // a file where the folder should be
  Records r;
  r.SetDefaults();
  EXPECT_FALSE(r.Save(0));
  EXPECT_EQ(r.m_highscores[0].m_score, 1000000);
}
