/*
 * DrawShopPictures calls the drawing functions one after another and returns their pictures paired
 * with paths relative to the game folder; writing them out is left to the caller. Item pictures
 * begin with an opaque backdrop, while frames, arrows, the sign and the lock begin fully
 * transparent because they are laid over something else. Line work such as letters, shards,
 * barrels and chevrons is a list of Stroke segments handed to PaintStrokes, and round bodies go
 * through Ball. Within a picture the order of the calls is the stacking order, so shadows and
 * outlines come before the shapes they belong to.
 */
#include "tools/uipics/ShopPictures.h"

#include <algorithm>
#include <cmath>

#include "tools/picgen/lib/Draw.h"
#include "tools/uipics/UiLook.h"

namespace uipics {

namespace {

using picgen::MakeRgba;
using picgen::Mix;

// The item pictures of the shop.
const int kItemW = 80, kItemH = 62;

float Clamp01(float t) { return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t; }
Rgba WithAlpha(Rgba c, float a) {
  c.a = static_cast<uint8_t>(std::lround(Clamp01(a) * 255.0f));
  return c;
}

// The floor under the divisor lets both ends coincide: t is then 0 and the result is the distance
// to that single point, so such a stroke becomes a dot.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = Clamp01(((px - ax) * vx + (py - ay) * vy) / std::max(1e-6f, vx * vx + vy * vy));
  const float dx = px - ax - t * vx, dy = py - ay - t * vy;
  return std::sqrt(dx * dx + dy * dy);
}

// The two ends of a segment in picture pixels. Strokes join up simply by sharing an end point, as
// their ends are round.
struct Stroke {
  float ax, ay, bx, by;
};

// Round-ended strokes of the given half width, coloured by `paint`.
void PaintStrokes(Picture& pic, const std::vector<Stroke>& strokes, float half,
                  const std::function<Rgba(int, int)>& paint) {
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      float d = 1e9f;
      // Taking the nearest stroke first and blending once per pixel keeps translucent strokes from
      // doubling up where they cross or meet. With an empty list d stays huge and nothing is
      // painted.
      for (const Stroke& s : strokes) d = std::min(d, SegmentDistance(x + 0.5f, y + 0.5f, s.ax, s.ay, s.bx, s.by));
      // For a half width of 3 the stroke is solid up to 2.5 pixels from its centre line and gone
      // at 3.5.
      const float cov = Clamp01(half + 0.5f - d);
      if (cov > 0) pic.Blend(x, y, paint(x, y), cov);
    }
}

// The indigo backdrop of an item picture with a glow of `tint` in the middle.
Picture ItemBackdrop(Rgba tint) {
  // No fill colour is needed, since the loop sets each pixel.
  Picture pic(kItemW, kItemH);
  for (int y = 0; y < kItemH; ++y)
    for (int x = 0; x < kItemW; ++x) {
      const float dx = (x + 0.5f) / kItemW - 0.5f, dy = (y + 0.5f) / kItemH - 0.45f;
      // Distances are fractions of the width and height, so the glow is an ellipse: it fades out
      // about 36 pixels sideways and 28 pixels up or down from its centre near (40, 28).
      const float glow = std::max(0.0f, 1.0f - 2.2f * std::sqrt(dx * dx + dy * dy));
      pic.Set(x, y, Mix(MakeRgba(22, 20, 52), tint, 0.55f * glow));
    }
  return pic;
}

// A lit ball: base colour, a highlight towards the top left, darker below.
void Ball(Picture& pic, float cx, float cy, float r, Rgba base, Rgba light, float noise, uint32_t seed) {
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float cov = Clamp01(r + 0.5f - d);
      if (cov <= 0) continue;
      // Position relative to the radius, about -1 to 1 across the ball, so the shading scales with
      // its size. This needs r above zero.
      const float nx = dx / r, ny = dy / r;
      const float lit = Clamp01(0.55f - 0.45f * nx - 0.55f * ny);
      // The full base colour is reached once lit is 0.625; the centre, at 0.55, is already 88% of
      // the way there.
      Rgba c = Mix(picgen::Shade(base, 0.55f), base, Clamp01(lit * 1.6f));
      // The highlight is centred up and to the left, and fades out a quarter of the radius away
      // from that point.
      const float spot = Clamp01(1.0f - 4.0f * std::sqrt((nx + 0.38f) * (nx + 0.38f) + (ny + 0.42f) * (ny + 0.42f)));
      c = Mix(c, light, spot);
      // With noise 0.5 the brightness runs from 0.75 to 1.25 for noise values of 0 to 1. A noise
      // of 0 skips this step, and the seed then has no effect.
      if (noise > 0) c = picgen::Shade(c, 1.0f + noise * (picgen::Noise(x, y, 6, 3, seed) - 0.5f));
      pic.Blend(x, y, c, cov);
    }
}

