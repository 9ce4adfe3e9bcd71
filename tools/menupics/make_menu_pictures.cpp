// Draws the pictures of the main menu's screens into "<game folder>/ui": for
// the help pages (ui/help) the gems in each of their colours and the rainbow
// gem (from the gem's own body picture, seen from above as the level camera
// sees it), the bonus icons, a short chain with a shot flying into it and the
// pages' panel; the panels of the main menu, the in-game menu and the
// high-score page.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gems/BonusIcons.h"
#include "tools/gems/GemPictures.h"
#include "tools/picgen/lib/Draw.h"
#include "tools/picgen/lib/PictureFiles.h"
#include "tools/uipics/UiLook.h"

using picgen::Picture;
using picgen::Rgba;

namespace {

struct Colour {
  const char* name;
  float r, g, b;
};

// The chain's colours as the game lights them (its first seven colour rows).
const Colour kColours[] = {
    {"red", 1.0f, 0.09f, 0.09f},    {"green", 0.09f, 1.0f, 0.09f}, {"blue", 0.09f, 0.09f, 1.0f},
    {"yellow", 1.0f, 1.0f, 0.0f},   {"purple", 0.6f, 0.0f, 1.0f},  {"lightblue", 0.25f, 0.65f, 0.9f},
    {"lilac", 0.5f, 0.5f, 1.0f},
};

// The body picture shrunk to a disc of `size` pixels, tinted, with a soft
// rim shadow so it reads as round, anti-aliased at its edge.
Picture GemDisc(const Picture& body, int size, float r, float g, float b) {
  Picture out(size, size, Rgba{0, 0, 0, 0});
  const float c = size * 0.5f;
  const float radius = c - 1.0f;
  const int sub = 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float sr = 0, sg = 0, sb = 0, cover = 0;
      for (int j = 0; j < sub; ++j) {
        for (int i = 0; i < sub; ++i) {
          const float px = x + (i + 0.5f) / sub, py = y + (j + 0.5f) / sub;
          const float dx = px - c, dy = py - c;
          const float d = std::sqrt(dx * dx + dy * dy);
          if (d > radius) continue;
          const int bx = static_cast<int>(px / size * body.Width());
          const int by = static_cast<int>(py / size * body.Height());
          const Rgba t = body.Get(bx < body.Width() ? bx : body.Width() - 1, by < body.Height() ? by : body.Height() - 1);
          // Light from the upper left, darker towards the far rim.
          const float light = 1.15f + 0.35f * (-(dx + dy) / (2.0f * radius)) - 0.3f * (d / radius) * (d / radius);
          // A glint where the light meets the crown.
          const float hx = dx + radius * 0.38f, hy = dy + radius * 0.38f;
          const float glint = std::exp(-(hx * hx + hy * hy) / (radius * radius * 0.03f)) * 0.8f;
          sr += std::fmin(1.0f, t.r / 255.0f * r * light + glint);
          sg += std::fmin(1.0f, t.g / 255.0f * g * light + glint);
          sb += std::fmin(1.0f, t.b / 255.0f * b * light + glint);
          cover += 1.0f;
        }
      }
      if (cover == 0) continue;
      const float n = static_cast<float>(sub * sub);
      out.Set(x, y, picgen::MakeRgba(static_cast<int>(sr / cover * 255.0f + 0.5f), static_cast<int>(sg / cover * 255.0f + 0.5f),
                                     static_cast<int>(sb / cover * 255.0f + 0.5f), static_cast<int>(cover / n * 255.0f + 0.5f)));
    }
  }
  return out;
}

// Copies `src` over `dst` at (x, y), mixing by the source's alpha.
void Paste(Picture& dst, const Picture& src, int x, int y) {
  for (int j = 0; j < src.Height(); ++j)
    for (int i = 0; i < src.Width(); ++i) {
      const Rgba c = src.Get(i, j);
      if (c.a) dst.Blend(x + i, y + j, c, 1.0f);
    }
}

// A stretch of road with seven gems rolling on it and a shot on its way in.
Picture ChainPicture(const Picture& body) {
  const int w = 420, h = 120;
  Picture pic(w, h, Rgba{0, 0, 0, 0});
  // The road: a gently curving band.
  for (int x = 0; x < w; ++x) {
    const float yc = 70.0f + 18.0f * std::sin(x / 70.0f);
    for (int y = 0; y < h; ++y) {
      const float d = std::fabs(y - yc);
      if (d < 22.0f) {
        const float edge = d > 19.0f ? 22.0f - d : 3.0f;
        pic.Blend(x, y, picgen::MakeRgba(120, 96, 70, 230), edge / 3.0f);
      }
    }
  }
  const int order[] = {0, 0, 2, 3, 3, 3, 1};
  for (int k = 0; k < 7; ++k) {
    const Colour& c = kColours[order[k]];
    const int x = 40 + k * 40;
    const float yc = 70.0f + 18.0f * std::sin((x + 18) / 70.0f);
    Paste(pic, GemDisc(body, 38, c.r, c.g, c.b), x, static_cast<int>(yc) - 19);
  }
  // The shot: a yellow gem flying at the yellow run, its trail behind it.
  for (int t = 0; t < 12; ++t)
    picgen::FillCircle(pic, 226.0f - t * 4.0f, 24.0f - t * 1.5f, 9.0f - t * 0.6f, picgen::MakeRgba(255, 240, 160, 40));
  Paste(pic, GemDisc(body, 30, 1.0f, 1.0f, 0.0f), 240, 14);
  return pic;
}

bool Write(const Picture& pic, const std::string& path) {
  if (!picgen::MakeParentFolders(path) || !picgen::WritePng(pic, path)) {
    std::fprintf(stderr, "make_menu_pictures: could not write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_menu_pictures <game folder>\n");
    return 1;
  }
  const std::string dir = std::string(argv[1]) + "/ui/help/";
  const Picture body = gems::DrawGemPicture();
  const Picture rainbow = gems::DrawRainbowPicture();
  bool ok = true;
  for (const Colour& c : kColours) ok = Write(GemDisc(body, 48, c.r, c.g, c.b), dir + "gem_" + c.name + ".png") && ok;
  ok = Write(GemDisc(rainbow, 48, 1.0f, 1.0f, 1.0f), dir + "gem_rainbow.png") && ok;
  for (int i = 0; i < gems::kIconCount; ++i) ok = Write(gems::DrawBonusIcon(i), dir + gems::kIconFiles[i]) && ok;
  ok = Write(ChainPicture(body), dir + "chain.png") && ok;
  ok = Write(uipics::Panel(720, 520, true), dir + "help_panel.png") && ok;
  const std::string ui = std::string(argv[1]) + "/ui/";
  ok = Write(uipics::Panel(240, 470, true), ui + "menu_panel.png") && ok;
  ok = Write(uipics::Panel(340, 380, true), ui + "ingame_panel.png") && ok;
  // The high-score page writes its own heading, so its panel has no band.
  ok = Write(uipics::Panel(560, 520, false), ui + "scores_panel.png") && ok;
  return ok ? 0 : 1;
}
