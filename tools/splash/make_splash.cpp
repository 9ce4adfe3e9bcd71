// Draws the developer's splash page "<game folder>/_title/harnskelSplashWhite.jpg":
// an arc of gems rolling towards a dark gate on white, the studio's name
// under it. The game shows it centred on a white screen, so its own ground
// is white too and its edges never show.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"

using namespace picgen;

namespace {

const int kWidth = 512;
const int kHeight = 320;

// A gem seen from above: a coloured disc with a darker rim and a glint.
void DrawGem(Picture& pic, float cx, float cy, float r, Rgba c) {
  FillCircle(pic, cx + 0.12f * r, cy + 0.18f * r, r, MakeRgba(0, 0, 0, 40));  // its shadow
  FillCircle(pic, cx, cy, r, Shade(c, 0.65f));
  FillCircle(pic, cx - 0.06f * r, cy - 0.06f * r, 0.86f * r, c);
  FillCircle(pic, cx - 0.3f * r, cy - 0.32f * r, 0.28f * r, Mix(c, MakeRgba(255, 255, 255), 0.7f));
}

// Sets text with its top-left at (x, y); returns its width (0 on failure).
int DrawText(Picture& pic, FT_Face face, const std::string& text, int x, int baseline, Rgba c, bool measureOnly) {
  int pen = x;
  for (char ch : text) {
    if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0) return 0;
    const FT_GlyphSlot g = face->glyph;
    if (!measureOnly) {
      for (unsigned row = 0; row < g->bitmap.rows; ++row)
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          const unsigned char a = g->bitmap.buffer[row * g->bitmap.pitch + col];
          if (a) pic.Blend(pen + g->bitmap_left + static_cast<int>(col), baseline - g->bitmap_top + static_cast<int>(row),
                           c, a / 255.0f);
        }
    }
    pen += static_cast<int>(g->advance.x >> 6);
  }
  return pen - x;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_splash <game folder> <font.ttf>\n");
    return 1;
  }
  Picture pic(kWidth, kHeight, MakeRgba(255, 255, 255));

  // The gate the chain rolls into, then the chain along an arc.
  const float gateX = 402.0f, gateY = 118.0f;
  FillCircle(pic, gateX, gateY, 34.0f, MakeRgba(120, 96, 60));
  FillCircle(pic, gateX, gateY, 26.0f, MakeRgba(30, 24, 20));
  const Rgba colours[] = {MakeRgba(230, 40, 40), MakeRgba(40, 160, 230), MakeRgba(250, 200, 30),
                          MakeRgba(60, 190, 80), MakeRgba(170, 70, 210), MakeRgba(250, 130, 30)};
  // A Bezier arc sampled finely, gems set along it one gem apart, the
  // leading gem at the gate's rim.
  const float p0x = 52.0f, p0y = 222.0f, p1x = 170.0f, p1y = 10.0f, p2x = 366.0f, p2y = 118.0f;
  const int samples = 400;
  float px[samples + 1], py[samples + 1], length[samples + 1];
  for (int i = 0; i <= samples; ++i) {
    const float t = static_cast<float>(i) / samples, u = 1.0f - t;
    px[i] = u * u * p0x + 2 * u * t * p1x + t * t * p2x;
    py[i] = u * u * p0y + 2 * u * t * p1y + t * t * p2y;
    length[i] = i == 0 ? 0.0f : length[i - 1] + std::hypot(px[i] - px[i - 1], py[i] - py[i - 1]);
  }
  const float radius = 17.0f;
  int gem = 0;
  for (float at = length[samples]; at >= 0.0f; at -= 2.0f * radius + 1.0f, ++gem) {
    int i = 0;
    while (i < samples && length[i] < at) ++i;
    DrawGem(pic, px[i], py[i], radius, colours[(gem * 5 + gem / 2) % 6]);
  }

  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, argv[2], 0, &face) != 0) {
    std::fprintf(stderr, "make_splash: cannot open the face %s\n", argv[2]);
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, 44);
  const std::string name = "HARNSKEL";
  const int w = DrawText(pic, face, name, 0, 0, Rgba{}, true);
  DrawText(pic, face, name, (kWidth - w) / 2, 268, MakeRgba(44, 52, 70), false);
  FT_Set_Pixel_Sizes(face, 0, 16);
  const std::string sub = "G A M E   W O R K S";
  const int ws = DrawText(pic, face, sub, 0, 0, Rgba{}, true);
  DrawText(pic, face, sub, (kWidth - ws) / 2, 296, MakeRgba(120, 128, 146), false);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  const std::string out = std::string(argv[1]) + "/_title/harnskelSplashWhite.jpg";
  if (!MakeParentFolders(out) || !WriteJpeg(pic, out, 92)) {
    std::fprintf(stderr, "make_splash: could not write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
