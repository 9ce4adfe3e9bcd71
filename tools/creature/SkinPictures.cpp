/*
 * Paints the skin and eye pictures in code from one table of colours and patterns. DrawSkin()
 * works in layers, each blended over the last: shaded base colour, noise, the pattern from
 * PatternAt(), then belly, brow, cheeks and mouth, so the face lies on top of the pattern.
 * Positions are (u, v) in 0..1 on the body, with u closing on itself, and BodyVOfHeight() turns
 * model heights into rows. The scattered marks come from hashes of fixed seeds, so a skin's marks
 * fall in the same places on each run.
 */
#include "tools/creature/SkinPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/creature/CreatureModels.h"
#include "tools/picgen/lib/Draw.h"

namespace creature {

using namespace picgen;

namespace {

const float kTau = 6.2831853f;

// The row number is the skin number. Rainbow and Confetti take their colours from Hue(), but the
// second colour still tints the gem in the shop portrait.
const SkinLook kLooks[kSkinCount] = {
    // 0: the Glimmock as it hatches: mint green with soft darker spots
    {MakeRgba(92, 196, 150), MakeRgba(52, 150, 112), MakeRgba(214, 246, 214), MakeRgba(70, 120, 210), Pattern::Spots},
    // 1: golden with brown feathers
    {MakeRgba(236, 184, 64), MakeRgba(150, 92, 40), MakeRgba(252, 234, 180), MakeRgba(190, 120, 30), Pattern::Chevrons},
    // 2: icy blue with frost
    {MakeRgba(120, 184, 236), MakeRgba(246, 252, 255), MakeRgba(222, 240, 255), MakeRgba(40, 90, 200), Pattern::Frost},
    // 3: money green with gold coins
    {MakeRgba(64, 150, 72), MakeRgba(246, 206, 60), MakeRgba(200, 236, 170), MakeRgba(120, 80, 20), Pattern::Coins},
    // 4: purple tiger
    {MakeRgba(166, 102, 214), MakeRgba(64, 30, 96), MakeRgba(232, 210, 246), MakeRgba(230, 180, 40), Pattern::Stripes},
    // 5: fire
    {MakeRgba(222, 58, 36), MakeRgba(255, 214, 64), MakeRgba(255, 214, 160), MakeRgba(250, 150, 20), Pattern::Flames},
    // 6: lucky clover
    {MakeRgba(172, 226, 104), MakeRgba(46, 138, 56), MakeRgba(236, 250, 210), MakeRgba(40, 150, 60), Pattern::Clovers},
    // 7: pink with hearts
    {MakeRgba(250, 160, 196), MakeRgba(220, 40, 90), MakeRgba(255, 228, 236), MakeRgba(200, 40, 110), Pattern::Hearts},
    // 8: charcoal with glowing embers
    {MakeRgba(52, 40, 44), MakeRgba(255, 110, 30), MakeRgba(110, 80, 76), MakeRgba(255, 40, 20), Pattern::Embers},
    // 9: navy checks
    {MakeRgba(40, 62, 150), MakeRgba(236, 236, 246), MakeRgba(190, 206, 246), MakeRgba(220, 50, 50), Pattern::Checks},
    // 10: rainbow
    {MakeRgba(250, 250, 250), MakeRgba(0, 0, 0), MakeRgba(255, 255, 255), MakeRgba(150, 60, 200), Pattern::Rainbow},
    // 11: stone
    {MakeRgba(142, 136, 128), MakeRgba(70, 66, 62), MakeRgba(196, 190, 180), MakeRgba(110, 160, 90), Pattern::Stone},
    // 12: confetti on white
    {MakeRgba(246, 244, 236), MakeRgba(0, 0, 0), MakeRgba(255, 255, 250), MakeRgba(230, 80, 60), Pattern::Confetti},
    // 13: gold harlequin
    {MakeRgba(232, 190, 70), MakeRgba(176, 122, 30), MakeRgba(255, 240, 190), MakeRgba(60, 140, 220), Pattern::Diamonds},
    // 14: pastel swirl
    {MakeRgba(170, 220, 250), MakeRgba(250, 190, 230), MakeRgba(250, 246, 255), MakeRgba(160, 90, 210), Pattern::Swirl},
    // 15: night sky
    {MakeRgba(30, 34, 86), MakeRgba(255, 240, 150), MakeRgba(88, 96, 170), MakeRgba(250, 210, 60), Pattern::Stars},
    // 16: royal purple with gold rings
    {MakeRgba(112, 40, 150), MakeRgba(244, 196, 60), MakeRgba(210, 170, 230), MakeRgba(244, 196, 60), Pattern::Bands},
    // 17: silver with a blue zigzag
    {MakeRgba(214, 222, 232), MakeRgba(40, 110, 220), MakeRgba(250, 252, 255), MakeRgba(30, 160, 230), Pattern::Zigzag},
};

// Soft step from 0 at e0 to 1 at e1, 0.5 half way; 1 - Smooth() gives a mark its soft outer edge.
// e0 and e1 must differ, as their difference is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = std::min(1.0f, std::max(0.0f, (x - e0) / (e1 - e0)));
  return t * t * (3 - 2 * t);
}

float Frac(float x) { return x - std::floor(x); }

// Shortest way round from a to b in u (which wraps).
float WrapDelta(float a, float b) {
  // From 0.95 to 0.05, Frac(-0.9 + 0.5) is 0.6, so the result is 0.1 forwards over the seam, not
  // -0.9.
  float d = Frac(b - a + 0.5f) - 0.5f;
  return d;
}

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// Keeps 24 bits, which a float holds exactly, and divides by 2 to the 24th, so the result is at
// least 0 and stays below 1.
float Rand01(uint32_t a, uint32_t b) { return static_cast<float>(Hash(a * 7919U + b * 104729U + 17U) & 0xFFFFFF) / 16777216.0f; }

// Distance on the body's surface between (u, v) and (cu, cv), in v units: a
// step in u is twice as long as one in v at the equator and shrinks towards
// the poles.
float SurfaceDist(float u, float v, float cu, float cv) {
  // The sine is the width of the body at the mean v. Near a pole it would shrink steps in u to
  // nothing, and the floor of 0.15 keeps marks there from spreading all the way round.
  float du = WrapDelta(cu, u) * 2.0f * std::max(0.15f, std::sin(3.14159265f * 0.5f * (v + cv)));
  float dv = v - cv;
  return std::sqrt(du * du + dv * dv);
}

// Jittered points on a grid over the body; the callback gets the point and a
// per-point random number. Returns the largest coverage.
template <class F>
float OverPoints(int cols, int rows, uint32_t seed, float u, float v, F f) {
  float best = 0;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      // The jitter keeps a point between 0.2 and 0.8 of its cell, so neighbours in a row stay at
      // least 0.4 of a cell apart. cv lies between 0.08 and 0.94, clear of the poles.
      float cu = (i + 0.2f + 0.6f * Rand01(seed + i, j)) / cols;
      float cv = 0.08f + 0.86f * (j + 0.2f + 0.6f * Rand01(seed + 31 * i, j + 101)) / rows;
      // The largest cover wins rather than the sum, so overlapping marks do not pile up. f runs
      // for each point, near or far, and Coins and Confetti use that to note a rim or a colour.
      best = std::max(best, f(cu, cv, Rand01(seed + i * 3, j * 5 + 7)));
    }
  return best;
}

