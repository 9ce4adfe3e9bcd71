/*
 * Paints the stage map, first pixel by pixel and then in layers, and makes two see-through
 * pictures, a cloud and a dot highlight. A scalar field tells land from sea, the distance to its
 * zero line places beach and coast ink, and region weights colour the land. Marks, road, village,
 * dots, compass and frame follow in that order, later ones covering earlier ones. The scatter of
 * marks is hashed from grid cell and seed, so changing one kind does not shift the others. Room is
 * kept free for the towers and the other stage pictures, which are not painted here.
 */
#include "tools/mapart/MapPicture.h"

#include <algorithm>
#include <cmath>

#include "tools/mapart/Places.h"

namespace mapart {

using picgen::MakeRgba;
using picgen::Mix;
using picgen::Noise;
using picgen::Shade;

namespace {
const int W = 800, H = 600;
const Rgba kInk = MakeRgba(58, 38, 26);

float Clamp01(float t) { return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t; }

// Centre and radius of a round patch, in pixels for the land but in fractions of the picture for
// the cloud's puffs.
struct Blob {
  float x, y, r;
};
// The land: the continent the road crosses and the eastern island.
const Blob kLand[] = {{150, 320, 190}, {300, 220, 190}, {300, 470, 170}, {470, 260, 150}, {590, 160, 150},
                      {700, 130, 110}, {420, 120, 120}, {90, 150, 120},  {520, 380, 90}};
const Blob kIsland = {648, 458, 62};

// Positive on land, negative at sea, zero at the coast. The strongest blob wins, 1 at its centre
// and 0 at its radius; noise then roughens the result and 0.12 lowers it. With Noise at 0.5, a
// blob of radius 100 has its coast 88 px from the centre.
float LandField(float x, float y) {
  float v = -1.0f;
  auto add = [&](const Blob& b) { v = std::max(v, 1.0f - std::hypot(x - b.x, y - b.y) / b.r); };
  for (const Blob& b : kLand) add(b);
  for (const Point& d : kDots) add(Blob{d.x, d.y, 70});
  add(kIsland);
  return v + 0.45f * (Noise(x, y, 90, 4, 11) - 0.5f) - 0.12f;
}

struct Region {
  float x, y, spread;
  Rgba colour;
};
// These values index kRegions, so both lists keep the same order and kRegionCount matches their
// length.
enum { kDesert, kMeadow, kMeadow2, kSnow, kDark, kWood };
const Region kRegions[] = {
    {140, 470, 130, MakeRgba(226, 196, 132)}, {220, 290, 120, MakeRgba(156, 178, 100)},
    {480, 300, 120, MakeRgba(150, 176, 96)},  {250, 110, 120, MakeRgba(230, 234, 238)},
    {640, 120, 120, MakeRgba(128, 112, 120)}, {648, 458, 70, MakeRgba(112, 148, 82)},
};
const int kRegionCount = 6;

// Bell-shaped falloff from each region's centre, scaled to sum to 1 so the weights can blend
// colours directly. The added 1e-4 keeps the sum above zero far out, where the exponentials have
// faded.
void RegionWeights(float x, float y, float w[kRegionCount]) {
  float sum = 0.0f;
  for (int i = 0; i < kRegionCount; ++i) {
    const float d = std::hypot(x - kRegions[i].x, y - kRegions[i].y) / kRegions[i].spread;
    w[i] = std::exp(-d * d) + 1e-4f;
    sum += w[i];
  }
  for (int i = 0; i < kRegionCount; ++i) w[i] /= sum;
}

int MainRegion(float x, float y) {
  float w[kRegionCount];
  RegionWeights(x, y, w);
  return static_cast<int>(std::max_element(w, w + kRegionCount) - w);
}

uint32_t Hash(int a, int b, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(a) * 0x85EBCA77u ^ static_cast<uint32_t>(b) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 13;
  return h;
}
float Rand01(int a, int b, uint32_t seed) { return (Hash(a, b, seed) & 0xFFFF) / 65535.0f; }

// Keep decorations off the road, the dots, the stage pictures and the towers.
bool Crowded(float x, float y, const std::vector<std::vector<Point>>& paths, float clear) {
  for (const auto& path : paths)
    for (const Point& p : path)
      if (std::hypot(x - p.x, y - p.y) < clear) return true;
  // Stage 1 is tested separately below, as PlaceCorner starts at stage 2. The margin is widest at
  // the bottom because marks grow upward from their foot and would reach into a picture above.
  for (int s = 2; s <= kStages; ++s) {
    const Point c = PlaceCorner(s);
    if (x > c.x - 6 && x < c.x + kPlaceW + 6 && y > c.y - 4 && y < c.y + kPlaceH + 14) return true;
  }
  for (const Point& t : kTowerAnchors)
    if (x > t.x - 10 && x < t.x + kTowerW + 10 && y > t.y - 30 && y < t.y + kTowerH + 14) return true;
  // MapPicture puts the village 10 px right of and 52 px above this dot; its 72 x 64 box plus a
  // small margin gives these limits, so change both together.
  const Point d1 = kDots[0];
  if (x > d1.x + 4 && x < d1.x + 84 && y > d1.y - 56 && y < d1.y + 14) return true;  // the home village
  return false;
}

// x, y is the middle of the foot and s half its width; the higher peak rises 1.1 s. The
// see-through dark polygon shades the right side.
void Mountain(Picture& p, float x, float y, float s, Rgba rock, bool snowCap) {
  InkPolygon(p, {{x - s, y}, {x - s * 0.1f, y - s * 1.1f}, {x + s * 0.2f, y - s * 0.8f}, {x + s * 0.45f, y - s * 0.95f}, {x + s, y}}, rock, kInk, 1.1f);
  Polygon(p, {{x - s * 0.1f, y - s * 1.1f}, {x + s * 0.05f, y}, {x + s, y}, {x + s * 0.45f, y - s * 0.95f}, {x + s * 0.2f, y - s * 0.8f}},
          MakeRgba(30, 20, 30, 60));
  if (snowCap)
    Polygon(p, {{x - s * 0.38f, y - s * 0.72f}, {x - s * 0.1f, y - s * 1.1f}, {x + s * 0.12f, y - s * 0.86f}, {x - s * 0.05f, y - s * 0.78f}, {x - s * 0.2f, y - s * 0.84f}},
            MakeRgba(250, 252, 255));
  for (int i = 0; i < 3; ++i) Line(p, x + s * (0.2f + i * 0.15f), y - s * (0.6f - i * 0.15f), x + s * (0.3f + i * 0.17f), y - s * 0.1f, 0.7f, MakeRgba(58, 38, 26, 110));
}

void Tree(Picture& p, float x, float y, float s, Rgba leaf) {
  Line(p, x, y, x, y - s * 0.7f, std::max(1.2f, s * 0.25f), MakeRgba(100, 66, 40));
  InkEllipse(p, x, y - s, s * 0.55f, s * 0.5f, leaf, kInk, 0.9f);
  Ellipse(p, x - s * 0.18f, y - s * 1.12f, s * 0.2f, s * 0.15f, Mix(leaf, MakeRgba(255, 255, 210), 0.35f));
}

void Pine(Picture& p, float x, float y, float s, Rgba leaf) {
  Line(p, x, y, x, y - s * 0.3f, 1.2f, MakeRgba(100, 66, 40));
  InkPolygon(p, {{x - s * 0.45f, y - s * 0.25f}, {x, y - s * 1.3f}, {x + s * 0.45f, y - s * 0.25f}}, leaf, kInk, 0.9f);
}

void Dune(Picture& p, float x, float y, float s) {
  std::vector<Point> arc;
  for (int i = 0; i <= 8; ++i) {
    const float t = i / 8.0f;
    arc.push_back(Point{x - s + 2 * s * t, y - std::sin(t * 3.14159f) * s * 0.35f});
  }
  Polyline(p, arc, 1.0f, MakeRgba(150, 110, 60, 170));
}

// Two humps of 9 px, the second starting where the first ends. The caller tests the field at both
// ends because of this 18 px span.
void Waves(Picture& p, float x, float y) {
  for (int k = 0; k < 2; ++k) {
    std::vector<Point> w;
    for (int i = 0; i <= 6; ++i) w.push_back(Point{x + k * 9.0f + i * 1.5f, y + std::sin(i / 6.0f * 3.14159f) * -2.5f});
    Polyline(p, w, 0.9f, MakeRgba(40, 70, 100, 140));
  }
}

void Compass(Picture& p, float cx, float cy, float r) {
  InkEllipse(p, cx, cy, r * 0.62f, r * 0.62f, MakeRgba(236, 222, 186, 220), kInk, 1.0f);
  InkEllipse(p, cx, cy, r * 0.5f, r * 0.5f, MakeRgba(236, 222, 186, 0), MakeRgba(58, 38, 26, 120), 0.7f);
  for (int i = 0; i < 8; ++i) {
    // y grows downward, so starting a quarter turn back points ray 0, the red one, north. Odd rays
    // are the shorter diagonals. Each ray is a light and a dark triangle, which makes it look
    // folded.
    const float a = i * 3.14159f / 4.0f - 3.14159f / 2.0f;
    const float len = i % 2 ? r * 0.6f : r;
    const float ca = std::cos(a), sa = std::sin(a), w = r * 0.14f;
    const Point tip{cx + ca * len, cy + sa * len};
    const Point l{cx - sa * w, cy + ca * w}, rr{cx + sa * w, cy - ca * w};
    Polygon(p, {l, tip, Point{cx, cy}}, i == 0 ? MakeRgba(190, 50, 40) : MakeRgba(236, 222, 186));
    Polygon(p, {Point{cx, cy}, tip, rr}, i == 0 ? MakeRgba(120, 30, 25) : MakeRgba(96, 70, 46));
    Polyline(p, {l, tip, rr}, 0.9f, kInk);
  }
  // A small "N" above the north point.
  const float nx = cx - 3, ny = cy - r - 12;
  Polyline(p, {{nx, ny + 8}, {nx, ny}, {nx + 6, ny + 8}, {nx + 6, ny}}, 1.3f, kInk);
}

void Frame(Picture& p) {
  const Rgba outer = MakeRgba(20, 22, 66), rim = MakeRgba(196, 146, 60), bright = MakeRgba(255, 214, 120);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Distance to the nearest edge, 0 on the outermost pixels: 0 to 7 is blue, 8 to 10 gold, and
      // 11 to 25 a brown tint fading from 0.35 to about 0.02. The blue and gold overwrite what is
      // there, so the frame goes on last.
      const int e = std::min(std::min(x, y), std::min(W - 1 - x, H - 1 - y));
      if (e < 8) {
        p.Set(x, y, Mix(outer, MakeRgba(58, 66, 142), e / 8.0f));
      } else if (e < 11) {
        p.Set(x, y, e == 9 ? bright : rim);
      } else if (e < 26) {
        // Paper darkening towards the frame.
        p.Blend(x, y, MakeRgba(70, 46, 20), (26 - e) / 15.0f * 0.35f);
      }
    }
}
}  // namespace

