/*
 * Paints the object pictures pixel by pixel. DrawPrefabPicture hands Draw a function that turns a
 * pixel's u, v into a colour and, where the surface has relief, a height; Draw runs it over the
 * whole picture and then shades the colours from the collected heights. PictureAt chooses the
 * material functions by file name and splits some pictures into parts, while LayoutOfPicture
 * reports the regions of those parts for the same names. The two hold their boundaries separately,
 * so a split moved in one has to be moved in the other. The noise seeds are fixed, so a picture
 * comes out the same on each run.
 */
#include "tools/world/PrefabPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/common/PrefabCatalogue.h"
#include "tools/world/Tile.h"

namespace world {

namespace {

const int N = kPrefabPictureSize;
const float kTau = 6.2831853f;

// Left and right halves, upper and lower halves, and a small corner.
const Region kLeft{0.0f, 0.0f, 0.5f, 1.0f};
const Region kRight{0.5f, 0.0f, 1.0f, 1.0f};
const Region kTop{0.0f, 0.0f, 1.0f, 0.5f};
const Region kBottom{0.0f, 0.5f, 1.0f, 1.0f};
const Region kMainBig{0.0f, 0.0f, 0.75f, 1.0f};
const Region kStrip{0.75f, 0.0f, 1.0f, 1.0f};

// The upper bounds are excluded, so a point on a shared edge falls in one region only: u = 0.75 is
// in kStrip and not in kMainBig.
bool In(Region r, float u, float v) { return u >= r.u0 && u < r.u1 && v >= r.v0 && v < r.v1; }
// u, v inside the region, 0..1.
void Local(Region r, float& u, float& v) {
  // Overwrites the caller's u and v, so pass copies if the picture's own coordinates are still
  // needed. In kStrip, u = 0.875 becomes (0.875 - 0.75) / 0.25 = 0.5.
  u = (u - r.u0) / (r.u1 - r.u0);
  v = (v - r.v0) / (r.v1 - r.v0);
}

using Fn = std::function<Col(float u, float v, float* h)>;

picgen::Picture Draw(const Fn& f, float relief = 8) {
  TileCanvas c(N);
  std::vector<float> h(static_cast<size_t>(N) * N, 0.0f);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Stays 0 where f writes no height, as in Glow and the flower parts, which leaves those
      // areas flat.
      float ht = 0;
      // Sampling at pixel centres keeps u and v between about 0.002 and 0.998. TotemPicture relies
      // on v staying below 1: at 1 its face index would be 3, past the end of its three paints.
      c.At(x, y) = f((x + 0.5f) / N, (y + 0.5f) / N, &ht);
      h[static_cast<size_t>(y) * N + x] = ht;
    }
  // Has to wait for the complete height field, since the shade of a pixel comes from its
  // neighbours.
  c.Relief(h, relief);
  return c.ToPicture();
}

Col RockSurface(float u, float v, float* h, Col dark, Col light, uint32_t seed) {
  float n = TileFbm(u, v, 4, 5, seed), fine = TileNoise(u, v, 64, seed + 1);
  CellHit cr = TileCells(u, v, 5, 1.0f, seed + 2);
  // On a border between cells the two nearest points are equally far away, so f2 - f1 near 0 marks
  // a crack: full on the border, gone at 0.03.
  float crack = 1 - Smooth(0.0f, 0.03f, cr.f2 - cr.f1);
  float lichen = Smooth(0.62f, 0.7f, TileFbm(u, v, 6, 3, seed + 3));
  *h = n * 3 - crack;
  Col c = Lerp(dark, light, n) * (0.9f + 0.2f * fine) * (1 - 0.35f * crack);
  // At full lichen the green makes up 0.5 * 0.6 = 0.3 of the colour, so the rock still shows
  // through.
  return Lerp(c, Lerp(c, Hex(0x8a9a5a), 0.6f), lichen * 0.5f);
}

// Six ridges across u, bent by slow noise; squaring the wave narrows the crests and widens the
// furrows. The trees pass u * 2, so all six fit into the left half of their picture.
Col Bark(float u, float v, float* h, Col dark, Col light, uint32_t seed) {
  float warp = TileFbm(u, v, 4, 3, seed);
  float ridge = 0.5f + 0.5f * std::sin(kTau * (u * 6 + warp * 1.5f));
  ridge = ridge * ridge;
  float knot = TileFbm(u, v, 8, 3, seed + 1);
  *h = ridge * 1.5f + knot;
  return Lerp(dark, light, ridge * 0.4f + 0.6f * knot);
}

// snow is the largest share of white, 0 for none. The noise has to pass 0.1 at v = 0 but 0.5 at v
// = 1 before any white shows, so the snow thins out downwards.
Col Needles(float u, float v, float* h, Col dark, Col light, uint32_t seed, float snow) {
  float n = TileFbm(u, v, 6, 4, seed);
  // Tufts of needles: short dark and light dashes over a mottled green.
  CellHit tuft = TileCells(u, v, 20, 0.9f, seed + 1);
  // Smooth falls here because its first edge is the larger: 1 within 0.1 of a tuft's point, one
  // half at 0.3, 0 beyond 0.5. The cell's id then gives the tuft its own strength.
  float dash = Smooth(0.5f, 0.1f, tuft.f1) * (0.6f + 0.4f * Rand01(tuft.id));
  *h = n * 2 + dash;
  Col c = Lerp(dark, light, n * 0.55f + dash * 0.35f);
  // Snow lies on the upper side of each layer (the top of the picture).
  if (snow > 0) c = Lerp(c, Hex(0xf2f6ff), snow * Smooth(0.5f, 0.75f, n + 0.4f * (1 - v)));
  return c;
}

// One leaf to a cell, brightest and highest at the cell's point and dark in the gaps. The id tints
// a whole leaf, by 0.9 to 1.05.
Col LeafClusters(float u, float v, float* h, Col dark, Col light, uint32_t seed) {
  CellHit cell = TileCells(u, v, 14, 0.9f, seed);
  float leaf = Smooth(0.6f, 0.15f, cell.f1);
  float n = TileFbm(u, v, 4, 3, seed + 1);
  *h = leaf * 1.5f + n;
  Col c = Lerp(dark, light, leaf * 0.45f + n * 0.45f);
  return c * (0.9f + 0.15f * Rand01(cell.id));
}

Col StoneBlocks(float u, float v, float* h, Col mortar, Col stone, uint32_t seed) {
  int rows = 4;
  float y = v * rows;
  int row = static_cast<int>(y);
  float x = u * 3 + (row % 2) * 0.5f;
  int col = static_cast<int>(x);
  float fx = x - col, fy = y - row;
  float edge = std::min(std::min(fx, 1 - fx) / 1.5f, std::min(fy, 1 - fy));
  float n = TileFbm(u, v, 6, 4, seed);
  // edge is 0 in the middle of a joint. The noise moves the end of the ramp between 0.07 and 0.11,
  // which roughens the outline of the blocks.
  float block = Smooth(0.02f, 0.07f + 0.04f * n, edge);
  // Odd rows are shifted by half a block, so their right edge shows half of column 3. The
  // remainder gives it the number of column 0, the half at the left edge, and both halves get the
  // same tint when the picture repeats.
  uint32_t id = Hash(col % 3, row, seed);
  *h = block * 3 + n;
  Col s = stone * (0.85f + 0.3f * Rand01(id)) * (0.85f + 0.3f * n);
  return Lerp(mortar, s, block);
}

Col WoodGrain(float u, float v, float* h, Col dark, Col light, uint32_t seed) {
  float warp = TileFbm(u, v, 3, 3, seed);
  float grain = 0.5f + 0.5f * std::sin(kTau * (u * 32 + warp * 1.2f + 0.6f * TileNoise(u, v, 8, seed + 2)));
  float plank = std::fmod(u * 8, 1.0f);
  // The smaller of plank and its complement is the distance to the nearest seam between the eight
  // planks; colour and height both drop there.
  float gap = Smooth(0.0f, 0.04f, std::min(plank, 1 - plank));
  *h = gap;
  // The whole part of u * 8 is the plank's number, which gives each plank a shade of its own.
  Col wood = Lerp(dark, light, 0.35f + grain * 0.15f + 0.35f * warp + 0.15f * Rand01(static_cast<uint32_t>(u * 8)));
  return Lerp(dark * 0.7f, wood, gap);
}

Col Facets(float u, float v, float* h, Col deep, Col bright, uint32_t seed) {
  CellHit cell = TileCells(u, v, 4, 0.9f, seed);
  float n = TileFbm(u, v, 4, 3, seed + 1);
  // The sixth power keeps only the crests of the wave: a value of 0.5 drops to about 0.016, so
  // narrow glints remain.
  float streak = std::pow(0.5f + 0.5f * std::sin(kTau * (u * 2 + v * 3) + 4 * n), 6.0f);
  *h = (1 - Clamp01(cell.f1)) * 1.5f;
  Col c = Lerp(deep, bright, 0.3f + 0.5f * Rand01(cell.id) * (1 - Clamp01(cell.f1)));
  c = c + Hex(0x303030) * streak;
  // Facet borders are mixed up to 0.7 towards a colour stronger than bright. Channels may pass 1
  // here; ToPicture clamps them.
  return Lerp(c, bright * 1.3f, (1 - Smooth(0.0f, 0.05f, cell.f2 - cell.f1)) * 0.7f);
}

Col Metal(float u, float v, float* h, Col dark, Col light, uint32_t seed) {
  float n = TileFbm(u, v, 4, 4, seed);
  // Scaling v stretches the noise into brush marks: 128 cells across but only 6.4 down, or about 2
  // by 40 pixels each in a 256 pixel picture.
  float brush = TileNoise(u, v * 0.05f, 128, seed + 1);
  float band = 0.5f + 0.5f * std::cos(kTau * v * 3);
  *h = n;
  return Lerp(dark, light, 0.35f + 0.4f * band + 0.25f * n) * (0.92f + 0.16f * brush);
}

Col Glow(float u, float v, Col core, Col rim) {
  float dx = u - 0.5f, dy = v - 0.5f;
  float r = std::sqrt(dx * dx + dy * dy) * 2;
  // r is 1 at the middle of a side but about 1.41 in the corners, hence the clamp.
  return Lerp(core, rim, Clamp01(r));
}

// The carved faces of the totem: left half three faces one above the other,
// right half plain carving.
Col TotemPicture(float u, float v, float* h) {
  const Col paint[3] = {Hex(0xb83a22), Hex(0x2a6a8a), Hex(0xd8a030)};
  float n = TileFbm(u, v, 6, 3, 191);
  Col wood = Lerp(Hex(0x5a3a20), Hex(0x8a5e36), n);
  if (u >= 0.5f) {
    float x = (u - 0.5f) * 2, y = std::fmod(v * 3, 1.0f);
    float groove = std::fabs(std::sin(kTau * (y * 2 + 0.1f * std::sin(kTau * x))));
    *h = groove * 2;
    int k = static_cast<int>(v * 3);
    return Lerp(wood * 0.7f, Lerp(wood, paint[(k + 1) % 3], 0.35f), Smooth(0.2f, 0.5f, groove));
  }
  int k = static_cast<int>(v * 3);
  // Both run from -0.5 to 0.5 within one face, with the origin at its centre, so the features
  // below are placed symmetrically about x = 0.
  float x = u * 2 - 0.5f, y = std::fmod(v * 3, 1.0f) - 0.5f;
  Col col = Lerp(wood, paint[k], 0.45f);
  float ht = 0;
  auto ellipse = [](float px, float py, float cx, float cy, float rx, float ry) {
    float dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy;
  };
  // Brow band, eyes with pupils, nose, mouth with teeth.
  if (std::fabs(y + 0.3f) < 0.05f) col = paint[(k + 2) % 3] * 0.9f, ht = 1;
  // Later features paint over earlier ones, so the order counts: the pupil must follow the white
  // around it. The nose brightens whatever colour is already there, including the inner ends of
  // the eye outlines.
  for (int side = -1; side <= 1; side += 2) {
    float e = ellipse(x, y, side * 0.2f, -0.12f, 0.14f, 0.09f);
    if (e < 1) col = Hex(0xf0e6d0), ht = 1.5f;
    if (ellipse(x, y, side * 0.18f, -0.11f, 0.05f, 0.05f) < 1) col = Hex(0x141010), ht = 0.5f;
    if (e >= 1 && e < 1.5f) col = Hex(0x1a1210), ht = 0.2f;
  }
  if (std::fabs(x) < 0.06f && y > -0.08f && y < 0.1f) col = col * 1.2f, ht = 2;
  float m = ellipse(x, y, 0, 0.26f, 0.3f, 0.1f);
  if (m < 1) {
    col = Hex(0x2a0a08), ht = 0;
    // Each twelfth of x holds a tooth over 0.7 of its width and a dark gap over the rest. The
    // absolute value mirrors the row, which joins the two middle teeth into one wide one.
    if (std::fabs(y - 0.26f) < 0.05f && std::fmod(std::fabs(x) * 12, 1.0f) < 0.7f) col = Hex(0xece0c0), ht = 1;
  } else if (m < 1.4f) {
    col = paint[(k + 1) % 3], ht = 1;
  }
  *h = ht * 2 + n;
  return col * (0.85f + 0.3f * n);
}

// An unknown name is not an error: it falls through to the plain grey rock at the end.
Col PictureAt(const std::string& name, float u, float v, float* h) {
  if (name == "rock_grey.png") return RockSurface(u, v, h, Hex(0x4a4a4e), Hex(0x9a9894), 11);
  if (name == "rock_sand.png") {
    float strata = 0.5f + 0.5f * std::sin(kTau * (v * 7 + 0.4f * TileFbm(u, v, 3, 3, 13)));
    Col c = RockSurface(u, v, h, Hex(0x8a5a34), Hex(0xd8a46a), 12);
    return c * (0.85f + 0.25f * strata);
  }
  if (name == "rock_lava.png") {
    CellHit cr = TileCells(u, v, 5, 1.0f, 24);
    float crack = 1 - Smooth(0.0f, 0.07f, cr.f2 - cr.f1);
    float n = TileFbm(u, v, 4, 4, 25);
    *h = n * 3 - crack * 2;
    Col crust = Lerp(Hex(0x1a1414), Hex(0x4a3a34), n);
    // crack is used twice: it picks the lava's colour, from orange at the rim to yellow in the
    // middle, and also how far that colour covers the crust.
    return Lerp(crust, Lerp(Hex(0xff4a08), Hex(0xffd050), crack), crack);
  }
  if (name == "stone_old.png") return StoneBlocks(u, v, h, Hex(0x4a4234), Hex(0xa89a7e), 31);
  if (name == "stone_dark.png") return StoneBlocks(u, v, h, Hex(0x1e1e24), Hex(0x5a5a66), 32);
  if (name == "marble.png") {
    float w = TileFbm(u, v, 4, 5, 33);
    // The sine crosses 0 twice in a turn, and a thin vein is drawn at each crossing. Whole
    // multiples of u and v let the veins meet at the picture's edges.
    float vein = 1 - Smooth(0.0f, 0.07f, std::fabs(std::sin(kTau * (u + 2 * v) + 8 * w)));
    *h = w;
    return Lerp(Hex(0xefece4) * (0.94f + 0.08f * w), Hex(0x8a8a98), vein * 0.6f);
  }
  if (name == "crystal_blue.png" || name == "crystal_pink.png" || name == "crystal_green.png") {
    const bool blue = name == "crystal_blue.png", pink = name == "crystal_pink.png";
    Col deep = blue ? Hex(0x12308a) : pink ? Hex(0x8a1a5a) : Hex(0x0e6a3a);
    Col bright = blue ? Hex(0x8ad8ff) : pink ? Hex(0xffa8e0) : Hex(0x9affc0);
    if (In(kStrip, u, v)) return RockSurface(u, v, h, Hex(0x3a3640), Hex(0x7a7480), 41);  // the base rock
    return Facets(u, v, h, deep, bright, blue ? 42 : pink ? 43 : 44);
  }
  if (name == "ice.png") return Facets(u, v, h, Hex(0x3a7ab0), Hex(0xe8f8ff), 45);
  if (name == "tree_pine.png" || name == "tree_snowpine.png") {
    if (u < 0.5f) return Bark(u * 2, v, h, Hex(0x3a2416), Hex(0x7a5434), 51);
    return Needles((u - 0.5f) * 2, v, h, Hex(0x123a1e), Hex(0x3e7a3a), 52, name == "tree_snowpine.png" ? 0.9f : 0.0f);
  }
  if (name == "tree_round.png") {
    if (u < 0.5f) return Bark(u * 2, v, h, Hex(0x4a3020), Hex(0x8a6a4a), 53);
    return LeafClusters((u - 0.5f) * 2, v, h, Hex(0x2a561c), Hex(0x64a23a), 54);
  }
  if (name == "tree_palm.png") {
    if (u < 0.5f) {
      float ring = std::fabs(std::sin(kTau * v * 10));
      *h = ring * 2;
      Col c = Bark(u * 2, v, h, Hex(0x6a4a2a), Hex(0xb08a5a), 55);
      return c * (0.7f + 0.3f * ring);
    }
    if (v > 0.75f) return Lerp(Hex(0x3a2412), Hex(0x6a4a22), TileFbm(u, v, 8, 3, 56));  // coconuts
    float x = (u - 0.75f) * 4;  // across the blade, 0 the midrib
    // Taking the absolute value of x mirrors the slanting leaflets on both sides of the midrib.
    float leaflet = 0.5f + 0.5f * std::sin(kTau * (v * 30 + std::fabs(x) * 3));
    *h = leaflet;
    Col c = Lerp(Hex(0x2a6a1e), Hex(0x7ab83a), leaflet * 0.6f + 0.4f * (1 - std::fabs(x)));
    return std::fabs(x) < 0.05f ? Hex(0xb8c86a) : c;
  }
  if (name == "wood_dark.png") return Bark(u, v, h, Hex(0x2a1e16), Hex(0x5e4a3a), 57);
  if (name == "wood_light.png") {
    if (In(kStrip, u, v)) return Metal(u, v, h, Hex(0x3a3a3e), Hex(0x8a8a90), 58);  // hoops
    return WoodGrain(u, v, h, Hex(0x8a5a30), Hex(0xd0a068), 59);
  }
  if (name == "bush.png" || name == "bush_flower.png") {
    if (name == "bush_flower.png" && In(kStrip, u, v)) {
      float n = TileNoise(u, v, 16, 61);
      return Lerp(Hex(0xe84a8a), Hex(0xffe0f0), n);
    }
    return LeafClusters(u, v, h, Hex(0x1e4a18), Hex(0x54923a), name == "bush.png" ? 62 : 63);
  }
  if (name == "mushroom_red.png" || name == "mushroom_brown.png") {
    const bool red = name == "mushroom_red.png";
    if (v >= 0.5f) {  // the stem
      float n = TileFbm(u, v, 8, 3, 71);
      *h = n;
      return Lerp(Hex(0xd8ccb0), Hex(0xf4eee0), n);
    }
    // The cap fills only the upper half, so v * 2 makes it a full square with r measured from its
    // centre. In the corners r passes 1 and, as Lerp does not clamp, the colour darkens beyond the
    // second one.
    float x = u - 0.5f, y = v * 2 - 0.5f, r = std::sqrt(x * x + y * y) * 2;
    float n = TileFbm(u, v, 6, 4, 72);
    Col cap = red ? Lerp(Hex(0xe8301c), Hex(0x9a1a10), r) : Lerp(Hex(0xb07a40), Hex(0x5a3a1e), r);
    cap = cap * (0.9f + 0.2f * n);
    *h = (1 - r) * 2;
    if (red) {
      CellHit spot = TileCells(u, v * 2, 6, 0.8f, 73);
      // The spot's radius is 0.18 to 0.23 of a cell, chosen by its id, and it stands one unit
      // above the cap.
      if (spot.f1 < 0.18f + 0.05f * Rand01(spot.id)) {
        *h += 1;
        return Hex(0xfaf4e8) * (0.9f + 0.1f * n);
      }
    } else {
      float speck = Smooth(0.7f, 0.75f, TileNoise(u, v, 40, 74));
      cap = Lerp(cap, Hex(0xe0c8a0), speck);
    }
    return cap;
  }
  if (name == "totem.png") return TotemPicture(u, v, h);
  if (name == "lantern.png") {
    if (In(kStrip, u, v)) {
      float lu = u, lv = v;
      Local(kStrip, lu, lv);
      // The sine is 0 at each quarter of the strip's width, which puts a dark bar there. Below, lv
      // * 4 stacks four separate glows.
      float bars = std::fabs(std::sin(kTau * lu * 2)) < 0.15f ? 0.4f : 1.0f;
      return Glow(lu, std::fmod(lv * 4, 1.0f), Hex(0xfff4c0), Hex(0xffa028)) * bars;
    }
    return Metal(u, v, h, Hex(0x1e1e22), Hex(0x5a5a66), 81);
  }
  if (name == "cactus.png") {
    if (In(kStrip, u, v)) return Lerp(Hex(0xff6a9a), Hex(0xfff0a0), TileNoise(u, v, 16, 82));  // flower
    // Dividing by the main part's width fits whole ribs into it: at u = 0.75 the phase is exactly
    // eight turns, so both edges match.
    float rib = 0.5f + 0.5f * std::cos(kTau * u * 8 / 0.75f);
    float spine = TileCells(u, v, 24, 0.4f, 83).f1 < 0.08f ? 1.0f : 0.0f;
    *h = rib * 0.6f;
    Col c = Lerp(Hex(0x2e5e2c), Hex(0x5a8e44), 0.3f + 0.4f * rib) * (0.9f + 0.2f * TileFbm(u, v, 6, 3, 84));
    return Lerp(c, Hex(0xf0f0d0), spine * 0.8f);
  }
  if (name == "gold.png") {
    if (In(kStrip, u, v)) return Facets(u, v, h, Hex(0x8a0a3a), Hex(0xff70b0), 85);  // ruby
    return Metal(u, v, h, Hex(0x7a4a0a), Hex(0xffe07a), 86);
  }
  return RockSurface(u, v, h, Hex(0x505050), Hex(0xa0a0a0), 99);
}

}  // namespace

