/*
 * Computes square textures from noise, cell patterns and random splats: floors, roads, skies and a
 * sheet of four gate materials, each picked by number or drawn by its own function. A floor goes
 * through three steps in a fixed order: PaintLit fills colours and heights, Relief shades the
 * colours from those heights, and splats such as blades, leaves and dots go on last because they
 * have no heights of their own. Roads and the gate sheet fill their heights by hand, and skies use
 * none. Nothing is kept between calls; the seeds are constants in the code.
 */
#include "tools/world/GroundPictures.h"

#include <cmath>
#include <functional>
#include <vector>

#include "tools/world/Tile.h"

namespace world {

namespace {

// One full turn in radians. A sine of kTau times a whole number of u or v ends where it began, so
// the pattern meets itself at the picture's edges.
const float kTau = 6.2831853f;
// Side of every picture in pixels. Road gives the first N / 2 rows to the top and the rest to the
// side.
const int N = kGroundSize;

using Heights = std::vector<float>;

// Paints colour and height together from f(u, v, &height).
void PaintLit(TileCanvas& c, Heights& h, const std::function<Col(float, float, float*)>& f) {
  // Sizes the heights for the whole picture, row by row, so that y * N + x finds the same pixel as
  // c.At(x, y).
  h.assign(static_cast<size_t>(N) * N, 0.0f);
  // Samples are taken at pixel centres, so u and v stay strictly between 0 and 1 and never reach
  // 1.
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) c.At(x, y) = f((x + 0.5f) / N, (y + 0.5f) / N, &h[static_cast<size_t>(y) * N + x]);
}

// Random splats over the whole picture: f gets the index and draws.
void Scatter(int count, const std::function<void(int, float, float)>& f, uint32_t seed) {
  // Positions are in pixels, not 0..1. Channels 1 and 2 of the seed are used up here; callbacks
  // sharing the seed take channels from 3 up, so that size and angle do not follow position.
  for (int i = 0; i < count; ++i) f(i, Rand01(i, seed, 1) * N, Rand01(i, seed, 2) * N);
}

// Thin splats leaning up to 0.6 radians either way, 0.6 to 1.2 times `length` long, each with its
// own mix of the two colours.
void Blades(TileCanvas& c, int count, Col dark, Col light, float length, uint32_t seed) {
  Scatter(count, [&](int i, float x, float y) {
    float a = (Rand01(i, seed, 3) - 0.5f) * 1.2f;
    Col col = Lerp(dark, light, Rand01(i, seed, 4));
    c.Splat(x, y, 0.9f, length * (0.6f + 0.6f * Rand01(i, seed, 5)), a, col, 0.75f);
  }, seed);
}

// `colours` must not be empty, as its size is the divisor that picks each leaf's colour.
void Leaves(TileCanvas& c, int count, const std::vector<Col>& colours, float size, uint32_t seed) {
  Scatter(count, [&](int i, float x, float y) {
    float a = Rand01(i, seed, 3) * kTau;
    float s = size * (0.7f + 0.6f * Rand01(i, seed, 4));
    Col col = colours[Hash(i, seed) % colours.size()] * (0.8f + 0.3f * Rand01(i, seed, 6));
    // The order matters: the shadow, shifted 1.5 pixels right and down, must lie under the leaf,
    // and the vein on top of it.
    c.Splat(x + 1.5f, y + 1.5f, s, s * 0.5f, a, Col{0, 0, 0}, 0.3f);  // shadow
    c.Splat(x, y, s, s * 0.5f, a, col, 0.95f, 0.25f);
    c.Splat(x, y, s * 0.9f, 0.6f, a, col * 0.7f, 0.6f);  // the middle vein
  }, seed);
}

// Radius varies from 0.5 to 1.5 times `radius` and opacity from half of `alpha` up to all of it.
void Dots(TileCanvas& c, int count, Col col, float radius, float alpha, uint32_t seed) {
  Scatter(count, [&](int i, float x, float y) {
    float r = radius * (0.5f + Rand01(i, seed, 7));
    c.Splat(x, y, r, r, 0, col, alpha * (0.5f + 0.5f * Rand01(i, seed, 8)), 0.6f);
  }, seed);
}

// Cells' stone: domed inside, mortar in the gaps.
float StoneDome(const CellHit& h, float gap) { return Smooth(gap, gap + 0.25f, h.f2 - h.f1); }

// Tints a colour by bits of `id`, so all pixels of one stone or tile get the same tint. With
// amount 0.2, a brightness byte of 255 gives k = 1.2 and 0 gives 0.8; the next byte shifts red
// against blue by up to 0.05.
Col Vary(Col c, uint32_t id, float amount) {
  float k = 1.0f + (((id >> 8) & 255) / 255.0f - 0.5f) * 2 * amount;
  float warm = (((id >> 16) & 255) / 255.0f - 0.5f) * amount * 0.5f;
  return Col{c.r * k * (1 + warm), c.g * k, c.b * k * (1 - warm)};
}

// Square tiles in `rows` x `rows` with rows shifted by `shift` of a tile.
struct TileHit {
  // Runs from 0 on a joint to 0.5 in the middle of a tile.
  float edge;  // distance to the nearest tile edge, in tile units
  uint32_t id;
};
// With 10 rows and shift 0.5, the point u = 0.97, v = 0.15 lies in row 1 at x = 9.7 + 0.5 = 10.2,
// thus column 10, 0.2 into the tile.
TileHit Tiles(float u, float v, int rows, float shift) {
  float y = v * rows;
  int row = static_cast<int>(std::floor(y));
  // Odd rows are shifted. Where the picture has to repeat downwards with a shift, `rows` must be
  // even, or the last row and the first would line up alike.
  float x = u * rows + (row % 2) * shift;
  int col = static_cast<int>(std::floor(x));
  float fx = x - col, fy = y - row;
  float edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy));
  // Wrapping the column gives column 10 of 10 the id of column 0, so a tile cut by the right edge
  // goes on at the left with the same tint.
  return {edge, Hash(((col % rows) + rows) % rows, row, 77)};
}

