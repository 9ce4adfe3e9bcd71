// Composes the game's one music module: a menu theme, two pieces for level
// play, two danger pieces, the ways back from danger, a level-complete
// fanfare and a game-over lament, each starting at the order position the
// game jumps to and looping within itself.
#pragma once

#include "tools/music/XmWriter.h"

namespace music {

// Order positions the game plays from.
enum Position {
  POS_ODD_LEVEL = 0,
  POS_ODD_DANGER = 50,
  POS_LEVEL_COMPLETE = 63,
  POS_GAME_OVER = 72,
  POS_DANGER_END_A = 77,
  POS_DANGER_END_B = 78,
  POS_MENU = 79,
  POS_EVEN_LEVEL = 89,
  POS_EVEN_DANGER = 123,
  ORDER_COUNT = 124,
};

xm::Module Compose();

}  // namespace music
