// One path of the stage map: the dots of the road from a stage to the next,
// in screen pixels, and the paths file "ui\map.pts" that holds them all.
// The file: int32 n, then n paths of int32 attribute, int32 count and count
// pairs of float32 x, y; little-endian, no header.
#pragma once

#include <cstdio>

#include "engine/framework/Array.h"
#include "game/app/InputState.h"

class MapPath {
 public:
  MapPath() : m_attribute(0) {}

  // One path at the file's position. False, with the points emptied, for a
  // path the file cannot hold whole or one with a point off the screen's
  // neighbourhood.
  bool Read(FILE* f);

  Array<Vec2> m_points;
  int m_attribute;  // stored, not used
};

// The paths the map needs, one from each stage to the next.
const int kMapPathsNeeded = 15;
// More points than a hand-drawn road across the screen ever has.
const int kMapPathMaxPoints = 4096;
const int kMapPathMaxCount = 64;

// Reads the paths file into `paths`. A missing file leaves no paths; a damaged
// one keeps the paths before the damage. Logs what it found; the count read.
int LoadMapPaths(const char* file, Array<MapPath>& paths);
