// Writes the gem's models and pictures into the game folder given as the only
// argument: the cut gem and its textures, the shadow, the shot's trail, the
// glint star, the 13 bonus icons and the track editor's marker.
#include <cstdio>
#include <string>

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

  ok &= Jpeg(DrawGemPicture(), game + "/gfx/shaiba5.jpg");
  ok &= Jpeg(DrawRainbowPicture(), game + "/gfx/shaibaRainbow.jpg");
  ok &= Png(DrawShadowPicture(), game + "/gfx/shadow/flare2.png");
  ok &= Png(DrawTrailPicture(), game + "/gfx/shaiba_trail.png");
  ok &= Png(DrawStarPicture(), game + "/effects/star_5.png");
  for (int i = 0; i < kIconCount; ++i) ok &= Png(DrawBonusIcon(i), game + "/gfx/" + kIconFiles[i]);
  return ok ? 0 : 1;
}
