// The level generator: writes the four files of every level (1 to 105, the
// menu scene 106 and the towers 108 to 111) into <game>/levels.
//   levelgen <game folder> <skill file>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "game/session/SkillTable.h"
#include "tools/levels/lib/LevelDesign.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: levelgen <game folder> <skill file>\n");
    return 2;
  }
  const std::string game = argv[1];
  FILE* f = std::fopen(argv[2], "rt");
  if (!f) {
    std::fprintf(stderr, "levelgen: cannot open %s\n", argv[2]);
    return 1;
  }
  // Record n - 1 belongs to level n, for levels 1 to 105; the later levels get a null skill below.
  static SkillInfo table[105];
  std::string error;
  const bool skillOk = ReadSkillTable(f, table, &error);
  // Closed before the result is looked at, so both outcomes release the file.
  std::fclose(f);
  if (!skillOk) {
    std::fprintf(stderr, "levelgen: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  levels::CheckLimits limits;
  // The radius goes into the limits that every DesignLevel call receives, so it must be known
  // before the loop.
  if (!levels::CreatureRadius(game, &limits.creatureRadius, &error)) {
    std::fprintf(stderr, "levelgen: %s\n", error.c_str());
    return 1;
  }
  ::mkdir((game + "/levels").c_str(), 0755);
  int failed = 0;
  for (int level = 1; level <= 111; ++level) {
    if (level == 107) continue;
    levels::LevelData data;
    std::string kind;
    const SkillInfo* skill = level <= 105 ? &table[level - 1] : nullptr;
    // A level without a design is counted and skipped, so one run reports all such levels and
    // still writes the others.
    if (!levels::DesignLevel(level, skill, limits, &data, &kind, &error)) {
      std::fprintf(stderr, "levelgen: level %d: no shape keeps the rules (%s)\n", level, error.c_str());
      ++failed;
      continue;
    }
    // A failed write ends the run at once, unlike a failed design.
    if (!levels::WriteLevel(game, level, data, &error)) {
      std::fprintf(stderr, "levelgen: %s\n", error.c_str());
      return 1;
    }
    std::printf("level %3d  stage %2d  %-13s %3zu points\n", level, levels::StageOf(level), kind.c_str(),
                data.path.size());
  }
  // Skipped levels still make the exit code 1, so a calling script notices the gap.
  return failed ? 1 : 0;
}
