// Draws the game's pictures into the game folder given as the argument.
#include <cstdio>
#include <string>

#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

using namespace picgen;

namespace {

// An 800 x 600 card for checking pictures on screen: a gradient sky, a
// checker strip, bevelled panels and corner marks that show which way is up.
Picture TestCard() {
  Picture pic(800, 600);
  LinearGradient(pic, 0, 0, MakeRgba(30, 60, 140), 0, 600, MakeRgba(230, 180, 90));
  AddNoise(pic, 0.08f, 64.0f, 4, 11);
  Picture strip(800, 40);
  Checker(strip, 20, MakeRgba(20, 20, 20), MakeRgba(235, 235, 235));
  for (int y = 0; y < strip.Height(); ++y)
    for (int x = 0; x < strip.Width(); ++x) pic.Set(x, 280 + y, strip.Get(x, y));
  FillRoundedRect(pic, 60, 60, 300, 160, 24, MakeRgba(250, 250, 250, 200));
  Bevel(pic, 60, 60, 300, 160, 8, MakeRgba(255, 255, 255, 160), MakeRgba(0, 0, 0, 160));
  FillCircle(pic, 600, 140, 90, MakeRgba(220, 40, 40));
  FillCircle(pic, 600, 140, 50, MakeRgba(255, 230, 60));
  // Red marks the top-left corner, green the top-right, blue the bottom-left.
  FillRect(pic, 0, 0, 32, 32, MakeRgba(255, 0, 0));
  FillRect(pic, 768, 0, 32, 32, MakeRgba(0, 255, 0));
  FillRect(pic, 0, 568, 32, 32, MakeRgba(0, 0, 255));
  StrokeRect(pic, 0, 0, 800, 600, 2, MakeRgba(255, 255, 255));
  return pic;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_pictures <game folder>\n");
    return 1;
  }
  std::string game = argv[1];
  bool ok = WritePng(TestCard(), game + "/gfx/testcard.png", PngChannels::Rgb);
  if (!ok) std::fprintf(stderr, "make_pictures: could not write the pictures\n");
  return ok ? 0 : 1;
}