Rgba Hue(float h) {
  // Six steps round the colour wheel: h 0 gives the red (255, 60, 60) and h 1/3 the green (60,
  // 255, 60). The floor of 60 keeps the colours from full saturation.
  h = Frac(h) * 6.0f;
  float r = std::min(1.0f, std::max(0.0f, std::fabs(h - 3.0f) - 1.0f));
  float g = std::min(1.0f, std::max(0.0f, 2.0f - std::fabs(h - 2.0f)));
  float b = std::min(1.0f, std::max(0.0f, 2.0f - std::fabs(h - 4.0f)));
  return MakeRgba(int(60 + 195 * r), int(60 + 195 * g), int(60 + 195 * b));
}

// Colour of the pattern at (u, v): second colour and its coverage in alpha.
Rgba PatternAt(const SkinLook& look, int skin, float u, float v) {
  Rgba c = look.second;
  float m = 0;
  uint32_t seed = 1000U + 77U * skin;
  // Patterns that repeat in u do so a whole number of times, so their two ends meet at the back of
  // the body; the counts must stay whole when they are tuned.
  switch (look.pattern) {
    case Pattern::Spots:
      m = OverPoints(9, 5, seed, u, v, [&](float cu, float cv, float r) {
        return 1 - Smooth(0.035f + 0.03f * r, 0.05f + 0.03f * r, SurfaceDist(u, v, cu, cv));
      });
      m *= 0.85f;
      break;
    case Pattern::Chevrons: {
      // Nine rows down the body; each of the ten folds round it shifts the row by up to 0.6, which
      // bends the band into a V.
      float s = Frac(v * 9.0f + 1.2f * std::fabs(Frac(u * 10.0f) - 0.5f));
      m = Smooth(0.55f, 0.62f, s) * (1 - Smooth(0.85f, 0.92f, s));
      break;
    }
    case Pattern::Frost: {
      m = OverPoints(14, 7, seed, u, v, [&](float cu, float cv, float r) {
        float du = WrapDelta(cu, u) * 2.0f * std::sin(3.14159f * v), dv = v - cv;
        float size = 0.02f + 0.025f * r;
        // The weight of 8 on the smaller offset leaves only arms along the axes: 0.01 along one
        // axis gives 0.01, but 0.01 along both gives 0.094, past the largest size of 0.045, so a
        // four-armed crystal remains.
        float cross = std::min(std::fabs(du), std::fabs(dv)) * 8.0f + std::sqrt(du * du + dv * dv);
        return 1 - Smooth(size * 0.5f, size, cross);
      });
      m = std::max(m, 0.35f * Smooth(0.6f, 0.8f, Noise(u * 256, v * 256, 24, 3, seed)));
      break;
    }
    case Pattern::Coins: {
      float ring = 0;
      m = OverPoints(8, 4, seed, u, v, [&](float cu, float cv, float) {
        float d = SurfaceDist(u, v, cu, cv);
        float disc = 1 - Smooth(0.05f, 0.058f, d);
        // Notes the rim, the outer part of the disc, as a side effect; it only darkens the colour,
        // while the returned disc sets the coverage.
        ring = std::max(ring, disc * Smooth(0.036f, 0.042f, d));
        return disc;
      });
      if (ring > 0) c = Mix(c, Shade(look.second, 0.7f), ring);
      break;
    }
    case Pattern::Stripes: {
      float s = Frac(u * 14.0f + 0.25f * std::sin(v * 11.0f) + 0.5f * v);
      // The width is 0 at the crown and again from v 0.77 (1 / 1.3) down, so the stripes taper to
      // points and leave the underside bare.
      float width = 0.32f * std::sin(3.14159f * std::min(1.0f, v * 1.3f));
      m = 1 - Smooth(width - 0.05f, width, std::fabs(s - 0.5f) * 2.0f * 0.5f + 0.05f);
      break;
    }
    case Pattern::Flames: {
      float n = Noise(u * 256, v * 256, 28, 3, seed);
      float edge = 0.5f + 0.1f * std::sin(u * kTau * 7.0f) + 0.18f * (n - 0.5f);
      m = Smooth(edge, edge + 0.12f, v);
      c = Mix(MakeRgba(255, 140, 30), look.second, Smooth(edge + 0.05f, edge + 0.3f, v));
      break;
    }
    case Pattern::Clovers:
      m = OverPoints(8, 4, seed, u, v, [&](float cu, float cv, float) {
        float best = 0;
        for (int k = 0; k < 4; ++k) {
          float a = kTau * (k + 0.5f) / 4.0f;
          // The offset in v is twice that in u because a step in u counts double at the equator,
          // so the four leaves sit evenly around the point.
          float d = SurfaceDist(u, v, cu + 0.012f * std::cos(a), cv + 0.024f * std::sin(a));
          best = std::max(best, 1 - Smooth(0.018f, 0.024f, d));
        }
        return best;
      });
      break;
    case Pattern::Hearts:
      m = OverPoints(9, 5, seed, u, v, [&](float cu, float cv, float r) {
        float k = 0.045f + 0.015f * r;
        float x = WrapDelta(cu, u) * 2.0f * std::sin(3.14159f * v) / k, y = -(v - cv) / k + 0.2f;
        float a = x * x + y * y - 1;
        // Implicit heart curve, negative inside, with a thin band outside it fading out. y is
        // flipped because v grows downwards, and k is the size.
        float f = a * a * a - x * x * y * y * y;
        return f < 0 ? 1.0f : 1 - Smooth(0.0f, 0.08f, f);
      });
      break;
    case Pattern::Embers: {
      float n = Noise(u * 256, v * 256, 40, 4, seed);
      float crack = 1 - Smooth(0.0f, 0.06f, std::fabs(n - 0.5f));
      m = crack;
      c = Mix(look.second, MakeRgba(255, 230, 120), crack * crack);
      break;
    }
    case Pattern::Checks: {
      int a = static_cast<int>(std::floor(u * 16.0f)), b = static_cast<int>(std::floor(v * 8.0f));
      // 16 columns by 8 rows make squares at the equator, where u is twice as long as v. The
      // column count must stay even, or two equal cells would meet at the seam; the same holds for
      // the 12 columns of Diamonds.
      m = ((a + b) & 1) ? 0.9f : 0.0f;
      break;
    }
    case Pattern::Rainbow:
      c = Hue(v * 1.1f + 0.02f * std::sin(u * kTau * 4.0f));
      m = 0.9f;
      break;
    case Pattern::Stone: {
      float n = Noise(u * 256, v * 256, 30, 4, seed);
      float crack = 1 - Smooth(0.0f, 0.025f, std::fabs(n - 0.5f));
      float grain = Noise(u * 256, v * 256, 6, 2, seed + 5);
      c = Mix(look.second, Shade(look.base, 0.8f + 0.4f * grain), 1 - crack);
      // At least 0.5, so the grain between the cracks shows at half strength.
      m = std::max(crack, 0.5f);
      break;
    }
    case Pattern::Confetti: {
      Rgba pick = c;
      m = OverPoints(16, 8, seed, u, v, [&](float cu, float cv, float r) {
        float cover = 1 - Smooth(0.016f, 0.022f, SurfaceDist(u, v, cu, cv));
        // Where pieces overlap, the last point visited gives the colour.
        if (cover > 0.01f) pick = Hue(r);
        return cover;
      });
      c = pick;
      break;
    }
    case Pattern::Diamonds: {
      float x = Frac(u * 12.0f) - 0.5f, y = Frac(v * 7.0f) - 0.5f;
      int a = static_cast<int>(std::floor(u * 12.0f)), b = static_cast<int>(std::floor(v * 7.0f));
      float d = std::fabs(x) + std::fabs(y);
      m = ((a + b) & 1) ? 1 - Smooth(0.42f, 0.48f, d) : 0;
      break;
    }
    case Pattern::Swirl: {
      float s = std::sin(u * kTau * 3.0f + v * 12.0f + 2.0f * std::sin(v * 5.0f + u * kTau));
      m = Smooth(-0.2f, 0.3f, s);
      break;
    }
    case Pattern::Stars:
      m = OverPoints(10, 5, seed, u, v, [&](float cu, float cv, float r) {
        float du = WrapDelta(cu, u) * 2.0f * std::sin(3.14159f * v), dv = v - cv;
        float d = std::sqrt(du * du + dv * dv);
        float a = std::atan2(dv, du);
        // The radius swings between 0.2 and 1 of its full size five times round the centre, which
        // gives the star five points.
        float size = (0.025f + 0.02f * r) * (0.6f + 0.4f * std::cos(5.0f * a));
        return 1 - Smooth(size * 0.8f, size, d);
      });
      m = std::max(m, Rand01(static_cast<uint32_t>(u * 256), static_cast<uint32_t>(v * 256)) > 0.992f ? 0.8f : 0.0f);
      break;
    case Pattern::Bands: {
      float s = Frac(v * 6.0f + 0.5f);
      m = 1 - Smooth(0.12f, 0.18f, std::fabs(s - 0.5f));
      break;
    }
    case Pattern::Zigzag: {
      float tri = std::fabs(Frac(u * 14.0f) - 0.5f) * 2.0f;
      // The main line runs between v 0.62 and 0.70, and a thinner one follows the same 14 teeth
      // between 0.30 and 0.35.
      float mid = 0.62f + 0.08f * tri;
      m = 1 - Smooth(0.035f, 0.045f, std::fabs(v - mid));
      float top = 0.3f + 0.05f * tri;
      m = std::max(m, 1 - Smooth(0.015f, 0.022f, std::fabs(v - top)));
      break;
    }
  }
  c.a = static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, m)) * 255.0f);
  return c;
}

