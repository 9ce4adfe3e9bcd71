/*
 * Each function here makes a transparent picture of fixed size, paints it back to front and
 * returns it by value, so a later step covers an earlier one. Colours come from the shared palette
 * in Look() or from literals, and boxes, rims and halos from the UiLook painters; shapes those
 * cannot make (tick, star, arrow, small gem) are worked out pixel by pixel as a coverage from 0 to
 * 1. Some boxes start or end outside the picture on purpose, so that just the edge facing the play
 * area shows a rim. The functions keep no state and can be called in any order.
 */
#include "tools/uipics/HudPictures.h"

#include <algorithm>
#include <cmath>

#include "tools/picgen/lib/Draw.h"

namespace uipics {

using picgen::MakeRgba;
using picgen::Mix;

namespace {

float Clamp01(float t) { return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t; }

// Replaces the alpha instead of scaling it: 0.4 gives 102 whatever c had before.
Rgba WithAlpha(Rgba c, float a) {
  c.a = static_cast<uint8_t>(std::lround(Clamp01(a) * 255.0f));
  return c;
}

// A face lit from above with a soft gloss, as the buttons and panels have.
Rgba Lit(Rgba top, Rgba bottom, float down) {
  Rgba c = Mix(top, bottom, down);
  // The gloss is 18% white at the top edge, 9% at down = 0.225 and gone at 0.45. The white borrows
  // c's alpha so that the gloss changes the colour but not the opacity.
  if (down < 0.45f) c = Mix(c, MakeRgba(255, 255, 255, c.a), 0.18f * (1.0f - down / 0.45f));
  return c;
}

// A recessed well: dark inside, gold rim, shadow along its top.
void Well(Picture& pic, float x, float y, float w, float h, float r) {
  const Palette& p = Look();
  PaintRoundedBox(pic, x, y, w, h, r, [&](int, int, float down) {
    return Mix(MakeRgba(3, 3, 12), Mix(p.well, p.bodyBottom, 0.5f), down);
  });
  PaintRim(pic, x, y, w, h, r, 1.5f, p.rim);
  // Inset by the gold rim's 1.5 pixels, with the radius cut by the same amount, so this dark ring
  // begins where the gold ends and stays parallel to it round the corners.
  PaintRim(pic, x + 1.5f, y + 1.5f, w - 3, h - 3, r - 1.5f, 2.0f, MakeRgba(0, 0, 0, 110));
}

// Distance from a point to a stroke with round ends: t is the place of the nearest point along the
// stroke, 0 at a and 1 at b, and clamping it keeps that point between the ends. The two ends must
// differ, because the squared length is the divisor.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = Clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
  const float dx = px - ax - t * vx, dy = py - ay - t * vy;
  return std::sqrt(dx * dx + dy * dy);
}

// Is (x, y) inside a five-pointed star of outer radius R centred at (cx, cy)?
bool InStar(float x, float y, float cx, float cy, float R) {
  const float kPi = 3.14159265f;
  const float inner = R * 0.45f;
  float pts[10][2];
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting straight up because y grows downwards; even ones lie
    // on R and odd ones on the inner radius.
    const float a = -kPi / 2 + i * kPi / 5;
    const float r = i % 2 ? inner : R;
    pts[i][0] = cx + r * std::cos(a);
    pts[i][1] = cy + r * std::sin(a);
  }
  bool in = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    const float xi = pts[i][0], yi = pts[i][1], xj = pts[j][0], yj = pts[j][1];
    // Even-odd rule: each edge crossed by a ray to the right flips the answer. The first test
    // passes only when the edge's ends lie on different sides of y, so yj - yi cannot be zero in
    // the division.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// Coverage of the star over pixel (px, py), 4 x 4 samples.
float StarCoverage(int px, int py, float cx, float cy, float R) {
  // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way, so the result moves in steps
  // of 1/16.
  int n = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      if (InStar(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4, cx, cy, R)) ++n;
  return n / 16.0f;
}

}  // namespace

