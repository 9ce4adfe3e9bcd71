// The records of one level: its three best scores and three best times.
#pragma once

#include "frontend/RecordEntry.h"

const int kLevelRecordRows = 3;
const int kLevelRecordSize = 2 * kLevelRecordRows * kRecordEntrySize;  // 276

struct LevelRecord {
  LevelRecord() { Reset(); }
  // Three "---" rows of score 0 and three "---" rows of the largest time.
  void Reset();

  RecordEntry m_bestScores[kLevelRecordRows];  // highest first
  RecordEntry m_bestTimes[kLevelRecordRows];   // shortest first
};
