// Draws the shop's pictures (ui/shop/*, skins/shop_*.jpg) into the game
// folder given as the only argument.
#include <cstdio>
#include <string>

#include "tools/picgen/lib/PictureFiles.h"
#include "tools/uipics/ShopPictures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_shop_pictures <game folder>\n");
    return 1;
  }
  bool ok = true;
  for (const uipics::ShopPictureFile& f : uipics::DrawShopPictures()) {
    const std::string path = std::string(argv[1]) + "/" + f.path;
    // The length test comes first because size() - 4 would wrap around on a shorter string. The
    // match is case-sensitive, so a name ending in ".JPG" is written as PNG.
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    const bool written = picgen::MakeParentFolders(path) && (jpeg ? picgen::WriteJpeg(f.pic, path, 92) : picgen::WritePng(f.pic, path));
    if (!written) {
      std::fprintf(stderr, "make_shop_pictures: could not write %s\n", path.c_str());
      // A failure is only remembered, so the remaining pictures are still written and the exit
      // code reports it.
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