TileCanvas Meadow() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    float n = TileFbm(u, v, 12, 5, 11), m = TileFbm(u, v, 4, 3, 12);
    *ht = n * 3;
    // The fine noise drives both colour and height, so lighter grass stands higher. The broad
    // noise adds yellowish patches only above 0.55, at half strength at the most.
    return Lerp(Lerp(Hex(0x3d6e22), Hex(0x78b23e), n), Hex(0x8fa845), Smooth(0.55f, 0.8f, m) * 0.5f);
  });
  c.Relief(h, 6);
  Blades(c, 9000, Hex(0x2f5c1a), Hex(0x9ed35a), 5, 13);
  Dots(c, 60, Hex(0xfff6c8), 1.6f, 0.9f, 14);
  Dots(c, 50, Hex(0xffd53d), 1.4f, 0.9f, 15);
  return c;
}

TileCanvas Forest() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    float n = TileFbm(u, v, 16, 5, 21), soil = TileFbm(u, v, 6, 3, 22);
    *ht = n * 4;
    Col moss = Lerp(Hex(0x203a14), Hex(0x4f7a2a), n);
    // Soil shows through the moss where the second noise passes 0.58, and covers at most 80
    // percent of it. It changes the colour only, not the height.
    return Lerp(moss, Hex(0x4a3520), Smooth(0.58f, 0.7f, soil) * 0.8f);
  });
  c.Relief(h, 8);
  Dots(c, 1400, Hex(0x6c9a34), 2.2f, 0.5f, 23);
  Leaves(c, 700, {Hex(0x6b4a22), Hex(0x8a6a2a), Hex(0x556b25), Hex(0x3f2a16)}, 5, 24);
  return c;
}

TileCanvas Desert() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    float warp = TileFbm(u, v, 4, 3, 31);
    // The whole numbers 22 and 3 keep the ripples seamless across the edges. The warp bends them
    // by moving the phase: a warp of 0.5 shifts it by one and a half ripples.
    float ripple = 0.5f + 0.5f * std::sin(kTau * (22 * v + 3 * u + 3.0f * warp));
    float grain = TileNoise(u, v, 256, 32);
    // Soft ripples: rounded crests, broad troughs.
    ripple = ripple * ripple;
    *ht = ripple * 0.5f + warp * 2;
    Col sand = Lerp(Hex(0xc89a58), Hex(0xe8c78a), ripple * 0.3f + warp * 0.7f);
    // Grain changes only the brightness; left out of the heights, it does not roughen the relief.
    return sand * (0.94f + 0.12f * grain);
  });
  c.Relief(h, 4);
  Dots(c, 120, Hex(0x9a7446), 1.5f, 0.6f, 33);
  return c;
}

// `seed` places the stones and seed + 1 drives the noise, so callers should keep both numbers
// apart from other seeds.
TileCanvas Cobble(uint32_t seed, Col stone, Col mortar, int period) {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [&](float u, float v, float* ht) {
    CellHit cell = TileCells(u, v, period, 0.8f, seed);
    // f2 - f1 is zero on the border between two cells and grows inwards. With a gap of 0.05 the
    // mortar ends there and the stone reaches full height at 0.30.
    float dome = StoneDome(cell, 0.05f);
    float n = TileFbm(u, v, 32, 3, seed + 1);
    *ht = dome * 2 + n;
    Col s = Vary(stone, cell.id, 0.18f) * (0.85f + 0.25f * n);
    return Lerp(mortar * (0.8f + 0.4f * n), s, dome);
  });
  c.Relief(h, 7);
  return c;
}

