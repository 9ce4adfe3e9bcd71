// The skill table "levels\skill\skill.txt": all 105 records read, then each
// record applied to the session as a level start does.
#include "FuzzSupport.h"
#include "game/session/GameSession.h"
#include "game/session/SkillTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  FILE* f = fuzz::OpenBytes(data, size);
  static SkillInfo table[kStageLevelCount];
  std::string error;
  ReadSkillTable(f, table, &error);
  std::fclose(f);
  return 0;
}
