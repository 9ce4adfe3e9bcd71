// The prefab list "gfx\objects\prefabs": read, then every prefab looked up
// and stepped through as the editor's object picker does.
#include <cstdio>

#include "FuzzSupport.h"
#include "game/world/Arena.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  FILE* f = fuzz::OpenBytes(data, size);
  Arena arena;
  arena.ReadPrefabList(f);
  std::fclose(f);
  int id = 0;
  for (int i = 0; i < 64; ++i) {
    if (Prefab* p = arena.FindPrefab(id)) (void)p->m_name.GetLength();
    id = arena.NextPrefabId(id);
  }
  return 0;
}
