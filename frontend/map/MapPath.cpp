/*
 * Reads the stage map's roads from their binary file. LoadMapPaths checks the path count and lets
 * each MapPath read itself in file order; as the records have no fixed size, reading stops at the
 * first bad one. Counts are checked against their limits before an array is sized by them.
 */
#include "frontend/map/MapPath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "platform/FileSystem.h"

namespace {
// Points of a road drawn on the 800 x 600 map may lie a little off it, never far.
const float kPointLimit = 2000.0f;

// The value is put together byte by byte, so the host's byte order does not matter: bytes 15, 0,
// 0, 0 give 15.
bool ReadInt32(FILE* f, int32_t& v) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  std::memcpy(&v, &u, 4);
  return true;
}

bool ReadFloat(FILE* f, float& v) {
  int32_t bits;
  if (!ReadInt32(f, bits)) return false;
  std::memcpy(&v, &bits, 4);
  // NaN and infinity are refused as well as far-off points.
  return std::isfinite(v) && std::fabs(v) <= kPointLimit;
}
}  // namespace

bool MapPath::Read(FILE* f) {
  m_points.SetSize(0);
  int32_t attribute, count;
  if (!ReadInt32(f, attribute) || !ReadInt32(f, count)) return false;
  if (count < 0 || count > kMapPathMaxPoints) return false;
  m_attribute = attribute;
  if (!m_points.SetSize(count)) return false;
  for (int i = 0; i < count; ++i) {
    if (!ReadFloat(f, m_points[i].x) || !ReadFloat(f, m_points[i].y)) {
      m_points.SetSize(0);
      return false;
    }
  }
  return true;
}

int LoadMapPaths(const char* file, Array<MapPath>& paths) {
  paths.SetSize(0);
  FILE* f = OpenFile(file, "rb");
  if (!f) {
    g_log.Printf("stage map: %s is missing, the map has no paths\n", file);
    return 0;
  }
  int32_t n = 0;
  if (!ReadInt32(f, n) || n < 0 || n > kMapPathMaxCount) {
    g_log.Printf("stage map: %s holds no path count\n", file);
    std::fclose(f);
    return 0;
  }
  paths.SetSize(n);
  // This is both the index being read and the number of whole paths. If the path at index 3 fails
  // it stays 3, and the resize drops that path and the unread ones.
  int good = 0;
  while (good < n && paths[good].Read(f)) ++good;
  std::fclose(f);
  paths.SetSize(good);
  if (good < n) g_log.Printf("stage map: %s is damaged after path %d of %d\n", file, good, static_cast<int>(n));
  if (good < kMapPathsNeeded)
    g_log.Printf("stage map: %s has %d paths, the map needs %d\n", file, good, kMapPathsNeeded);
  return good;
}
