// Bakes the game's seven fonts into <game folder>/fonts.
#include <cstdio>
#include <string>

#include "tools/fontbake/lib/FontList.h"

// Exit status 2 means wrong arguments, 1 a failed bake with its reason on stderr and 0 success, so
// a calling script can tell the cases apart.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: fontbake <game folder> [TrueType folder]\n");
    return 2;
  }
  std::string ttf = argc == 3 ? argv[2] : "/usr/share/fonts/truetype/dejavu";
  std::string error;
  if (!fontbake::BakeGameFonts(ttf, std::string(argv[1]) + "/fonts", &error)) {
    std::fprintf(stderr, "fontbake: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
