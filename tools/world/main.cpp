// Writes the arena's world into the game folder given as the only argument:
// the floor, the gates and their leaves, the sky sphere, the numbered floor,
// road and sky pictures, the gates' picture, and every prefab's model and
// picture with the prefab list.
#include <cstdio>
#include <string>

#include "tools/common/PrefabCatalogue.h"
#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/picgen/lib/PictureFiles.h"
#include "tools/world/GroundPictures.h"
#include "tools/world/PrefabList.h"
#include "tools/world/PrefabModels.h"
#include "tools/world/PrefabPictures.h"
#include "tools/world/WorldModels.h"

namespace {

// Stores the shape divided by the scale the game loads it with, so that loading brings it back to
// world units. With a loaderScale of 0.02, k is 50 and the floor's radius of 10.5 is stored as
// 525. loaderScale must not be zero.
bool WriteModel(const std::string& path, const modelgen::Shape& worldShape, float loaderScale) {
  std::string error;
  float k = 1.0f / loaderScale;
  modelgen::Shape stored = modelgen::Transformed(worldShape, modelgen::Mat4::Scaling(k, k, k));
  modelgen::ToolModel model = modelgen::ToolModel::FromShape(stored);
  if (modelgen::WriteModelFile(path, model, "mkf1", &error)) return true;
  std::fprintf(stderr, "worldgen: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

// The path's ending picks the format: exactly ".jpg" in lower case gives a JPEG at quality 92,
// anything else an RGB PNG. The parent folders come first, and if they fail no write is tried.
bool Picture(const picgen::Picture& pic, const std::string& path) {
  bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  if (picgen::MakeParentFolders(path) &&
      (jpeg ? picgen::WriteJpeg(pic, path, 92) : picgen::WritePng(pic, path, picgen::PngChannels::Rgb)))
    return true;
  std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
  return false;
}

// Pads n to two digits, so 3 with "jpg" adds "/03.jpg" to the folder. The name past the folder
// must fit in 15 characters, or snprintf cuts it short.
std::string Numbered(const std::string& folder, int n, const char* ext) {
  char name[16];
  std::snprintf(name, sizeof name, "/%02d.%s", n, ext);
  return folder + name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: worldgen <game folder>\n");
    return 2;
  }
  const std::string game = argv[1];
  using namespace world;
  // &= does not short-circuit, so one failed file leaves the rest still to be written and only
  // turns the exit code to 1.
  bool ok = true;
  ok &= WriteModel(game + "/gfx/objects/arena.mkf", MakeArenaFloor(), kFloorScale);
  ok &= WriteModel(game + "/gfx/start.mkf", MakeStartGate(), kStartScale);
  ok &= WriteModel(game + "/gfx/endGate.mkf", MakeEndGate(), kEndGateScale);
  // Leaf indices run 0..3 but the file names 1..4, so leaf 0 goes to gate1.mkf.
  for (int i = 0; i < 4; ++i)
    ok &= WriteModel(game + "/gfx/gate" + std::to_string(i + 1) + ".mkf", MakeGateLeaf(i), kEndGateScale);
  ok &= WriteModel(game + "/gfx/endGateFloor.mkf", MakeEndGateFloor(), kEndGateScale);
  ok &= WriteModel(game + "/gfx/skybox/skybox_sphere.mkf", MakeSkySphere(), kSkyScale);
  // The gate models' texture regions are quarters of this picture, so its layout and those regions
  // must change together.
  ok &= Picture(DrawGatePicture(), game + "/gfx/start.jpg");

  // Floors and skies as JPEG, roads as PNG: the loader takes either.
  for (int n = 1; n <= kFloorCount; ++n) ok &= Picture(DrawFloor(n), Numbered(game + "/gfx/arena", n, "jpg"));
  for (int n = 1; n <= kRoadCount; ++n) ok &= Picture(DrawRoad(n), Numbered(game + "/gfx/road", n, "png"));
  for (int n = 1; n <= kSkyCount; ++n) ok &= Picture(DrawSky(n), Numbered(game + "/gfx/bg", n, "jpg"));

  for (const auto& row : catalogue::kPrefabs)
    ok &= WriteModel(game + "/gfx/objects/" + row.mesh, MakePrefab(row), kFloorScale);
  // These names bring their own extension, which decides the format in Picture.
  for (const std::string& name : PrefabPictureNames())
    ok &= Picture(DrawPrefabPicture(name), game + "/gfx/objects/" + name);
  const std::string list = PrefabListText();
  ok &= modelgen::WriteFileAtomically(game + "/gfx/objects/prefabs", list.data(), list.size());
  return ok ? 0 : 1;
}
