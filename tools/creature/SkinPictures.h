// The creature's skins: for every skin id a body picture (matching the body's
// texture layout, see CreatureModels.h) and three eye pictures (open, half
// closed, closed).
#pragma once

#include "tools/picgen/lib/Picture.h"

namespace creature {

const int kSkinCount = 18;  // 0 the default skin, 1..17 bought in the shop
const int kSkinSize = 256;
const int kEyeSize = 128;

enum class Pattern {
  Spots,      // soft round spots
  Chevrons,   // feather-like arrows pointing down
  Frost,      // small sparkles and crystals
  Coins,      // gold discs with a rim
  Stripes,    // tiger stripes around the body
  Flames,     // fire rising from the bottom
  Clovers,    // four-leaf clovers
  Hearts,     // small hearts
  Embers,     // glowing cracks on dark skin
  Checks,     // checker squares
  Rainbow,    // rainbow bands from top to bottom
  Stone,      // rock with cracks
  Confetti,   // many-coloured dots
  Diamonds,   // a harlequin diamond grid
  Swirl,      // soft waves of two colours
  Stars,      // stars on a night sky
  Bands,      // rings of a second colour
  Zigzag,     // a zigzag band around the middle
};

struct SkinLook {
  picgen::Rgba base;     // body colour
  picgen::Rgba second;   // pattern colour
  picgen::Rgba belly;    // the lighter front
  picgen::Rgba iris;
  Pattern pattern;
};

const SkinLook& LookOfSkin(int skin);

picgen::Picture DrawSkin(int skin);
// frame 0 open, 1 half closed, 2 closed
picgen::Picture DrawEye(int skin, int frame);

}  // namespace creature
