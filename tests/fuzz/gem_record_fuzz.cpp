// Saved-game gem records (406 bytes each): every record the reader accepts
// joins the chain (or the shots in flight), then the chain plays a second.
#include "ChainWorld.h"
#include "FuzzSupport.h"
#include "game/chain/Gem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ChainWorld world;
  for (size_t at = 0; at + Gem::kFileSize <= size && at < 64 * Gem::kFileSize; at += Gem::kFileSize) {
    Gem g;
    if (!g.FromBytes(data + at)) continue;
    if (g.m_flying)
      g_flyingGems.Add(g);
    else
      g_chain.push_back(g);
  }
  world.Run(60);
  return 0;
}
