#include "tools/gems/GemPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/gems/GemModels.h"
#include "tools/picgen/lib/Draw.h"

namespace gems {

namespace {

const float kPi = 3.14159265358979f;

// How bright the facet picture is (1 would be the facets' own greys) and how
// strong its white glints.
const float kGemPictureLevel = 0.75f;
const float kGemGlintLevel = 0.35f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
uint8_t To8(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// One upward facet of the gem as the picture sees it (texture coordinates
// 0..1) with the grey it is painted.
struct Facet2D {
  float u[3], v[3];
  float grey;
  float ramp[2];  // the grey brightens along this direction across the facet
  float centre[2];
};

float Edge(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

bool Contains(const Facet2D& f, float x, float y) {
  const float e0 = Edge(f.u[0], f.v[0], f.u[1], f.v[1], x, y);
  const float e1 = Edge(f.u[1], f.v[1], f.u[2], f.v[2], x, y);
  const float e2 = Edge(f.u[2], f.v[2], f.u[0], f.v[0], x, y);
  return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

// Distance in texture units from (x, y) to the segment a-b.
float SegmentDistance(float ax, float ay, float bx, float by, float x, float y) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? Clamp01(((x - ax) * dx + (y - ay) * dy) / len2) : 0.0f;
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

uint32_t Hash(uint32_t k) {
  k ^= k >> 16;
  k *= 0x7FEB352Du;
  k ^= k >> 15;
  k *= 0x846CA68Bu;
  k ^= k >> 16;
  return k;
}

// The crown and table facets of the real gem model, seen from above. Facets
// that tip towards the upper left (where the picture's light is) are
// lighter, with a little variety so neighbours differ.
std::vector<Facet2D> TopFacets() {
  const modelgen::Shape body = MakeGemBody();
  std::vector<Facet2D> out;
  uint32_t index = 0;
  for (const modelgen::ShapeFace& f : body.faces) {
    const modelgen::V3 n = body.verts[f.i[0]].n;
    if (n.y < 0.2f) continue;  // pavilion and girdle are not seen from above
    Facet2D t{};
    for (int k = 0; k < 3; ++k) {
      t.u[k] = f.uv[2 * k];
      t.v[k] = f.uv[2 * k + 1];
    }
    t.centre[0] = (t.u[0] + t.u[1] + t.u[2]) / 3;
    t.centre[1] = (t.v[0] + t.v[1] + t.v[2]) / 3;
    const float tilt = std::hypot(n.x, n.z);
    float facing = 0;
    if (tilt > 1e-4f) facing = (-0.6f * n.x - 0.8f * n.z) / tilt;  // towards the upper left
    const float jitter = static_cast<float>(Hash(++index * 2654435761u) % 1000) / 1000.0f - 0.5f;
    t.grey = tilt < 1e-4f ? 0.93f : 0.87f + 0.09f * facing + 0.05f * jitter;
    t.ramp[0] = tilt > 1e-4f ? -n.x / tilt : -0.6f;
    t.ramp[1] = tilt > 1e-4f ? -n.z / tilt : -0.8f;
    out.push_back(t);
  }
  return out;
}

// Grey of the gem picture at texture point (x, y), before glints.
float FacetGrey(const std::vector<Facet2D>& facets, float x, float y) {
  const float r = std::hypot(x - 0.5f, y - 0.5f);
  for (const Facet2D& f : facets) {
    if (!Contains(f, x, y)) continue;
    // A gentle ramp across the facet gives it a glassy depth.
    const float along = (x - f.centre[0]) * f.ramp[0] + (y - f.centre[1]) * f.ramp[1];
    float g = f.grey + 1.6f * along;
    // Thin darker lines along the facet edges.
    float edge = 1.0f;
    for (int k = 0; k < 3; ++k) {
      const int j = (k + 1) % 3;
      edge = std::min(edge, SegmentDistance(f.u[k], f.v[k], f.u[j], f.v[j], x, y));
    }
    g -= 0.16f * (1.0f - Smooth(0.0f, 0.006f, edge));
    return g;
  }
  // Outside the crown (the girdle rim and the corners): a darker band.
  return 0.74f + 0.06f * Smooth(0.5f, 0.45f, r);
}

// Reflections seen through the table: a faint eight-point star.
float TableStar(float x, float y) {
  const float dx = x - 0.5f, dy = y - 0.5f;
  const float r = std::hypot(dx, dy);
  const float tableR = kGemTableRadius / (2.0f * kGemRadius * 1.04f);
  if (r > tableR) return 0.0f;
  const float a = std::atan2(dy, dx);
  const float sector = std::fabs(std::remainder(a, kPi / 4.0f));  // 0 on a spoke
  const float spoke = 1.0f - Smooth(0.0f, 0.05f, sector * r * 6.0f);
  return -0.07f * spoke * Smooth(0.0f, 0.02f, r);
}

// White glints: soft spots with a bright core.
float Glints(float x, float y) {
  struct Spot {
    float x, y, r, k;
  } spots[] = {{0.36f, 0.34f, 0.055f, 0.55f}, {0.33f, 0.31f, 0.018f, 0.6f}, {0.70f, 0.30f, 0.03f, 0.35f},
               {0.27f, 0.62f, 0.025f, 0.3f},  {0.62f, 0.72f, 0.02f, 0.25f}};
  float g = 0;
  for (const Spot& s : spots) {
    const float d = std::hypot(x - s.x, y - s.y) / s.r;
    g += s.k * std::exp(-d * d * 2.0f);
  }
  return g;
}

// Averages f over 2 x 2 samples of every pixel.
template <typename F>
picgen::Picture Render(int size, F f) {
  picgen::Picture pic(size, size);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          float c[4];
          f((px + 0.25f + 0.5f * i) / size, (py + 0.25f + 0.5f * j) / size, c);
          for (int k = 0; k < 4; ++k) acc[k] += c[k] / 4;
        }
      pic.Set(px, py, picgen::Rgba{To8(acc[0]), To8(acc[1]), To8(acc[2]), To8(acc[3])});
    }
  return pic;
}

void Hue(float h, float* rgb) {
  // Saturated but light, so the bands stay bright under the light.
  h = h - std::floor(h);
  const float k[3] = {0, 2.0f / 3.0f, 1.0f / 3.0f};
  for (int i = 0; i < 3; ++i) {
    float t = std::fabs(std::fmod(h + k[i], 1.0f) * 6.0f - 3.0f) - 1.0f;
    rgb[i] = 0.22f + 0.78f * Clamp01(t);
  }
}

}  // namespace

picgen::Picture DrawGemPicture() {
  const std::vector<Facet2D> facets = TopFacets();
  picgen::Picture pic = Render(kGemPictureSize, [&](float x, float y, float* c) {
    // The game lights gems with diffuse 1 over an ambient of about 1.15, so
    // the picture stays near half grey: brighter, the lit colour would pass
    // full scale and a colour like lilac would burn out to white.
    const float g = kGemPictureLevel * (FacetGrey(facets, x, y) + TableStar(x, y)) + kGemGlintLevel * Glints(x, y);
    c[0] = g;
    c[1] = g;
    c[2] = g;
    c[3] = 1;
  });
  picgen::AddNoise(pic, 0.025f, 24.0f, 3, 0x6E3A);
  return pic;
}

picgen::Picture DrawRainbowPicture() {
  const std::vector<Facet2D> facets = TopFacets();
  // Seven bands across the gem, slanted, with soft seams.
  const float bandColours[7] = {0.0f, 0.08f, 0.16f, 0.33f, 0.5f, 0.62f, 0.78f};
  picgen::Picture pic = Render(kGemPictureSize, [&](float x, float y, float* c) {
    // Across the gem's disc (radius 0.48 of the picture) from the first band to the last.
    const float across = ((x - 0.5f) * 0.857f + (y - 0.5f) * 0.514f) / 0.96f + 0.5f;
    const float t = Clamp01(across) * 6.999f;
    const int band = std::min(6, static_cast<int>(t));
    const float f = t - band;
    float a[3], b[3];
    Hue(bandColours[band], a);
    Hue(bandColours[std::min(6, band + 1)], b);
    const float mix = Smooth(0.8f, 1.0f, f);
    const float g = FacetGrey(facets, x, y) + 0.5f * TableStar(x, y);
    const float glint = Glints(x, y);
    for (int k = 0; k < 3; ++k) c[k] = (a[k] + (b[k] - a[k]) * mix) * (0.15f + g) + glint;
    c[3] = 1;
  });
  picgen::AddNoise(pic, 0.02f, 24.0f, 3, 0x7A1B);
  return pic;
}

picgen::Picture DrawShadowPicture() {
  const int size = 64;
  return Render(size, [](float x, float y, float* c) {
    const float r = std::hypot(x - 0.5f, y - 0.5f) * 2.0f;
    // Dark out to the gem's girdle (a chain gem hides the middle), then soft.
    const float a = 0.85f * (1.0f - Smooth(0.5f, 0.94f, r));  // clear before the edge
    c[0] = c[1] = c[2] = 0;
    c[3] = a;
  });
}

picgen::Picture DrawTrailPicture() {
  picgen::Picture pic(128, 32);
  for (int py = 0; py < pic.Height(); ++py)
    for (int px = 0; px < pic.Width(); ++px) {
      const float u = (px + 0.5f) / pic.Width(), v = (py + 0.5f) / pic.Height();
      const float along = Smooth(0.0f, 0.06f, u) * std::pow(1.0f - u, 1.2f);
      const float off = (v - 0.5f) / 0.3f;
      const float across = std::exp(-off * off) * Smooth(0.04f, 0.16f, std::min(v, 1.0f - v));
      const float core = std::exp(-off * off * 6.0f);
      const float a = along * across;
      // A white core with faintly blue edges.
      const float r = 0.8f + 0.2f * core, g = 0.88f + 0.12f * core;
      pic.Set(px, py, picgen::Rgba{To8(r), To8(g), 255, To8(a)});
    }
  return pic;
}

picgen::Picture DrawStarPicture() {
  const int size = 64;
  return Render(size, [](float x, float y, float* c) {
    const float dx = (x - 0.5f) * 2.0f, dy = (y - 0.5f) * 2.0f;  // -1..1
    const float d = std::hypot(dx, dy);
    const float core = std::exp(-(d / 0.12f) * (d / 0.12f));
    const float glow = 0.35f * std::exp(-(d / 0.35f) * (d / 0.35f));
    auto ray = [](float along, float across, float length, float width) {
      along = std::fabs(along);
      if (along >= length) return 0.0f;
      const float fall = 1.0f - along / length;
      return std::exp(-(across / width) * (across / width)) * fall * fall;
    };
    float rays = ray(dx, dy, 1.0f, 0.05f) + ray(dy, dx, 1.0f, 0.05f);
    const float s = 0.70710678f;
    rays += 0.5f * (ray((dx + dy) * s, (dx - dy) * s, 0.55f, 0.04f) + ray((dx - dy) * s, (dx + dy) * s, 0.55f, 0.04f));
    c[0] = c[1] = c[2] = 1;
    c[3] = Clamp01(core + glow + rays) * Smooth(1.0f, 0.9f, std::max(std::fabs(dx), std::fabs(dy)));
  });
}

picgen::Picture DrawGlowPicture() {
  picgen::Picture pic = Render(128, [](float x, float y, float* c) {
    // The shard faces map a triangle with its middle here.
    const float d = std::hypot(x - 0.5f, y - 0.65f);
    const float g = 0.72f + 0.28f * std::exp(-d * d * 9.0f) + 0.12f * Glints(x * 0.8f + 0.1f, y * 0.8f + 0.1f);
    c[0] = c[1] = c[2] = g;
    c[3] = 1;
  });
  picgen::AddNoise(pic, 0.03f, 16.0f, 3, 0x51C3);
  return pic;
}

}  // namespace gems
