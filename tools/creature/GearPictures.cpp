#include "tools/creature/GearPictures.h"

#include <algorithm>
#include <cmath>

#include "tools/picgen/lib/Draw.h"

namespace creature {

using namespace picgen;

Picture DrawBasePicture() {
  const int n = 256;
  Picture pic(n, n, MakeRgba(120, 104, 86));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float stone = Noise(x, y, 48, 4, 71);
      float moss = Noise(x, y, 30, 3, 72);
      Rgba c = Mix(MakeRgba(96, 84, 72), MakeRgba(170, 156, 136), stone);
      c = Mix(c, MakeRgba(86, 140, 64), std::max(0.0f, (moss - 0.55f) * 2.5f));
      pic.Set(x, y, c);
    }
  // A ring of darker stones round the rim of the pedestal top.
  for (int k = 0; k < 18; ++k) {
    float a = 6.2831853f * k / 18;
    FillCircle(pic, n * 0.5f + 100 * std::cos(a), n * 0.5f + 100 * std::sin(a), 9, MakeRgba(88, 76, 66, 170));
  }
  AddNoise(pic, 0.06f, 4, 2, 73);
  return pic;
}

Picture DrawRockGunPicture() {
  const int n = 128;
  Picture pic(n, n);
  LinearGradient(pic, 0, 0, MakeRgba(236, 236, 240), 0, n, MakeRgba(170, 172, 182));
  AddNoise(pic, 0.05f, 6, 2, 81);
  // Plates with seams and rivets.
  for (int k = 0; k < n; k += 32) {
    FillRect(pic, 0, k, n, 2, MakeRgba(90, 92, 104));
    FillRect(pic, k, 0, 2, n, MakeRgba(110, 112, 124));
    for (int r = 8; r < n; r += 16) {
      FillCircle(pic, r, k + 6.0f, 2.5f, MakeRgba(255, 255, 255));
      FillCircle(pic, r + 0.8f, k + 6.8f, 1.6f, MakeRgba(120, 122, 134));
    }
  }
  return pic;
}

Picture DrawFireballPicture() {
  // White-hot through most of the ball with orange and red tongues running
  // over it: drawn unlit, and its blast at half transparency over the floor,
  // it must stay bright to read as fire rather than as a brown ball.
  const int n = 128;
  Picture pic(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float t = Noise(x, y, 24, 4, 91);
      float swirl = 0.5f + 0.5f * std::sin(x * 0.1f + 6.0f * t + y * 0.05f);
      float heat = std::min(1.0f, 0.45f + 0.55f * t * swirl + 0.35f * t);
      Rgba c = heat < 0.55f ? Mix(MakeRgba(230, 70, 10), MakeRgba(255, 170, 40), heat / 0.55f)
                            : Mix(MakeRgba(255, 170, 40), MakeRgba(255, 250, 215), (heat - 0.55f) / 0.45f);
      pic.Set(x, y, c);
    }
  return pic;
}

Picture DrawItemBase() {
  const int w = kItemBaseWidth, h = kItemBaseHeight;
  Picture pic(w, h, MakeRgba(210, 240, 210, 0));
  FillRoundedRect(pic, 0, 0, w, h, 10, MakeRgba(210, 240, 210, 200));
  FillRoundedRect(pic, 2, 2, w - 4, h - 4, 8, MakeRgba(20, 44, 34, 190));
  // A soft highlight along the top.
  for (int y = 3; y < h / 2; ++y)
    for (int x = 6; x < w - 6; ++x) pic.Blend(x, y, MakeRgba(255, 255, 255), 0.12f * (1.0f - float(y) / (h / 2)));
  // A pale well behind the icon.
  FillCircle(pic, 19, 21, 17, MakeRgba(255, 255, 255, 40));
  return pic;
}

}  // namespace creature
