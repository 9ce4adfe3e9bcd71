// The animation list beside a model: a small text file (the model's path with
// ".anim" appended) whose named frame ranges replace those of the model.
//
//   <count K>
//   <name line>            K times: a name (up to 62 characters, blanks allowed)
//   <first> <last> <speed> <loop>
#pragma once

#include "engine/framework/Array.h"
#include "engine/render/ModelFile.h"

enum AnimListResult {
  ANIM_LIST_READ = 1,
  ANIM_LIST_MISSING = 0,
  ANIM_LIST_DAMAGED = -1,  // logged; the animations are left as they were
};

// Longest name kept; longer name lines are cut.
enum { ANIM_NAME_MAX = 62, ANIM_LIST_MAX = 4096 };

// Parses the text of an animation list into `anims`, clamped for a model of
// `frameCount` frames: frames into [0, frameCount - 1], speed into [0.1, 500].
// False for a damaged list, with the reason in `error`; `anims` unchanged then.
bool ParseAnimList(const char* text, size_t size, int frameCount, Array<MeshAnim>& anims, String* error);

// Reads the list at `path`. A missing list is normal and silent; a damaged one
// is logged and treated as missing.
AnimListResult ReadAnimList(const char* path, int frameCount, Array<MeshAnim>& anims);
