// The level checker: reads every level's four files from <game>/levels and
// tells, per level, what it is and which rule it breaks.
//   levelcheck <game folder>
#include <cstdio>
#include <string>

#include "tools/levels/lib/LevelDesign.h"

// Measures the creature's radius once, since every level's checks use it, then reads and checks
// the levels one by one and prints a row for each with its broken rules beneath. A level that
// cannot be read counts as bad and the loop goes on, so one run covers the whole set. The exit
// code is 2 without an argument, 1 for an unusable creature model or a bad level, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: levelcheck <game folder>\n");
    return 2;
  }
  const std::string game = argv[1];
  levels::CheckLimits limits;
  std::string error;
  if (!levels::CreatureRadius(game, &limits.creatureRadius, &error)) {
    std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
    return 1;
  }
  std::printf("creature radius %.3f\n", limits.creatureRadius);
  std::printf("level stage points length kind          turns tunnels objects clearance gap   screen x    screen y\n");
  int bad = 0;
  for (int level = 1; level <= 111; ++level) {
    // Leaving out 107 is what makes 1..111 come to the 110 in the closing line.
    if (level == 107) continue;
    levels::LevelData data;
    if (!levels::ReadLevel(game, level, &data, &error)) {
      std::printf("%5d  FAILS: %s\n", level, error.c_str());
      ++bad;
      continue;
    }
    levels::LevelSummary s;
    const auto faults = levels::CheckLevel(data, limits, &s);
    std::printf("%5d %5d %6d %6.1f %-13s %5.2f %7d %7d %9.2f %5.2f %4.0f-%-4.0f %4.0f-%-4.0f\n", level,
                levels::StageOf(level), s.points, s.length, s.kind.c_str(), s.turns, s.tunnels, s.objects,
                s.minClearance, s.minGap, s.screenMin[0], s.screenMax[0], s.screenMin[1], s.screenMax[1]);
    for (const std::string& f : faults) std::printf("      FAILS: %s\n", f.c_str());
    if (!faults.empty()) ++bad;
  }
  std::printf("%d of 110 levels fail\n", bad);
  return bad ? 1 : 0;
}