Picture Fireball() {
  Picture pic = ItemBackdrop(MakeRgba(255, 120, 30));
  // Flames trailing to the lower left, then the burning ball.
  for (int y = 0; y < kItemH; ++y)
    for (int x = 0; x < kItemW; ++x) {
      const float u = (x - 46.0f) / 34.0f, v = (y - 26.0f) / 26.0f;
      // The axes are turned by 45 degrees: along grows as x and y fall, and across measures the
      // distance to the side of the flame's middle line. Pixel (29, 13) has u = v = -0.5, so along
      // is 0.7 and across is 0.
      const float along = -(u + v) * 0.7f, across = (u - v) * 0.7f;
      if (along < 0) continue;
      // The flame narrows from 0.55 at its root to 0.05 at along = 1.
      const float width = 0.5f * (1.0f - along) + 0.05f;
      const float n = picgen::Noise(x * 1.3f, y * 1.3f, 8, 3, 77);
      // The noise pushes the edge in or out by up to 0.1 for values between 0 and 1, which makes
      // the tongues, and the second factor fades the tail out by along = 1.2. The same noise picks
      // the colour below, so edge and colour vary together.
      const float k = Clamp01((width - std::fabs(across) + 0.2f * (n - 0.5f)) * 5.0f) * Clamp01(1.2f - along);
      if (k > 0) pic.Blend(x, y, Mix(MakeRgba(255, 80, 10), MakeRgba(255, 210, 90), n), k * 0.9f);
    }
  // Painted after the flames so that the ball hides their root.
  Ball(pic, 48, 25, 15, MakeRgba(255, 130, 20), MakeRgba(255, 250, 200), 0.5f, 11);
  return pic;
}

Picture BurningEyes() {
  Picture pic = ItemBackdrop(MakeRgba(220, 40, 40));
  // Two beams from the eyes to the right.
  for (int e = 0; e < 2; ++e) {
    const float ey = 22.0f + 18.0f * e;
    for (int y = 0; y < kItemH; ++y)
      for (int x = 30; x < kItemW; ++x) {
        // The beam's half height grows from 2 pixels at x 30 to about 6 at the right edge.
        const float spread = 2.0f + (x - 30) * 0.08f;
        const float k = Clamp01(1.0f - std::fabs(y + 0.5f - ey) / spread);
        if (k > 0) pic.Blend(x, y, Mix(MakeRgba(255, 40, 20), MakeRgba(255, 230, 160), k), k);
      }
    // The eyeball reaches x 35 and so covers the blunt start of the beam at x 30. Iris and pupil
    // follow, each shifted a little further right so that the eye looks along its beam.
    Ball(pic, 26, ey, 9, MakeRgba(245, 245, 250), MakeRgba(255, 255, 255), 0, 0);
    Ball(pic, 29, ey, 5, MakeRgba(220, 30, 20), MakeRgba(255, 200, 120), 0, 0);
    picgen::FillCircle(pic, 30, ey, 2, MakeRgba(20, 0, 0));
  }
  return pic;
}

Picture IceBlast() {
  Picture pic = ItemBackdrop(MakeRgba(90, 180, 255));
  // A star of ice shards round a frosty core.
  std::vector<Stroke> shards;
  // Eight shards 45 degrees apart, long and short in turn, tilted by 0.2 radians so that none lies
  // exactly level. The factor 0.9 flattens the star slightly.
  for (int i = 0; i < 8; ++i) {
    const float a = i * 3.14159265f / 4 + 0.2f;
    const float len = i % 2 ? 16.0f : 24.0f;
    shards.push_back({40, 31, 40 + std::cos(a) * len, 31 + std::sin(a) * len * 0.9f});
  }
  PaintStrokes(pic, shards, 3.2f, [](int x, int y) {
    return Mix(MakeRgba(120, 200, 255), MakeRgba(235, 250, 255), Clamp01(0.5f + 0.02f * (31 - y) + 0.01f * (40 - x)));
  });
  // The core covers the middle, where the eight strokes meet.
  Ball(pic, 40, 31, 9, MakeRgba(150, 215, 255), MakeRgba(255, 255, 255), 0.2f, 5);
  return pic;
}

