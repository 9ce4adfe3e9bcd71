// A level's goals (the level settings' goal lines).
#include "FuzzSupport.h"
#include "game/session/LevelGoals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  FILE* f = fuzz::OpenBytes(data, size);
  LevelGoals goals;
  goals.Read(f);
  std::fclose(f);
  FILE* out = std::fopen("/dev/null", "w");
  goals.Write(out);
  std::fclose(out);
  return 0;
}
