// Writes the creature (body, eyes, base, back gem), its 18 skins, the rock
// gun, the weapon ball and the fireball and the weapon-row backdrop into the
// game folder given as the only argument.
#include <cstdio>
#include <string>

#include "tools/creature/CreatureModels.h"
#include "tools/creature/GearPictures.h"
#include "tools/creature/SkinPictures.h"
#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/picgen/lib/PictureFiles.h"

using namespace creature;

namespace {

// The shape is multiplied by loaderScale before it becomes a model, so the file holds scaled
// geometry. A failure prints the writer's own reason with the path and comes back as false, which
// leaves it to main to carry on.
bool WriteModel(const std::string& path, const modelgen::Shape& worldShape, float loaderScale) {
  std::string error;
  modelgen::ToolModel model = modelgen::ToolModel::FromShape(Scaled(worldShape, loaderScale));
  if (modelgen::WriteModelFile(path, model, "mkf1", &error)) return true;
  std::fprintf(stderr, "creature: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

// The order of the && matters: the folders have to exist before the picture can be written. Either
// step failing gives the same message.
bool Png(const picgen::Picture& pic, const std::string& path, picgen::PngChannels ch = picgen::PngChannels::Rgba) {
  if (picgen::MakeParentFolders(path) && picgen::WritePng(pic, path, ch)) return true;
  std::fprintf(stderr, "creature: cannot write %s\n", path.c_str());
  return false;
}

bool Jpeg(const picgen::Picture& pic, const std::string& path) {
  if (picgen::MakeParentFolders(path) && picgen::WriteJpeg(pic, path, 92)) return true;
  std::fprintf(stderr, "creature: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: creature <game folder>\n");
    return 2;
  }
  const std::string game = argv[1];
  // Each writer runs before &= folds in its result, so one failure does not stop the later files
  // but still makes the exit code 1.
  bool ok = true;
  // Body, eyes and gem share kBodyScale, as the two gun parts share kGunScale. Changing the factor
  // for one part alone would put it out of proportion with the rest.
  ok &= WriteModel(game + "/gfx/objects/glimmock.mkf", MakeBody(), kBodyScale);
  ok &= WriteModel(game + "/gfx/objects/glim_eyes.mkf", MakeEyes(), kBodyScale);
  ok &= WriteModel(game + "/gfx/objects/glim_base.mkf", MakeBase(), kBaseScale);
  ok &= WriteModel(game + "/gfx/objects/glim_gem.mkf", MakeBackGem(), kBodyScale);
  ok &= WriteModel(game + "/gfx/gun_1.mkf", MakeGunMounts(), kGunScale);
  ok &= WriteModel(game + "/gfx/gun_2.mkf", MakeGunBarrels(), kGunScale);
  ok &= WriteModel(game + "/effects/ball.mkf", MakeBall(), 1.0f);

  ok &= Jpeg(DrawBasePicture(), game + "/gfx/player/glim_base.jpg");
  ok &= Jpeg(DrawRockGunPicture(), game + "/gfx/rockgun1c.jpg");
  ok &= Jpeg(DrawFireballPicture(), game + "/effects/fireball.jpg");
  ok &= Png(DrawItemBase(), game + "/gfx/item_base.png");

  for (int skin = 0; skin < kSkinCount; ++skin) {
    char dir[32], name[64];
    // Skin 3 gives dir "/skins/03/" and name "skin_03.png". The eye loop then reuses name for
    // "eye_03.png", "eye_03b.png" and "eye_03c.png".
    std::snprintf(dir, sizeof dir, "/skins/%02d/", skin);
    std::snprintf(name, sizeof name, "skin_%02d.png", skin);
    ok &= Png(DrawSkin(skin), game + dir + name, picgen::PngChannels::Rgb);
    // Indexed by DrawEye's frame number, so the order has to stay open, half closed, closed.
    const char* suffix[3] = {"", "b", "c"};
    for (int frame = 0; frame < 3; ++frame) {
      std::snprintf(name, sizeof name, "eye_%02d%s.png", skin, suffix[frame]);
      ok &= Png(DrawEye(skin, frame), game + dir + name, picgen::PngChannels::Rgb);
    }
  }
  return ok ? 0 : 1;
}
