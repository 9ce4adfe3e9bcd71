/*
 * Fills, names and packs single rows of the score and time tables. Names pass through SetName,
 * which clears the field and cuts long names, and HasName puts its argument through the same cut
 * before comparing. ToBytes and FromBytes mirror each other at fixed offsets, so a change to one
 * needs the same change in the other.
 */
#include "frontend/RecordEntry.h"

#include <cstring>

#include "engine/framework/GameRandom.h"
#include "frontend/BinaryFields.h"

namespace {

const char* const kDefaultNames[7] = {"Emerald", "Golden", "Ruby", "Sapphire", "Amethyst", "Titan", "Silver"};
const int kDefaultScores[12] = {1000000, 750000, 500000, 425000, 345000, 225000,
                                150000,  100000, 75000,  50000,  35000,  15000};

struct Medal {
  const char* name;
  int score;
};
const Medal kMedals[5] = {{"Titan", 100000}, {"Diamond", 75000}, {"Golden", 50000}, {"Silver", 25000}, {"Bronze", 10000}};

// The remainder takes the sign of the dividend, so a negative one is lifted into 0..range-1: with
// range 7, -3 becomes 4. The range must be positive.
int DrawRandom(int range) {
  int r = GameRand() % range;
  return r < 0 ? r + range : r;
}

}  // namespace

RecordEntry::RecordEntry() : RecordEntry(0) {}

RecordEntry::RecordEntry(int score) : m_score(score), m_inGame(0), m_reserved{0, 0, 0, 0, 0}, m_level(0) {
  std::memset(m_name, 0, sizeof m_name);
  SetName("---");
}

void RecordEntry::SetName(const char* name) {
  std::memset(m_name, 0, sizeof m_name);
  if (!name) return;
  size_t n = std::strlen(name);
  if (n > kRecordNameSize - 1) n = kRecordNameSize - 1;
  std::memcpy(m_name, name, n);
}

bool RecordEntry::HasName(const char* name) const {
  if (!name) return false;
  // A 40-character name is cut to 31 here too, so it still matches the row it was stored in.
  RecordEntry stored;
  stored.SetName(name);
  return std::strcmp(m_name, stored.m_name) == 0;
}

void RecordEntry::SetDefaultHighscore(int i) {
  SetName(kDefaultNames[DrawRandom(7)]);
  if (i >= 0 && i < 12)
    m_score = kDefaultScores[i];
  else
    m_score = (DrawRandom(10) + 100 * i) * 50;
  m_inGame = 0;
}

void RecordEntry::SetTowerMedal(int i) {
  if (i >= 0 && i < 5) {
    SetName(kMedals[i].name);
    m_score = kMedals[i].score;
    // Rows 0 to 4 get levels 13, 10, 7, 4 and 1.
    m_level = static_cast<unsigned char>(13 - 3 * i);
  } else {
    SetName("---");
    m_score = 0;
    m_level = 1;
  }
  m_inGame = 0;
}

void RecordEntry::ToBytes(unsigned char* out) const {
  std::memcpy(out, m_name, kRecordNameSize);
  PutInt32(out + 32, m_score);
  PutInt32(out + 36, m_inGame);
  std::memcpy(out + 40, m_reserved, kRecordReservedSize);
  out[45] = m_level;
}

void RecordEntry::FromBytes(const unsigned char* in) {
  std::memcpy(m_name, in, kRecordNameSize);
  m_name[kRecordNameSize - 1] = 0;  // a row read from disk may lack its end
  m_score = GetInt32(in + 32);
  m_inGame = GetInt32(in + 36);
  std::memcpy(m_reserved, in + 40, kRecordReservedSize);
  m_level = in[45];
}
