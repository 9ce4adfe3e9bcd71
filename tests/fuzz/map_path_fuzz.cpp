// The stage map's roads "ui\map.pts": read, then every dot walked as the map
// draws them.
#include "FuzzSupport.h"
#include "frontend/map/MapPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  fuzz::WriteFile("ui/map.pts", data, size);
  Array<MapPath> paths;
  int n = LoadMapPaths("ui\\map.pts", paths);
  volatile float sum = 0;
  for (int i = 0; i < n && i < paths.GetSize(); ++i)
    for (int k = 0; k < paths[i].m_points.GetSize(); ++k) sum = sum + paths[i].m_points[k].x;
  return 0;
}
