// A picture of the arena objects' cache, under the file name it came from.
#pragma once

#include "engine/framework/String.h"

class Texture;

struct TextureEntry {
  Texture* texture = nullptr;
  String file;
};
