// Draws models the way the engine sees them (frame 0, faces culled by their
// winding, vertex normals lit, texture coordinates as a checker) into a PPM
// picture, so generated models can be looked at without the game.
//   modelpreview <out.ppm> <model.mkf|model.mkg>...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/ModelFile.h"

namespace {

const int kCell = 240;

struct Canvas {
  int w, h;
  // Three floats a pixel, rows from the top. Depth starts far behind the models, and a smaller
  // depth is nearer.
  std::vector<float> rgb, depth;
  Canvas(int width, int height) : w(width), h(height), rgb(width * height * 3), depth(width * height, 1e30f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float g = 0.15f + 0.1f * y / h;
        rgb[(y * w + x) * 3 + 0] = g;
        rgb[(y * w + x) * 3 + 1] = g;
        rgb[(y * w + x) * 3 + 2] = g + 0.08f;
      }
  }
};

// A corner after turning and scaling. The view has no perspective, so these values can be
// interpolated linearly across the triangle.
struct Projected {
  float x, y, z;  // screen x, y (pixels, y down), depth
  float light;
  float u, v;
};

// Yaw about y, then pitch about x, both in degrees, as row vectors.
void Turn(float& x, float& y, float& z, float yaw, float pitch) {
  float a = yaw * 3.14159265f / 180, b = pitch * 3.14159265f / 180;
  float x1 = x * std::cos(a) + z * std::sin(a), z1 = -x * std::sin(a) + z * std::cos(a);
  float y2 = y * std::cos(b) - z1 * std::sin(b), z2 = y * std::sin(b) + z1 * std::cos(b);
  x = x1;
  y = y2;
  z = z2;
}

// Bodies of one group must get the same centre and scale, or they would lose their places relative
// to each other; the canvas depth settles which one covers which.
void DrawBody(Canvas& c, const ModelBody& body, int cellX, const float centre[3], float scale) {
  if (body.frames.GetSize() == 0) return;
  const Array<MeshVertex>& verts = body.frames[0].vertices;
  const float light[3] = {-0.5f, 0.7f, -0.5f};
  float ll = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
  for (int i = 0; i < body.faces.GetSize(); ++i) {
    const MeshFace& f = body.faces[i];
    Projected p[3];
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& v = verts[f.index[k]];
      float x = v.x - centre[0], y = v.y - centre[1], z = v.z - centre[2];
      float nx = v.nx, ny = v.ny, nz = v.nz;
      Turn(x, y, z, 35, -25);
      // Normals take the same turn but no centre offset, since they are directions.
      Turn(nx, ny, nz, 35, -25);
      float d = (nx * light[0] + ny * light[1] + nz * light[2]) / ll;
      // Screen y grows downwards, hence the minus. Light runs from 0.2 on a side turned away up to
      // 1, so unlit faces stay visible.
      p[k] = {cellX + kCell / 2 + x * scale, kCell / 2 - y * scale, z, 0.2f + 0.8f * std::max(0.0f, d), f.uv[2 * k],
              f.uv[2 * k + 1]};
    }
    // Front faces run clockwise on screen (y down: positive area here).
    float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    // Also drops triangles seen edge on, whose zero area the weights below would divide by.
    if (area <= 0) continue;
    // Limits the scan to the triangle's bounds, cut to the whole canvas and not to the model's own
    // cell.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    int x1 = std::min(c.w - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    int y1 = std::min(c.h - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // Each weight is the share of the area opposite its corner: at p[0] w0 is 1 and the others
        // are 0. A negative weight means the pixel's centre lies outside.
        float w0 = ((p[1].x - px) * (p[2].y - py) - (p[1].y - py) * (p[2].x - px)) / area;
        float w1 = ((p[2].x - px) * (p[0].y - py) - (p[2].y - py) * (p[0].x - px)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
        // At equal depth the triangle drawn first stays.
        if (z >= c.depth[y * c.w + x]) continue;
        c.depth[y * c.w + x] = z;
        float l = w0 * p[0].light + w1 * p[1].light + w2 * p[2].light;
        float u = w0 * p[0].u + w1 * p[1].u + w2 * p[2].u, v = w0 * p[0].v + w1 * p[1].v + w2 * p[2].v;
        // Eight squares per unit of u and v. floor, unlike a plain cast, keeps the squares the
        // same width across 0.
        bool check = (static_cast<int>(std::floor(u * 8)) + static_cast<int>(std::floor(v * 8))) & 1;
        float base[3] = {check ? 0.95f : 0.55f, check ? 0.8f : 0.6f, check ? 0.45f : 0.9f};
        for (int k = 0; k < 3; ++k) c.rgb[(y * c.w + x) * 3 + k] = base[k] * l;
      }
  }
}

void Extend(const ModelBody& b, float lo[3], float hi[3]) {
  if (b.frames.GetSize() == 0) return;
  for (int a = 0; a < 3; ++a) {
    lo[a] = std::min(lo[a], b.frames[0].min[a]);
    hi[a] = std::max(hi[a], b.frames[0].max[a]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: modelpreview <out.ppm> <model>...\n");
    return 2;
  }
  int count = argc - 2;
  Canvas canvas(kCell * count, kCell);
  for (int m = 0; m < count; ++m) {
    const char* path = argv[m + 2];
    bool group = std::strstr(path, ".mkg") != nullptr;
    ModelGroup g;
    ModelBody single;
    ModelLoadResult r = group ? LoadModelGroupFile(path, 1.0f, g) : LoadModelFile(path, 1.0f, single);
    if (r != MODEL_LOADED) {
      std::fprintf(stderr, "modelpreview: cannot load %s\n", path);
      return 1;
    }
    // An inside-out box that the first body's bounds replace. If no body has a frame, the centre
    // comes out as 0 and size stays 0, so the scale falls back to 1.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    if (group)
      for (int b = 0; b < g.bodies.GetSize(); ++b) Extend(g.bodies[b], lo, hi);
    else
      Extend(single, lo, hi);
    float centre[3], size = 0;
    for (int a = 0; a < 3; ++a) {
      centre[a] = (lo[a] + hi[a]) / 2;
      size = std::max(size, hi[a] - lo[a]);
    }
    // The longest side takes 62 % of the cell, about 149 pixels, which leaves room for the turned
    // model's corners.
    float scale = size > 0 ? kCell * 0.62f / size : 1;
    if (group)
      for (int b = 0; b < g.bodies.GetSize(); ++b) DrawBody(canvas, g.bodies[b], m * kCell, centre, scale);
    else
      DrawBody(canvas, single, m * kCell, centre, scale);
  }
  // Opened only after all models have been drawn, so a failed load leaves an existing picture
  // alone. Binary mode keeps the pixel bytes unaltered.
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", canvas.w, canvas.h);
  for (float v : canvas.rgb) std::fputc(static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
