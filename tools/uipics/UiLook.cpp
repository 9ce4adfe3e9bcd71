/*
 * The shared base of the interface pictures: one palette, three painters for rounded boxes, and
 * the menu controls built from them. The painters derive from RoundedBoxDistance how far a pixel
 * centre is from the box's edge, and turn that into a fill, a ring inside the edge or a fading
 * halo outside it. Because they blend onto what is already there, a control is painted in a set
 * order: halo first, then the face, then rims and marks. Sizes given by the caller include the
 * margins for shadow and glow, so the visible body is smaller than the picture.
 */
#include "tools/uipics/UiLook.h"

#include <algorithm>
#include <cmath>

#include "tools/picgen/lib/Draw.h"

namespace uipics {

using picgen::MakeRgba;
using picgen::Mix;

namespace {

float Clamp01(float t) { return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t; }
// Turns a signed distance into edge softening one pixel wide: 1 at half a pixel inside, 0.5 on the
// edge and 0 at half a pixel outside.
float Coverage(float d) { return Clamp01(0.5f - d); }
Rgba WithAlpha(Rgba c, float a) {
  c.a = static_cast<uint8_t>(std::lround(Clamp01(a) * 255.0f));
  return c;
}

}  // namespace

const Palette& Look() {
  // Built on the first call and shared from then on, so references to it stay valid while the
  // program runs. The values are matched to Palette's fields by position, so a change in the order
  // of the fields must be repeated here.
  static const Palette p = {
      MakeRgba(58, 66, 142),  MakeRgba(20, 22, 66),     // body
      MakeRgba(84, 98, 190),  MakeRgba(34, 40, 104),    // hover
      MakeRgba(196, 146, 60), MakeRgba(255, 214, 120),  // rim
      MakeRgba(30, 34, 86),   MakeRgba(10, 11, 34),     // panel
      MakeRgba(6, 7, 22),                               // well
      MakeRgba(255, 190, 90),                           // glow
      MakeRgba(40, 170, 90),  MakeRgba(170, 255, 190),  // gem
  };
  return p;
}

// Signed distance from a point to the edge of a rounded box: negative inside, positive outside.
// For a 10 x 10 box at the origin with r = 2, the point (5, 1) gives qx = -3 and qy = 1, so the
// result is 1 + 0 - 2 = -1, one pixel inside.
float RoundedBoxDistance(float px, float py, float x, float y, float w, float h, float r) {
  // A radius that is too large is cut to half the shorter side, so callers can pass the full side
  // to get a disc.
  r = std::min(r, std::min(w, h) * 0.5f);
  const float cx = x + w * 0.5f, cy = y + h * 0.5f;
  const float qx = std::fabs(px - cx) - (w * 0.5f - r);
  const float qy = std::fabs(py - cy) - (h * 0.5f - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // The root counts outside the inner box, where corners need the true diagonal distance; the min
  // term takes over inside it, where the root is 0.
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void PaintRoundedBox(Picture& pic, float x, float y, float w, float h, float r,
                     const std::function<Rgba(int, int, float)>& paint) {
  for (int py = 0; py < pic.Height(); ++py)
    for (int px = 0; px < pic.Width(); ++px) {
      // The whole picture is scanned, so a box may reach past its borders and is simply cut off
      // there.
      const float cov = Coverage(RoundedBoxDistance(px + 0.5f, py + 0.5f, x, y, w, h, r));
      if (cov <= 0.0f) continue;
      // Measured from the box's top, not the picture's, so a box that starts above the picture
      // enters its gradient part way down.
      const float down = h > 0 ? Clamp01((py + 0.5f - y) / h) : 0.0f;
      pic.Blend(px, py, paint(px, py, down), cov);
    }
}

void PaintRim(Picture& pic, float x, float y, float w, float h, float r, float width, Rgba c) {
  for (int py = 0; py < pic.Height(); ++py)
    for (int px = 0; px < pic.Width(); ++px) {
      const float d = RoundedBoxDistance(px + 0.5f, py + 0.5f, x, y, w, h, r);
      // The first coverage ends the ring at the box's edge, the second ends it width pixels
      // further in. With width 2, d = -1 is fully painted and d = -3 not at all, so a rim can
      // follow the face without hiding its middle.
      const float cov = std::min(Coverage(d), Coverage(-d - width));
      if (cov > 0.0f) pic.Blend(px, py, c, cov);
    }
}

void PaintHalo(Picture& pic, float x, float y, float w, float h, float r, float spread, Rgba c) {
  for (int py = 0; py < pic.Height(); ++py)
    for (int px = 0; px < pic.Width(); ++px) {
      const float d = RoundedBoxDistance(px + 0.5f, py + 0.5f, x, y, w, h, r);
      // Pixels inside the box are left alone, so under a translucent face no shadow shows through.
      // A spread of zero or less also stops here, before the division.
      if (d <= 0.0f || d >= spread) continue;
      const float t = 1.0f - d / spread;
      // Squaring makes the fade soft at its outer end: half way out just a quarter of the strength
      // is left.
      pic.Blend(px, py, c, t * t);
    }
}

namespace {

// A face lit from above: a gradient, a brighter top band (the gloss) and
// faint grain so large faces are not flat.
Rgba Face(Rgba top, Rgba bottom, int px, int py, float down) {
  Rgba c = Mix(top, bottom, down);
  if (down < 0.45f) c = Mix(c, MakeRgba(255, 255, 255, c.a), 0.16f * (1.0f - down / 0.45f));
  // Scale and seed are fixed, so the normal and the hover version of a control ask for the same
  // grain at the same pixel.
  const float grain = (picgen::Noise(static_cast<float>(px), static_cast<float>(py), 24.0f, 3, 7) - 0.5f) * 0.08f;
  return picgen::Shade(c, 1.0f + grain);
}

}  // namespace

Picture Button(int w, int h, bool hover) {
  const Palette& p = Look();
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  // The body leaves 3 pixels at the sides, 2 above and 10 below, the last for the shadow: a height
  // of 44 gives a body from y 2 to 34. The height must be above 12 for a body to remain.
  const float bx = 3, by = 2, bw = w - 6.0f, bh = h - 12.0f, r = bh * 0.45f;
  PaintHalo(pic, bx, by + 3, bw, bh, r, 8, MakeRgba(0, 0, 0, 170));  // shadow under the button
  // A spread of 3 just fits the side margin.
  if (hover) PaintHalo(pic, bx, by, bw, bh, r, 3, WithAlpha(p.glow, 0.8f));
  const Rgba top = hover ? p.hoverTop : p.bodyTop, bottom = hover ? p.hoverBottom : p.bodyBottom;
  PaintRoundedBox(pic, bx, by, bw, bh, r, [&](int x, int y, float down) { return Face(top, bottom, x, y, down); });
  PaintRim(pic, bx, by, bw, bh, r, 2.0f, hover ? p.rimBright : p.rim);
  // A thin light line inside the rim along the top.
  PaintRim(pic, bx + 2, by + 2, bw - 4, bh - 4, r - 2, 1.0f, MakeRgba(255, 255, 255, hover ? 70 : 40));
  return pic;
}

Picture Panel(int w, int h, bool titleBand) {
  const Palette& p = Look();
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  const float r = 18;
  // Offset by 2 pixels so that the shadow falls mostly below. It is wider than the margins, and
  // the picture's border cuts off its faint end.
  PaintHalo(pic, 4, 6, w - 8.0f, h - 10.0f, r, 6, MakeRgba(0, 0, 0, 160));
  PaintRoundedBox(pic, 4, 4, w - 8.0f, h - 10.0f, r, [&](int x, int y, float down) {
    return Face(p.panelTop, p.panelBottom, x, y, down);
  });
  if (titleBand) {
    // The band the title stands in (titles are drawn 30 pixels below the top).
    PaintRoundedBox(pic, 16, 18, w - 32.0f, 52, 12,
                    [&](int x, int y, float down) { return Face(MakeRgba(70, 58, 120), MakeRgba(36, 30, 80), x, y, down); });
    PaintRim(pic, 16, 18, w - 32.0f, 52, 12, 1.0f, WithAlpha(p.rim, 0.7f));
  }
  PaintRim(pic, 4, 4, w - 8.0f, h - 10.0f, r, 3.0f, p.rim);
  // The outer rim covers 4 to 7 pixels from the side, so this line at 9 leaves a gap of 2. The
  // radius shrinks by the same 5 pixels as the inset, which keeps the corners parallel.
  PaintRim(pic, 9, 9, w - 18.0f, h - 20.0f, r - 5, 1.0f, WithAlpha(p.rimBright, 0.45f));
  return pic;
}

Picture Field(int w, int h) {
  const Palette& p = Look();
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  PaintRoundedBox(pic, 1, 1, w - 2.0f, h - 2.0f, 8, [&](int, int, float down) {
    return Mix(MakeRgba(2, 2, 10), Mix(p.well, p.bodyBottom, 0.4f), down);
  });
  // This rim ends 3 pixels in, exactly where the dark ring below begins.
  PaintRim(pic, 1, 1, w - 2.0f, h - 2.0f, 8, 2.0f, p.rim);
  // The inner shadow along the top of the well.
  PaintRim(pic, 3, 3, w - 6.0f, h - 6.0f, 6, 2.0f, MakeRgba(0, 0, 0, 120));
  return pic;
}

namespace {

void PaintGem(Picture& pic, float cx, float cy, float r, Rgba base, Rgba light) {
  for (int py = 0; py < pic.Height(); ++py)
    for (int px = 0; px < pic.Width(); ++px) {
      const float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy) - r;
      const float cov = Coverage(d);
      if (cov <= 0.0f) continue;
      // Lit from the top left, a highlight spot and a darker lower rim.
      const float lx = (dx + r * 0.35f) / r, ly = (dy + r * 0.4f) / r;
      // The highlight's centre is 0.35 r left of and 0.4 r above the middle, and it fades out
      // 0.625 r from there.
      const float spot = Clamp01(1.0f - std::sqrt(lx * lx + ly * ly) * 1.6f);
      // Runs from 1 at the top through 0.55 in the middle to 0.1 at the bottom. The radius must be
      // above zero.
      const float shade = Clamp01(0.55f + 0.45f * (-dy / r));
      Rgba c = Mix(picgen::Shade(base, 0.45f), base, shade);
      c = Mix(c, light, spot);
      pic.Blend(px, py, c, cov);
    }
}

}  // namespace

Picture CheckBox(int size, bool on) {
  const Palette& p = Look();
  Picture pic(size, size, MakeRgba(0, 0, 0, 0));
  const float s = static_cast<float>(size);
  PaintRoundedBox(pic, 1, 1, s - 2, s - 2, 6, [&](int, int, float down) { return Mix(p.well, p.bodyBottom, down); });
  PaintRim(pic, 1, 1, s - 2, s - 2, 6, 2.0f, p.rim);
  // The gem is the one difference between the two states, so switching moves nothing else.
  if (on) PaintGem(pic, s * 0.5f, s * 0.5f, s * 0.3f, p.gem, p.gemLight);
  return pic;
}

Picture CheckHover(int size) {
  const Palette& p = Look();
  Picture pic(size, size, MakeRgba(0, 0, 0, 0));
  const float s = static_cast<float>(size);
  // The same box, radius and width as CheckBox's rim, so at equal size this overlay covers that
  // rim exactly.
  PaintRim(pic, 1, 1, s - 2, s - 2, 6, 2.0f, p.rimBright);
  PaintRim(pic, 3, 3, s - 6, s - 6, 4, 1.0f, WithAlpha(p.glow, 0.6f));
  return pic;
}

Picture SliderTrack(int w, int h) {
  const Palette& p = Look();
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  const float gy = h * 0.5f - 4, gh = 8;
  PaintRoundedBox(pic, 2, gy, w - 4.0f, gh, 4, [&](int, int, float down) { return Mix(MakeRgba(0, 0, 0), p.well, down); });
  PaintRim(pic, 2, gy, w - 4.0f, gh, 4, 1.0f, p.rim);
  // Tick marks at the ends and the middle of the travel.
  for (float t : {0.0f, 0.5f, 1.0f}) {
    // The travel keeps 10 pixels free at each end: a width of 220 puts the ticks at x 10, 110 and
    // 210.
    const int x = static_cast<int>(10 + t * (w - 20));
    picgen::FillRect(pic, x, static_cast<int>(gy) - 5, 1, 3, WithAlpha(p.rim, 0.8f));
    picgen::FillRect(pic, x, static_cast<int>(gy + gh) + 2, 1, 3, WithAlpha(p.rim, 0.8f));
  }
  return pic;
}

Picture SliderKnob(int w, int h) {
  const Palette& p = Look();
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  PaintHalo(pic, 2, 3, w - 4.0f, h - 4.0f, 5, 3, MakeRgba(0, 0, 0, 150));
  PaintRoundedBox(pic, 2, 1, w - 4.0f, h - 4.0f, 5,
                  [&](int x, int y, float down) { return Face(p.rimBright, picgen::Shade(p.rim, 0.7f), x, y, down); });
  PaintRim(pic, 2, 1, w - 4.0f, h - 4.0f, 5, 1.0f, MakeRgba(90, 60, 20));
  // The grip line starts at y 6 and stops 8 pixels above the bottom, so the knob has to be taller
  // than 14.
  picgen::FillRect(pic, w / 2, 6, 1, h - 14, MakeRgba(110, 70, 20, 200));
  return pic;
}

Picture RowHover(int w, int h) {
  const Palette& p = Look();
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  PaintRoundedBox(pic, 0, 1, static_cast<float>(w), h - 2.0f, 8, [&](int x, int, float) {
    // Strongest in the middle, fading to the ends.
    const float t = 1.0f - std::fabs((x + 0.5f) / w - 0.5f) * 2.0f;
    return WithAlpha(p.hoverTop, 0.55f * Clamp01(t * 1.6f));
  });
  return pic;
}

Picture RowSelection(int w, int h) {
  const Palette& p = Look();
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  // Drawn over the selected name: a faint wash only, so the name stays clear.
  PaintRoundedBox(pic, 1, 1, w - 2.0f, h - 2.0f, 9, [&](int, int, float) { return WithAlpha(p.hoverTop, 0.12f); });
  PaintRim(pic, 1, 1, w - 2.0f, h - 2.0f, 9, 1.5f, p.rimBright);
  return pic;
}

Picture GemButton(int size, int state) {
  const Palette& p = Look();
  Picture pic(size, size, MakeRgba(0, 0, 0, 0));
  // The margin of 4 holds the glow of state 1. The gem is another 4 pixels smaller: size 40 gives
  // a ring of radius 16 and a gem of 12.
  const float c = size * 0.5f, r = size * 0.5f - 4;
  if (state == 1) PaintHalo(pic, c - r, c - r, 2 * r, 2 * r, r, 4, WithAlpha(p.glow, 0.9f));
  PaintRoundedBox(pic, c - r, c - r, 2 * r, 2 * r, r, [&](int, int, float down) { return Mix(p.rim, picgen::Shade(p.rim, 0.5f), down); });
  // State 2 looks pressed in: the gem is a pixel smaller, sits a pixel lower and is darker. Values
  // other than 1 and 2 draw the resting button.
  const float gr = r - 4 + (state == 2 ? -1.0f : 0.0f);
  const Rgba base = state == 1 ? MakeRgba(70, 210, 120) : p.gem;
  PaintGem(pic, c, c + (state == 2 ? 1.0f : 0.0f), gr, state == 2 ? picgen::Shade(base, 0.8f) : base, p.gemLight);
  return pic;
}

Picture CloseButton(int size, bool hover) {
  const Palette& p = Look();
  Picture pic(size, size, MakeRgba(0, 0, 0, 0));
  const float s = static_cast<float>(size);
  if (hover) PaintHalo(pic, 3, 3, s - 6, s - 6, s, 3, WithAlpha(p.glow, 0.8f));
  // The radius s is cut to half the box's side, so the button is a disc.
  PaintRoundedBox(pic, 3, 3, s - 6, s - 6, s, [&](int x, int y, float down) {
    return Face(hover ? MakeRgba(190, 60, 60) : MakeRgba(150, 40, 48), MakeRgba(70, 12, 20), x, y, down);
  });
  PaintRim(pic, 3, 3, s - 6, s - 6, s, 2.0f, hover ? p.rimBright : p.rim);
  // The cross: two thick diagonal strokes.
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      const float x = px + 0.5f - s * 0.5f, y = py + 0.5f - s * 0.5f;
      // Distances to the two diagonals through the centre; the smaller one decides, which joins
      // the strokes into a cross.
      const float d1 = std::fabs(x - y) / std::sqrt(2.0f), d2 = std::fabs(x + y) / std::sqrt(2.0f);
      const float reach = std::max(std::fabs(x), std::fabs(y));
      // Cuts the strokes off at a square round the centre, 6 pixels each way for size 30; without
      // it they would run to the corners.
      if (reach > s * 0.2f) continue;
      const float cov = Coverage(std::min(d1, d2) - 2.0f);
      if (cov > 0.0f) pic.Blend(px, py, MakeRgba(255, 235, 220), cov);
    }
  return pic;
}

}  // namespace uipics