// Soft ellipse over the body, in pixels, wrapping round in x.
void SoftEllipse(Picture& pic, float cx, float cy, float rx, float ry, Rgba c, float edge) {
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      float dx = WrapDelta(cx / pic.Width(), (x + 0.5f) / pic.Width()) * pic.Width() / rx;
      float dy = (y + 0.5f - cy) / ry;
      float d = std::sqrt(dx * dx + dy * dy);
      // d is 1 at the rim, and edge is the share of the radius that fades: with 0.35 the ellipse
      // is solid out to 0.65. edge must be above 0.
      float cover = 1 - Smooth(1 - edge, 1, d);
      if (cover > 0) pic.Blend(x, y, c, cover);
    }
}

// The open mouth below the eyes: a dark smile with a tongue.
void DrawMouth(Picture& pic, float cx, float cy) {
  Rgba lip = MakeRgba(70, 24, 34);
  for (int y = int(cy) - 14; y <= int(cy) + 14; ++y)
    for (int x = int(cx) - 22; x <= int(cx) + 22; ++x) {
      // Measured in half sizes of 16 by 9 pixels, with dy growing downwards; the loops reach 22 by
      // 14, which leaves room for the whole shape. Unlike SoftEllipse() this does not wrap, so cx
      // must stay clear of the picture's sides.
      float dx = (x + 0.5f - cx) / 16.0f, dy = (y + 0.5f - cy) / 9.0f;
      // A half-moon: the lower half of an ellipse under a gentle arc.
      float arc = -0.25f + 0.35f * dx * dx;
      if (dy < arc - 0.15f) continue;
      float d = std::sqrt(dx * dx + dy * dy);
      float cover = (1 - Smooth(0.85f, 1.0f, d)) * Smooth(arc - 0.15f, arc + 0.05f, dy);
      if (cover <= 0) continue;
      float tongue = 1 - Smooth(0.3f, 0.5f, std::sqrt(dx * dx * 1.6f + (dy - 0.65f) * (dy - 0.65f) * 3.0f));
      Rgba c = Mix(lip, MakeRgba(236, 96, 110), tongue);
      pic.Blend(x, y, c, cover);
    }
}

}  // namespace

