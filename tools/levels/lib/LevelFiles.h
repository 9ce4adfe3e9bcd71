// The four files of one level (.path, .curve, .cfg, .map) as plain data, with
// a writer that goes through the game's own Curve and LevelGoals writers and a
// careful reader for the checker. Both use the game's record layouts.
#pragma once

#include <string>
#include <vector>

#include "game/session/LevelGoals.h"
#include "game/track/Curve.h"

namespace levels {

struct TrackPoint {
  float x, z, height;
};

struct ObjectRecord {
  int prefabId;
  float pos[3];
  float rot[3];    // degrees
  float scale[3];
};

struct LevelCamera {
  int elevation;   // degrees
  int azimuth;     // degrees
  int distance10;  // distance times 10 (negative)
  int fov;         // degrees
  float Distance() const { return float(distance10) * 0.1f; }
};

struct LevelData {
  std::vector<TrackPoint> path;
  int curveStep = 10;
  std::vector<CurveSegment> segments;
  int arena = 0, arenaExtra = 0;
  int bg = 0, bgExtra = 0;
  int road = 0, roadExtra = 0;
  int playerX = 0, playerZ = 0;  // units of 0.02
  LevelCamera camera{50, -30, -62, 35};
  LevelGoals goals{};
  std::vector<ObjectRecord> objects;

  float PlayerWorldX() const { return float(playerX) * 0.02f; }
  float PlayerWorldZ() const { return float(playerZ) * 0.02f; }
};

// "07", "106": the file stem the game builds for a level number.
std::string LevelStem(int level);
// <gameDir>/levels/<stem><ext>
std::string LevelFilePath(const std::string& gameDir, int level, const char* ext);

// Writes the four files in the game's order (.path, .curve, .map, .cfg), each
// through a temporary file. False with a message when one could not be made.
bool WriteLevel(const std::string& gameDir, int level, const LevelData& data, std::string* error);

// Reads the four files. Counts are checked against the bytes each file holds
// and floats must be finite; false with a message naming the file otherwise.
bool ReadLevel(const std::string& gameDir, int level, LevelData* data, std::string* error);

// The single readers, for tests of damaged files.
bool ReadPathFile(const std::string& file, std::vector<TrackPoint>* out, std::string* error);
bool ReadMapFile(const std::string& file, std::vector<ObjectRecord>* out, std::string* error);

}  // namespace levels
