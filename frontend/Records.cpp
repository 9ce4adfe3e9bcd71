/*
 * Keeps the shared score and time tables in memory, enters results into them and moves them to and
 * from disk as one block. Score tables are searched as highest first and best times as shortest
 * first, so new entries must keep that order. The submit methods change memory only; the caller
 * has to call Save afterwards. Load passes what it read to FromBytes, which checks it before
 * changing a row, and falls back to the defaults when that fails.
 */
#include "frontend/Records.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "frontend/BinaryFields.h"
#include "frontend/DamagedFile.h"
#include "platform/FileSystem.h"
#include "platform/SafeFile.h"

Records g_records;

namespace {

void SwapRows(RecordEntry& a, RecordEntry& b) {
  RecordEntry t = a;
  a = b;
  b = t;
}

// The stable bubble sort; *follow is moved along with the row it names.
void SortFollowing(RecordEntry* table, int rows, int* follow) {
  if (!table) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int k = 0; k + 1 < rows; ++k) {
      // The strict comparison keeps equal scores in their order and also lets the loop end: with
      // <= two equal rows would swap forever.
      if (table[k].m_score < table[k + 1].m_score) {
        SwapRows(table[k], table[k + 1]);
        swapped = true;
        if (follow) {
          // Both directions count: if rows 3 and 4 swap, a followed 3 becomes 4 and a followed 4
          // becomes 3.
          if (*follow == k)
            *follow = k + 1;
          else if (*follow == k + 1)
            *follow = k;
        }
      }
    }
  }
}

void PutRows(unsigned char* out, const RecordEntry* rows, int count) {
  for (int i = 0; i < count; ++i) rows[i].ToBytes(out + i * kRecordEntrySize);
}

void GetRows(const unsigned char* in, RecordEntry* rows, int count) {
  for (int i = 0; i < count; ++i) rows[i].FromBytes(in + i * kRecordEntrySize);
}

}  // namespace

void SortScoreTable(RecordEntry* table, int rows) { SortFollowing(table, rows, nullptr); }

Records::Records() : m_highscoreCount(kDefaultHighscoreCount), m_defaultsOnly(1) { SetDefaults(); }

void Records::SetDefaults() {
  // ClearTables fills only the first five rows of each challenge table, so the loop after it
  // resets rows 5 to 29.
  ClearTables();
  for (int t = 0; t < 4; ++t)
    for (int i = kChallengeRows; i < kRecordTableRows; ++i) m_challenge[t][i] = RecordEntry();
  m_highscoreCount = kDefaultHighscoreCount;
  m_defaultsOnly = 1;
}

void Records::ClearTables() {
  for (LevelRecord& level : m_levels) level.Reset();
  for (int i = 0; i < kRecordTableRows; ++i) m_highscores[i].SetDefaultHighscore(i);
  for (int i = 0; i < kRecordTableRows; ++i) m_spareTable[i].SetDefaultHighscore(i);
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < kChallengeRows; ++i) m_challenge[t][i].SetTowerMedal(i);
}

// The parts lie without gaps: 30 rows of 46 bytes make 1380, the distance from the main to the
// spare table, and the four challenge tables take 5520 bytes and end where the row count begins.
// Changing a row size or count moves the offsets and breaks existing files.
void Records::ToBytes(unsigned char* out) const {
  for (int l = 0; l < kRecordLevels; ++l) {
    unsigned char* at = out + l * kLevelRecordSize;
    PutRows(at, m_levels[l].m_bestScores, kLevelRecordRows);
    PutRows(at + kLevelRecordRows * kRecordEntrySize, m_levels[l].m_bestTimes, kLevelRecordRows);
  }
  PutRows(out + kRecordsHighscoresOffset, m_highscores, kRecordTableRows);
  PutRows(out + kRecordsSpareOffset, m_spareTable, kRecordTableRows);
  for (int t = 0; t < 4; ++t)
    PutRows(out + kRecordsChallengeOffset + t * kRecordTableRows * kRecordEntrySize, m_challenge[t], kRecordTableRows);
  PutInt32(out + kRecordsCountOffset, m_highscoreCount);
  PutInt32(out + kRecordsDefaultsOnlyOffset, m_defaultsOnly);
}

bool Records::FromBytes(const unsigned char* in, long size) {
  if (!in || size != kRecordsFileSize) return false;
  int count = GetInt32(in + kRecordsCountOffset);
  // The count later bounds loops over m_highscores, so a larger one would run past its 30 rows.
  // Both checks come before the first write to a member.
  if (count < 1 || count > kRecordTableRows) return false;
  for (int l = 0; l < kRecordLevels; ++l) {
    const unsigned char* at = in + l * kLevelRecordSize;
    GetRows(at, m_levels[l].m_bestScores, kLevelRecordRows);
    GetRows(at + kLevelRecordRows * kRecordEntrySize, m_levels[l].m_bestTimes, kLevelRecordRows);
  }
  GetRows(in + kRecordsHighscoresOffset, m_highscores, kRecordTableRows);
  GetRows(in + kRecordsSpareOffset, m_spareTable, kRecordTableRows);
  for (int t = 0; t < 4; ++t)
    GetRows(in + kRecordsChallengeOffset + t * kRecordTableRows * kRecordEntrySize, m_challenge[t], kRecordTableRows);
  m_highscoreCount = count;
  m_defaultsOnly = GetInt32(in + kRecordsDefaultsOnlyOffset);
  return true;
}

void Records::FilePath(int number, char* out, int size) { std::snprintf(out, static_cast<size_t>(size), "_save//records_%d.rec", number); }

