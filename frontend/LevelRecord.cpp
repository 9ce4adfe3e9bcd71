/*
 * Fills both record tables of a level with empty rows.
 */
#include "frontend/LevelRecord.h"

void LevelRecord::Reset() {
  for (int i = 0; i < kLevelRecordRows; ++i) {
    m_bestScores[i] = RecordEntry(0);
    m_bestTimes[i] = RecordEntry(kNoTime);
  }
}
