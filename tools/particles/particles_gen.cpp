// Draws the 4 x 4 particle picture "effects\particles.png": white shapes in
// the alpha channel (the emitters tint them), 64 x 64 pixels a cell.
//   0 soft glow      1 hot spark     2 smoke puff    3 four-point flare
//   4 star           5 ring          6 snowflake     7 flame
//   8 ice shard      9 sparkle      10 soft diamond  11 rock chip
//  12 bubble        13 burst        14 glitter       15 wide halo
// Screen squares show a cell as drawn; camera-facing 3D squares show it
// upside down.
// Usage: particles_gen OUTPUT.png
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kCell = 64;
const int kGrid = 4;
const int kSize = kCell * kGrid;
const float kPi = 3.14159265f;

struct Sample {
  float lum;    // 0..1 grey level
  float alpha;  // 0..1 coverage
};

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

// Value noise on a lattice, hashed so the picture is the same at every build.
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
float Noise(float x, float y, int seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
float Fbm(float x, float y, int seed) {
  float sum = 0, amp = 0.5f;
  for (int o = 0; o < 4; ++o) {
    sum += amp * Noise(x, y, seed + o);
    x *= 2.0f;
    y *= 2.0f;
    amp *= 0.5f;
  }
  return sum / 0.9375f;
}

// Distance from p to the segment a-b.
float SegDist(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
  float qx = ax + t * dx - px, qy = ay + t * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}

// Each cell is drawn in local coordinates x, y in [-1, 1], y pointing down.
Sample Glow(float x, float y) {
  float r = std::sqrt(x * x + y * y);
  float a = std::pow(Clamp01(1.0f - r), 2.0f);
  return {1.0f, a};
}

Sample Spark(float x, float y) {
  float r2 = x * x + y * y;
  float a = std::exp(-r2 * 22.0f) + 0.35f * std::pow(Clamp01(1.0f - std::sqrt(r2)), 3.0f);
  return {1.0f, Clamp01(a)};
}

Sample Smoke(float x, float y) {
  float n = Fbm(x * 2.2f + 5.0f, y * 2.2f + 9.0f, 11);
  float r = std::sqrt(x * x + y * y) + (n - 0.5f) * 0.55f;
  float a = Smooth(0.95f, 0.15f, r) * (0.55f + 0.45f * n);
  return {0.7f + 0.3f * n, Clamp01(a)};
}

Sample Flare(float x, float y) {
  float ax = std::fabs(x), ay = std::fabs(y);
  float arms = std::exp(-ay * 28.0f) * std::pow(Clamp01(1.0f - ax), 1.5f) +
               std::exp(-ax * 28.0f) * std::pow(Clamp01(1.0f - ay), 1.5f);
  float core = std::exp(-(x * x + y * y) * 14.0f);
  return {1.0f, Clamp01(arms + core)};
}

// Signed distance to a closed polygon: negative inside.
float PolygonDistance(float x, float y, const float (*pts)[2], int n) {
  float best = 10.0f;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    best = std::min(best, SegDist(x, y, pts[j][0], pts[j][1], pts[i][0], pts[i][1]));
    if ((pts[i][1] > y) != (pts[j][1] > y) &&
        x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
      inside = !inside;
  }
  return inside ? -best : best;
}

Sample Star(float x, float y) {
  // Five points and five notches, straight edges, with a faint glow.
  float pts[10][2];
  for (int k = 0; k < 10; ++k) {
    float a = k * kPi / 5.0f;
    float r = (k % 2 == 0) ? 0.92f : 0.4f;
    pts[k][0] = std::sin(a) * r;
    pts[k][1] = -std::cos(a) * r + 0.06f;
  }
  float d = PolygonDistance(x, y, pts, 10);
  float body = Smooth(0.025f, -0.025f, d);
  float glow = 0.25f * std::pow(Clamp01(1.0f - std::sqrt(x * x + y * y)), 2.0f);
  return {1.0f, Clamp01(body + glow)};
}

Sample Ring(float x, float y) {
  float r = std::sqrt(x * x + y * y);
  float d = (r - 0.72f) / 0.1f;
  return {1.0f, Clamp01(std::exp(-d * d) + 0.15f * std::exp(-r * r * 4.0f))};
}

Sample Snowflake(float x, float y) {
  float best = 10.0f;
  for (int k = 0; k < 6; ++k) {
    float a = k * kPi / 3.0f;
    float dx = std::sin(a), dy = -std::cos(a);
    best = std::min(best, SegDist(x, y, 0, 0, dx * 0.9f, dy * 0.9f));
    // Two side branches on each arm.
    for (int s = -1; s <= 1; s += 2) {
      float b = a + s * kPi / 4.0f;
      for (float at : {0.45f, 0.68f}) {
        float bx = dx * at, by = dy * at;
        float len = at < 0.5f ? 0.28f : 0.18f;
        best = std::min(best, SegDist(x, y, bx, by, bx + std::sin(b) * len, by - std::cos(b) * len));
      }
    }
  }
  float lines = Smooth(0.075f, 0.03f, best);
  float core = std::exp(-(x * x + y * y) * 30.0f);
  return {1.0f, Clamp01(lines + core)};
}

Sample Flame(float x, float y) {
  // Only 3D squares draw the flame, and they show their cell upside down
  // (the top of the square takes the bottom of the cell), so it is drawn
  // tip down: round at the top of the cell, the flickering point below.
  float t = (0.85f + y) / 1.8f;  // 0 at the base, 1 at the tip
  if (t <= 0.0f || t >= 1.0f) return {1.0f, 0.0f};
  float n = Fbm(x * 3.0f + 2.0f, y * 2.5f, 23);
  float width = 0.6f * std::sin(kPi * std::pow(t, 0.55f));
  float bend = (n - 0.5f) * 0.5f * t * t;
  float d = std::fabs(x - bend) / std::max(width, 0.001f);
  float a = Smooth(1.0f, 0.55f, d);
  float hot = Smooth(1.0f, 0.0f, d) * Smooth(0.9f, 0.1f, t);
  return {0.7f + 0.3f * hot, Clamp01(a * (0.8f + 0.2f * n))};
}

Sample IceShard(float x, float y) {
  // A long diamond with a lit face and a shaded face.
  float d = std::fabs(x) / 0.32f + std::fabs(y) / 0.95f;
  float a = Smooth(1.0f, 0.9f, d);
  float lum = x < 0 ? 1.0f : 0.7f;
  lum += 0.25f * Smooth(0.1f, 0.0f, std::fabs(x));  // bright ridge
  return {Clamp01(lum), a * 0.95f + 0.05f * Glow(x, y).alpha};
}

Sample Sparkle(float x, float y) {
  float ax = std::fabs(x), ay = std::fabs(y);
  float main = std::exp(-ay * 40.0f) * std::pow(Clamp01(1.0f - ax), 2.0f) +
               std::exp(-ax * 40.0f) * std::pow(Clamp01(1.0f - ay), 2.0f);
  float u = (x + y) * 0.7071f, v = (x - y) * 0.7071f;
  float diag = std::exp(-std::fabs(v) * 45.0f) * std::pow(Clamp01(1.0f - std::fabs(u) * 2.0f), 2.0f) +
               std::exp(-std::fabs(u) * 45.0f) * std::pow(Clamp01(1.0f - std::fabs(v) * 2.0f), 2.0f);
  float core = std::exp(-(x * x + y * y) * 40.0f);
  return {1.0f, Clamp01(main + 0.6f * diag + core)};
}

Sample Diamond(float x, float y) {
  float d = std::fabs(x) + std::fabs(y);
  return {1.0f, std::pow(Clamp01(1.0f - d), 1.5f)};
}

Sample RockChip(float x, float y) {
  // An irregular seven-sided chip, shaded from the upper left.
  const float radii[7] = {0.82f, 0.6f, 0.9f, 0.7f, 0.78f, 0.55f, 0.86f};
  float ang = std::atan2(y, x) + kPi;
  float f = ang / (2 * kPi) * 7.0f;
  int i = static_cast<int>(f) % 7;
  float t = f - std::floor(f);
  float edge = radii[i] + (radii[(i + 1) % 7] - radii[i]) * t;
  float r = std::sqrt(x * x + y * y);
  float a = Smooth(edge + 0.03f, edge - 0.03f, r);
  float n = Fbm(x * 4.0f + 1.0f, y * 4.0f, 37);
  float light = 0.55f + 0.3f * Clamp01(-(x + y) * 0.7f + 0.3f) + 0.2f * (n - 0.5f);
  return {Clamp01(light), a};
}

Sample Bubble(float x, float y) {
  float r = std::sqrt(x * x + y * y);
  float rim = std::exp(-std::pow((r - 0.78f) / 0.07f, 2.0f));
  float inside = 0.12f * Smooth(0.8f, 0.6f, r);
  float hx = x + 0.32f, hy = y + 0.32f;
  float highlight = std::exp(-(hx * hx + hy * hy) * 60.0f);
  return {1.0f, Clamp01(rim + inside + highlight)};
}

Sample Burst(float x, float y) {
  float r = std::sqrt(x * x + y * y);
  float ang = std::atan2(y, x);
  float rays = std::pow(std::fabs(std::cos(ang * 6.0f)), 24.0f) * Clamp01(1.0f - r);
  float glow = std::exp(-r * r * 9.0f);
  return {1.0f, Clamp01(rays * 0.9f + glow)};
}

Sample Glitter(float x, float y) {
  const float dots[7][3] = {{0, 0, 0.2f},      {-0.5f, -0.4f, 0.12f}, {0.55f, -0.3f, 0.1f},
                            {0.4f, 0.5f, 0.14f}, {-0.45f, 0.55f, 0.09f}, {0.05f, -0.7f, 0.08f},
                            {-0.75f, 0.05f, 0.07f}};
  float a = 0;
  for (const auto& d : dots) {
    float dx = x - d[0], dy = y - d[1];
    float r = std::sqrt(dx * dx + dy * dy) / d[2];
    a += std::exp(-r * r * 2.5f);
  }
  return {1.0f, Clamp01(a)};
}

Sample Halo(float x, float y) {
  float r2 = x * x + y * y;
  return {1.0f, Clamp01(std::exp(-r2 * 3.0f) * Smooth(1.0f, 0.8f, std::sqrt(r2)))};
}

typedef Sample (*Shape)(float, float);
const Shape kShapes[16] = {Glow,     Spark,   Smoke,   Flare,    Star,      Ring,   Snowflake, Flame,
                           IceShard, Sparkle, Diamond, RockChip, Bubble,    Burst,  Glitter,   Halo};

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba) {
  std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    remove(tmp.c_str());
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kSize; ++y) png_write_row(png, const_cast<uint8_t*>(&rgba[y * kSize * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (fclose(f) != 0) {
    remove(tmp.c_str());
    return false;
  }
  return rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  std::vector<uint8_t> rgba(kSize * kSize * 4);
  const int ss = 4;  // samples per pixel side
  for (int cell = 0; cell < 16; ++cell) {
    int cx = (cell % kGrid) * kCell, cy = (cell / kGrid) * kCell;
    for (int py = 0; py < kCell; ++py) {
      for (int px = 0; px < kCell; ++px) {
        float lum = 0, alpha = 0;
        for (int sy = 0; sy < ss; ++sy) {
          for (int sx = 0; sx < ss; ++sx) {
            // A one-pixel clear border keeps neighbouring cells from bleeding.
            float x = ((px + (sx + 0.5f) / ss) / kCell) * 2.0f - 1.0f;
            float y = ((py + (sy + 0.5f) / ss) / kCell) * 2.0f - 1.0f;
            Sample s = kShapes[cell](x * 1.04f, y * 1.04f);
            lum += s.lum * s.alpha;
            alpha += s.alpha;
          }
        }
        float a = alpha / (ss * ss);
        float l = alpha > 0 ? lum / alpha : 1.0f;
        if (px == 0 || py == 0 || px == kCell - 1 || py == kCell - 1) a = 0;
        uint8_t g = static_cast<uint8_t>(std::lround(Clamp01(l) * 255.0f));
        uint8_t* out = &rgba[((cy + py) * kSize + cx + px) * 4];
        out[0] = out[1] = out[2] = g;
        out[3] = static_cast<uint8_t>(std::lround(Clamp01(a) * 255.0f));
      }
    }
  }
  if (!WritePng(argv[1], rgba)) {
    fprintf(stderr, "particles_gen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
