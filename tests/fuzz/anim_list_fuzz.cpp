// The ".anim" list beside a model: parsed for a model of a few frames.
#include "FuzzSupport.h"
#include "engine/render/AnimList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  Array<MeshAnim> anims;
  String error;
  const int frames = size ? 1 + data[0] % 40 : 1;
  ParseAnimList(reinterpret_cast<const char*>(data), size, frames, anims, &error);
  for (int i = 0; i < anims.GetSize(); ++i)
    if (anims[i].first < 0 || anims[i].last >= frames) __builtin_trap();
  return 0;
}