TileCanvas SandstoneTiles() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    TileHit t = Tiles(u, v, 10, 0.5f);
    float n = TileFbm(u, v, 16, 4, 51);
    CellHit crack = TileCells(u, v, 14, 1.0f, 52);
    // The noise moves the outer limit between 0.08 and 0.13, which makes the tile edges look worn
    // instead of ruled.
    float chip = Smooth(0.03f, 0.08f + 0.05f * n, t.edge);
    float cracked = 1 - Smooth(0.0f, 0.03f, crack.f2 - crack.f1) * 0.0f;
    // One bit of the cell's id decides whether its border is drawn, so cracks stop and start
    // instead of forming a closed net. They darken the tile to 0.6 without cutting into the
    // heights.
    float line = (crack.f2 - crack.f1 < 0.025f && ((crack.id >> 3) & 1)) ? 0.6f : 1.0f;
    *ht = chip * 1.5f + n;
    Col s = Vary(Hex(0xcfa66a), t.id, 0.12f) * (0.85f + 0.25f * n) * line * cracked;
    return Lerp(Hex(0x6e5236), s, chip);
  });
  c.Relief(h, 10);
  Dots(c, 90, Hex(0x6a8a3a), 3, 0.35f, 53);  // a little grass in the joints
  return c;
}

TileCanvas Snow() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    float n = TileFbm(u, v, 8, 5, 61);
    *ht = n * 4;
    // Noise up to 0.25 gives the full blue shade and from 0.7 the full white, leaving broad even
    // areas between soft hollows.
    return Lerp(Hex(0xb9cbe6), Hex(0xf4f8ff), Smooth(0.25f, 0.7f, n));
  });
  c.Relief(h, 7);
  Dots(c, 700, Hex(0xffffff), 0.9f, 1.0f, 62);
  Dots(c, 40, Hex(0x8fa6c4), 2.5f, 0.3f, 63);
  return c;
}

TileCanvas Autumn() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    float n = TileFbm(u, v, 12, 5, 71);
    *ht = n * 3;
    return Lerp(Hex(0x6b6a2a), Hex(0xa89a45), n);
  });
  c.Relief(h, 6);
  Blades(c, 5000, Hex(0x5a5a22), Hex(0xc2b25a), 4, 72);
  // Drawn after the blades so that the leaves lie on the grass.
  Leaves(c, 1100, {Hex(0xd9661f), Hex(0xb83a1c), Hex(0xe8b02a), Hex(0x8c4a1a), Hex(0xc98a24)}, 5, 73);
  return c;
}

TileCanvas CrystalCave() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    CellHit cell = TileCells(u, v, 16, 0.9f, 81);
    // Zero at the cell's centre and 1 from a distance of about 0.71. The height is its reverse, so
    // each crystal rises to a point that is also its brightest part.
    float facet = Clamp01(cell.f1 * 1.4f);
    float edge = 1 - Smooth(0.0f, 0.05f, cell.f2 - cell.f1);
    float n = TileFbm(u, v, 12, 3, 82);
    *ht = (1 - facet) * 1.5f;
    Col base = Vary(Hex(0x6a3aa8), cell.id, 0.25f);
    Col col = Lerp(base * 1.25f, base * 0.55f, facet) * (0.9f + 0.2f * n);
    return Lerp(col, Hex(0xe0b8ff), edge * 0.8f);
  });
  c.Relief(h, 8);
  Dots(c, 160, Hex(0xf2e0ff), 1.2f, 0.9f, 83);
  return c;
}

TileCanvas Lava() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    CellHit cell = TileCells(u, v, 18, 0.9f, 91);
    float gap = cell.f2 - cell.f1;
    float n = TileFbm(u, v, 20, 4, 92);
    // Noise moves the outer limit, so the cracks vary in width along their length.
    float crack = 1 - Smooth(0.03f, 0.12f + 0.05f * n, gap);
    // Reaches further than the crack itself, up to a gap of 0.3, and reddens the crust beside it.
    float glow = 1 - Smooth(0.0f, 0.3f, gap);
    *ht = (1 - crack) * 1.5f + n;
    Col crust = Vary(Hex(0x3a2a24), cell.id, 0.3f) * (0.7f + 0.5f * n);
    crust = Lerp(crust, Hex(0x8a2a0a), glow * 0.5f);
    // Squaring keeps the yellow to the core of a crack: at 0.5 the lava colour is only a quarter
    // of the way to yellow and covers half the crust.
    return Lerp(crust, Lerp(Hex(0xff5a0a), Hex(0xffe060), crack * crack), crack);
  });
  c.Relief(h, 10);
  return c;
}

