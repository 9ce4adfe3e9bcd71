// A player's profile: read, then shopped with as the shop screen does (every
// offer bought, a bonus restocked and used) and written back.
#include "FuzzSupport.h"
#include "frontend/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  FILE* f = fuzz::OpenBytes(data, size);
  Profile p;
  const bool read = p.Read(f);
  std::fclose(f);
  if (!read) return 0;
  for (int i = p.m_shopItems.GetSize() - 1; i >= 0; --i) p.ApplyPurchase(i);
  p.RestockBonus(size > 40 ? data[40] : 3);
  p.UseFirstOwnedBonus();
  for (int i = 0; i < p.m_inventory.GetSize(); ++i) p.SelectOwnedItem(i);
  FILE* out = std::fopen("/dev/null", "wb");
  p.Write(out);
  std::fclose(out);
  return 0;
}