Picture MapPicture() {
  Picture p(W, H, MakeRgba(0, 0, 0));
  const Rgba paper = MakeRgba(238, 224, 186);
  const Rgba deep = MakeRgba(84, 128, 160), shallow = MakeRgba(146, 188, 196);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float v = LandField(fx, fy);
      // Central differences span 2 px, so half their length is the field's change per pixel.
      // Dividing the field by that estimates the distance to the coast: 0.02 over 0.01 is 2 px
      // inland. Beach and ink thus keep their width on steep and gentle slopes alike, and the 1e-4
      // floor prevents division by zero.
      const float gx = LandField(fx + 1, fy) - LandField(fx - 1, fy);
      const float gy = LandField(fx, fy + 1) - LandField(fx, fy - 1);
      const float grad = std::max(1e-4f, 0.5f * std::hypot(gx, gy));
      const float dist = v / grad;  // pixels from the coast, positive on land
      float w[kRegionCount];
      RegionWeights(fx, fy, w);
      Rgba land = MakeRgba(0, 0, 0);
      float r = 0, g = 0, b = 0;
      for (int i = 0; i < kRegionCount; ++i) {
        r += kRegions[i].colour.r * w[i];
        g += kRegions[i].colour.g * w[i];
        b += kRegions[i].colour.b * w[i];
      }
      land = MakeRgba(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
      land = Mix(land, paper, 0.25f);
      land = Shade(land, 0.92f + 0.16f * Noise(fx, fy, 40, 3, 5));
      // Sandy beach just inside the coast.
      land = Mix(land, MakeRgba(232, 214, 160), Clamp01(1.0f - (dist - 2.0f) / 6.0f) * 0.7f);
      Rgba sea = Mix(shallow, deep, Clamp01(-dist / 40.0f));
      sea = Mix(sea, paper, 0.28f);
      sea = Shade(sea, 0.95f + 0.1f * Noise(fx, fy, 60, 3, 9));
      // A ripple line offshore, as old maps draw the coast's water.
      if (dist < 0) sea = Mix(sea, MakeRgba(60, 90, 120), 0.35f * Clamp01(1.0f - std::fabs(dist + 9.0f) / 1.0f));
      Rgba c = Mix(sea, land, Clamp01(dist + 0.5f));
      // The coast's ink.
      c = Mix(c, kInk, 0.85f * Clamp01(1.2f - std::fabs(dist)));
      // Paper grain.
      c = Shade(c, 0.96f + 0.08f * Noise(fx, fy, 3, 2, 21));
      p.Set(x, y, c);
    }

  const auto paths = RoadPaths();
  // Sea marks.
  for (int gy = 0; gy < H / 40; ++gy)
    for (int gx = 0; gx < W / 50; ++gx) {
      const float x = gx * 50 + 10 + 30 * Rand01(gx, gy, 3), y = gy * 40 + 10 + 20 * Rand01(gx, gy, 4);
      if (LandField(x, y) < -0.12f && LandField(x + 20, y) < -0.12f) Waves(p, x, y);
    }
  // Land marks by region: dunes, trees, mountains; drawn top to bottom so
  // nearer ones overlap farther ones.
  for (int gy = 0; gy < H / 22; ++gy)
    for (int gx = 0; gx < W / 22; ++gx) {
      const float x = gx * 22 + 4 + 14 * Rand01(gx, gy, 7), y = gy * 22 + 4 + 14 * Rand01(gx, gy, 8);
      if (LandField(x, y) < 0.06f || x < 30 || y < 34 || x > 770 || y > 570) continue;
      // One number decides both whether a mark appears and how big it is: a dune needs pick below
      // 0.5, so its size runs from 8 to 10.5.
      const float pick = Rand01(gx, gy, 9);
      const int region = MainRegion(x, y);
      switch (region) {
        case kDesert:
          if (pick < 0.5f && !Crowded(x, y, paths, 12)) Dune(p, x, y, 8 + 5 * pick);
          break;
        case kMeadow:
        case kMeadow2:
          if (pick < 0.55f && !Crowded(x, y, paths, 14)) Tree(p, x, y, 7 + 4 * pick, MakeRgba(90, 140, 70));
          break;
        case kSnow:
          // A spot too tight for a mountain can still take a pine, which needs 12 px instead of
          // 22: pick 0.2 at 18 px from the road gives a pine.
          if (pick < 0.35f && !Crowded(x, y, paths, 22)) Mountain(p, x, y, 13 + 8 * pick, MakeRgba(196, 200, 210), true);
          else if (pick < 0.6f && !Crowded(x, y, paths, 12)) Pine(p, x, y, 10, MakeRgba(60, 110, 80));
          break;
        case kDark:
          if (pick < 0.45f && !Crowded(x, y, paths, 22)) Mountain(p, x, y, 14 + 8 * pick, MakeRgba(110, 96, 104), false);
          break;
        default:
          if (pick < 0.7f && !Crowded(x, y, paths, 12)) Pine(p, x, y, 11, MakeRgba(56, 104, 62));
          break;
      }
    }

  // The road: a dark edge, a pale track and dashes along it.
  for (const auto& path : paths) Polyline(p, path, 7.0f, MakeRgba(96, 66, 40));
  // Each layer is laid for all paths before the next one; otherwise a path's dark edge would cut
  // across its neighbour's pale track where they meet.
  for (const auto& path : paths) Polyline(p, path, 4.2f, MakeRgba(222, 194, 140));
  // Stepping by two joins points 0-1, 2-3 and so on and leaves 1-2 bare, so dashes and gaps are
  // about equally long.
  for (const auto& path : paths)
    for (size_t i = 1; i < path.size(); i += 2)
      Line(p, path[i - 1].x, path[i - 1].y, path[i].x, path[i].y, 1.4f, MakeRgba(140, 100, 60));

  // The home village beside stage 1.
  DrawPlace(p, 1, kDots[0].x + 10, kDots[0].y - 52);

  // The stage dots: a ring of ink, a red enamel face and a gold rim.
  for (int i = 0; i < kStages; ++i) {
    const Point d = kDots[i];
    Ellipse(p, d.x + 1.5f, d.y + 2.5f, 11, 9, MakeRgba(40, 25, 10, 90));
    InkEllipse(p, d.x, d.y, 9, 9, MakeRgba(214, 170, 80), kInk, 1.6f);
    Ellipse(p, d.x, d.y, 6, 6, MakeRgba(178, 44, 36));
    Ellipse(p, d.x - 2, d.y - 2, 2.2f, 2.0f, MakeRgba(255, 200, 180, 200));
  }

  Compass(p, 742, 300, 34);
  Frame(p);
  return p;
}