TileCanvas Swamp() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    float n = TileFbm(u, v, 12, 5, 101), pool = TileFbm(u, v, 6, 4, 102);
    // The narrow range gives pools a clear shore. The same value flattens the height to zero, so
    // Relief leaves the water smooth while the mud stays rough.
    float water = Smooth(0.52f, 0.56f, pool);
    *ht = n * 3 * (1 - water);
    Col mud = Lerp(Hex(0x2e2616), Hex(0x5a4a2a), n);
    Col wet = Lerp(Hex(0x1c2a22), Hex(0x3a5a48), TileNoise(u, v, 32, 103));
    return Lerp(mud, wet, water);
  });
  c.Relief(h, 8);
  Dots(c, 500, Hex(0x5e7a2a), 2.0f, 0.55f, 104);
  Blades(c, 600, Hex(0x3a4a1a), Hex(0x7a8a3a), 6, 105);
  return c;
}

TileCanvas Terracotta() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    TileHit t = Tiles(u, v, 14, 0.0f);
    float n = TileFbm(u, v, 16, 4, 111);
    // The joint is full width up to 0.04 from the edge and the tile complete from 0.1; the height
    // uses the same value, so joints are sunk.
    float tile = Smooth(0.04f, 0.1f, t.edge);
    *ht = tile * 2 + n;
    Col s = Vary(Hex(0xb5562e), t.id, 0.15f) * (0.85f + 0.3f * n);
    return Lerp(Hex(0xd8c8a8) * (0.8f + 0.2f * n), s, tile);
  });
  c.Relief(h, 8);
  return c;
}

// Draws lines where a sine crosses zero, bent by noise. The result is 1 on the crossing, 0.5 where
// the sine is 0.04 and 0 from 0.08 on. The whole factors 2 and 1 let the veins run on across the
// edges.
float Veins(float u, float v, uint32_t seed) {
  float w = TileFbm(u, v, 4, 5, seed);
  float s = std::fabs(std::sin(kTau * (2 * u + 1 * v) + 9 * w));
  return 1 - Smooth(0.0f, 0.08f, s);
}

TileCanvas Marble() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    TileHit t = Tiles(u, v, 8, 0.0f);
    float tile = Smooth(0.015f, 0.04f, t.edge);
    // The 8 must match the rows given to Tiles, or the colours would change inside a tile. Being
    // even, it also keeps light and dark alternating across the picture's edges.
    bool light = ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) == 0;
    Col base = light ? Hex(0xf2efe8) : Hex(0xc9cdd4);
    float vein = Veins(u, v, 121);
    float cloud = TileFbm(u, v, 8, 4, 122);
    *ht = tile;
    Col s = Lerp(base * (0.93f + 0.1f * cloud), Hex(0x7a7f8a), vein * 0.7f);
    return Lerp(Hex(0x8a8a8a), s, tile);
  });
  c.Relief(h, 6);
  return c;
}

TileCanvas Ice() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    float n = TileFbm(u, v, 4, 5, 131);
    CellHit cell = TileCells(u, v, 12, 1.0f, 132);
    float crack = 1 - Smooth(0.0f, 0.02f, cell.f2 - cell.f1);
    // The eighth power thins the wave to narrow streaks: 0.9 becomes about 0.43, but 0.5 only
    // 0.004.
    float streak = std::pow(0.5f + 0.5f * std::sin(kTau * (3 * u - 2 * v) + 6 * n), 8.0f);
    *ht = n * 2;
    Col ice = Lerp(Hex(0x2a6ea8), Hex(0x9cd8f4), n) + Hex(0x202830) * streak;
    return Lerp(ice, Hex(0xeaf8ff), crack * 0.8f);
  });
  c.Relief(h, 5);
  Dots(c, 200, Hex(0xffffff), 1.0f, 0.7f, 133);
  return c;
}

