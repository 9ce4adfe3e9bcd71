// One row of a score or time table: 46 packed bytes in the records file.
#pragma once

const int kRecordNameSize = 32;   // NUL included, so at most 31 characters
const int kRecordEntrySize = 46;
const int kRecordReservedSize = 5;

// An empty best-times row carries the largest time.
const int kNoTime = 0x7FFFFFFF;

struct RecordEntry {
  RecordEntry();                     // "---", score 0, final
  explicit RecordEntry(int score);   // "---" with this score (or time), final

  // Copies at most 31 characters; the name always ends within its 32 bytes.
  void SetName(const char* name);
  // Does the name equal this row's, taking it as the row would store it?
  bool HasName(const char* name) const;

  // Row i of a fresh main or spare table (draws random names, and random
  // scores for rows past the twelfth).
  void SetDefaultHighscore(int i);
  // Row i of a fresh challenge table: the five medal rows, "---" below.
  void SetTowerMedal(int i);

  // Layout: name 0..31, score 32, inGame 36, reserved 40..44, level 45.
  void ToBytes(unsigned char* out) const;
  void FromBytes(const unsigned char* in);

  char m_name[kRecordNameSize];
  int m_score;            // a time in whole seconds in a best-times table
  int m_inGame;           // 1 = provisional row of a running game
  unsigned char m_reserved[kRecordReservedSize];
  unsigned char m_level;  // challenge tables: the wave reached
};
