// The shop's own pictures in the menus' look: its panels and sign, the frames
// of the owned rows and of the offer's cells, the lock over a closed cell, the
// upgrade mark, the life-upgrade picture, the scroll arrows and the four
// weapon pictures of the offer.
#pragma once

#include <string>
#include <vector>

#include "tools/picgen/lib/Picture.h"

namespace uipics {

struct ShopPictureFile {
  std::string path;  // inside the game folder
  picgen::Picture pic;
};

std::vector<ShopPictureFile> DrawShopPictures();

}  // namespace uipics
