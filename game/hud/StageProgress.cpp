/*
 * Turns stage and level numbers into bar widths and dot positions through small tables. Each
 * lookup clamps its 1-based number before subtracting 1 for the index.
 */
#include "game/hud/StageProgress.h"

const int g_stageLevelCounts[kStageCount] = {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9};
const int g_stageBarWidths[kMaxStageLevels] = {39, 83, 128, 173, 219, 264, 310, 356, 419};

namespace {

// The dots stand a pixel or two off the bar's own steps at 6 and 7 levels.
const int kDotOffsets[kMaxStageLevels] = {39, 83, 128, 173, 219, 265, 311, 356, 419};
const float kDotY = 389.0f;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

int StageLevelCount(int stage) { return g_stageLevelCounts[Clamp(stage, 1, kStageCount) - 1]; }

int StageBarWidth(int levels) {
  // Tested before clamping, which would otherwise raise 0 to 1 and return 39.
  if (levels <= 0) return 0;
  return g_stageBarWidths[Clamp(levels, 1, kMaxStageLevels) - 1];
}

int StageDotOffset(int dot) { return kDotOffsets[Clamp(dot, 1, kMaxStageLevels) - 1]; }

void StageDotPoints(int stage, int levelInStage, Array<ScreenPoint>& out) {
  out.SetSize(0);
  const int n = StageLevelCount(stage);
  const int w = StageDotOffset(n);
  const int lit = Clamp(levelInStage, 0, n);
  for (int i = 1; i <= lit; ++i) {
    ScreenPoint p;
    // Centres the bar on x = 400. In a five-level stage w is 219, so dot 1 lands at 39 + 400 - 110
    // - 17 = 312.
    p.x = static_cast<float>(StageDotOffset(i) + 400 - (w + 2) / 2 - 17);
    p.y = kDotY;
    out.Add(p);
  }
}
