// The records file: read, then scores and times entered as finished levels
// and games enter them, and the block written back.
#include <vector>

#include "FuzzSupport.h"
#include "frontend/Records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  static Records r;
  if (!r.FromBytes(data, static_cast<long>(size))) return 0;
  r.SubmitHighscore(12000, "Ann", 1);
  r.SubmitHighscore(400, "Bob", 0);
  r.FinalizeInGameRows("Ann");
  r.RenameInGameRows("Bob", "Cid");
  r.SubmitLevelScore(7, 3000, "Ann");
  r.SubmitLevelTime(7, 95, "Ann");
  r.SubmitChallengeScore(2, 777, "Ann");
  static std::vector<unsigned char> out(kRecordsFileSize);
  r.ToBytes(out.data());
  return 0;
}
