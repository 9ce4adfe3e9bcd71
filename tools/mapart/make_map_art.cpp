// Draws the stage map's data into the game folder: the map picture, the
// stage pictures 02..15 with "ui\stageCoords.txt" placing them, the towers
// and their ball, the cloud, the dot highlight, and "ui\map.pts" with the
// road's paths, all from one layout.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mapart/MapPicture.h"
#include "tools/mapart/Places.h"
#include "tools/picgen/lib/PictureFiles.h"

using namespace mapart;

namespace {
// The text goes to a ".tmp" file that takes the final name only after a full write and a good
// close, so a failed write leaves an earlier file as it was. No folders are made here: "ui" exists
// because the map picture is written first.
bool WriteText(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The close stands first in the test so that it also runs after a short write; buffered bytes
  // may fail only here.
  if (std::fclose(f) != 0 || !ok) return false;
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Low byte first on any host: 1 becomes 01 00 00 00.
void PutInt(std::string& out, int32_t v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
void PutFloat(std::string& out, float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  PutInt(out, v);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_map_art <game folder>\n");
    return 1;
  }
  const std::string game = std::string(argv[1]) + "/";
  bool ok = true;
  // A failure is reported and remembered in ok, but the remaining pictures are still drawn; the
  // exit code tells at the end.
  auto png = [&](const Picture& pic, const std::string& name, picgen::PngChannels ch) {
    if (!picgen::MakeParentFolders(game + name) || !picgen::WritePng(pic, game + name, ch)) {
      std::fprintf(stderr, "make_map_art: could not write %s\n", name.c_str());
      ok = false;
    }
  };
  png(MapPicture(), "ui/map.png", picgen::PngChannels::Rgb);

  std::string coords;
  // Stage 1 gets neither picture nor line, so the first line of the coordinates belongs to stage 2
  // and the order of lines is the only link to the stage.
  for (int s = 2; s <= kStages; ++s) {
    Picture place(kPlaceW, kPlaceH, picgen::MakeRgba(0, 0, 0, 0));
    DrawPlace(place, s, 0, 0);
    char name[32];
    std::snprintf(name, sizeof name, "ui/stages/%02d.png", s);
    png(place, name, picgen::PngChannels::Rgba);
    const Point c = PlaceCorner(s);
    coords += std::to_string(static_cast<int>(c.x)) + " " + std::to_string(static_cast<int>(c.y)) + "\n";
  }
  if (!WriteText(game + "ui/stageCoords.txt", coords)) ok = false;

  const char* towers[4] = {"SandTower", "IceTower", "DarkTower", "WoodTower"};
  for (int k = 0; k < 4; ++k) png(Tower(k), std::string("ui/towers/") + towers[k] + ".png", picgen::PngChannels::Rgba);
  png(TowerBall(32), "ui/towers/towerBall.png", picgen::PngChannels::Rgba);
  png(Cloud(256, 160), "gfx/cloud_2.png", picgen::PngChannels::Rgba);
  png(Highlight(64), "effects/mapHighlight.png", picgen::PngChannels::Rgba);

  std::string pts;
  const auto paths = RoadPaths();
  // The path count, then for each path a zero, its point count and its x, y pairs: a path of three
  // points takes 32 bytes.
  PutInt(pts, static_cast<int32_t>(paths.size()));
  for (const auto& path : paths) {
    PutInt(pts, 0);
    PutInt(pts, static_cast<int32_t>(path.size()));
    for (const Point& p : path) {
      PutFloat(pts, p.x);
      PutFloat(pts, p.y);
    }
  }
  if (!WriteText(game + "ui/map.pts", pts)) ok = false;
  if (!ok) std::fprintf(stderr, "make_map_art: some files were not written\n");
  return ok ? 0 : 1;
}