PictureLayout LayoutOfPicture(const std::string& name) {
  PictureLayout p;
  // rfind from position 0 tests for a prefix. Regions not set in a branch keep their default, the
  // whole picture.
  if (name.rfind("tree_", 0) == 0) {
    p.bark = kLeft;
    p.leaves = kRight;
    p.main = kRight;
    if (name == "tree_palm.png") {
      p.leaves = Region{0.5f, 0.0f, 1.0f, 0.75f};
      p.extra = Region{0.5f, 0.75f, 1.0f, 1.0f};
    }
  } else if (name.rfind("mushroom_", 0) == 0) {
    p.main = kTop;
    p.extra = kBottom;
  } else if (name == "totem.png") {
    p.main = kWhole;
  } else {
    p.main = kMainBig;
    p.leaves = kMainBig;
    p.extra = kStrip;
    // Pictures without a second part use all of it.
    if (name == "rock_grey.png" || name == "rock_sand.png" || name == "rock_lava.png" || name == "stone_old.png" ||
        name == "marble.png" || name == "ice.png" || name == "bush.png" || name == "wood_dark.png") {
      p.main = p.leaves = p.extra = kWhole;
    }
    // Has to match the 0.3 limits of the window painted in DrawPrefabPicture.
    if (name == "stone_dark.png") p.extra = Region{0.0f, 0.0f, 0.3f, 0.3f};
  }
  return p;
}

