// The four files of a level in the levels folder, named after its number:
// the track (.path), the curve (.curve), the settings (.cfg) and the placed
// objects (.map). GameApp::LoadLevel and GameApp::SaveLevel use them.
#pragma once

#include <string>
#include <vector>

class Texture;

// The road picture's render target while a load draws it; null otherwise.
extern Texture* g_roadSnapshot;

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

// A field of view the projection can take: 0 or outside 5..120 gives 35.
float CheckedFieldOfView(float degrees);
