// The saved chain controller record (84 bytes), then gem records after it,
// as a saved game holds them; the chain then plays a second.
#include "ChainWorld.h"
#include "FuzzSupport.h"
#include "game/chain/ChainController.h"
#include "game/chain/Gem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < static_cast<size_t>(ChainController::kRecordSize)) return 0;
  fuzz::ChainWorld world;
  if (!g_chainController.FromBytes(data)) return 0;
  for (size_t at = ChainController::kRecordSize; at + Gem::kFileSize <= size && at < 32 * Gem::kFileSize;
       at += Gem::kFileSize) {
    Gem g;
    if (g.FromBytes(data + at) && !g.m_flying) g_chain.push_back(g);
  }
  world.Run(60);
  return 0;
}