TileCanvas Ash() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    float n = TileFbm(u, v, 12, 5, 141), fine = TileNoise(u, v, 128, 142);
    *ht = n * 4;
    return Lerp(Hex(0x2a2826), Hex(0x5e5a56), n) * (0.9f + 0.2f * fine);
  });
  c.Relief(h, 9);
  // The shadow and the stone ask for the same random values by index, so they agree in size and
  // angle; only the one-pixel shift tells them apart.
  Scatter(260, [&](int i, float x, float y) {
    float r = 2 + 4 * Rand01(i, 143);
    c.Splat(x + 1, y + 1, r, r * 0.8f, Rand01(i, 144) * 6, Hex(0x141210), 0.5f);
    c.Splat(x, y, r, r * 0.8f, Rand01(i, 144) * 6, Hex(0x3e3a36) * (0.8f + 0.5f * Rand01(i, 145)), 0.9f);
  }, 146);
  // Each ember is a wide dim patch with a small bright core painted over it.
  Scatter(70, [&](int i, float x, float y) {
    c.Splat(x, y, 4, 4, 0, Hex(0x8a2a08), 0.5f, 0.9f);
    c.Splat(x, y, 1.3f, 1.3f, 0, Hex(0xffa040), 1.0f, 0.5f);
  }, 147);
  return c;
}

TileCanvas StarryCrystal() {
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [](float u, float v, float* ht) {
    float n = TileFbm(u, v, 4, 5, 151);
    CellHit cell = TileCells(u, v, 14, 0.9f, 152);
    float edge = 1 - Smooth(0.0f, 0.04f, cell.f2 - cell.f1);
    float facet = Clamp01(cell.f1 * 1.3f);
    *ht = (1 - facet) * 2;
    Col base = Lerp(Hex(0x0c1030), Hex(0x2a2a6a), n) * (1.2f - 0.5f * facet);
    return Lerp(base, Hex(0x58d8ff), edge * 0.7f);
  });
  c.Relief(h, 6);
  // The halo is four times the star's radius and goes first, so the white core stays clear.
  Scatter(420, [&](int i, float x, float y) {
    float r = 0.6f + 1.4f * Rand01(i, 153);
    c.Splat(x, y, r * 4, r * 4, 0, Hex(0x4a5ab0), 0.25f, 0.9f);
    c.Splat(x, y, r, r, 0, Hex(0xffffff), 1.0f, 0.5f);
  }, 154);
  return c;
}

TileCanvas Mosaic() {
  // Needs five entries, since the bands below run from 0 to 4.
  const Col palette[] = {Hex(0x1f4fa0), Hex(0xd8a830), Hex(0x2a9a8a), Hex(0xeae2cc), Hex(0x9a2a3a)};
  TileCanvas c(N);
  Heights h;
  PaintLit(c, h, [&](float u, float v, float* ht) {
    CellHit cell = TileCells(u, v, 96, 0.5f, 161);
    float tessera = Smooth(0.04f, 0.12f, cell.f2 - cell.f1);
    // The big pattern: diamonds and rings repeating four times across.
    float d = std::fabs(std::sin(kTau * u * 5)) + std::fabs(std::sin(kTau * v * 5));
    // d lies between 0 and 2, so d * 2.2 reaches 4.4 at the most. For example, d = 1 gives 2.2 and
    // thus band 2.
    int band = static_cast<int>(d * 2.2f) % 5;
    float n = TileNoise(u, v, 64, 162);
    *ht = tessera * 0.8f;
    Col col = Vary(palette[band], cell.id, 0.12f) * (0.9f + 0.2f * n);
    return Lerp(Hex(0x2a2620), col, tessera);
  });
  c.Relief(h, 9);
  return c;
}

// --- Roads ---------------------------------------------------------------

// The top runs u along the track and t across it (0 and 1 the kerbs); the
// side runs u along and s from the top edge (0) down to the floor (1).
using RoadTop = std::function<Col(float u, float t, float* height)>;

// Paints the top in the upper half of the picture and the side in the lower, both with u running
// across the full width. `top` need not draw the kerbs, as they are laid over its result here.
picgen::Picture Road(const RoadTop& top, Col kerb) {
  TileCanvas c(N);
  Heights h(static_cast<size_t>(N) * N, 0.0f);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      float u = (x + 0.5f) / N;
      float ht = 0;
      Col col;
      if (y < N / 2) {
        float t = (y + 0.5f) / (N / 2);
        col = top(u, t, &ht);
        // The limits are given in falling order, so the result falls with distance: 1 up to 0.04
        // from a kerb, 0 from 0.07. At t = 0.98 the distance is 0.02, which is all kerb.
        float border = Smooth(0.07f, 0.04f, std::min(t, 1 - t));
        col = Lerp(col, kerb * (0.85f + 0.3f * TileNoise(u, t, 32, 5)), border);
        ht += border * 2;
      } else {
        float s = (y - N / 2 + 0.5f) / (N / 2);
        // The side shows the same material, darker towards the floor.
        col = top(u, 0.3f + 0.4f * s, &ht) * (0.75f - 0.35f * s);
        // Carries the kerb over the edge, so that top and side join in one colour.
        if (s < 0.08f) col = kerb * 1.1f;
      }
      c.At(x, y) = col;
      h[static_cast<size_t>(y) * N + x] = ht;
    }
  c.Relief(h, 4);
  return c.ToPicture();
}

