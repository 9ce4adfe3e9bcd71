// Draws the pictures of the game's menus into "<game folder>/ui": the four
// built-in button slots and their hover pictures, the question box, and the
// common parts the screen files use (fields, check boxes, sliders, list rows,
// gem and close buttons, panels), and the pictures of level play and its
// result panels (top bar, fill bar, frames, stars, stage bar, the screens'
// panels).
#include <cstdio>
#include <string>
#include <vector>

#include "tools/picgen/lib/PictureFiles.h"
#include "tools/uipics/HudPictures.h"
#include "tools/uipics/UiLook.h"

using namespace uipics;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_ui_pictures <game folder>\n");
    return 1;
  }
  const std::string ui = std::string(argv[1]) + "/ui/";
  struct Out {
    std::string name;
    Picture pic;
  };
  // Slots: 0 menu buttons, 1 small (the question box's answers), 2 wide,
  // 3 medium (answers with long captions).
  const int slotWidth[4] = {220, 120, 280, 180};
  std::vector<Out> outs;
  for (int s = 0; s < 4; ++s) {
    outs.push_back({"button" + std::to_string(s) + ".png", Button(slotWidth[s], 48, false)});
    outs.push_back({"button" + std::to_string(s) + "_h.png", Button(slotWidth[s], 48, true)});
  }
  outs.push_back({"ask_dialog.png", Panel(440, 260, true)});
  outs.push_back({"panel.png", Panel(560, 520, true)});
  outs.push_back({"panel_small.png", Panel(360, 240, false)});
  outs.push_back({"input_field.png", Field(300, 44)});
  outs.push_back({"check_off.png", CheckBox(32, false)});
  outs.push_back({"check_on.png", CheckBox(32, true)});
  outs.push_back({"check_h.png", CheckHover(32)});
  outs.push_back({"slider_track.png", SliderTrack(240, 32)});
  outs.push_back({"slider_knob.png", SliderKnob(20, 32)});
  outs.push_back({"list_hover.png", RowHover(360, 23)});
  outs.push_back({"list_sel.png", RowSelection(370, 27)});
  outs.push_back({"gem_button.png", GemButton(64, 0)});
  outs.push_back({"gem_button_h.png", GemButton(64, 1)});
  outs.push_back({"gem_button_s.png", GemButton(64, 2)});
  outs.push_back({"close.png", CloseButton(40, false)});
  outs.push_back({"close_h.png", CloseButton(40, true)});
  // Level play and its result screens.
  outs.push_back({"top_bar.png", TopBar()});
  outs.push_back({"fill_bar.png", FillBar()});
  outs.push_back({"left.png", SidePanel(false)});
  outs.push_back({"right.png", SidePanel(true)});
  outs.push_back({"down.png", BottomPanel()});
  outs.push_back({"left_bar_empty.png", LifeBar(false)});
  outs.push_back({"left_bar_full.png", LifeBar(true)});
  outs.push_back({"menu_button.png", MenuButton(false)});
  outs.push_back({"menu_button_h.png", MenuButton(true)});
  for (int i = 0; i < 3; ++i) outs.push_back({"stats/star_" + std::to_string(i) + ".png", Star(i)});
  outs.push_back({"stats/StageProgress_silver.png", StageProgressSilver()});
  outs.push_back({"stats/StageProgress_gold.png", StageProgressGold()});
  outs.push_back({"stats/arrowToMoney.png", MoneyArrow()});
  outs.push_back({"stats/stats_panel.png", Panel(620, 440, true)});
  outs.push_back({"lose_life_panel.png", Panel(440, 362, true)});
  outs.push_back({"end_game_panel.png", Panel(480, 450, true)});
  outs.push_back({"challenge_panel.png", Panel(560, 450, true)});
  // The tick of a reached bonus goal lives with the game's pictures.
  outs.push_back({"../gfx/check_bonus_goal.png", GoalCheck()});
  bool ok = true;
  for (const Out& o : outs) {
    if (!picgen::MakeParentFolders(ui + o.name) || !picgen::WritePng(o.pic, ui + o.name)) {
      std::fprintf(stderr, "make_ui_pictures: could not write %s\n", (ui + o.name).c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
