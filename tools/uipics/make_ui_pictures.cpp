// Draws the pictures of the game's menus into "<game folder>/ui": the four
// built-in button slots and their hover pictures, the question box, and the
// common parts the screen files use (fields, check boxes, sliders, list rows,
// gem and close buttons, panels).
#include <cstdio>
#include <string>
#include <vector>

#include "tools/picgen/lib/PictureFiles.h"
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
  bool ok = true;
  for (const Out& o : outs) {
    if (!picgen::MakeParentFolders(ui + o.name) || !picgen::WritePng(o.pic, ui + o.name)) {
      std::fprintf(stderr, "make_ui_pictures: could not write %s\n", (ui + o.name).c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
