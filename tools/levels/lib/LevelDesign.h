// Designs one level: its look from its stage, a track shape drawn on the level
// camera's screen and laid onto the floor as Bezier segments, tunnels where the
// track passes under itself, arena objects framing the track, and goals.
#pragma once

#include <string>

#include "game/session/SkillInfo.h"
#include "tools/levels/lib/LevelCheck.h"
#include "tools/levels/lib/LevelFiles.h"

namespace levels {

// Stage of a level number: 1..15 for the stage levels, 0 for the menu scene
// 106, 16 for the towers 108..111.
int StageOf(int level);
// Position of a stage level within its stage, from 1; the tower number for towers.
int IndexInStage(int level);

// The design of one level. `skill` is the level's skill record (null for the
// menu scene and the towers). Tries shapes until one keeps every rule of the
// checker; `kind` gets the shape's name.
bool DesignLevel(int level, const SkillInfo* skill, const CheckLimits& limits, LevelData* out, std::string* kind,
                 std::string* error);

}  // namespace levels
