// The game's seven fonts, by their place in the font table:
//   0 small     notes, frame counter, version line
//   1 menu      buttons, labels, table rows
//   2 text      help and credits body text
//   3 title     screen titles, the welcome line, level names
//   4 hud       lives, score pop-ups, dialog messages
//   5 huge      big announcements
//   6 label     goals and prices over the play field
#pragma once

#include <string>
#include <vector>

#include "tools/fontbake/lib/FontBaker.h"

namespace fontbake {

struct GameFont {
  std::string name;  // picture file name in the fonts folder ("menu.png")
  FontStyle style;
};

// The seven fonts, with their TrueType files looked for in `ttfFolder`.
std::vector<GameFont> GameFonts(const std::string& ttfFolder);

// Bakes every font into `fontsFolder` (<name>.png and <base>.font) and
// writes "fonts.txt" there: one "<name> <spacing>" line per font, in order.
bool BakeGameFonts(const std::string& ttfFolder, const std::string& fontsFolder, std::string* error);

}  // namespace fontbake
