// The curve body of a level file: read, sampled and turned into the level's
// track, which is then walked as the chain walks it.
#include "FuzzSupport.h"
#include "game/track/Curve.h"
#include "game/track/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  FILE* f = fuzz::OpenBytes(data, size);
  Curve curve;
  const bool read = curve.Read(f);
  std::fclose(f);
  if (!read) return 0;
  Path path;
  curve.BuildPath(path);
  float x = 0, z = 0;
  int segment = 0;
  float fraction = 0;
  for (int i = 0; i <= 16; ++i) {
    const float d = path.GetCount() > 1 ? path[path.GetCount() - 1].distance * i / 16.0f : 0.0f;
    path.PositionAt(d, &x, &z);
    path.Locate(d, &segment, &fraction);
  }
  // An editor move resamples the whole curve.
  curve.Translate(0.5f, -0.5f);
  return 0;
}