// Fills in the height and returns the colour without kerbs; shared by the plain and the mossy
// road.
Col CobbleTop(float u, float t, float* ht, Col stone, uint32_t seed) {
  CellHit cell = TileCells(u, t, 4, 0.7f, seed);
  float dome = StoneDome(cell, 0.06f);
  float n = TileFbm(u, t, 8, 3, seed + 1);
  *ht = dome * 4;
  return Lerp(Hex(0x3a342c), Vary(stone, cell.id, 0.15f) * (0.85f + 0.3f * n), dome);
}

// Numbers outside 1 to 7 get the mossy stone road.
picgen::Picture RoadPicture(int number) {
  switch (number) {
    case 1:
      return Road([](float u, float t, float* h) { return CobbleTop(u, t, h, Hex(0x8a8680), 201); }, Hex(0x5a5650));
    case 2:
      return Road([](float u, float t, float* h) {
        float n = TileFbm(u, t, 4, 5, 211);
        // Two wheel ruts centred on t = 0.3 and 0.7, each a bell curve: 1 in the centre and about
        // 0.37 at 0.06 away. They lower the ground and darken it by up to a quarter.
        float rut = std::exp(-std::pow((t - 0.3f) / 0.06f, 2)) + std::exp(-std::pow((t - 0.7f) / 0.06f, 2));
        *h = n * 3 - rut * 2;
        Col dirt = Lerp(Hex(0x6a4c2e), Hex(0x9a7448), n) * (1 - 0.25f * rut);
        float pebble = Smooth(0.72f, 0.76f, TileNoise(u, t, 48, 212));
        return Lerp(dirt, Hex(0xa89a88), pebble);
      }, Hex(0x4e3a24));
    case 3:
      return Road([](float u, float t, float* h) {
        TileHit b = Tiles(u, t, 3, 0.5f);
        float brick = Smooth(0.02f, 0.06f, b.edge);
        float n = TileFbm(u, t, 8, 3, 221);
        *h = brick * 3;
        Col gold = Vary(Hex(0xd4a23a), b.id, 0.12f) * (0.9f + 0.25f * n);
        // The limits are reversed, so this light is added near the joints and fades out by 0.25,
        // like a bevel on each brick.
        gold = gold + Hex(0x302010) * Smooth(0.25f, 0.05f, b.edge);
        return Lerp(Hex(0x5a3e14), gold, brick);
      }, Hex(0x8a6420));
    case 4:
      return Road([](float u, float t, float* h) {
        TileHit b = Tiles(u, t, 2, 0.5f);
        float block = Smooth(0.01f, 0.04f, b.edge);
        float n = TileFbm(u, t, 4, 4, 231);
        *h = block * 2;
        Col ice = Vary(Hex(0x9fd6f0), b.id, 0.1f) * (0.85f + 0.25f * n);
        ice = ice + Hex(0x404848) * Smooth(0.12f, 0.03f, b.edge);
        return Lerp(Hex(0xeaf6ff), ice, block);
      }, Hex(0x6aa8cc));
    case 5:
      return Road([](float u, float t, float* h) {
        CellHit cell = TileCells(u, t, 3, 0.9f, 241);
        float gap = cell.f2 - cell.f1;
        float seam = 1 - Smooth(0.02f, 0.07f, gap);
        float n = TileFbm(u, t, 8, 3, 242);
        *h = (1 - seam) * 3;
        Col glass = Lerp(Hex(0x0c0a12), Hex(0x3a2a4a), n * (1 - Clamp01(cell.f1)));
        // `seam` serves twice, as the heat that turns red to yellow and as the cover over the
        // glass, so only the centre of a seam is fully yellow.
        return Lerp(glass, Lerp(Hex(0xff3a10), Hex(0xffc040), seam), seam);
      }, Hex(0x1a1420));
    case 6:
      return Road([](float u, float t, float* h) {
        float x = u * 5;
        int plank = static_cast<int>(x);
        float f = x - plank;
        float gap = Smooth(0.0f, 0.06f, std::min(f, 1 - f));
        uint32_t id = Hash(plank % 5, 601);
        // The random offset by plank id breaks the grain at each gap; without it the lines would
        // run straight through all five planks.
        float grain = 0.5f + 0.5f * std::sin(kTau * (t * 3 + Rand01(id) * 5) * 4 + 3 * TileNoise(u, t, 16, id));
        *h = gap * 2;
        Col wood = Vary(Hex(0x9a6a3a), id, 0.15f) * (0.85f + 0.2f * grain);
        // Two nails in the middle of each plank, near either kerb. 0.08 of a plank is 0.016 of the
        // picture's width and 0.025 of t is 0.0125 of its height, so they come out nearly square.
        float nail = (std::fabs(f - 0.5f) < 0.08f && (std::fabs(t - 0.12f) < 0.025f || std::fabs(t - 0.88f) < 0.025f)) ? 1.0f : 0.0f;
        return Lerp(Lerp(Hex(0x2a1a0e), wood, gap), Hex(0x3a3a40), nail);
      }, Hex(0x5a3a1e));
    case 7:
      return Road([](float u, float t, float* h) {
        TileHit b = Tiles(u, t, 2, 0.0f);
        float slab = Smooth(0.005f, 0.02f, b.edge);
        float vein = Veins(u, t, 251);
        *h = slab;
        Col m = Lerp(Vary(Hex(0xeeeae2), b.id, 0.05f), Hex(0x8a8a96), vein * 0.6f);
        return Lerp(Hex(0x9a968e), m, slab);
      }, Hex(0xb8b4ac));
    default: {
      return Road([](float u, float t, float* h) {
        Col stone = CobbleTop(u, t, h, Hex(0x7a7e70), 261);
        // Moss changes the colour only; the height stays that of the stones beneath.
        float moss = Smooth(0.5f, 0.62f, TileFbm(u, t, 4, 4, 262));
        return Lerp(stone, Hex(0x4a7a2a) * (0.8f + 0.4f * TileNoise(u, t, 64, 263)), moss * 0.85f);
      }, Hex(0x4e5a40));
    }
  }
}

