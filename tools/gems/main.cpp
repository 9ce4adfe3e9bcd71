// Writes the gem's models and pictures into the game folder given as the only
// argument: the cut gem and its textures, the shadow, the shot's trail, the
// glint star, the 13 bonus icons, the track editor's marker, and the shards a
// gem bursts into with their texture.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gems/BonusIcons.h"
#include "tools/gems/GemModels.h"
#include "tools/gems/GemPictures.h"
#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/picgen/lib/PictureFiles.h"

using namespace gems;

namespace {

bool WriteModel(const std::string& path, const modelgen::Shape& worldShape, float loaderScale) {
  std::string error;
  modelgen::ToolModel model = modelgen::ToolModel::FromShape(Scaled(worldShape, loaderScale));
  if (modelgen::WriteModelFile(path, model, "mkf1", &error)) return true;
  std::fprintf(stderr, "gemart: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

// The shards as one group: every body of a float-layout group is scaled by
// the loader, like the gem.
bool WriteShards(const std::string& path) {
  std::vector<modelgen::ToolModel> bodies;
  for (const modelgen::Shape& shard : MakeDebrisShards())
    bodies.push_back(modelgen::ToolModel::FromShape(Scaled(shard, kGemScale)));
  std::string error;
  if (modelgen::WriteModelGroupFile(path, bodies, "mkf1", &error)) return true;
  std::fprintf(stderr, "gemart: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

bool Png(const picgen::Picture& pic, const std::string& path) {
  if (picgen::MakeParentFolders(path) && picgen::WritePng(pic, path, picgen::PngChannels::Rgba)) return true;
  std::fprintf(stderr, "gemart: cannot write %s\n", path.c_str());
  return false;
}

bool Jpeg(const picgen::Picture& pic, const std::string& path) {
  if (picgen::MakeParentFolders(path) && picgen::WriteJpeg(pic, path, 94)) return true;
  std::fprintf(stderr, "gemart: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gemart <game folder>\n");
    return 2;
  }
  const std::string game = argv[1];
  bool ok = true;
  ok &= WriteModel(game + "/gfx/shaiba.mkf", MakeGemBody(), kGemScale);
  ok &= WriteModel(game + "/gfx/shadow/shadow10.mkf", MakeShadowCard(), kShadowScale);
  ok &= WriteModel(game + "/gfx/shaiba_trail.mkf", MakeTrail(), kGemScale);
  ok &= WriteModel(game + "/gfx/trig.mkf", MakeMarker(), kMarkerScale);
  ok &= WriteShards(game + "/gfx/exp2.mkg");

  ok &= Jpeg(DrawGemPicture(), game + "/gfx/shaiba5.jpg");
  ok &= Jpeg(DrawRainbowPicture(), game + "/gfx/shaibaRainbow.jpg");
  ok &= Png(DrawShadowPicture(), game + "/gfx/shadow/flare2.png");
  ok &= Png(DrawTrailPicture(), game + "/gfx/shaiba_trail.png");
  ok &= Png(DrawStarPicture(), game + "/effects/star_5.png");
  ok &= Jpeg(DrawGlowPicture(), game + "/gfx/shaibaGlow.jpg");
  for (int i = 0; i < kIconCount; ++i) ok &= Png(DrawBonusIcon(i), game + "/gfx/" + kIconFiles[i]);
  return ok ? 0 : 1;
}