// Numbers out of range are clamped: -1 gives the first skin, one too high the last. The reference
// is into the static table, so it stays valid.
const SkinLook& LookOfSkin(int skin) { return kLooks[std::min(std::max(skin, 0), kSkinCount - 1)]; }

Picture DrawSkin(int skin) {
  const SkinLook& look = LookOfSkin(skin);
  Picture pic(kSkinSize, kSkinSize);
  for (int y = 0; y < kSkinSize; ++y) {
    float v = (y + 0.5f) / kSkinSize;
    // Lighter on the crown, a little darker underneath.
    Rgba row = Shade(look.base, 1.08f - 0.2f * v);
    for (int x = 0; x < kSkinSize; ++x) pic.Set(x, y, row);
  }
  AddNoise(pic, 0.05f, 20.0f, 3, 300U + skin);
  for (int y = 0; y < kSkinSize; ++y)
    for (int x = 0; x < kSkinSize; ++x) {
      Rgba p = PatternAt(look, skin, (x + 0.5f) / kSkinSize, (y + 0.5f) / kSkinSize);
      if (p.a) pic.Blend(x, y, MakeRgba(p.r, p.g, p.b), p.a / 255.0f);
    }

  const float faceX = 0.5f * kSkinSize;
  // The rows of the face come from model heights: kEyeHeight, 0.24, gives v 0.43. They follow a
  // change of the body's height profile, but the offsets and radii below are in pixels and follow
  // neither that nor kSkinSize.
  float eyeY = BodyVOfHeight(kEyeHeight) * kSkinSize;
  float cheekY = BodyVOfHeight(0.165f) * kSkinSize;
  float mouthY = BodyVOfHeight(0.115f) * kSkinSize;
  float bellyY = BodyVOfHeight(0.08f) * kSkinSize;
  // The belly, a pale oval from below the eyes to the base.
  SoftEllipse(pic, faceX, bellyY, 38, 62, look.belly, 0.35f);
  // A darker brow band behind the eyes makes them stand out.
  SoftEllipse(pic, faceX, eyeY, 46, 20, Shade(look.base, 0.85f), 0.6f);
  // Rosy cheeks.
  Rgba blush = MakeRgba(255, 120, 140, 150);
  SoftEllipse(pic, faceX - 30, cheekY, 9, 6, blush, 0.8f);
  SoftEllipse(pic, faceX + 30, cheekY, 9, 6, blush, 0.8f);
  DrawMouth(pic, faceX, mouthY);
  return pic;
}

