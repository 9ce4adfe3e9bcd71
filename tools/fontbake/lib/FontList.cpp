/*
 * Sets the size, outline and letter spacing of each game font and bakes them into the fonts
 * folder. A font goes through BakeFont, EncodeFontTable and the two file writers, and the first
 * failure ends the run with the font's name in the error. List order is line order in fonts.txt,
 * so moving an entry changes that font's place.
 */
#include "tools/fontbake/lib/FontList.h"

#include "tools/fontbake/lib/FontTableWriter.h"

namespace fontbake {

std::vector<GameFont> GameFonts(const std::string& ttfFolder) {
  auto style = [&](const char* file, int size, int outline, int extra) {
    FontStyle s;
    s.ttfPath = ttfFolder + "/" + file;
    s.pixelSize = size;
    s.outline = outline;
    s.extraSpacing = extra;
    return s;
  };
  return {
      {"small.png", style("DejaVuSans.ttf", 12, 0, 0)},
      {"menu.png", style("DejaVuSans-Bold.ttf", 16, 0, 0)},
      {"text.png", style("DejaVuSansCondensed.ttf", 14, 0, 0)},
      {"title.png", style("DejaVuSans-Bold.ttf", 28, 1, 1)},
      {"hud.png", style("DejaVuSans-Bold.ttf", 20, 1, 0)},
      {"huge.png", style("DejaVuSansCondensed-Bold.ttf", 40, 2, 1)},
      {"label.png", style("DejaVuSansCondensed-Bold.ttf", 17, 1, 0)},
  };
}

bool BakeGameFonts(const std::string& ttfFolder, const std::string& fontsFolder, std::string* error) {
  std::string list;
  for (const GameFont& f : GameFonts(ttfFolder)) {
    BakedFont baked;
    if (!BakeFont(f.style, &baked, error)) {
      if (error) *error = f.name + ": " + *error;
      return false;
    }
    // BakeFont only counts ink that falls outside its cell and still returns true; this check
    // turns cut glyphs into a failure.
    if (baked.clippedPixels > 0) {
      if (error) *error = f.name + ": glyphs do not fit their cells";
      return false;
    }
    std::string base = f.name.substr(0, f.name.rfind('.'));
    std::vector<uint8_t> table;
    if (!EncodeFontTable(baked.first, baked.glyphs, &table, error)) {
      if (error) *error = f.name + ": " + *error;
      return false;
    }
    if (!WritePngRgba(fontsFolder + "/" + f.name, baked.width, baked.height, baked.rgba) ||
        !WriteFileAtomically(fontsFolder + "/" + base + ".font", table.data(), table.size())) {
      if (error) *error = "cannot write " + f.name;
      return false;
    }
    // For title.png, outline 1 gives a pad of 3 and the extra spacing is 1, so the line is
    // "title.png -5".
    list += f.name + " " + std::to_string(baked.spacing) + "\n";
  }
  // Written last, so when a font fails an earlier fonts.txt stays as it was, though the fonts
  // before it are already replaced.
  if (!WriteFileAtomically(fontsFolder + "/fonts.txt", list.data(), list.size())) {
    if (error) *error = "cannot write fonts.txt";
    return false;
  }
  return true;
}

}  // namespace fontbake