picgen::Picture DrawPrefabPicture(const std::string& name) {
  if (name == "stone_dark.png") {
    // Blocks, with a lit paper window in the upper left for the lamp.
    return Draw([](float u, float v, float* h) {
      if (u < 0.3f && v < 0.3f) {
        float lu = u / 0.3f, lv = v / 0.3f;
        // Two bars, each 0.08 of the window wide, cross in its middle and darken the glow to 0.35.
        float frame = (std::fabs(lu - 0.5f) < 0.04f || std::fabs(lv - 0.5f) < 0.04f) ? 0.35f : 1.0f;
        return Glow(lu, lv, Hex(0xfff2c8), Hex(0xf0a040)) * frame;
      }
      return StoneBlocks(u, v, h, Hex(0x1e1e24), Hex(0x5a5a66), 32);
    });
  }
  if (name == "stone_old.png") {
    // The well's water sits in the same picture's dark corner.
    return Draw([](float u, float v, float* h) { return PictureAt("stone_old.png", u, v, h); });
  }
  // Capturing name by reference holds because Draw has finished calling the function before it
  // returns.
  return Draw([&](float u, float v, float* h) { return PictureAt(name, u, v, h); });
}

std::vector<std::string> PrefabPictureNames() {
  std::vector<std::string> names;
  // Searching the list itself keeps the order of first appearance, which a sorted set would lose.
  for (const auto& row : catalogue::kPrefabs)
    if (std::find(names.begin(), names.end(), row.picture) == names.end()) names.push_back(row.picture);
  return names;
}

}  // namespace world