// Paints from back to front: skin colour, eyeball, iris rings and pupil, glints, then the lid over
// them all. frame is 0 for open, 1 for half shut and 2 for shut. MakeEyes() maps only the circle
// inscribed in the picture onto the eyeball, so the corners do not appear on the model.
Picture DrawEye(int skin, int frame) {
  const SkinLook& look = LookOfSkin(skin);
  const int n = kEyeSize;
  Picture pic(n, n);
  Fill(pic, look.base);
  // The eyeball: white, shaded towards its rim.
  RadialGradient(pic, n * 0.5f, n * 0.5f, n * 0.5f, MakeRgba(255, 255, 255), MakeRgba(200, 206, 220));
  // Iris and pupil, a little towards the nose and down; two glints.
  float ix = n * 0.57f, iy = n * 0.55f;
  FillCircle(pic, ix, iy, n * 0.29f, Shade(look.iris, 0.55f));
  FillCircle(pic, ix, iy, n * 0.26f, look.iris);
  FillCircle(pic, ix + n * 0.02f, iy + n * 0.03f, n * 0.19f, Mix(look.iris, MakeRgba(255, 255, 255), 0.3f));
  FillCircle(pic, ix, iy, n * 0.14f, MakeRgba(12, 10, 16));
  FillCircle(pic, ix - n * 0.07f, iy - n * 0.08f, n * 0.055f, MakeRgba(255, 255, 255));
  FillCircle(pic, ix + n * 0.06f, iy + n * 0.06f, n * 0.025f, MakeRgba(255, 255, 255, 220));

  // The lid comes down from the top: barely there, half way, shut.
  const float lidLevel[3] = {0.08f, 0.5f, 1.2f};
  // At 1.2 the edge lies below the picture, so the lid covers it all and the edge line drops out
  // of sight; that is why the shut eye gets a lash curve of its own.
  float level = lidLevel[std::min(std::max(frame, 0), 2)];
  Rgba lid = Shade(look.base, 0.92f);
  Rgba lash = MakeRgba(30, 20, 30);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float fx = (x + 0.5f) / n, fy = (y + 0.5f) / n;
      // The lid's edge sags in the middle, as a closing eyelid does.
      float edge = level + 0.06f * (1 - 4 * (fx - 0.5f) * (fx - 0.5f));
      float cover = 1 - Smooth(edge - 0.01f, edge + 0.01f, fy);
      float shade = 1.0f - 0.25f * fy;
      if (cover > 0) pic.Blend(x, y, Shade(lid, shade), cover);
      float line = 1 - Smooth(0.008f, 0.022f, std::fabs(fy - edge));
      if (line > 0) pic.Blend(x, y, lash, line);
    }
  if (frame == 2) {
    // Shut: a happy curve of lashes across the middle.
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float fx = (x + 0.5f) / n, fy = (y + 0.5f) / n;
        // fy grows downwards, so the curve dips from 0.5 at the sides to 0.62 in the middle, and
        // its ends fade out before they reach the picture's sides.
        float curve = 0.5f + 0.12f * (1 - 4 * (fx - 0.5f) * (fx - 0.5f));
        float line = (1 - Smooth(0.012f, 0.03f, std::fabs(fy - curve))) * (1 - Smooth(0.35f, 0.42f, std::fabs(fx - 0.5f)));
        if (line > 0) pic.Blend(x, y, lash, line);
      }
  }
  return pic;
}

}  // namespace creature
