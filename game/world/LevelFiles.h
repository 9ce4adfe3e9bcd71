// The four files of a level in the levels folder, named after its number:
// the track (.path), the curve (.curve), the settings (.cfg) and the placed
// objects (.map). GameApp::LoadLevel and GameApp::SaveLevel use them.
#pragma once

#include <string>
#include <vector>

class Arena;
class Engine;
class Texture;

// The road picture's render target while a load draws it; null otherwise.
extern Texture* g_roadSnapshot;

// The level whose own files the world in memory holds: set by a load that
// read the level's track, -1 after one that found no track file; a refused
// load leaves it as it was. The editor saves over a level's files only when
// they are the ones loaded.
extern int g_levelFromFiles;
// Set by the editor's changes to the level in memory; cleared by every load.
extern int g_levelEdited;
// The level whose settings file named no goal, so that the load drew one at
// random (-1: none). An editor save writes no goal back for it, not the draw.
extern int g_pickedGoalsLevel;

// "levels//07.path", "levels//106.cfg": `ext` is "path", "curve", "cfg", "map".
std::string LevelFileName(int level, const char* ext);

struct PathRecord {
  float x, z, height;
};

enum LevelFileRead {
  LEVEL_FILE_MISSING = 0,
  LEVEL_FILE_READ = 1,
  LEVEL_FILE_DAMAGED = 2,
};

// Reads a whole .path file. A count the file's bytes cannot hold, a negative
// count or a point that is not a finite number makes it damaged.
LevelFileRead ReadPathFile(const char* name, std::vector<PathRecord>* out);

// The road drawn from above into a 512 x 512 target and folded into a fresh
// floor picture, then the level camera again (the end of a level load; the
// editor's commit does the same on its new track).
void BakeRoadIntoFloor(Engine* e, Arena& arena);

// A field of view the projection can take: 0 or outside 5..120 gives 35.
float CheckedFieldOfView(float degrees);
