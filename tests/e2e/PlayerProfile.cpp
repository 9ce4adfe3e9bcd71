/*
 * Runs the game's own Profile writer and reader over memory streams, so a test can turn a stage
 * and money into profile bytes and back without a file on disk.
 */
#include "PlayerProfile.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/Profile.h"

std::string ProfileAtStage(int stage, int money) {
  Profile p;
  p.SetDefaults();
  p.m_reachedStage = stage;
  p.m_money = money;
  char* data = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&data, &size);
  if (!f) return std::string();
  const bool ok = p.Write(f);
  // Closing flushes the stream and settles data and size, so the string is copied after it and
  // before the free.
  std::fclose(f);
  std::string out = ok ? std::string(data, size) : std::string();
  std::free(data);
  return out;
}

bool ReadProfile(const std::string& bytes, int* stage, int* money) {
  if (bytes.empty()) return false;
  FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!f) return false;
  Profile p;
  // The game takes the body only when nothing follows it.
  const bool ok = p.Read(f) && std::fgetc(f) == EOF;
  std::fclose(f);
  if (ok) {
    *stage = p.m_reachedStage;
    *money = p.m_money;
  }
  return ok;
}