Picture TopBar() {
  const Palette& p = Look();
  const int w = 800, h = 34;
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  // The bar itself, rounded below, with a gold edge along its foot.
  PaintRoundedBox(pic, -20, -20, w + 40.0f, h + 18.0f, 14,
                  [&](int x, int y, float down) {
                    // The noise is centred on zero, so a value of 1 brightens by 4% and a value of
                    // 0 darkens by 4%.
                    const float grain = (picgen::Noise(float(x), float(y), 20.0f, 3, 11) - 0.5f) * 0.08f;
                    return picgen::Shade(Lit(p.panelTop, p.panelBottom, down), 1.0f + grain);
                  });
  // The box runs from -20 to y 32 and past both sides, so the top and side rims fall outside the
  // picture and the gold shows just at y 29.5 to 32.
  PaintRim(pic, -20, -20, w + 40.0f, h + 18.0f, 14, 2.5f, p.rim);
  PaintRim(pic, -16, -16, w + 32.0f, h + 10.0f, 10, 1.0f, WithAlpha(p.rimBright, 0.4f));
  Well(pic, 4, 2, 120, 25, 8);     // lives
  Well(pic, 150, 2, 120, 25, 8);   // stage and level
  // Must stay in step with FillBar: 280 pixels drawn from x 312 leave 4 pixels free at each end of
  // this groove.
  Well(pic, 308, 0, 288, 26, 9);   // fill bar
  Well(pic, 600, 2, 102, 25, 8);   // score
  // A small green gem before the lives count.
  const float gx = 23, gy = 14.5f, gr = 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 40; ++x) {
      const float dx = x + 0.5f - gx, dy = y + 0.5f - gy;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float cov = Clamp01(gr + 0.5f - d);
      if (cov <= 0) continue;
      const float spot = Clamp01(1.0f - std::hypot(dx + 3, dy + 3) / 5.0f);
      Rgba c = Mix(picgen::Shade(p.gem, 0.5f), p.gem, Clamp01(0.5f - dy / (2 * gr)));
      pic.Blend(x, y, Mix(c, p.gemLight, spot), cov);
    }
  return pic;
}

Picture FillBar() {
  const int w = 280, h = 22;
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  PaintRoundedBox(pic, 1, 2, w - 2.0f, h - 4.0f, 8, [&](int x, int, float down) {
    // The colour follows the full width of the picture, not the filled part, so a bar clipped at
    // half ends in the middle tone (240, 151, 45).
    const float along = (x + 0.5f) / w;
    // Deep orange at the start to bright gold at the end, lit from above.
    Rgba c = Mix(MakeRgba(226, 96, 20), MakeRgba(255, 206, 70), along);
    c = Lit(c, picgen::Shade(c, 0.55f), down);
    // Slanted bands that read as motion along the bar.
    const float band = std::fmod(x + 0.6f * down * h, 14.0f) < 5.0f ? 1.08f : 1.0f;
    return picgen::Shade(c, band);
  });
  PaintRim(pic, 1, 2, w - 2.0f, h - 4.0f, 8, 1.0f, MakeRgba(255, 240, 180, 160));
  return pic;
}

Picture SidePanel(bool right) {
  const Palette& p = Look();
  const int w = 64, h = 256;
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  // Both variants leave a 6 pixel gap on the rimmed side: the right panel starts at x 6, the left
  // one ends at x 58. The other three edges lie outside the picture.
  const float x = right ? 6.0f : -20.0f;
  PaintRoundedBox(pic, x, -20, w + 14.0f, h + 40.0f, 16,
                  [&](int, int, float down) { return Lit(p.panelTop, p.panelBottom, down); });
  PaintRim(pic, x, -20, w + 14.0f, h + 40.0f, 16, 2.5f, p.rim);
  return pic;
}

Picture BottomPanel() {
  const Palette& p = Look();
  const int w = 800, h = 40;
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  // The box ends at y 66, far below the picture, so just its top rim shows and the gradient gets
  // little further than half way.
  PaintRoundedBox(pic, -20, 6, w + 40.0f, h + 20.0f, 14,
                  [&](int, int, float down) { return Lit(p.panelTop, p.panelBottom, down); });
  PaintRim(pic, -20, 6, w + 40.0f, h + 20.0f, 14, 2.5f, p.rim);
  return pic;
}

Picture LifeBar(bool full) {
  const Palette& p = Look();
  const int w = 20, h = 180;
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  // Both states have the same size, so the full bar can be laid over the empty one without an
  // offset.
  if (!full) {
    Well(pic, 1, 1, w - 2.0f, h - 2.0f, 8);
    return pic;
  }
  PaintRoundedBox(pic, 3, 3, w - 6.0f, h - 6.0f, 6, [&](int x, int, float down) {
    const Rgba c = Mix(p.gemLight, p.gem, down);
    return picgen::Shade(c, x < w / 2 ? 1.1f : 0.9f);
  });
  PaintRim(pic, 1, 1, w - 2.0f, h - 2.0f, 8, 1.5f, p.rimBright);
  return pic;
}

Picture GoalCheck() {
  const int s = 16;
  Picture pic(s, s, MakeRgba(0, 0, 0, 0));
  // A radius as large as the side is cut to half the side by the box painter, which turns this box
  // into a disc.
  PaintRoundedBox(pic, 0.5f, 0.5f, s - 1.0f, s - 1.0f, s,
                  [&](int, int, float down) { return Mix(MakeRgba(90, 220, 110), MakeRgba(20, 110, 50), down); });
  PaintRim(pic, 0.5f, 0.5f, s - 1.0f, s - 1.0f, s, 1.0f, MakeRgba(220, 255, 220, 200));
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = std::min(SegmentDistance(px, py, 4.0f, 8.5f, 7.0f, 11.5f),
                               SegmentDistance(px, py, 7.0f, 11.5f, 12.0f, 4.5f));
      // Half the stroke is 1.1 pixels and the other 0.5 softens the edge: coverage is 0.5 at d =
      // 1.1 and 0 at 1.6.
      const float cov = Clamp01(1.6f - d);
      if (cov > 0) pic.Blend(x, y, MakeRgba(255, 255, 255), cov);
    }
  return pic;
}

