// A contact sheet of every level, drawn from its files as its level camera
// sees it: the floor in the stage's colour, the road with its tunnels, the
// gates, the creature and the objects as discs. Not part of the game folder.
//   levelsheet <game folder> <sheet.png> [level]   (one level at full size)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/common/PrefabCatalogue.h"
#include "tools/levels/lib/LevelDesign.h"
#include "tools/levels/lib/LevelView.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

using picgen::MakeRgba;
using picgen::Rgba;

int kCellW = 200, kCellH = 150;
const int kColumns = 10;
float kShrink = 800.0f / float(kCellW);

// Floor colours of the floors 01..16 (meadow, forest, desert, stone, ruins, snow,
// autumn, crystal cave, lava, swamp, terracotta, marble, ice, volcanic ash,
// starry night, towers) and of the roads 01..08.
const Rgba kFloors[16] = {MakeRgba(96, 150, 70),  MakeRgba(60, 100, 50),  MakeRgba(214, 184, 120),
                          MakeRgba(130, 128, 120), MakeRgba(150, 136, 100), MakeRgba(230, 236, 244),
                          MakeRgba(170, 110, 50),  MakeRgba(70, 60, 110),   MakeRgba(90, 40, 30),
                          MakeRgba(70, 90, 60),    MakeRgba(190, 100, 60),  MakeRgba(220, 216, 206),
                          MakeRgba(170, 210, 235), MakeRgba(80, 78, 80),    MakeRgba(30, 30, 70),
                          MakeRgba(110, 100, 130)};
const Rgba kRoads[8] = {MakeRgba(150, 150, 150), MakeRgba(150, 110, 70), MakeRgba(220, 180, 60),
                        MakeRgba(190, 230, 250), MakeRgba(40, 30, 50),   MakeRgba(160, 120, 80),
                        MakeRgba(240, 240, 235), MakeRgba(100, 130, 90)};

float Catalogue(int id, float catalogue::PrefabRow::*field) {
  for (const catalogue::PrefabRow& r : catalogue::kPrefabs)
    if (r.id == id) return r.*field;
  return 0.1f;
}

void DrawLevel(picgen::Picture& sheet, int ox, int oy, const levels::LevelData& d) {
  const levels::LevelView view(d.camera);
  auto to = [&](float x, float y, float z, float* sx, float* sy) {
    if (!view.Project(x, y, z, sx, sy)) return false;
    *sx = float(ox) + *sx / kShrink;
    *sy = float(oy) + *sy / kShrink;
    return true;
  };
  // The floor: the arena disc, the rest left as sky.
  const Rgba floor = kFloors[std::clamp(d.arena, 0, 15)];
  for (int y = 0; y < kCellH; ++y)
    for (int x = 0; x < kCellW; ++x) {
      float wx, wz;
      const bool ground = view.Unproject(float(x) * kShrink, float(y) * kShrink, &wx, &wz) &&
                          std::hypot(wx, wz) < levels::kArenaRadius;
      sheet.Put(ox + x, oy + y, ground ? floor : MakeRgba(120, 160, 210));
    }
  // The road, as wide as it is on the screen; tunnels as a dark trace.
  const Rgba road = kRoads[std::clamp(d.road, 0, 7)];
  for (size_t i = 1; i + 1 < d.path.size(); ++i) {
    const levels::TrackPoint& a = d.path[i];
    const levels::TrackPoint& b = d.path[i + 1];
    const bool under = a.height < 0 && i + 2 < d.path.size();
    for (int k = 0; k < 4; ++k) {
      const float t = float(k) / 4.0f;
      const float x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
      float sx, sy, ex, ey;
      if (!to(x, 0, z, &sx, &sy) || !to(x + levels::kGemWidth * 0.5f, 0, z, &ex, &ey)) continue;
      const float r = std::max(1.0f, std::hypot(ex - sx, ey - sy));
      picgen::FillCircle(sheet, sx, sy, under ? 0.5f * r : r, under ? MakeRgba(20, 20, 20) : road);
    }
  }
  // Gates: the start in white, the end hole in black.
  float sx, sy;
  if (to(d.path[1].x, 0, d.path[1].z, &sx, &sy)) picgen::FillCircle(sheet, sx, sy, 4, MakeRgba(255, 255, 255));
  if (to(d.path.back().x, 0, d.path.back().z, &sx, &sy)) picgen::FillCircle(sheet, sx, sy, 4, MakeRgba(0, 0, 0));
  // Objects, nearer ones over farther ones would need sorting; small discs suffice.
  for (const levels::ObjectRecord& o : d.objects) {
    float ex, ey;
    const float fp = Catalogue(o.prefabId, &catalogue::PrefabRow::footprint) * o.scale[0];
    if (!to(o.pos[0], 0, o.pos[2], &sx, &sy) || !to(o.pos[0] + fp, 0, o.pos[2], &ex, &ey)) continue;
    const float r = std::max(1.5f, std::hypot(ex - sx, ey - sy));
    picgen::FillCircle(sheet, sx, sy, r, picgen::Shade(floor, 0.45f));
    float tx, ty;
    if (to(o.pos[0], Catalogue(o.prefabId, &catalogue::PrefabRow::height) * o.scale[1], o.pos[2], &tx, &ty))
      picgen::FillCircle(sheet, tx, ty, r * 0.7f, picgen::Shade(floor, 0.7f));
  }
  // The creature.
  if (to(d.PlayerWorldX(), 0, d.PlayerWorldZ(), &sx, &sy)) picgen::FillCircle(sheet, sx, sy, 5, MakeRgba(230, 60, 200));
  picgen::StrokeRect(sheet, ox, oy, kCellW, kCellH, 1, MakeRgba(0, 0, 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: levelsheet <game folder> <sheet.png>\n");
    return 2;
  }
  if (argc > 3) {
    kCellW = 800;
    kCellH = 600;
    kShrink = 1.0f;
    picgen::Picture one(kCellW, kCellH);
    levels::LevelData d;
    std::string error;
    if (!levels::ReadLevel(argv[1], std::atoi(argv[3]), &d, &error) || d.path.size() < 3) {
      std::fprintf(stderr, "levelsheet: %s\n", error.c_str());
      return 1;
    }
    DrawLevel(one, 0, 0, d);
    return picgen::WritePng(one, argv[2]) ? 0 : 1;
  }
  const int rows = (110 + kColumns - 1) / kColumns;
  picgen::Picture sheet(kCellW * kColumns, kCellH * rows, MakeRgba(40, 40, 40));
  int cell = 0;
  for (int level = 1; level <= 111; ++level) {
    if (level == 107) continue;
    levels::LevelData d;
    std::string error;
    if (levels::ReadLevel(argv[1], level, &d, &error) && d.path.size() >= 3)
      DrawLevel(sheet, (cell % kColumns) * kCellW, (cell / kColumns) * kCellH, d);
    else
      std::fprintf(stderr, "levelsheet: %s\n", error.c_str());
    ++cell;
  }
  if (!picgen::WritePng(sheet, argv[2])) {
    std::fprintf(stderr, "levelsheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