// The 1.6 in the vertical distance makes the puffs round when w is 1.6 times h. A puff is solid
// out to 0.7 of its radius and fades to nothing at its rim.
Picture Cloud(int w, int h) {
  Picture p(w, h, MakeRgba(255, 255, 255, 0));
  // Round puffs on a flat base, soft only at their rims, lit from above.
  const Blob puffs[] = {{0.22f, 0.64f, 0.15f}, {0.36f, 0.50f, 0.20f}, {0.54f, 0.42f, 0.24f},
                        {0.72f, 0.54f, 0.18f}, {0.84f, 0.66f, 0.12f}, {0.46f, 0.66f, 0.18f},
                        {0.64f, 0.68f, 0.17f}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      float a = 0.0f, lit = 0.0f;
      for (const Blob& b : puffs) {
        const float dx = (u - b.x) / b.r, dy = (v - b.y) / (b.r * 1.6f);
        const float d = std::sqrt(dx * dx + dy * dy);
        const float cover = Clamp01((1.0f - d) / 0.3f);
        // The strongest puff sets cover and light together, so overlapping puffs keep their own
        // shading. On equal cover the earlier puff stays.
        if (cover > a) {
          a = cover;
          lit = Clamp01(0.6f - dy * 0.5f - dx * 0.15f);
        }
      }
      a *= Clamp01((0.80f - v) / 0.06f);  // the flat underside
      a *= 0.85f + 0.15f * Noise(static_cast<float>(x), static_cast<float>(y), 18, 3, 31);
      const Rgba shadow = MakeRgba(196, 206, 224), light = MakeRgba(255, 255, 252);
      Rgba c = Mix(shadow, light, lit);
      c.a = static_cast<uint8_t>(255 * Clamp01(a) * 0.95f);
      p.Set(x, y, c);
    }
  return p;
}

Picture Highlight(int size) {
  Picture p(size, size, MakeRgba(255, 230, 150, 0));
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      // The ring peaks at 0.55 of the radius, while the glow falls from 0.6 at the centre to 0 at
      // the rim. On the ring they add up to about 1.27, hence the clamp before the alpha cast.
      const float ring = std::exp(-std::pow((d - 0.55f) / 0.12f, 2.0f));
      const float glow = Clamp01(1.0f - d) * 0.6f;
      const float a = Clamp01(ring + glow);
      Rgba col = Mix(MakeRgba(255, 200, 90), MakeRgba(255, 250, 220), ring);
      col.a = static_cast<uint8_t>(255 * a);
      p.Set(x, y, col);
    }
  return p;
}

}  // namespace mapart