Picture RockGun() {
  Picture pic = ItemBackdrop(MakeRgba(170, 150, 120));
  // Twin barrels firing a rock to the upper right.
  std::vector<Stroke> barrels = {{10, 48, 36, 36}, {14, 56, 40, 44}};
  PaintStrokes(pic, barrels, 4.5f, [](int, int y) { return Mix(MakeRgba(200, 205, 215), MakeRgba(90, 95, 110), Clamp01((y - 34) / 24.0f)); });
  Ball(pic, 56, 20, 11, MakeRgba(150, 130, 110), MakeRgba(220, 210, 190), 0.8f, 23);
  // Three specks step back from the rock towards the barrels, from (44, 29) to (34, 37), and
  // shrink from 1.6 to 1.0.
  for (int i = 0; i < 3; ++i) picgen::FillCircle(pic, 44.0f - 5 * i, 29.0f + 4 * i, 1.6f - 0.3f * i, MakeRgba(230, 220, 200, 200));
  return pic;
}

Picture LifeValue() {
  Picture pic = ItemBackdrop(MakeRgba(255, 80, 110));
  // A heart: two lobes and a point.
  for (int y = 0; y < kItemH; ++y)
    for (int x = 0; x < kItemW; ++x) {
      // One unit is 20 pixels round (40, 33), and v is negated so that the heart stands upright.
      const float u = (x + 0.5f - 40.0f) / 20.0f, v = -(y + 0.5f - 33.0f) / 20.0f;
      const float a = u * u + v * v - 1.0f;
      // The heart curve (u² + v² - 1)³ = u²v³, negative inside. On the middle line it gives the
      // notch at y 13 and the tip at y 53.
      const float f = a * a * a - u * u * v * v * v;
      if (f > 0) continue;
      const float lit = Clamp01(0.6f - 0.4f * u + 0.5f * v);
      // f is not a distance; the factor 40 makes the fill solid as soon as f drops below -0.025,
      // which leaves just a thin soft edge.
      pic.Blend(x, y, Mix(MakeRgba(150, 10, 40), MakeRgba(255, 120, 140), lit), Clamp01(-f * 40.0f));
    }
  picgen::FillCircle(pic, 33, 24, 3.5f, MakeRgba(255, 235, 240, 200));
  return pic;
}

Picture UpgradePlus() {
  Picture pic(36, 34, MakeRgba(0, 0, 0, 0));
  const std::vector<Stroke> plus = {{18, 6, 18, 28}, {7, 17, 29, 17}};
  // The same strokes are painted twice, 6 and then 4 pixels to each side, which leaves a dark
  // border of 2 pixels.
  PaintStrokes(pic, plus, 6.0f, [](int, int) { return MakeRgba(10, 30, 14, 230); });
  PaintStrokes(pic, plus, 4.0f, [](int, int y) { return Mix(MakeRgba(170, 255, 170), MakeRgba(40, 170, 70), Clamp01((y - 6) / 22.0f)); });
  return pic;
}

// Frames drawn over an item picture: a rim inside a w x h box.
Picture Frame(int w, int h, float r, float width, Rgba c, float halo, Rgba haloColour) {
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  // The halo also grows inwards from the same edge as the rim, so it must be painted first. The
  // middle stays clear for the picture beneath.
  if (halo > 0) PaintRim(pic, 1, 1, w - 2.0f, h - 2.0f, r, halo, haloColour);
  PaintRim(pic, 1, 1, w - 2.0f, h - 2.0f, r, width, c);
  return pic;
}

// The frame of an owned row: a rim round the picture and a faint band
// behind the name.
Picture ItemSlot(Rgba rim, Rgba band) {
  Picture pic(190, 66, MakeRgba(0, 0, 0, 0));
  // Restores the band's own alpha after mixing and shading, so the band is equally translucent
  // from top to bottom whatever those two do to alpha.
  PaintRoundedBox(pic, 82, 6, 104, 54, 10, [&](int, int, float down) { return WithAlpha(Mix(band, picgen::Shade(band, 0.5f), down), band.a / 255.0f); });
  PaintRim(pic, 82, 6, 104, 54, 10, 1.0f, WithAlpha(rim, 0.6f));
  PaintRim(pic, 1, 1, 82, 64, 8, 2.0f, rim);
  return pic;
}

