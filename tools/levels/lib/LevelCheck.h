// The rules every level must keep, measured on the level's files: the track
// inside the arena and clear of the creature, its parts apart unless one runs
// in a tunnel, objects off the road, the end gate reachable, the point count
// within the road builder's limit and the whole track on the level camera's
// screen. Also measures what a reader of the summary wants to know.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/lib/LevelFiles.h"

namespace levels {

const float kGemWidth = 0.224f;
const float kPartGap = 2.0f * kGemWidth;  // two parts of the track keep apart by this
const float kArenaRadius = 10.0f;
const int kMaxTrackPoints = 513;          // the road builder's limit
const float kScreenMargin = 12.0f;        // pixels kept free at the screen's edges
const float kRoadHalfWidth = 0.12f;       // the road and its edge lines
const float kStartGateRadius = 0.26f;     // floor radius of the start gate's arch
const float kEndGateRadius = 0.42f;       // the end gate with its leaves sliding open
const float kEndGateHeight = 0.21f;
const float kMinTurnRadius = 0.2f;
const float kMaxSegmentLength = 0.6f;

struct CheckLimits {
  float creatureRadius = 0.35f;  // floor radius of the creature's model
  float clearance = 0.5f;        // least distance from the creature to the track
};

struct LevelSummary {
  int points = 0;
  float length = 0;          // from point 1 to the end
  float minClearance = 0;    // nearest approach of the track to the creature
  float minGap = 0;          // nearest approach of two parts not in a tunnel
  float turns = 0;           // signed windings around the creature
  int reversals = 0;         // the winding changes direction (double backs)
  int tunnels = 0;           // runs of points under the floor
  int objects = 0;
  float screenMin[2] = {0, 0}, screenMax[2] = {0, 0};
  std::string kind;          // spiral, S-bends, loops, figure-eight, double back...
};

// The creature's floor radius from its model file, as the game loads it (scale 0.013).
bool CreatureRadius(const std::string& gameDir, float* radius, std::string* error);

// Every rule the level breaks, one line each; empty when it keeps them all.
std::vector<std::string> CheckLevel(const LevelData& level, const CheckLimits& limits, LevelSummary* summary);

// Track points that leave the screen while the main menu's sway swings the
// level camera (azimuth 40 and elevation 10 degrees to either side, held to
// what the live camera keeps): the menu scene keeps this at 0.
int SwayOffScreenPoints(const LevelData& level);

// Distance from point p to the segment a-b on the floor.
float SegmentPointDistance(float ax, float az, float bx, float bz, float px, float pz);

}  // namespace levels
