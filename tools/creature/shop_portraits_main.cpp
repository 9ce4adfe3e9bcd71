// Writes the shop's big skin pictures, skins/NN/skinBigPic_NN_0.png for skins
// 0..17, into the game folder given as the only argument.
#include <cstdio>
#include <string>

#include "tools/creature/ShopPortraits.h"
#include "tools/creature/SkinPictures.h"
#include "tools/picgen/lib/PictureFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shopportraits <game folder>\n");
    return 2;
  }
  bool ok = true;
  for (int skin = 0; skin < creature::kSkinCount; ++skin) {
    char name[64];
    std::snprintf(name, sizeof name, "/skins/%02d/skinBigPic_%02d_0.png", skin, skin);
    const std::string path = std::string(argv[1]) + name;
    if (!picgen::MakeParentFolders(path) || !picgen::WritePng(creature::DrawShopPortrait(skin), path, picgen::PngChannels::Rgb)) {
      std::fprintf(stderr, "shopportraits: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