Picture SelectedCell() {
  const Palette& p = Look();
  Picture pic(80, 108, MakeRgba(0, 0, 0, 0));
  // The cell begins at y 18, and the rows above it are kept for the gem and its stem. The wide
  // faint rim lies under the narrow bright one and reads as its glow.
  PaintRim(pic, 0, 18, 80, 90, 8, 5.0f, WithAlpha(p.glow, 0.35f));
  PaintRim(pic, 1, 19, 78, 88, 8, 2.5f, p.rimBright);
  // A gem on a little stem marks the selection from above.
  const std::vector<Stroke> stem = {{40, 11, 40, 19}};
  PaintStrokes(pic, stem, 1.5f, [&](int, int) { return p.rim; });
  for (int y = 0; y < 18; ++y)
    for (int x = 28; x < 52; ++x) {
      // The sum of the two scaled distances is 1 on the edge of a rhombus 9 pixels to each side of
      // (40, 8) and 7 above and below it.
      const float d = std::fabs(x + 0.5f - 40.0f) / 9.0f + std::fabs(y + 0.5f - 8.0f) / 7.0f;
      const float cov = Clamp01((1.0f - d) * 8.0f);
      if (cov > 0) pic.Blend(x, y, Mix(p.gemLight, p.gem, Clamp01((x - 34 + y) / 14.0f)), cov);
    }
  return pic;
}

Picture ClosedCell() {
  const Palette& p = Look();
  Picture pic(kItemW, kItemH, MakeRgba(0, 0, 0, 0));
  PaintRoundedBox(pic, 0, 0, kItemW, kItemH, 6, [](int, int, float) { return MakeRgba(8, 8, 24, 200); });
  // A padlock: the shackle, then the body with its keyhole.
  const std::vector<Stroke> shackle = {{31, 30, 31, 20}, {49, 30, 49, 20}};
  PaintStrokes(pic, shackle, 3.0f, [](int, int) { return MakeRgba(190, 195, 210); });
  for (int y = 8; y < 24; ++y)
    for (int x = 28; x < 53; ++x) {
      const float dx = x + 0.5f - 40.0f, dy = y + 0.5f - 20.0f;
      const float d = std::fabs(std::sqrt(dx * dx + dy * dy) - 9.0f);
      // Just the upper half of the ring is drawn. The 3.5 is the legs' half width of 3 plus the
      // same half pixel of softening, so ring and legs are equally thick.
      if (dy < 0) pic.Blend(x, y, MakeRgba(190, 195, 210), Clamp01(3.5f - d));
    }
  PaintRoundedBox(pic, 25, 28, 30, 24, 4, [&](int, int, float down) { return Mix(p.rimBright, p.rim, down); });
  PaintRim(pic, 25, 28, 30, 24, 4, 1.0f, picgen::Shade(p.rim, 0.6f));
  picgen::FillCircle(pic, 40, 37, 3, MakeRgba(40, 26, 10));
  picgen::FillRect(pic, 39, 38, 3, 8, MakeRgba(40, 26, 10));
  return pic;
}

// A scroll arrow button pointing `dir` (0 up, 1 down, 2 left, 3 right).
Picture Arrow(int dir, bool hover) {
  const Palette& p = Look();
  const bool vertical = dir < 2;
  const int w = vertical ? 44 : 22, h = vertical ? 22 : 48;
  Picture pic(w, h, MakeRgba(0, 0, 0, 0));
  PaintRoundedBox(pic, 1, 1, w - 2.0f, h - 2.0f, 8, [&](int, int, float down) {
    return hover ? Mix(p.hoverTop, p.hoverBottom, down) : Mix(p.bodyTop, p.bodyBottom, down);
  });
  PaintRim(pic, 1, 1, w - 2.0f, h - 2.0f, 8, 1.5f, hover ? p.rimBright : p.rim);
  const float cx = w * 0.5f, cy = h * 0.5f;
  // Two strokes meeting at the tip form the chevron. A dir outside 0 to 3 leaves the list empty
  // and gives a plain button.
  std::vector<Stroke> s;
  if (dir == 0) s = {{cx - 8, cy + 3, cx, cy - 4}, {cx, cy - 4, cx + 8, cy + 3}};
  if (dir == 1) s = {{cx - 8, cy - 3, cx, cy + 4}, {cx, cy + 4, cx + 8, cy - 3}};
  if (dir == 2) s = {{cx + 3, cy - 9, cx - 4, cy}, {cx - 4, cy, cx + 3, cy + 9}};
  if (dir == 3) s = {{cx - 3, cy - 9, cx + 4, cy}, {cx + 4, cy, cx - 3, cy + 9}};
  PaintStrokes(pic, s, 2.0f, [&](int, int) { return hover ? MakeRgba(255, 240, 190) : p.rimBright; });
  return pic;
}