Picture Star(int fill) {
  const Palette& p = Look();
  const int s = 48;
  Picture pic(s, s, MakeRgba(0, 0, 0, 0));
  // The lower points reach only about 0.81 R below the centre, so the centre sits 1.5 pixels low
  // to balance the star in its square.
  const float cx = 24, cy = 25.5f, R = 22;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const float outer = StarCoverage(x, y, cx, cy, R);
      if (outer <= 0) continue;
      const float inner = StarCoverage(x, y, cx, cy, R - 3.2f);
      const float down = (y + 0.5f - (cy - R)) / (2 * R);
      // A half star is gold in columns 0 to 23. Values of fill other than 1 and 2 draw the empty
      // star.
      const bool gold = fill == 2 || (fill == 1 && x + 0.5f < cx);
      Rgba face = gold ? Lit(MakeRgba(255, 222, 96), MakeRgba(214, 126, 24), down)
                       : Mix(MakeRgba(44, 48, 104), MakeRgba(14, 15, 44), down);
      // Rim: gold on gold, dim gold on an empty point.
      const Rgba rim = gold ? p.rimBright : WithAlpha(p.rim, 0.85f);
      // The rim colour fills the whole star first; the smaller star laid over it leaves the rim
      // visible round the edge.
      pic.Blend(x, y, rim, outer);
      pic.Blend(x, y, face, inner);
    }
  return pic;
}

Picture StageProgressSilver() {
  const int w = 424, h = 30;
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  PaintHalo(pic, 1, 2, w - 2.0f, h - 4.0f, 12, 2, MakeRgba(0, 0, 0, 150));
  PaintRoundedBox(pic, 1, 1, w - 2.0f, h - 3.0f, 12,
                  [&](int, int, float down) { return Lit(MakeRgba(226, 230, 242), MakeRgba(112, 118, 140), down); });
  PaintRim(pic, 1, 1, w - 2.0f, h - 3.0f, 12, 1.0f, MakeRgba(250, 250, 255, 220));
  // The groove the gold fills.
  PaintRoundedBox(pic, 5, 5, w - 10.0f, 20, 9,
                  [&](int, int, float down) { return Mix(MakeRgba(8, 8, 24), MakeRgba(40, 42, 70), down); });
  PaintRim(pic, 5, 5, w - 10.0f, 20, 9, 1.0f, MakeRgba(70, 74, 100));
  return pic;
}

Picture StageProgressGold() {
  const int w = 416, h = 18;
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  PaintRoundedBox(pic, 0, 0, static_cast<float>(w), static_cast<float>(h), 8, [&](int x, int, float down) {
    const Rgba c = Lit(MakeRgba(255, 224, 110), MakeRgba(196, 118, 20), down);
    // A ripple of 5% either way that repeats about every 18 pixels.
    return picgen::Shade(c, 1.0f + 0.05f * std::sin(x * 0.35f));
  });
  PaintRim(pic, 0, 0, static_cast<float>(w), static_cast<float>(h), 8, 1.0f, MakeRgba(255, 246, 200, 200));
  return pic;
}

Picture MoneyArrow() {
  const int w = 24, h = 40;
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // A shaft and a head pointing down.
      const float shaft = std::max(std::fabs(px - 12) - 3.5f, std::max(2.0f - py, py - 26.0f));
      // max intersects the limits and min below joins shaft and head. The head is 12 pixels to
      // each side at y 22 and closes to a point at y 38; it overlaps the shaft down to y 26, so no
      // seam shows.
      const float head = std::max(std::fabs(px - 12) - (38.0f - py) * 0.75f, std::max(22.0f - py, py - 38.0f));
      const float d = std::min(shaft, head);
      const float cov = Clamp01(0.5f - d);
      if (cov <= 0) continue;
      const Rgba c = Mix(MakeRgba(255, 255, 255), MakeRgba(200, 200, 200), py / h);
      pic.Blend(x, y, c, cov);
      if (d > -1.2f) pic.Blend(x, y, MakeRgba(120, 90, 40), 0.6f * cov);  // a darker outline
    }
  return pic;
}

Picture MenuButton(bool hover) {
  const Palette& p = Look();
  const int w = 84, h = 34;
  // Button keeps 10 rows below its body for the shadow. Asking for 44 rows gives a body from y 2
  // to 34, and the crop then removes just the shadow rows.
  Picture pic = Button(w, h + 10, hover).Crop(0, 0, w, h);
  for (int i = 0; i < 3; ++i)
    picgen::FillRoundedRect(pic, 30, 7.0f + 6.0f * i, 24, 3, 1.5f, hover ? p.rimBright : p.rim);
  return pic;
}

}  // namespace uipics
