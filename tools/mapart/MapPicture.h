// The stage map's painted picture (800 x 600): land and sea on old paper, the
// regions of the stages (desert, meadow, snow, dark hills, the wooded
// island), mountains, trees and dunes, the winding road with its 15 stage
// dots, the home village of stage 1, a compass and the menus' gold frame.
// Also the cloud and the dot highlight.
#pragma once

#include "tools/mapart/Brush.h"

namespace mapart {

Picture MapPicture();
Picture Cloud(int w, int h);
Picture Highlight(int size);

}  // namespace mapart