// The sign above the shop: a gold-rimmed plaque with SHOP in block letters.
Picture Sign() {
  const Palette& p = Look();
  Picture pic(220, 52, MakeRgba(0, 0, 0, 0));
  // The shadow is set 2 pixels lower than the plaque and painted first, so more of it shows below
  // than above.
  PaintHalo(pic, 6, 6, 208, 40, 14, 5, MakeRgba(0, 0, 0, 150));
  PaintRoundedBox(pic, 6, 4, 208, 40, 14, [&](int, int, float down) { return Mix(MakeRgba(80, 60, 130), MakeRgba(30, 24, 70), down); });
  PaintRim(pic, 6, 4, 208, 40, 14, 2.5f, p.rim);
  // The letters share these three heights. Each is 18 pixels wide and they start 30 pixels apart,
  // so the word spans x 56 to 164 and is centred in the 220 pixel sign.
  const float t = 13, b = 35, m = 24;  // letter top, bottom, middle
  std::vector<Stroke> letters = {
      // S
      {74, t, 56, t}, {56, t, 56, m}, {56, m, 74, m}, {74, m, 74, b}, {74, b, 56, b},
      // H
      {86, t, 86, b}, {104, t, 104, b}, {86, m, 104, m},
      // O
      {116, t, 134, t}, {134, t, 134, b}, {134, b, 116, b}, {116, b, 116, t},
      // P
      {146, t, 146, b}, {146, t, 164, t}, {164, t, 164, m}, {164, m, 146, m}};
  // The wider dark pass leaves an outline of 1.2 pixels round the gold one.
  PaintStrokes(pic, letters, 4.2f, [](int, int) { return MakeRgba(20, 12, 6, 220); });
  PaintStrokes(pic, letters, 3.0f, [&](int, int y) { return Mix(p.rimBright, p.rim, Clamp01((y - t) / (b - t))); });
  picgen::FillCircle(pic, 28, 24, 5, p.gem);
  picgen::FillCircle(pic, 192, 24, 5, p.gem);
  picgen::FillCircle(pic, 27, 22, 2, p.gemLight);
  picgen::FillCircle(pic, 191, 22, 2, p.gemLight);
  return pic;
}

}  // namespace

// The order of the list carries no meaning inside this function; each entry owns its picture.
std::vector<ShopPictureFile> DrawShopPictures() {
  const Palette& p = Look();
  std::vector<ShopPictureFile> out;
  const std::string s = "ui/shop/";
  out.push_back({s + "lifeValue.png", LifeValue()});
  out.push_back({s + "item_slot.png", ItemSlot(p.rim, MakeRgba(40, 44, 110, 150))});
  out.push_back({s + "item_slot_s.png", ItemSlot(MakeRgba(140, 240, 150), MakeRgba(30, 90, 60, 170))});
  // Same 190 x 66 size and corner radius as the slot frames, so it can be laid straight over a
  // row.
  out.push_back({s + "item_slot_h.png", Frame(190, 66, 8, 2.0f, p.rimBright, 6.0f, WithAlpha(p.glow, 0.3f))});
  out.push_back({s + "shop_slot_s.png", SelectedCell()});
  // One pixel larger on each side than the 80 x 62 item pictures.
  out.push_back({s + "shop_slot_h.png", Frame(82, 64, 6, 2.0f, p.rimBright, 5.0f, WithAlpha(p.glow, 0.35f))});
  out.push_back({s + "shop_slot_closed.png", ClosedCell()});
  out.push_back({s + "upgradePlus.png", UpgradePlus()});
  out.push_back({s + "shop_sign.png", Sign()});
  out.push_back({s + "panel_player.png", Panel(710, 112, false)});
  out.push_back({s + "panel_list.png", Panel(236, 388, false)});
  out.push_back({s + "panel_strip.png", Panel(464, 136, false)});
  out.push_back({s + "panel_info.png", Panel(464, 200, false)});
  // The order must match Arrow's dir: index 2 is "l" and draws the chevron pointing left.
  const char* const arrows[4] = {"u", "d", "l", "r"};
  for (int d = 0; d < 4; ++d) {
    out.push_back({s + "arrow_" + arrows[d] + ".png", Arrow(d, false)});
    out.push_back({s + "arrow_" + arrows[d] + "_h.png", Arrow(d, true)});
  }
  // These four start from ItemBackdrop and have no clear parts, which suits JPEG, a format without
  // alpha.
  out.push_back({"skins/shop_fireball.jpg", Fireball()});
  out.push_back({"skins/shop_burning.jpg", BurningEyes()});
  out.push_back({"skins/shop_iceblast.jpg", IceBlast()});
  out.push_back({"skins/shop_rockgun.jpg", RockGun()});
  return out;
}

}  // namespace uipics