// --- Skies ---------------------------------------------------------------

struct SkyLook {
  // The looks below are filled in by position, so the order of these fields must not change
  // without changing them too.
  Col zenith, mid, horizon, ground;
  Col cloudLit, cloudShade;
  float cover;  // 0 clear .. 1 overcast
  int stars;
};

picgen::Picture Sky(const SkyLook& look, uint32_t seed) {
  TileCanvas c(N);
  c.Paint([&](float u, float v) {
    // v = 0 is the zenith, 0.5 the horizon.
    float e = Clamp01(v / 0.5f);
    // The middle colour sits at e = 0.6, which is v = 0.3; above it the sky blends to the zenith,
    // below it to the horizon.
    Col sky = e < 0.6f ? Lerp(look.zenith, look.mid, e / 0.6f) : Lerp(look.mid, look.horizon, (e - 0.6f) / 0.4f);
    if (v > 0.5f) sky = Lerp(look.horizon, look.ground, Smooth(0.5f, 0.6f, v));
    // Clouds fade in from the zenith, are at full strength from v = 0.25 to 0.42 and are gone at
    // 0.52, so none reach the ground.
    float band = Smooth(0.0f, 0.25f, v) * Smooth(0.52f, 0.42f, v);
    float n = TileFbm(u, v, 5, 6, seed);
    // More cover lowers both limits: at 0 clouds form between 0.5 and 0.72 of the noise, at 1
    // already between 0.25 and 0.52.
    float cloud = Smooth(0.5f - 0.25f * look.cover, 0.72f - 0.2f * look.cover, n) * band;
    // Clouds are lit from above: their upper parts bright, their bellies shaded.
    float below = TileFbm(u, v + 0.02f, 5, 6, seed);
    Col cl = Lerp(look.cloudShade, look.cloudLit, Clamp01(0.65f + (n - below) * 8 - 0.4f * Smooth(0.2f, 0.5f, v)));
    return Lerp(sky, cl, cloud * 0.95f);
  });
  if (look.stars > 0)
    Scatter(look.stars, [&](int i, float x, float y) {
      y *= 0.48f;  // above the horizon only
      // Multiplying two random values favours small stars: two halves give a radius of 0.775 in a
      // range up to 1.6.
      float r = 0.5f + 1.1f * Rand01(i, seed, 9) * Rand01(i, seed, 10);
      c.Splat(x, y, r * 3, r * 3, 0, Hex(0x6070a0), 0.2f, 0.9f);
      c.Splat(x, y, r, r, 0, Hex(0xffffff), 0.7f + 0.3f * Rand01(i, seed, 11), 0.5f);
    }, seed);
  return c.ToPicture();
}

}  // namespace

