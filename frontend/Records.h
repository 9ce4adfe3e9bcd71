// The records block all players share: best scores and times of every level,
// the main high-score table, a spare table and the four challenge tables.
// It is stored whole as one 63488-byte file.
#pragma once

#include "frontend/LevelRecord.h"
#include "frontend/RecordEntry.h"

const int kRecordLevels = 200;        // indexed by level number; 0 unused
const int kRecordTableRows = 30;
const int kChallengeRows = 5;         // rows of a challenge table in use
const int kDefaultHighscoreCount = 12;
const int kRecordsFileSize = 63488;   // 0xF800

// Offsets of the parts of the block.
const int kRecordsHighscoresOffset = 0xD7A0;
const int kRecordsSpareOffset = 0xDD04;
const int kRecordsChallengeOffset = 0xE268;
const int kRecordsCountOffset = 0xF7F8;
const int kRecordsDefaultsOnlyOffset = 0xF7FC;

class Records {
 public:
  Records();

  // Fresh contents: every level record reset, random default tables, the
  // medal rows, 12 rows in use, marked as defaults only.
  void SetDefaults();
  // What clearing the high scores does: level records, main and spare tables
  // and the medal rows afresh; the row count and the defaults flag stay.
  void ClearTables();

  // The block in file layout (kRecordsFileSize bytes).
  void ToBytes(unsigned char* out) const;
  // False for a block of another size or with a row count outside 1..30; the
  // records are then unchanged.
  bool FromBytes(const unsigned char* in, long size);

  // Writes "_save//records_<number>.rec" through a temporary file. False when
  // it could not be written (the old file then stays as it was).
  bool Save(int number);
  // Reads the file. A missing file gives the defaults, which are written at
  // once; a damaged one is kept aside as "<file>.damaged", logged, and
  // replaced by the defaults. True when the file was read.
  bool Load(int number);

  // Enters a score into table (rows in use): a provisional row of the same
  // name is updated and the table re-sorted; otherwise the score goes above
  // the first lower one. Returns the row index, or -1 when it did not enter.
  int SubmitScore(int score, const char* name, RecordEntry* table, int rows, int inGame);
  // The same on the five rows of challenge tower 0..3, rows always final.
  int SubmitChallengeScore(int tower, int score, const char* name);
  // Rows pos .. rows-2 move down one (the last drops out); row pos gets the
  // name, score and flag and keeps its level and reserved bytes.
  void InsertEntry(int pos, int score, const char* name, RecordEntry* table, int rows, int inGame);

  // The main table with its rows in use.
  int SubmitHighscore(int score, const char* name, int inGame);
  // A finished level's score and its whole seconds of play (level 1..199).
  int SubmitLevelScore(int level, int score, const char* name);
  int SubmitLevelTime(int level, int seconds, const char* name);
  // The provisional main-table rows of a player become final, or take a new name.
  void FinalizeInGameRows(const char* name);
  void RenameInGameRows(const char* oldName, const char* newName);

  // Where the records file of this number lives.
  static void FilePath(int number, char* out, int size);

  LevelRecord m_levels[kRecordLevels];
  RecordEntry m_highscores[kRecordTableRows];
  RecordEntry m_spareTable[kRecordTableRows];
  RecordEntry m_challenge[4][kRecordTableRows];  // Desert, Ice, Dark, Wood
  int m_highscoreCount;
  int m_defaultsOnly;
};

extern Records g_records;

// Bubble sort, highest score first; equal scores keep their order.
void SortScoreTable(RecordEntry* table, int rows);
