// The prefabs' pictures (gfx\objects\*.png, 256 x 256). Several models
// share one picture; a picture may hold parts for one kind of model: the
// main surface, bark and foliage of trees, and an extra part (flowers,
// glass, metal, water).
#pragma once

#include <string>
#include <vector>

#include "tools/picgen/lib/Picture.h"
#include "tools/world/ModelKit.h"

namespace world {

struct PictureLayout {
  Region main = kWhole;
  Region bark = kWhole;
  Region leaves = kWhole;
  Region extra = kWhole;
};

const int kPrefabPictureSize = 256;

PictureLayout LayoutOfPicture(const std::string& name);
picgen::Picture DrawPrefabPicture(const std::string& name);
// Every picture the catalogue names, once each, in catalogue order.
std::vector<std::string> PrefabPictureNames();

}  // namespace world
