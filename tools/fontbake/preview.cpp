// Draws sample text in every font of a baked font list the way the game lays
// it out (cell after cell, advancing by cell width + spacing) into a PNG, so
// the fonts can be looked at.
//   fontpreview <fonts folder> <out.png>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/text/FontTableFile.h"
#include "tools/fontbake/lib/FontTableWriter.h"
#include "tools/fontbake/lib/PngImage.h"

using namespace fontbake;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontpreview <fonts folder> <out.png>\n");
    return 2;
  }
  std::string folder = argv[1];
  FILE* list = std::fopen((folder + "/fonts.txt").c_str(), "r");
  if (!list) {
    std::fprintf(stderr, "fontpreview: no fonts.txt in %s\n", folder.c_str());
    return 1;
  }
  const char* samples[] = {"Quorvish 0123456789 $1,250",
                           "The quick brown fox jumps over the lazy dog.",
                           "gjpqy ([{|}]) @#%&*!? ,;:'\" Level 3-2"};
  RgbaImage sheet;
  sheet.Resize(900, 720, 0x283040FF);
  // A lighter band to judge the outlines on.
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 600; x < sheet.width; ++x) {
      uint8_t* d = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
      d[0] = 170;
      d[1] = 180;
      d[2] = 190;
    }
  char name[256];
  int spacing = 0, penY = 8, index = 0;
  while (std::fscanf(list, "%255s %d", name, &spacing) == 2) {
    std::string picture = folder + "/" + name;
    std::string base = picture.substr(0, picture.rfind('.'));
    FontGlyphTable table;
    RgbaImage glyphs;
    if (!ReadFontGlyphTable((base + ".font").c_str(), table) || !ReadPngRgba(picture, &glyphs)) {
      std::fprintf(stderr, "fontpreview: cannot read %s\n", name);
      return 1;
    }
    int lineStep = 0;
    for (const char* text : samples) {
      int penX = 8;
      for (const char* p = text; *p; ++p) {
        int g = table.IndexOf(static_cast<unsigned char>(*p));
        sheet.BlendFrom(glyphs, table.x[g], table.y[g], table.w[g], table.h[g], penX, penY, 1.0f, 0.85f, 0.5f);
        penX += table.w[g] + spacing;
        lineStep = table.h[g] > 3 ? table.h[g] - 3 : lineStep;
      }
      penY += lineStep;
      if (index == 5) break;  // the huge font shows one line
    }
    penY += 10;
    ++index;
  }
  std::fclose(list);
  return WritePngRgba(argv[2], sheet.width, sheet.height, sheet.rgba) ? 0 : 1;
}
