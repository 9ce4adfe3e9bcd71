/*
 * Draws the small buildings of the map from ink-outlined polygons, ellipses and lines. Helpers for
 * houses, tents, trees and towers take a foot position and a size, and DrawStage combines them
 * into one scene per stage, drawn onto a picture the caller already has. Tower instead creates its
 * own transparent picture for each of the four towers, and TowerBall shades a golden ball pixel by
 * pixel. Nothing is kept between calls. Within a scene the order of calls is the depth order:
 * shadow first, then back to front, with doors and windows after their walls.
 */
#include "tools/mapart/Places.h"

#include <cmath>

namespace mapart {

using picgen::MakeRgba;
using picgen::Mix;
using picgen::Shade;

namespace {
const Rgba kInk = MakeRgba(58, 38, 26);

// Replaces the alpha and keeps the colour. a has to lie in 0 to 255, since the cast would wrap
// other values.
Rgba Alpha(Rgba c, int a) {
  c.a = static_cast<uint8_t>(a);
  return c;
}

void Shadow(Picture& p, float cx, float cy, float rx, float ry) { Ellipse(p, cx, cy, rx, ry, MakeRgba(40, 30, 20, 70)); }

void House(Picture& p, float x, float y, float w, float h, Rgba wall, Rgba roof) {
  // x, y: bottom-left of the walls.
  InkPolygon(p, Box(x, y - h, x + w, y), wall, kInk);
  // The roof overhangs the walls by 3 px on each side and its ridge stands 0.8 h above them, so a
  // house is 1.8 h tall in all: h = 15 gives 27 px.
  InkPolygon(p, {{x - 3, y - h}, {x + w / 2, y - h - h * 0.8f}, {x + w + 3, y - h}}, roof, kInk);
  Line(p, x + w / 2, y - h - h * 0.8f + 3, x + w + 1, y - h, 1.0f, Shade(roof, 0.7f));
  InkPolygon(p, Box(x + w * 0.38f, y - h * 0.55f, x + w * 0.62f, y), Shade(wall, 0.45f), kInk, 1.0f);
}

// cx is the middle of the foot. The darker panel on the right and then the opening are laid over
// the full triangle, so they must follow it. Pole and pennant have a fixed size and do not scale
// with the tent.
void Tent(Picture& p, float cx, float y, float w, float h, Rgba c) {
  InkPolygon(p, {{cx - w / 2, y}, {cx, y - h}, {cx + w / 2, y}}, c, kInk);
  InkPolygon(p, {{cx, y - h}, {cx + w / 2, y}, {cx + w * 0.18f, y}}, Shade(c, 0.75f), kInk, 1.0f);
  InkPolygon(p, {{cx - w * 0.12f, y}, {cx, y - h * 0.45f}, {cx + w * 0.12f, y}}, Shade(c, 0.35f), kInk, 1.0f);
  Line(p, cx, y - h, cx + 2, y - h - 6, 1.2f, kInk);
  Polygon(p, {{cx + 2, y - h - 6}, {cx + 9, y - h - 4}, {cx + 2, y - h - 2}}, MakeRgba(200, 50, 40));
}

void Tree(Picture& p, float x, float y, float s, Rgba leaf) {
  Line(p, x, y, x, y - s * 0.8f, s * 0.28f, MakeRgba(110, 72, 40));
  InkEllipse(p, x, y - s * 1.05f, s * 0.55f, s * 0.5f, leaf, kInk, 1.1f);
  Ellipse(p, x - s * 0.18f, y - s * 1.18f, s * 0.2f, s * 0.16f, Mix(leaf, MakeRgba(255, 255, 200), 0.35f));
}

void Pine(Picture& p, float x, float y, float s, Rgba leaf, bool snow) {
  Line(p, x, y, x, y - s * 0.3f, s * 0.22f, MakeRgba(100, 66, 40));
  // Tiers go from the bottom up, each narrower and covering the tip of the one below. The last tip
  // is at 0.25 + 2 * 0.32 + 0.5 = 1.39 s above the foot, so s = 26 gives a tree about 36 px tall.
  for (int i = 0; i < 3; ++i) {
    const float b = y - s * 0.25f - i * s * 0.32f, w = s * (0.55f - i * 0.13f);
    InkPolygon(p, {{x - w, b}, {x, b - s * 0.5f}, {x + w, b}}, leaf, kInk, 1.0f);
    // At 0.32 s up, a tier has narrowed to 0.36 of its foot width, so a cap of 0.35 w stays just
    // inside the slopes.
    if (snow) Polygon(p, {{x - w * 0.35f, b - s * 0.32f}, {x, b - s * 0.5f}, {x + w * 0.35f, b - s * 0.32f}}, MakeRgba(245, 248, 255));
  }
}

void Palm(Picture& p, float x, float y, float s) {
  for (int i = 0; i < 6; ++i) {
    // Six short pieces follow a sine lean to the right. Each covers 0.17 of the height, slightly
    // more than a sixth, so that no gap opens between them.
    const float t = i / 6.0f;
    Line(p, x + 3 * std::sin(t * 2), y - s * t, x + 3 * std::sin((t + 0.17f) * 2), y - s * (t + 0.17f), 2.6f,
         MakeRgba(130, 92, 50));
  }
  // The crown sits where the trunk's curve ends, at t = 1. A change to the lean in the loop has to
  // be made here too, or the fronds come loose from the trunk.
  const float tx = x + 3 * std::sin(2.0f), ty = y - s;
  const float angles[5] = {-2.8f, -2.1f, -1.2f, -0.4f, 0.3f};
  for (float a : angles) {
    // Negative angles point up, as y grows downward, and the added 0.15 s lets the tips droop.
    // Each frond is two strokes meeting at a raised midpoint, the outer one thinner and lighter.
    const float ex = tx + s * 0.6f * std::cos(a), ey = ty + s * 0.35f * std::sin(a) + s * 0.15f;
    Line(p, tx, ty, (tx + ex) / 2, ty - 3 + (ey - ty) * 0.3f, 3.0f, MakeRgba(60, 130, 60));
    Line(p, (tx + ex) / 2, ty - 3 + (ey - ty) * 0.3f, ex, ey, 2.2f, MakeRgba(70, 150, 70));
  }
}

// Divides the wall top into 2n - 1 equal slots and fills the even ones, so a battlement stands at
// both ends. A 44 px wall gives n = 7 and 13 slots of about 3.4 px. Below 6 px n is 0 and nothing
// is drawn; the divisor is odd and thus never zero. The boxes reach 1 px into the wall to hide the
// joint.
void Crenellated(Picture& p, float x0, float x1, float top, Rgba c) {
  const int n = static_cast<int>((x1 - x0) / 6.0f);
  const float step = (x1 - x0) / (2 * n - 1);
  for (int i = 0; i < 2 * n - 1; i += 2) InkPolygon(p, Box(x0 + i * step, top - 5, x0 + (i + 1) * step, top + 1), c, kInk, 1.0f);
}

// cx, y is the middle of the foot and h the height of the wall alone; a cone adds another 1.2 w on
// top and overhangs by 3 px.
void RoundTower(Picture& p, float cx, float y, float w, float h, Rgba wall, Rgba roof, bool cone) {
  InkPolygon(p, Box(cx - w / 2, y - h, cx + w / 2, y), wall, kInk);
  Polygon(p, Box(cx + w * 0.15f, y - h + 1, cx + w / 2 - 1, y - 1), Alpha(Shade(wall, 0.6f), 110));
  if (cone)
    InkPolygon(p, {{cx - w / 2 - 3, y - h}, {cx, y - h - w * 1.2f}, {cx + w / 2 + 3, y - h}}, roof, kInk);
  else
    Crenellated(p, cx - w / 2 - 1, cx + w / 2 + 1, y - h, wall);
  InkPolygon(p, Box(cx - 1.5f, y - h * 0.7f, cx + 1.5f, y - h * 0.55f), MakeRgba(40, 30, 30), kInk, 0.6f);
}

// ox, oy is the corner of the scene, as in DrawStage. dark changes just the colours of gate and
// flag; wall and roof colours come from the caller.
void Castle(Picture& p, float ox, float oy, Rgba wall, Rgba roof, bool dark) {
  const float base = oy + 58;
  Shadow(p, ox + 36, base, 32, 5);
  InkPolygon(p, Box(ox + 14, base - 22, ox + 58, base), wall, kInk);
  Crenellated(p, ox + 14, ox + 58, base - 22, wall);
  // The side towers follow the wall because they cover its ends: the wall runs from 14 to 58, the
  // towers from 6 to 18 and 54 to 66.
  RoundTower(p, ox + 12, base, 12, 34, Shade(wall, 1.05f), roof, true);
  RoundTower(p, ox + 60, base, 12, 34, Shade(wall, 1.05f), roof, true);
  RoundTower(p, ox + 36, base - 14, 14, 26, wall, roof, true);
  InkPolygon(p, {{ox + 30, base}, {ox + 30, base - 10}, {ox + 36, base - 15}, {ox + 42, base - 10}, {ox + 42, base}},
             dark ? MakeRgba(200, 60, 30) : MakeRgba(70, 45, 30), kInk, 1.0f);
  // The staff starts at the tip of the middle tower's cone: 14 + 26 + 1.2 * 14 is about 57 px
  // above base. Changing that tower's foot, height or width means moving staff and flag as well.
  Line(p, ox + 36, base - 40 - 17, ox + 36, base - 40 - 26, 1.2f, kInk);
  Polygon(p, {{ox + 36, base - 66}, {ox + 45, base - 63}, {ox + 36, base - 60}}, dark ? MakeRgba(150, 40, 160) : MakeRgba(210, 50, 40));
}

// ox, oy is the top-left corner of the scene. Buildings stand on base, 58 px down, which leaves 6
// px of the 64 px place height for the shadow below them.
void DrawStage(Picture& p, int stage, float ox, float oy) {
  const float base = oy + 58;
  const Rgba sand = MakeRgba(226, 190, 120), clay = MakeRgba(200, 120, 70);
  const Rgba leaf = MakeRgba(86, 150, 70), pine = MakeRgba(50, 110, 70), stone = MakeRgba(170, 166, 160);
  switch (stage) {
    case 1:  // the home village
      Shadow(p, ox + 36, base, 30, 5);
      House(p, ox + 8, base - 2, 20, 14, MakeRgba(236, 220, 180), clay);
      House(p, ox + 38, base, 24, 17, MakeRgba(230, 210, 170), MakeRgba(170, 70, 50));
      Tree(p, ox + 64, base - 2, 11, leaf);
      break;
    case 2:  // nomad camp
      Shadow(p, ox + 36, base, 32, 5);
      Tent(p, ox + 22, base - 2, 28, 26, MakeRgba(230, 200, 150));
      Tent(p, ox + 50, base, 30, 32, MakeRgba(200, 90, 60));
      Ellipse(p, ox + 64, base - 2, 3, 2, MakeRgba(240, 140, 40));
      break;
    case 3:  // oasis
      Shadow(p, ox + 36, base - 2, 32, 6);
      InkEllipse(p, ox + 38, base - 6, 24, 6, MakeRgba(70, 150, 200), kInk, 1.0f);
      Ellipse(p, ox + 32, base - 8, 10, 2, MakeRgba(170, 220, 240));
      Palm(p, ox + 18, base - 6, 40);
      Palm(p, ox + 56, base - 4, 30);
      break;
    case 4:  // sandstone town
      Shadow(p, ox + 36, base, 32, 5);
      InkPolygon(p, Box(ox + 6, base - 20, ox + 28, base), sand, kInk);
      InkPolygon(p, Box(ox + 26, base - 32, ox + 46, base), Shade(sand, 0.95f), kInk);
      InkEllipse(p, ox + 36, base - 32, 10, 8, MakeRgba(230, 200, 140), kInk);
      InkPolygon(p, Box(ox + 46, base - 16, ox + 66, base), Shade(sand, 1.05f), kInk);
      for (float wx : {ox + 12, ox + 20, ox + 52, ox + 60}) InkPolygon(p, Box(wx, base - 12, wx + 3, base - 7), MakeRgba(70, 40, 30), kInk, 0.5f);
      // The dome is centred 32 px up with a vertical radius of 8, so the spire starts at its top,
      // 40 px up.
      Line(p, ox + 36, base - 40, ox + 36, base - 48, 1.2f, kInk);
      break;
    case 5:  // pyramid
      Shadow(p, ox + 38, base, 34, 5);
      InkPolygon(p, {{ox + 4, base}, {ox + 36, base - 46}, {ox + 68, base}}, MakeRgba(232, 198, 124), kInk);
      Polygon(p, {{ox + 36, base - 46}, {ox + 68, base}, {ox + 44, base}}, MakeRgba(176, 136, 80, 200));
      for (int i = 1; i < 5; ++i) {
        // The half width shrinks in step with the height, so the course lines end on the pyramid's
        // edges: at i = 2, 18 px up, it is 32 * 28 / 46, about 19.5.
        const float yy = base - i * 9.0f, half = 32.0f * (1 - i * 9.0f / 46.0f);
        Line(p, ox + 36 - half, yy, ox + 36 + half, yy, 0.8f, Alpha(kInk, 120));
      }
      InkPolygon(p, Box(ox + 33, base - 9, ox + 39, base), MakeRgba(60, 40, 30), kInk, 0.8f);
      break;
    case 6: {  // windmill
      Shadow(p, ox + 36, base, 30, 5);
      InkPolygon(p, {{ox + 26, base}, {ox + 30, base - 34}, {ox + 42, base - 34}, {ox + 46, base}}, MakeRgba(236, 226, 200), kInk);
      InkPolygon(p, {{ox + 27, base - 34}, {ox + 36, base - 44}, {ox + 45, base - 34}}, clay, kInk);
      // The hub, which the four arms turn about; the braces around this case keep its locals out
      // of the labels that follow.
      const float hx = ox + 36, hy = base - 36;
      for (int i = 0; i < 4; ++i) {
        // Arms stand a quarter turn apart; the extra 0.5 radian tilts the cross so that it does
        // not look upright and stiff.
        const float a = 0.5f + i * 1.5708f, ca = std::cos(a), sa = std::sin(a);
        const float ex = hx + 24 * ca, ey = hy + 24 * sa;
        Line(p, hx, hy, ex, ey, 1.6f, kInk);
        // The sail covers the arm from 6 px to its end at 24 px and is 6 px wide. Its width is
        // laid off along (-sa, ca), at right angles to the arm, so all four sails lie on the same
        // side in turning direction.
        InkPolygon(p, {{hx + 6 * ca, hy + 6 * sa}, {ex, ey}, {ex - 6 * sa, ey + 6 * ca}, {hx + 6 * ca - 6 * sa, hy + 6 * sa + 6 * ca}},
                   MakeRgba(245, 240, 225, 230), kInk, 0.8f);
      }
      InkEllipse(p, hx, hy, 2.5f, 2.5f, MakeRgba(120, 80, 50), kInk, 0.8f);
      InkPolygon(p, Box(ox + 33, base - 10, ox + 39, base), MakeRgba(100, 60, 40), kInk, 0.8f);
      Tree(p, ox + 10, base, 10, leaf);
      Tree(p, ox + 62, base, 9, leaf);
      break;
    }
    case 7:  // lodge in the wood
      Shadow(p, ox + 36, base, 32, 5);
      Pine(p, ox + 10, base, 26, pine, false);
      House(p, ox + 22, base, 28, 16, MakeRgba(150, 100, 60), MakeRgba(90, 120, 60));
      // Log joints at 4, 8 and 12 px on the 16 px wall, spanning the same x range as the house.
      // They come after House, which would paint over them.
      for (int i = 1; i < 4; ++i) Line(p, ox + 22, base - i * 4.0f, ox + 50, base - i * 4.0f, 0.7f, Alpha(kInk, 140));
      Pine(p, ox + 60, base, 30, pine, false);
      break;
    case 8:  // castle
      Castle(p, ox, oy, stone, MakeRgba(60, 80, 170), false);
      break;
    case 9:  // snowy hamlet
      Shadow(p, ox + 36, base, 32, 5);
      Pine(p, ox + 12, base, 28, pine, true);
      House(p, ox + 28, base, 24, 15, MakeRgba(170, 120, 80), MakeRgba(240, 244, 252));
      Pine(p, ox + 62, base, 24, pine, true);
      Ellipse(p, ox + 52, base - 34, 2, 3, MakeRgba(220, 220, 230, 150));
      break;
    case 10:  // ice fort
      Shadow(p, ox + 36, base, 32, 5);
      InkEllipse(p, ox + 26, base - 2, 20, 18, MakeRgba(226, 240, 250), MakeRgba(60, 80, 110));
      for (int i = 1; i < 3; ++i) Line(p, ox + 10 + i * 3, base - i * 7.0f, ox + 42 - i * 3, base - i * 7.0f, 0.7f, MakeRgba(120, 150, 180));
      InkEllipse(p, ox + 26, base - 2, 6, 7, MakeRgba(40, 60, 90), MakeRgba(60, 80, 110), 1.0f);
      InkPolygon(p, {{ox + 50, base}, {ox + 56, base - 36}, {ox + 62, base}}, MakeRgba(180, 220, 245), MakeRgba(60, 80, 110));
      InkPolygon(p, {{ox + 58, base}, {ox + 64, base - 24}, {ox + 70, base}}, MakeRgba(150, 200, 235), MakeRgba(60, 80, 110));
      break;
    case 11:  // watchtower on the pass
      Shadow(p, ox + 36, base, 26, 5);
      RoundTower(p, ox + 36, base, 18, 40, stone, MakeRgba(170, 60, 50), true);
      House(p, ox + 50, base, 14, 10, MakeRgba(220, 210, 190), clay);
      Pine(p, ox + 14, base, 22, pine, false);
      break;
    case 12:  // harbour lighthouse
      Shadow(p, ox + 36, base, 30, 5);
      InkPolygon(p, {{ox + 28, base}, {ox + 32, base - 42}, {ox + 42, base - 42}, {ox + 46, base}}, MakeRgba(240, 236, 226), kInk);
      // Stripes sit 12 px apart and lose 1 px on each side per step, following the tower's taper:
      // the third spans 31 to 43, the width of the wall at that height.
      for (int i = 0; i < 3; ++i)
        Polygon(p, Box(ox + 29 + i * 1.0f, base - 10 - i * 12.0f, ox + 45 - i * 1.0f, base - 5 - i * 12.0f), MakeRgba(200, 50, 40));
      InkPolygon(p, Box(ox + 31, base - 50, ox + 43, base - 42), MakeRgba(255, 230, 120), kInk, 1.0f);
      InkPolygon(p, {{ox + 30, base - 50}, {ox + 37, base - 57}, {ox + 44, base - 50}}, MakeRgba(200, 50, 40), kInk, 1.0f);
      // The light beam widens to the right and is see-through, so what lies behind it still shows.
      Polygon(p, {{ox + 43, base - 47}, {ox + 70, base - 54}, {ox + 70, base - 40}}, MakeRgba(255, 240, 150, 90));
      House(p, ox + 6, base, 16, 10, MakeRgba(230, 220, 200), MakeRgba(70, 100, 150));
      break;
    case 13:  // mine in the dark hills
      Shadow(p, ox + 36, base, 34, 5);
      InkPolygon(p, {{ox + 2, base}, {ox + 30, base - 44}, {ox + 48, base - 26}, {ox + 70, base}}, MakeRgba(110, 98, 104), kInk);
      Polygon(p, {{ox + 30, base - 44}, {ox + 48, base - 26}, {ox + 70, base}, {ox + 40, base}}, MakeRgba(60, 50, 60, 140));
      InkPolygon(p, {{ox + 24, base}, {ox + 24, base - 14}, {ox + 32, base - 20}, {ox + 40, base - 14}, {ox + 40, base}}, MakeRgba(30, 20, 24), kInk);
      Line(p, ox + 23, base - 15, ox + 41, base - 15, 2.0f, MakeRgba(130, 90, 50));
      Ellipse(p, ox + 32, base - 6, 4, 3, MakeRgba(255, 150, 50, 200));
      Line(p, ox + 40, base - 2, ox + 66, base - 2, 1.2f, kInk);
      InkPolygon(p, Box(ox + 50, base - 9, ox + 60, base - 3), MakeRgba(120, 80, 50), kInk, 0.8f);
      break;
    case 14:  // shrine with braziers
      Shadow(p, ox + 36, base, 30, 5);
      InkPolygon(p, Box(ox + 14, base - 6, ox + 58, base), MakeRgba(130, 120, 130), kInk);
      // The columns fill the space between the top of the plinth, 6 px up, and the foot of the
      // gable, 30 px up, so these heights belong together.
      for (float cx : {ox + 20, ox + 30, ox + 42, ox + 52}) InkPolygon(p, Box(cx - 2.5f, base - 30, cx + 2.5f, base - 6), MakeRgba(190, 180, 190), kInk, 1.0f);
      InkPolygon(p, {{ox + 12, base - 30}, {ox + 36, base - 44}, {ox + 60, base - 30}}, MakeRgba(120, 60, 110), kInk);
      for (float cx : {ox + 6, ox + 66}) {
        Line(p, cx, base, cx, base - 14, 1.8f, kInk);
        Ellipse(p, cx, base - 18, 4, 6, MakeRgba(255, 140, 40, 220));
        Ellipse(p, cx, base - 17, 2, 3, MakeRgba(255, 240, 160));
      }
      break;
    // Any number outside 1 to 14 ends up here too, so a wrong stage shows the citadel instead of
    // nothing.
    default:  // 15: the dark citadel
      Castle(p, ox, oy, MakeRgba(96, 88, 104), MakeRgba(110, 40, 120), true);
      break;
  }
}

// A tower body tapering from the bottom width to the top width, shaded on
// its right side.
void TowerBody(Picture& p, float bottomW, float topW, float top, float bottom, Rgba c) {
  // The centre comes from kTowerW, so this fits just the pictures made by Tower. top and bottom
  // are y values in that picture, with top the smaller one.
  const float cx = kTowerW / 2.0f;
  InkPolygon(p, {{cx - bottomW / 2, bottom}, {cx - topW / 2, top}, {cx + topW / 2, top}, {cx + bottomW / 2, bottom}}, c, kInk, 1.4f);
  Polygon(p, {{cx + 2, bottom - 1}, {cx + 2, top + 1}, {cx + topW / 2 - 1, top + 1}, {cx + bottomW / 2 - 1, bottom - 1}}, MakeRgba(20, 10, 20, 70));
  Polygon(p, {{cx - bottomW / 2 + 2, bottom - 1}, {cx - topW / 2 + 2, top + 1}, {cx - topW / 2 + 5, top + 1}, {cx - bottomW / 2 + 6, bottom - 1}}, MakeRgba(255, 255, 240, 60));
}

// y is the pointed top, not the sill; the window reaches 8 px below it and 3 px to each side of
// cx.
void Window(Picture& p, float cx, float y, Rgba c) {
  InkPolygon(p, {{cx - 3, y + 8}, {cx - 3, y + 2}, {cx, y}, {cx + 3, y + 2}, {cx + 3, y + 8}}, c, kInk, 0.9f);
}
}  // namespace

void DrawPlace(Picture& pic, int stage, float ox, float oy) { DrawStage(pic, stage, ox, oy); }

// k counts in the order of kTowerAnchors: 0 sand, 1 ice, 2 dark, and 3 or any other value wood.
// All four stand on the same foot line, 6 px above the lower edge, which leaves just enough room
// for a mound with a vertical radius of 6.
Picture Tower(int k) {
  Picture p(kTowerW, kTowerH, MakeRgba(0, 0, 0, 0));
  const float cx = kTowerW / 2.0f, bottom = kTowerH - 6.0f;
  Shadow(p, cx, bottom + 1, 28, 5);
  switch (k) {
    case 0: {  // sand: a stepped sandstone keep on a dune
      const Rgba c = MakeRgba(226, 184, 112);
      InkEllipse(p, cx, bottom, 28, 6, MakeRgba(236, 204, 140), kInk);
      TowerBody(p, 40, 30, 30, bottom, c);
      // The platform reaches from 22 to 32 while the body begins at 30, so it hides the body's
      // upper edge.
      InkPolygon(p, Box(cx - 18, 22, cx + 18, 32), Shade(c, 1.06f), kInk, 1.2f);
      Crenellated(p, cx - 18, cx + 18, 22, Shade(c, 1.06f));
      for (int i = 0; i < 4; ++i) Line(p, cx - 17 + i * 0.8f, 44.0f + i * 12, cx + 17 - i * 0.8f, 44.0f + i * 12, 0.8f, Alpha(kInk, 110));
      Window(p, cx, 38, MakeRgba(70, 40, 20));
      Window(p, cx - 8, 60, MakeRgba(70, 40, 20));
      InkPolygon(p, {{cx - 6, bottom}, {cx - 6, bottom - 12}, {cx, bottom - 17}, {cx + 6, bottom - 12}, {cx + 6, bottom}}, MakeRgba(80, 50, 30), kInk);
      Line(p, cx, 16, cx, 4, 1.4f, kInk);
      Polygon(p, {{cx, 4}, {cx + 12, 7}, {cx, 10}}, MakeRgba(210, 60, 40));
      break;
    }
    case 1: {  // ice: a crystal spire
      const Rgba edge = MakeRgba(50, 80, 120);
      InkEllipse(p, cx, bottom, 26, 5, MakeRgba(235, 245, 252), edge);
      InkPolygon(p, {{cx - 18, bottom}, {cx - 12, 30}, {cx, 4}, {cx + 12, 30}, {cx + 18, bottom}}, MakeRgba(190, 226, 248), edge, 1.4f);
      // The facets are see-through layers over one outlined crystal: a blue one darkens the right
      // side, a white one brightens the left.
      Polygon(p, {{cx, 4}, {cx + 12, 30}, {cx + 18, bottom}, {cx + 2, bottom}}, MakeRgba(90, 140, 190, 120));
      Polygon(p, {{cx - 12, 30}, {cx, 4}, {cx - 5, 30}, {cx - 10, bottom}, {cx - 16, bottom}}, MakeRgba(255, 255, 255, 110));
      InkPolygon(p, {{cx - 28, bottom}, {cx - 22, 62}, {cx - 16, bottom}}, MakeRgba(200, 232, 250), edge, 1.1f);
      InkPolygon(p, {{cx + 16, bottom}, {cx + 23, 56}, {cx + 29, bottom}}, MakeRgba(170, 214, 244), edge, 1.1f);
      Window(p, cx, 44, MakeRgba(60, 120, 200));
      Window(p, cx, 66, MakeRgba(60, 120, 200));
      Ellipse(p, cx - 3, 20, 2, 5, MakeRgba(255, 255, 255, 200));
      break;
    }
    case 2: {  // dark: a basalt tower with a spiked roof and glowing windows
      const Rgba c = MakeRgba(92, 82, 98);
      InkEllipse(p, cx, bottom, 28, 6, MakeRgba(70, 60, 70), kInk);
      TowerBody(p, 36, 26, 34, bottom, c);
      InkPolygon(p, {{cx - 18, 34}, {cx, 2}, {cx + 18, 34}}, MakeRgba(110, 40, 120), kInk, 1.4f);
      Polygon(p, {{cx, 2}, {cx + 18, 34}, {cx + 2, 34}}, MakeRgba(30, 10, 40, 120));
      InkPolygon(p, {{cx - 22, 38}, {cx - 14, 30}, {cx - 12, 38}}, MakeRgba(110, 40, 120), kInk, 1.0f);
      InkPolygon(p, {{cx + 12, 38}, {cx + 14, 30}, {cx + 22, 38}}, MakeRgba(110, 40, 120), kInk, 1.0f);
      Window(p, cx, 44, MakeRgba(255, 90, 40));
      Window(p, cx - 7, 62, MakeRgba(255, 90, 40));
      Window(p, cx + 7, 62, MakeRgba(255, 90, 40));
      InkPolygon(p, {{cx - 6, bottom}, {cx - 6, bottom - 12}, {cx, bottom - 17}, {cx + 6, bottom - 12}, {cx + 6, bottom}}, MakeRgba(200, 60, 30), kInk);
      break;
    }
    default: {  // wood: a timber tower with a green roof
      const Rgba c = MakeRgba(160, 108, 64);
      InkEllipse(p, cx, bottom, 28, 6, MakeRgba(110, 150, 80), kInk);
      TowerBody(p, 34, 30, 36, bottom, c);
      // Planks are drawn before window and door, which then cover the lines crossing them.
      for (int i = 0; i < 6; ++i) Line(p, cx - 16, 44.0f + i * 8, cx + 16, 44.0f + i * 8, 0.8f, Alpha(kInk, 130));
      InkPolygon(p, {{cx - 22, 36}, {cx, 6}, {cx + 22, 36}}, MakeRgba(80, 130, 60), kInk, 1.4f);
      Polygon(p, {{cx, 6}, {cx + 22, 36}, {cx + 2, 36}}, MakeRgba(20, 40, 10, 100));
      Window(p, cx, 46, MakeRgba(255, 210, 110));
      InkPolygon(p, Box(cx - 5, bottom - 14, cx + 5, bottom), MakeRgba(90, 56, 30), kInk);
      break;
    }
  }
  return p;
}

Picture TowerBall(int size) {
  Picture p(size, size, MakeRgba(0, 0, 0, 0));
  // The radius stops 1.5 px short of the edge, so the soft rim, half a pixel wider, still fits. r
  // is also a divisor below, so size must be greater than 3.
  const float c = size / 2.0f, r = size / 2.0f - 1.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Share of the pixel the ball covers, running from 1 to 0 across one pixel at the rim; it
      // becomes the alpha and smooths the outline.
      const float cov = std::max(0.0f, std::min(1.0f, r + 0.5f - d));
      if (cov <= 0.0f) continue;
      // The light spot lies up and to the left of the centre: for size 32 it is at (11.2, 10.4)
      // instead of (16, 16).
      const float lx = (x + 0.5f - c * 0.7f), ly = (y + 0.5f - c * 0.65f);
      const float light = std::max(0.0f, 1.0f - std::sqrt(lx * lx + ly * ly) / r);
      Rgba col = Mix(MakeRgba(150, 70, 10), MakeRgba(255, 210, 80), 1.0f - d / r * 0.8f);
      // Squaring the light narrows the bright spot: half strength counts as just a quarter.
      col = Mix(col, MakeRgba(255, 255, 230), light * light);
      if (d > r - 2.0f) col = Mix(col, MakeRgba(110, 50, 10), 0.6f);
      col.a = static_cast<uint8_t>(255 * cov);
      p.Set(x, y, col);
    }
  return p;
}

}  // namespace mapart
