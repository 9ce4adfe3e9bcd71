// The stages' sizes and the stage-progress bar of the statistics screen: how
// many levels each stage holds, the bar's width for a count of levels and
// where the dot of each level sits on it. Every lookup is bounded, so a
// stage or level number from a damaged saved game cannot index past a table.
#pragma once

#include "engine/framework/Array.h"
#include "frontend/Profile.h"
#include "game/effects/PathFlashEffect.h"

const int kMaxStageLevels = 9;

extern const int g_stageLevelCounts[kStageCount];   // stages 1 to 15
extern const int g_stageBarWidths[kMaxStageLevels];  // for 1 to 9 levels

// Levels of stage 1..15; a stage outside that is taken as the nearest one.
int StageLevelCount(int stage);
// Bar width for 1..9 levels (bounded the same way); 0 for none.
int StageBarWidth(int levels);
// X offset of dot 1..9 on the bar (bounded).
int StageDotOffset(int dot);
// Screen points of the dots of levels 1..levelInStage of the stage, as the
// level-complete flash lights them (levelInStage held to the stage's size).
void StageDotPoints(int stage, int levelInStage, Array<ScreenPoint>& out);
