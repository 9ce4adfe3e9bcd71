// The gaps of the rolling chain as shots see them: one record per gap and
// points sampled along the track inside each gap.
#pragma once

// A gap between two neighbours more than 0.26 apart along the track.
struct GapRecord {
  float x1, z1;  // floor point of the gem behind the gap
  float x2, z2;  // floor point of the gem in front of it
  float length;  // straight distance between them (for the gap-shot bonus)
};

// A shot that passes one of these has passed gap `gap`.
struct GapPoint {
  int gap;  // index into ChainController::m_gaps
  float x, z;
};
