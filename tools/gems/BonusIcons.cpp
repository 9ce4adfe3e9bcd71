/*
 * Paints each bonus icon on a fresh 64 by 64 canvas out of hand-placed shapes. DrawBonusIcon picks
 * a painter by index; the painter builds masks, fills them from back to front and hands the canvas
 * to Finish, which lays a shadow and an outline beneath it and turns the result into a picture.
 * The question mark, eye and gloss helpers serve more than one painter, so changing one of them
 * alters several icons. Nothing is kept between calls, so icons can be drawn in any order.
 */
#include "tools/gems/BonusIcons.h"

#include <cmath>
#include <vector>

#include "tools/gems/Canvas.h"

namespace gems {

// Entry i names the picture that DrawBonusIcon(i) draws, so a new icon must take the same position
// here and in that switch. A list shorter than kIconCount still compiles and leaves null pointers
// at its end.
const char* const kIconFiles[kIconCount] = {
    "bonus_rollback.png", "bonus_stop.png",          "bonus_fireball.png", "bonus_eye.png",   "bonus_burning.png",
    "bonus_ice.png",      "bonus_rock.png",          "bonus_rainbow.png",  "bonus_random.png", "bonus_random_firing.png",
    "bonus_money.png",    "bonus_speed.png",         "bonus_luck.png",
};

namespace {

// Masks and canvases here all share this size. The coordinates below are literals laid out for 64,
// so a different kIconSize would not scale the drawings with it.
const int S = kIconSize;

Pt P(float x, float y) { return Pt{x, y}; }

// Colour stops along a distance, for flames and coins.
Paint Stops(Pt centre, std::vector<std::pair<float, Colour>> stops) {
  // The stops are captured by copy because the paint outlives this call. They must be non-empty
  // and in ascending distance.
  return [=](float x, float y) {
    const float d = std::hypot(x - centre.x, y - centre.y);
    if (d <= stops.front().first) return stops.front().second;
    // On reaching stop i, d is already past stop i - 1, so a match has a positive gap to divide
    // by, even if two stops share a distance. With the fireball's stops at 8 and 17, d = 12.5
    // gives t = 4.5 / 9 = 0.5, midway between the two colours.
    for (size_t i = 1; i < stops.size(); ++i)
      if (d <= stops[i].first)
        return Lerp(stops[i - 1].second, stops[i].second,
                    (d - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
    return stops.back().second;
  };
}

// A gloss on the upper left of a shape.
void Gloss(Canvas& c, const Mask& shape, float strength) {
  // The second circle bites the lower right out of the first, leaving a crescent. Its place is
  // fixed in the picture, not relative to the shape, and the blur comes after the clip, so the
  // shine can spill one pixel past the shape's edge.
  Mask shine = Intersect(shape, Minus(Circle(S, S, 26, 22, 22), Circle(S, S, 34, 32, 24)));
  c.Fill(Blurred(shine, 1), Colour{1, 1, 1, strength});
}

// The symbol over a dark outline and a soft shadow below right.
picgen::Picture Finish(const Canvas& symbol, Colour outline) {
  // The outline follows whatever the symbol's alpha covers, and half-clear parts of the symbol let
  // the outline colour show through. Growing by 2.3 leaves 0.8 coverage two pixels out and none at
  // three; the shift and blur then carry the shadow up to five pixels below the symbol, so a
  // symbol closer to the bottom than that has its shadow cut off.
  const Mask cover = symbol.Coverage();
  const Mask edge = Grow(cover, 2.3f);
  const Mask shadow = Blurred(Shifted(edge, 1, 2), 1);
  Canvas out(S, S);
  out.Fill(shadow, Colour{0, 0, 0, 0.45f});
  out.Fill(edge, outline);
  out.Over(symbol);
  return out.ToPicture();
}

// A cone from a circle of radius r around c out to a tip.
Mask Tongue(Pt c, float r, Pt tip) {
  const float dx = tip.x - c.x, dy = tip.y - c.y;
  const float len = std::hypot(dx, dy);
  // (px, py) is the axis direction turned a quarter and stretched to r, so the cone starts from a
  // full diameter of the circle. The tip must differ from c, since len divides. For c (25, 39), r
  // 13 and tip (57, 7) the base corners are about (34.2, 48.2) and (15.8, 29.8).
  const float px = -dy / len * r, py = dx / len * r;
  return Union(Circle(S, S, c.x, c.y, r), Polygon(S, S, {P(c.x + px, c.y + py), tip, P(c.x - px, c.y - py)}));
}

// A flame rising from (cx, base) to a tip above, leaning sideways.
Mask Flame(float cx, float base, float width, float tipY, float lean) {
  // y grows downwards, so tipY is less than base. The lean is applied in growing shares from
  // nothing at the base to all of it at the tip, which bends the flame and keeps its foot in
  // place.
  const float mid = (base + tipY) / 2;
  return Polygon(S, S,
                 {P(cx - width / 2, base), P(cx - width * 0.3f + lean * 0.3f, mid + 3), P(cx - width * 0.05f + lean * 0.7f, mid - 4),
                  P(cx + lean, tipY), P(cx + width * 0.25f + lean * 0.6f, mid - 2), P(cx + width * 0.4f + lean * 0.2f, mid + 4),
                  P(cx + width / 2, base)});
}

// A question mark centred on (cx, cy), scaled by s.
Mask QuestionMark(float cx, float cy, float s) {
  // The glyph is laid out around (32, 32); this maps those coordinates to the wanted centre and
  // size, so lengths such as radii have to be multiplied by s separately.
  auto at = [&](float x, float y) { return P(cx + (x - 32) * s, cy + (y - 32) * s); };
  const Pt hook = at(32, 21);
  // The hook sweeps from 160 degrees, at the left, over the top to 450, which is 90 plus a full
  // turn and so points straight down. Its midline radius is 10 and its half width 4.5: hence the
  // round cap of 4.5 at the start and a stem that begins at 21 + 10 = 31.
  Mask m = Arc(S, S, hook.x, hook.y, 5.5f * s, 14.5f * s, 160, 450);
  const Pt start = Polar(hook.x, hook.y, 10 * s, 160);
  m = Union(m, Circle(S, S, start.x, start.y, 4.5f * s));
  m = Union(m, Capsule(S, S, at(32, 31), at(32, 39), 4.5f * s));
  const Pt dot = at(32, 51);
  return Union(m, Circle(S, S, dot.x, dot.y, 5.2f * s));
}

// An almond eye: two circle arcs meeting at the corners.
Mask EyeShape(float cx, float cy, float halfWidth, float halfHeight) {
  // Solves for the centre offset c at which a circle passes through both corners and also peaks at
  // halfHeight. For 27 by 15.5, c is about 15.77 and r about 31.27. It needs 0 < halfHeight <=
  // halfWidth; a taller request would come out lower than asked.
  const float c = (halfWidth * halfWidth - halfHeight * halfHeight) / (2 * halfHeight);
  const float r = c + halfHeight;
  return Intersect(Circle(S, S, cx, cy + c, r), Circle(S, S, cx, cy - c, r));
}

void DrawEye(Canvas& c, float cx, float cy, float hw, float hh, float iris, Colour irisIn, Colour irisOut) {
  const Mask eye = EyeShape(cx, cy, hw, hh);
  c.Fill(eye, RadialPaint(P(cx, cy - 2), hw, Rgb(255, 255, 255), Rgb(190, 196, 210)));
  const Mask ball = Intersect(Circle(S, S, cx, cy, iris), eye);
  c.Fill(ball, RadialPaint(P(cx, cy), iris, irisIn, irisOut));
  c.Fill(Intersect(Ring(S, S, cx, cy, iris - 1.5f, iris), eye), Lerp(irisOut, Rgb(0, 0, 0), 0.5f));
  // The pupil and glints are not clipped to the eye, unlike the iris. They stay inside because the
  // callers keep the iris smaller than the half height: 12.5 against 15.5, and 11 against 13.5.
  c.Fill(Circle(S, S, cx, cy, iris * 0.44f), Rgb(10, 10, 14));
  c.Fill(Circle(S, S, cx - iris * 0.33f, cy - iris * 0.33f, iris * 0.24f), Rgb(255, 255, 255));
  c.Fill(Circle(S, S, cx + iris * 0.3f, cy + iris * 0.3f, iris * 0.11f), Colour{1, 1, 1, 0.7f});
  // Shade under the upper lid.
  c.Fill(Intersect(eye, Minus(Circle(S, S, cx, cy + 40, 50), Circle(S, S, cx, cy + 43, 50))), Colour{0, 0, 0, 0.18f});
}

picgen::Picture Rollback() {
  Canvas c(S, S);
  const float cx = 32, cy = 33, end = -50;
  // Increasing angles run clockwise on screen, so the band goes from the upper right down through
  // the bottom to the left. The round tail is centred on the midline, (12 + 20.5) / 2 = 16.25,
  // with the band's half width of 4.25.
  Mask band = Arc(S, S, cx, cy, 12, 20.5f, end, 205);
  const Pt tail = Polar(cx, cy, 16.25f, 205);
  band = Union(band, Circle(S, S, tail.x, tail.y, 4.25f));
  // The head at the upper right, pointing on round the way the arrow turns.
  const float a = end * 3.14159265f / 180.0f;
  const Pt base = Polar(cx, cy, 16.25f, end);
  // `along` is the tangent towards decreasing angles, away from the band; at -50 degrees it is
  // about (-0.77, -0.64), up and to the left. Flipping its sign would fold the head back over the
  // band.
  const Pt out = P(std::cos(a), std::sin(a)), along = P(std::sin(a), -std::cos(a));
  const Mask head = Polygon(S, S, {P(base.x + out.x * 12, base.y + out.y * 12), P(base.x + along.x * 14, base.y + along.y * 14),
                                   P(base.x - out.x * 12, base.y - out.y * 12)});
  const Mask arrow = Union(band, head);
  c.Fill(arrow, LinearPaint(P(32, 8), Rgb(170, 235, 255), P(32, 56), Rgb(25, 105, 215)));
  Gloss(c, arrow, 0.3f);
  return Finish(c, Rgb(8, 22, 60));
}

picgen::Picture Stop() {
  Canvas c(S, S);
  std::vector<Pt> outer, inner;
  // Starting at 22.5 degrees puts corners on either side of each axis, so the octagon has a flat
  // top and sides. The corner radii differ by 4, which leaves a white rim about 3.7 pixels wide
  // along the edges.
  for (int k = 0; k < 8; ++k) {
    outer.push_back(Polar(32, 32, 26.5f, 22.5f + 45.0f * k));
    inner.push_back(Polar(32, 32, 22.5f, 22.5f + 45.0f * k));
  }
  const Mask sign = Polygon(S, S, outer), face = Polygon(S, S, inner);
  c.Fill(sign, Rgb(250, 250, 250));
  c.Fill(face, LinearPaint(P(32, 10), Rgb(250, 75, 60), P(32, 54), Rgb(165, 12, 12)));
  c.Fill(Capsule(S, S, P(19, 32), P(45, 32), 4.8f), Rgb(255, 255, 255));
  Gloss(c, face, 0.2f);
  return Finish(c, Rgb(35, 8, 8));
}

picgen::Picture Fireball() {
  Canvas c(S, S);
  const Pt core = P(25, 39);
  Mask fire = Circle(S, S, core.x, core.y, 15.5f);
  fire = Union(fire, Tongue(core, 13, P(57, 7)));
  fire = Union(fire, Tongue(P(28, 32), 8, P(43, 3)));
  fire = Union(fire, Tongue(P(33, 38), 8, P(60, 26)));
  // One paint over the joined mask hides the seams between ball and tongues. All three tips lie
  // more than 36 pixels from (22, 42), so they end in the last, darkest red.
  c.Fill(fire, Stops(P(22, 42), {{0, Rgb(255, 253, 220)},
                                 {8, Rgb(255, 222, 80)},
                                 {17, Rgb(255, 135, 20)},
                                 {36, Rgb(205, 35, 8)}}));
  // Embers inside the blaze.
  c.Fill(Circle(S, S, 19, 45, 2.2f), Colour{1, 1, 0.9f, 0.8f});
  c.Fill(Circle(S, S, 30, 47, 1.6f), Colour{1, 1, 0.8f, 0.6f});
  return Finish(c, Rgb(60, 12, 0));
}

picgen::Picture EagleEye() {
  Canvas c(S, S);
  DrawEye(c, 32, 32, 27, 15.5f, 12.5f, Rgb(255, 225, 100), Rgb(195, 115, 10));
  return Finish(c, Rgb(18, 18, 28));
}

picgen::Picture BurningEyes() {
  Canvas c(S, S);
  // The flames go down before the eye, whose upper lid peaks at 42 - 13.5 = 28.5 and so hides the
  // flat foot of the middle flame at 34. The side flames lean away from it.
  Mask flames = Union(Flame(32, 34, 18, 3, 0), Union(Flame(18, 36, 13, 12, -5), Flame(46, 36, 13, 12, 5)));
  c.Fill(flames, LinearPaint(P(32, 32), Rgb(255, 225, 70), P(32, 4), Rgb(230, 45, 10)));
  DrawEye(c, 32, 42, 26, 13.5f, 11, Rgb(255, 210, 80), Rgb(215, 35, 10));
  return Finish(c, Rgb(50, 10, 0));
}

picgen::Picture Ice() {
  Canvas c(S, S);
  const float cx = 32, cy = 32;
  Mask flake(S, S);
  std::vector<Pt> hexagon;
  for (int k = 0; k < 6; ++k) {
    const float a = 90.0f + 60.0f * k;
    // The hexagon's corners fall halfway between the arms, so an arm leaves through the middle of
    // each side. Twigs fork 50 degrees to both sides of the arm: for the arm at 150 degrees they
    // point to 100 and 200.
    hexagon.push_back(Polar(cx, cy, 6.5f, a + 30.0f));
    flake = Union(flake, Capsule(S, S, P(cx, cy), Polar(cx, cy, 23.5f, a), 2.7f));
    for (float side : {-1.0f, 1.0f}) {
      const Pt near = Polar(cx, cy, 12.5f, a), far = Polar(cx, cy, 19, a);
      flake = Union(flake, Capsule(S, S, near, Polar(near.x, near.y, 8.5f, a + side * 50.0f), 2.2f));
      flake = Union(flake, Capsule(S, S, far, Polar(far.x, far.y, 5, a + side * 50.0f), 1.8f));
    }
  }
  flake = Union(flake, Polygon(S, S, hexagon));
  c.Fill(flake, RadialPaint(P(cx, cy), 27, Rgb(255, 255, 255), Rgb(110, 200, 255)));
  c.Fill(Polygon(S, S, hexagon), Colour{0.75f, 0.92f, 1, 0.6f});
  return Finish(c, Rgb(8, 38, 90));
}

picgen::Picture Rock() {
  Canvas c(S, S);
  const float radii[12] = {22, 19.5f, 23, 20.5f, 24, 21, 22.5f, 18.5f, 23.5f, 20, 21.5f, 24.5f};
  std::vector<Pt> outline;
  for (int k = 0; k < 12; ++k) {
    // Corners go clockwise from the top, 30 degrees apart, with uneven radii for a rough outline.
    // Heights are squashed by 0.84, so the first corner, of radius 22, lands at 35 - 18.48 =
    // 16.52.
    const Pt p = Polar(0, 0, radii[k], -90.0f + 30.0f * k);
    outline.push_back(P(32 + p.x, 35 + p.y * 0.84f));
  }
  const Mask rock = Polygon(S, S, outline);
  c.Fill(rock, LinearPaint(P(16, 16), Rgb(200, 190, 172), P(50, 54), Rgb(88, 78, 70)));
  c.Fill(Intersect(rock, Polygon(S, S, {P(14, 31), P(23, 18), P(40, 16), P(35, 29), P(22, 37)})), Colour{1, 1, 1, 0.2f});
  c.Fill(Intersect(rock, Polygon(S, S, {P(36, 40), P(53, 31), P(56, 47), P(41, 56)})), Colour{0, 0, 0, 0.22f});
  // Jagged cracks running in from the edge.
  const Colour crack = Rgb(62, 52, 46, 0.85f);
  const Pt cracks[][4] = {{P(52, 30), P(46, 33), P(43, 38), P(38, 39)}, {P(18, 47), P(23, 45), P(25, 49), P(30, 49)}};
  // Each crack is three strokes that thin from half width 0.8 to 0.65 and 0.5. They are filled one
  // by one, so the translucent colour doubles up where round ends overlap and the joints look
  // slightly darker.
  for (const auto& k : cracks)
    for (int i = 0; i < 3; ++i) c.Fill(Capsule(S, S, k[i], k[i + 1], 0.8f - 0.15f * i), crack);
  c.Fill(Circle(S, S, 44, 26, 1.3f), Colour{0, 0, 0, 0.3f});
  c.Fill(Circle(S, S, 20, 40, 1.1f), Colour{0, 0, 0, 0.3f});
  c.Fill(Circle(S, S, 27, 24, 1.0f), Colour{1, 1, 1, 0.35f});
  return Finish(c, Rgb(24, 20, 18));
}

picgen::Picture Rainbow() {
  Canvas c(S, S);
  const Colour bands[6] = {Rgb(235, 45, 45),  Rgb(255, 150, 30), Rgb(255, 232, 50),
                           Rgb(70, 205, 70),  Rgb(50, 130, 240), Rgb(150, 70, 215)};
  // Six bands of 3.2 leave an inner radius of 6.3. Each band reaches 0.3 into the one outside it,
  // painted just before, because two soft edges that merely touched would let the background
  // through.
  const float cx = 32, cy = 45, outer = 25.5f, width = 3.2f;
  for (int i = 0; i < 6; ++i)
    c.Fill(Arc(S, S, cx, cy, outer - width * (i + 1), outer - width * i + 0.3f, 180, 360), bands[i]);
  for (float side : {-1.0f, 1.0f}) {
    // Centres the cloud on the middle of the six bands, 15.9 pixels from the centre, so that it
    // hides their cut ends.
    const float x = cx + side * (outer - 3 * width);
    Mask cloud = Circle(S, S, x, 47, 7);
    cloud = Union(cloud, Circle(S, S, x - side * 6, 49.5f, 5));
    cloud = Union(cloud, Circle(S, S, x + side * 6, 50, 4.5f));
    cloud = Union(cloud, Capsule(S, S, P(x - 7.5f, 51.5f), P(x + 7.5f, 51.5f), 3.5f));
    c.Fill(cloud, LinearPaint(P(x, 40), Rgb(255, 255, 255), P(x, 57), Rgb(195, 205, 225)));
  }
  return Finish(c, Rgb(28, 28, 50));
}

picgen::Picture RandomBonus() {
  Canvas c(S, S);
  const Mask q = QuestionMark(32, 32, 1.0f);
  c.Fill(q, LinearPaint(P(32, 7), Rgb(255, 245, 140), P(32, 57), Rgb(230, 135, 15)));
  Gloss(c, q, 0.25f);
  return Finish(c, Rgb(60, 30, 0));
}

picgen::Picture RandomWeapon() {
  Canvas c(S, S);
  Mask sight = Ring(S, S, 32, 32, 18.5f, 22.5f);
  for (int k = 0; k < 4; ++k)
    sight = Union(sight, Capsule(S, S, Polar(32, 32, 16.5f, 90.0f * k), Polar(32, 32, 23.5f, 90.0f * k), 2.3f));
  c.Fill(sight, LinearPaint(P(32, 4), Rgb(255, 110, 90), P(32, 60), Rgb(185, 20, 20)));
  const Mask q = QuestionMark(32, 32, 0.5f);
  // This dark edge becomes part of the symbol, so Finish adds its own outline beyond it. At half
  // size the mark's top is 12.75 pixels from the centre, just inside the ticks, which begin at
  // 14.2.
  c.Fill(Grow(q, 1.5f), Rgb(60, 30, 0));
  c.Fill(q, LinearPaint(P(32, 18), Rgb(255, 245, 140), P(32, 46), Rgb(235, 150, 20)));
  return Finish(c, Rgb(40, 6, 6));
}

picgen::Picture Money() {
  Canvas c(S, S);
  const Mask coin = Circle(S, S, 32, 32, 25);
  // The light centre sits up and to the left of the coin's own. The coin's far edge is about 35.6
  // pixels from it, short of 38, so the darkest colour is approached but not reached.
  c.Fill(coin, Stops(P(25, 24), {{0, Rgb(255, 242, 160)}, {22, Rgb(238, 182, 40)}, {38, Rgb(165, 100, 8)}}));
  c.Fill(Ring(S, S, 32, 32, 19, 21.3f), Rgb(180, 115, 12, 0.9f));
  c.Fill(Ring(S, S, 32, 32, 21.3f, 22.5f), Rgb(255, 232, 130, 0.6f));
  std::vector<Pt> star;
  // Even corners are the star's five tips and odd ones its notches; starting at -90 degrees points
  // the first tip up.
  for (int k = 0; k < 10; ++k) star.push_back(Polar(32, 33, k % 2 ? 4.8f : 11.5f, -90.0f + 36.0f * k));
  const Mask face = Polygon(S, S, star);
  c.Fill(Shifted(face, 1, 1), Rgb(140, 82, 5));
  c.Fill(face, LinearPaint(P(32, 22), Rgb(255, 250, 200), P(32, 44), Rgb(250, 200, 70)));
  c.Fill(Intersect(coin, Polygon(S, S, {P(10, 26), P(26, 10), P(32, 12), P(12, 32)})), Colour{1, 1, 1, 0.3f});
  return Finish(c, Rgb(70, 40, 0));
}

picgen::Picture Speed() {
  Canvas c(S, S);
  auto chevron = [](float x0) {
    // The chevron is 11 pixels thick along a row. Starting the two 16 apart leaves a gap of 5
    // between them.
    return Polygon(S, S, {P(x0, 12), P(x0 + 11, 12), P(x0 + 27, 32), P(x0 + 11, 52), P(x0, 52), P(x0 + 16, 32)});
  };
  Mask arrows = Union(chevron(14), chevron(30));
  Mask lines = Union(Capsule(S, S, P(7, 32), P(22, 32), 2.4f),
                     Union(Capsule(S, S, P(9, 22), P(16, 22), 2), Capsule(S, S, P(9, 42), P(16, 42), 2)));
  c.Fill(lines, Rgb(190, 255, 150, 0.85f));
  c.Fill(arrows, LinearPaint(P(32, 12), Rgb(215, 255, 120), P(32, 52), Rgb(35, 165, 40)));
  Gloss(c, arrows, 0.2f);
  return Finish(c, Rgb(8, 45, 10));
}

picgen::Picture Luck() {
  Canvas c(S, S);
  const Pt centre = P(31, 29);
  c.Fill(Union(Capsule(S, S, centre, P(33, 45), 2.6f), Capsule(S, S, P(33, 45), P(40, 55), 2.6f)), Rgb(60, 150, 45));
  // Four hearts, each with a thin dark edge so the leaves stay apart.
  for (float a : {-45.0f, 45.0f, 135.0f, 225.0f}) {
    const float r = a * 3.14159265f / 180.0f;
    // d points outwards along the leaf and p across it. At -45 degrees mid is about (40.2, 19.8)
    // and the two lobes are centred near (44.6, 24.3) and (35.7, 15.4).
    const Pt d = P(std::cos(r), std::sin(r)), p = P(-d.y, d.x);
    const Pt mid = P(centre.x + d.x * 13, centre.y + d.y * 13);
    Mask leaf = Union(Circle(S, S, mid.x + p.x * 6.3f, mid.y + p.y * 6.3f, 7),
                      Circle(S, S, mid.x - p.x * 6.3f, mid.y - p.y * 6.3f, 7));
    leaf = Union(leaf, Polygon(S, S, {P(centre.x + d.x * 1.5f, centre.y + d.y * 1.5f),
                                      P(mid.x + p.x * 11.8f + d.x * 1.5f, mid.y + p.y * 11.8f + d.y * 1.5f),
                                      P(mid.x - p.x * 11.8f + d.x * 1.5f, mid.y - p.y * 11.8f + d.y * 1.5f)}));
    // The edge is drawn with its own leaf, so it also falls across any earlier leaf it touches;
    // outlining all four together would merge them.
    c.Fill(Minus(Grow(leaf, 1.2f), leaf), Rgb(15, 70, 20));
    c.Fill(leaf, RadialPaint(centre, 24, Rgb(170, 248, 125), Rgb(35, 145, 42)));
  }
  // Drawn last to cover the top of the stalk and the leaf points, which start 1.5 pixels from the
  // centre.
  c.Fill(Circle(S, S, centre.x, centre.y, 3.2f), Rgb(150, 235, 110));
  return Finish(c, Rgb(8, 45, 10));
}

}  // namespace

picgen::Picture DrawBonusIcon(int index) {
  switch (index) {
    case 0: return Rollback();
    case 1: return Stop();
    case 2: return Fireball();
    case 3: return EagleEye();
    case 4: return BurningEyes();
    case 5: return Ice();
    case 6: return Rock();
    case 7: return Rainbow();
    case 8: return RandomBonus();
    case 9: return RandomWeapon();
    case 10: return Money();
    case 11: return Speed();
    case 12: return Luck();
    default: return picgen::Picture(S, S, picgen::Rgba{0, 0, 0, 0});
  }
}

}  // namespace gems