bool Records::Save(int number) {
  EnsureFolder("_save");
  char path[64];
  FilePath(number, path, sizeof path);
  // The block is complete in memory before the file is opened, so only the write itself can fail
  // halfway.
  std::vector<unsigned char> block(kRecordsFileSize);
  ToBytes(block.data());
  SafeFileWriter writer;
  FILE* f = writer.Open(path, "wb");
  if (!f) return false;
  if (std::fwrite(block.data(), 1, block.size(), f) != block.size()) {
    writer.Abort();
    return false;
  }
  return writer.Commit();
}

// After a false return the records are still usable: they hold the defaults.
bool Records::Load(int number) {
  char path[64];
  FilePath(number, path, sizeof path);
  FILE* f = OpenFile(path, "rb");
  if (!f) {
    // A file that is there but cannot be read is kept aside, never written over.
    bool present = PathIsFile(path);
    bool moved = present && KeepDamagedFile(path, "cannot be opened");
    SetDefaults();
    // The defaults are written only when no file stands in the way. One that is present but could
    // not be moved is left as it is.
    if (!present || moved) Save(number);
    return false;
  }
  // One byte more than the block shows an over-long file.
  std::vector<unsigned char> block(kRecordsFileSize + 1);
  size_t got = std::fread(block.data(), 1, block.size(), f);
  std::fclose(f);
  // A full buffer means 63489 bytes were read, which fails the size check just as a short file
  // does.
  if (FromBytes(block.data(), static_cast<long>(got))) return true;

  char why[96];
  // With the right size only the row count can have failed, so the last branch may read it from
  // the block.
  if (got != static_cast<size_t>(kRecordsFileSize))
    std::snprintf(why, sizeof why, "%s than %d bytes", got < static_cast<size_t>(kRecordsFileSize) ? "shorter" : "longer", kRecordsFileSize);
  else
    std::snprintf(why, sizeof why, "row count %d outside 1..%d", GetInt32(block.data() + kRecordsCountOffset), kRecordTableRows);
  bool moved = KeepDamagedFile(path, why);
  SetDefaults();
  if (moved) Save(number);
  return false;
}

int Records::SubmitScore(int score, const char* name, RecordEntry* table, int rows, int inGame) {
  if (!table || !name || rows <= 0) return -1;
  for (int i = 0; i < rows; ++i) {
    RecordEntry& row = table[i];
    // Only a provisional row is matched, so a player's earlier final rows stay and one name can
    // fill several rows. The new score replaces the old one even when it is lower.
    if (row.m_inGame && row.HasName(name)) {
      m_defaultsOnly = 0;
      row.m_score = score;
      row.m_inGame = inGame;
      // The sort may move the row, so the index is carried along and returned as its new place.
      int at = i;
      SortFollowing(table, rows, &at);
      return at;
    }
  }
  for (int i = 0; i < rows; ++i) {
    // An equal score goes below those already there. With 500, 300, 200 a score of 300 enters at
    // row 2, while 200 does not enter.
    if (table[i].m_score < score) {
      InsertEntry(i, score, name, table, rows, inGame);
      return i;
    }
  }
  return -1;
}

int Records::SubmitChallengeScore(int tower, int score, const char* name) {
  if (tower < 0 || tower >= 4) return -1;
  return SubmitScore(score, name, m_challenge[tower], kChallengeRows, 0);
}

void Records::InsertEntry(int pos, int score, const char* name, RecordEntry* table, int rows, int inGame) {
  if (!table || pos < 0 || pos >= rows) return;
  // Runs from the bottom up so that no row is overwritten before it is copied: with 5 rows and pos
  // 2, row 3 goes to 4, then 2 to 3.
  for (int k = rows - 1; k > pos; --k) table[k] = table[k - 1];
  RecordEntry& row = table[pos];
  row.SetName(name);
  row.m_score = score;
  row.m_inGame = inGame;
  m_defaultsOnly = 0;
}

int Records::SubmitHighscore(int score, const char* name, int inGame) {
  return SubmitScore(score, name, m_highscores, m_highscoreCount, inGame);
}

int Records::SubmitLevelScore(int level, int score, const char* name) {
  // Level 0 has a slot but no level, so it is refused.
  if (level < 1 || level >= kRecordLevels) return -1;
  return SubmitScore(score, name, m_levels[level].m_bestScores, kLevelRecordRows, 0);
}

int Records::SubmitLevelTime(int level, int seconds, const char* name) {
  if (level < 1 || level >= kRecordLevels) return -1;
  RecordEntry* times = m_levels[level].m_bestTimes;
  for (int i = 0; i < kLevelRecordRows; ++i) {
    // Less is better here, so SubmitScore's search cannot be used. An empty row holds kNoTime and
    // gives way to any shorter time; an equal time goes below the earlier one.
    if (times[i].m_score > seconds) {
      InsertEntry(i, seconds, name, times, kLevelRecordRows, 0);
      return i;
    }
  }
  return -1;
}

void Records::FinalizeInGameRows(const char* name) {
  // Goes through all 30 rows, not just those in use.
  for (int i = 0; i < kRecordTableRows; ++i)
    if (m_highscores[i].m_inGame && m_highscores[i].HasName(name)) m_highscores[i].m_inGame = 0;
}

// The scores do not change, so no sorting is needed.
void Records::RenameInGameRows(const char* oldName, const char* newName) {
  for (int i = 0; i < kRecordTableRows; ++i)
    if (m_highscores[i].m_inGame && m_highscores[i].HasName(oldName)) m_highscores[i].SetName(newName);
}
