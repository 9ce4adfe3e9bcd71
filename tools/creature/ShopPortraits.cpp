/*
 * Renders the creature into a small picture in software. DrawShopPortrait() builds the models and
 * their pictures, sizes a Target with several samples to a pixel, lets Raster() draw each part
 * into it, then averages the samples over a glow tinted by the skin. The Target carries colour,
 * depth and coverage from one Raster() call to the next, so the depth test decides which part
 * shows, and its buffers must be filled before the first part is drawn.
 */
#include "tools/creature/ShopPortraits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/creature/CreatureModels.h"
#include "tools/creature/GearPictures.h"
#include "tools/creature/SkinPictures.h"

namespace creature {

namespace {

using modelgen::Shape;
using modelgen::V3;
using picgen::Picture;
using picgen::Rgba;

const int kSamples = 4;  // per pixel, each way

// Sizes are in samples, not pixels. rgb holds three floats a sample in 0..1, a smaller depth is
// nearer, and cover is 1 where a part was drawn.
struct Target {
  int w, h;
  std::vector<float> rgb, depth;
  std::vector<float> cover;
};

struct Vert {
  float x, y, z;  // screen pixels (y down), depth
  float light;
};

// Turns the creature (facing +x) three-quarters towards the viewer and looks
// a little down on it; the view looks along +z.
V3 Turn(V3 p) {
  // The yaw takes +x to about x 0.47, z -0.88, so the face points towards the viewer, where depth
  // is smaller. Only rotations are applied, so normals can go through the same function and keep
  // their length.
  const float yaw = -62.0f * 3.14159265f / 180.0f;
  const float pitch = 14.0f * 3.14159265f / 180.0f;
  const float x = p.x * std::cos(yaw) - p.z * std::sin(yaw);
  const float z = p.x * std::sin(yaw) + p.z * std::cos(yaw);
  const float y = p.y * std::cos(pitch) - z * std::sin(pitch);
  const float z2 = p.y * std::sin(pitch) + z * std::cos(pitch);
  return {x, y, z2};
}

float Edge(const Vert& a, const Vert& b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

Rgba Sample(const Picture& tex, float u, float v) {
  u -= std::floor(u);
  v = std::min(std::max(v, 0.0f), 0.999f);
  // A tiny negative u can round to exactly 1 after the wrap, and the modulo brings it back to
  // column 0. v stops short of 1, so the bottom pole still reads a row inside the picture.
  return tex.Get(static_cast<int>(u * tex.Width()) % tex.Width(), static_cast<int>(v * tex.Height()));
}

// Draws the shape into the target; tex null paints it in `tint`.
void Raster(Target& t, const Shape& s, const Picture* tex, Rgba tint, float scale, float cx, float cy) {
  const V3 light = modelgen::Normalize(V3(-0.45f, 0.75f, -0.5f));
  std::vector<Vert> vs(s.verts.size());
  for (size_t i = 0; i < s.verts.size(); ++i) {
    const V3 p = Turn(s.verts[i].p);
    const V3 n = Turn(s.verts[i].n);
    const float lambert = std::max(0.0f, Dot(n, light));
    // Light runs from 0.42 in shadow to 1.17 facing the lamp, which is why the colours are capped
    // at 1 below.
    vs[i] = {cx + p.x * scale, cy - p.y * scale, p.z, 0.42f + 0.75f * lambert};
  }
  for (const modelgen::ShapeFace& f : s.faces) {
    const Vert& a = vs[f.i[0]];
    const Vert& b = vs[f.i[1]];
    const Vert& c = vs[f.i[2]];
    const float area = Edge(a, b, c.x, c.y);
    if (std::fabs(area) < 1e-6f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(t.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(t.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Dividing by the signed area makes all three weights positive inside the triangle for
        // either winding, so no face is culled and depth alone hides the far side. The view is
        // parallel, so plain linear weights are right for depth and texture alike.
        const float wa = Edge(b, c, px, py) / area, wb = Edge(c, a, px, py) / area, wc = Edge(a, b, px, py) / area;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        const float z = wa * a.z + wb * b.z + wc * c.z;
        const size_t k = static_cast<size_t>(y) * t.w + x;
        if (z >= t.depth[k]) continue;
        t.depth[k] = z;
        Rgba col = tint;
        if (tex) {
          const float u = wa * f.uv[0] + wb * f.uv[2] + wc * f.uv[4];
          const float v = wa * f.uv[1] + wb * f.uv[3] + wc * f.uv[5];
          col = Sample(*tex, u, v);
        }
        const float l = wa * a.light + wb * b.light + wc * c.light;
        t.rgb[k * 3 + 0] = std::min(1.0f, col.r / 255.0f * l);
        t.rgb[k * 3 + 1] = std::min(1.0f, col.g / 255.0f * l);
        t.rgb[k * 3 + 2] = std::min(1.0f, col.b / 255.0f * l);
        t.cover[k] = 1.0f;
      }
  }
}

}  // namespace

Picture DrawShopPortrait(int skin, int width, int height) {
  Target t;
  t.w = width * kSamples;
  t.h = height * kSamples;
  t.rgb.assign(static_cast<size_t>(t.w) * t.h * 3, 0.0f);
  t.depth.assign(static_cast<size_t>(t.w) * t.h, 1e30f);
  t.cover.assign(static_cast<size_t>(t.w) * t.h, 0.0f);

  const Shape body = MakeBody(), eyes = MakeEyes(), base = MakeBase(), gem = MakeBackGem();
  const Picture skinPic = DrawSkin(skin);
  const Picture eyePic = DrawEye(skin, 0);
  const Picture basePic = DrawBasePicture();
  // Fit the whole creature, base included, with a little room around it.
  V3 lo, hi;
  body.Bounds(&lo, &hi);
  V3 blo, bhi;
  base.Bounds(&blo, &bhi);
  const float top = hi.y + 0.05f, bottom = std::min(lo.y, blo.y);
  // Only the height is fitted, measured on the unturned models: at 62 pixels the target is 248
  // samples high, and the creature with its margin takes 0.8 of that, about 198. cy puts the
  // middle of that span at 0.52 of the height.
  const float scale = 0.8f * t.h / (top - bottom);
  const float cx = t.w * 0.5f, cy = t.h * 0.52f + 0.5f * (top + bottom) * scale;
  Raster(t, base, &basePic, Rgba{}, scale, cx, cy);
  Raster(t, body, &skinPic, Rgba{}, scale, cx, cy);
  Raster(t, eyes, &eyePic, Rgba{}, scale, cx, cy);
  Raster(t, gem, nullptr, LookOfSkin(skin).second, scale, cx, cy);

  // Backdrop: a deep indigo glow behind the creature, darker at the edges.
  const SkinLook& look = LookOfSkin(skin);
  Picture out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float r = 0, g = 0, b = 0, cover = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const size_t k = static_cast<size_t>(y * kSamples + sy) * t.w + x * kSamples + sx;
          // Empty samples add 0, so r / n is already weighted by coverage: with 12 of 16 samples
          // covered, the backdrop fills the remaining 0.25. Covered colours are at most 1 and the
          // backdrop at most 0.5, so no channel passes 255.
          r += t.rgb[k * 3];
          g += t.rgb[k * 3 + 1];
          b += t.rgb[k * 3 + 2];
          cover += t.cover[k];
        }
      const float n = static_cast<float>(kSamples * kSamples);
      const float dx = (x + 0.5f) / width - 0.5f, dy = (y + 0.5f) / height - 0.45f;
      const float glow = std::max(0.0f, 1.0f - 2.2f * std::sqrt(dx * dx + dy * dy));
      const float br = 0.10f + 0.22f * glow * (0.6f + 0.4f * look.base.r / 255.0f);
      const float bg = 0.09f + 0.16f * glow * (0.6f + 0.4f * look.base.g / 255.0f);
      const float bb = 0.20f + 0.30f * glow * (0.6f + 0.4f * look.base.b / 255.0f);
      const float c = cover / n;
      out.Set(x, y,
              picgen::MakeRgba(static_cast<int>(255 * (r / n + br * (1 - c))), static_cast<int>(255 * (g / n + bg * (1 - c))),
                               static_cast<int>(255 * (b / n + bb * (1 - c)))));
    }
  return out;
}

}  // namespace creature