// Numbers outside 1 to 15 get the mosaic.
picgen::Picture DrawFloor(int number) {
  switch (number) {
    case 1: return Meadow().ToPicture();
    case 2: return Forest().ToPicture();
    case 3: return Desert().ToPicture();
    case 4: return Cobble(41, Hex(0x8c8a86), Hex(0x3a3632), 22).ToPicture();
    case 5: return SandstoneTiles().ToPicture();
    case 6: return Snow().ToPicture();
    case 7: return Autumn().ToPicture();
    case 8: return CrystalCave().ToPicture();
    case 9: return Lava().ToPicture();
    case 10: return Swamp().ToPicture();
    case 11: return Terracotta().ToPicture();
    case 12: return Marble().ToPicture();
    case 13: return Ice().ToPicture();
    case 14: return Ash().ToPicture();
    case 15: return StarryCrystal().ToPicture();
    default: return Mosaic().ToPicture();
  }
}

picgen::Picture DrawRoad(int number) { return RoadPicture(number); }

// Numbers outside 1 to 3 get the overcast sky.
picgen::Picture DrawSky(int number) {
  switch (number) {
    case 1:
      return Sky({Hex(0x1e5ec8), Hex(0x5a9ae8), Hex(0xcbe8ff), Hex(0x8aa0a8), Hex(0xffffff), Hex(0xa8b8d0), 0.3f, 0}, 301);
    case 2:
      return Sky({Hex(0x2a2860), Hex(0xb05a80), Hex(0xffb050), Hex(0x4a2a30), Hex(0xffd0a0), Hex(0x6a3a6a), 0.4f, 30}, 302);
    case 3:
      return Sky({Hex(0x03050f), Hex(0x0a1330), Hex(0x1e2e5a), Hex(0x0a0c14), Hex(0x3a4a6a), Hex(0x10142a), 0.15f, 900},
                 303);
    default:
      return Sky({Hex(0x22282e), Hex(0x3a434c), Hex(0x6a747c), Hex(0x2a2e30), Hex(0x8a929a), Hex(0x1a1e24), 0.9f, 0}, 304);
  }
}

// Packs four materials into one picture, two by two: stone and gold above, the portal and bronze
// below. Whatever uses the picture depends on this layout.
picgen::Picture DrawGatePicture() {
  TileCanvas c(N);
  Heights h(static_cast<size_t>(N) * N, 0.0f);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      // Gives each quarter its own 0..1 coordinates: u = 0.75 becomes qu = 0.5, the middle of the
      // right half.
      float qu = std::fmod(u * 2, 1.0f), qv = std::fmod(v * 2, 1.0f);
      float n = TileFbm(qu, qv, 8, 4, 401);
      float ht = 0;
      Col col;
      if (u < 0.5f && v < 0.5f) {  // carved stone blocks
        TileHit b = Tiles(qu, qv, 4, 0.5f);
        float block = Smooth(0.03f, 0.08f, b.edge);
        ht = block * 3 + n;
        col = Lerp(Hex(0x3a3a44), Vary(Hex(0x9a98a4), b.id, 0.12f) * (0.85f + 0.3f * n), block);
      } else if (v < 0.5f) {  // polished gold with a fine engraved border
        float sheen = 0.5f + 0.5f * std::sin(kTau * (qu * 0.7f + qv * 0.5f) + 2 * n);
        float edge = std::min(std::min(qu, 1 - qu), std::min(qv, 1 - qv));
        float groove = (std::fabs(edge - 0.08f) < 0.012f) ? 1.0f : 0.0f;
        ht = -groove * 2 + n;
        col = Lerp(Hex(0x9a6418), Hex(0xffe08a), 0.25f + 0.6f * sheen) * (0.92f + 0.16f * n) * (1 - 0.45f * groove);
      } else if (u < 0.5f) {  // the portal's swirl
        float dx = qu - 0.5f, dy = qv - 0.5f;
        float r = std::sqrt(dx * dx + dy * dy) * 2, a = std::atan2(dy, dx);
        // The whole factor 3 gives three arms and hides the jump of atan2 from pi to -pi, while r
        // * 14 winds them into a spiral. The height stays 0 here, so the swirl has no relief.
        float swirl = 0.5f + 0.5f * std::sin(a * 3 + r * 14 + 3 * n);
        // r is 1 at the middle of each side and about 1.41 in the corners, hence the clamps.
        col = Lerp(Hex(0x7fd8ff), Lerp(Hex(0x2a1a6a), Hex(0x06040e), Clamp01(r)), Clamp01(r * 1.2f + 0.2f)) *
              (0.7f + 0.5f * swirl);
      } else {  // bronze
        ht = n * 3;
        col = Lerp(Hex(0x5a3a1e), Hex(0xb07a3e), n) * (0.9f + 0.2f * TileNoise(qu, qv, 64, 402));
      }
      c.At(x, y) = col;
      h[static_cast<size_t>(y) * N + x] = ht;
    }
  c.Relief(h, 8);
  return c.ToPicture();
}

}  // namespace world
