// The pictures of level play and of the result panels, in the menus' look:
// the top bar with its wells, the fill bar, the side and bottom frames and
// the life bar, the tick of a reached bonus goal, the rating stars, the
// stage-progress bar, the money arrow and the menu button of the top bar.
#pragma once

#include "tools/uipics/UiLook.h"

namespace uipics {

// 800 x 34: wells for lives (x 4..124), stage (150..270), the fill bar's
// groove (308..596) and the score (600..702); room for the menu button.
Picture TopBar();
// 280 x 22, drawn at (312, 1) clipped to the fill level.
Picture FillBar();
// Frames beside and under the arena.
Picture SidePanel(bool right);
Picture BottomPanel();
// The vertical life bar, empty or full.
Picture LifeBar(bool full);
// 16 x 16: a green badge with a white tick.
Picture GoalCheck();
// 48 x 48: 0 empty, 1 half, 2 full.
Picture Star(int fill);
// The stage bar: silver 424 x 30 with a groove from y 6 to 24, gold 416 x 18.
Picture StageProgressSilver();
Picture StageProgressGold();
// 24 x 40, a downward arrow in light colours (the panel tints it).
Picture MoneyArrow();
// 84 x 34: the top bar's menu button with three gold bars.
Picture MenuButton(bool hover);

}  // namespace uipics
