/*
 * Works on triangle meshes whose faces hold three vertex indices and a texture coordinate per
 * corner, so neighbouring faces can share a vertex and still differ in the picture. Some functions
 * make or reshape geometry, others project texture coordinates from the shape's bounding box at
 * the time of the call. Later moves leave those coordinates alone, so a piece is projected first
 * and then moved and merged. The functions that ask for the box leave a shape untouched when
 * Bounds fails.
 */
#include "tools/world/ModelKit.h"

#include <algorithm>
#include <cmath>

#include "tools/world/Tile.h"

namespace world {

using modelgen::Cross;
using modelgen::Dot;
using modelgen::kPi;
using modelgen::Length;
using modelgen::Normalize;

float Noise3(V3 p, uint32_t seed) {
  // Floor rather than a plain cast, which rounds towards zero: -0.3 falls in cell -1 with fraction
  // 0.7, so the noise runs on smoothly through zero.
  int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y)),
      z0 = static_cast<int>(std::floor(p.z));
  float fx = p.x - x0, fy = p.y - y0, fz = p.z - z0;
  // The curve is flat at 0 and 1, so no crease shows where cells meet.
  auto s = [](float t) { return t * t * (3 - 2 * t); };
  fx = s(fx), fy = s(fy), fz = s(fz);
  auto at = [&](int i, int j, int k) { return Rand01(static_cast<uint32_t>(i), static_cast<uint32_t>(j), static_cast<uint32_t>(k) * 7919u + seed); };
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  float c00 = lerp(at(x0, y0, z0), at(x0 + 1, y0, z0), fx), c10 = lerp(at(x0, y0 + 1, z0), at(x0 + 1, y0 + 1, z0), fx);
  float c01 = lerp(at(x0, y0, z0 + 1), at(x0 + 1, y0, z0 + 1), fx),
        c11 = lerp(at(x0, y0 + 1, z0 + 1), at(x0 + 1, y0 + 1, z0 + 1), fx);
  return lerp(lerp(c00, c10, fy), lerp(c01, c11, fy), fz);
}

Shape Faceted(const Shape& s) {
  Shape out;
  for (const auto& f : s.faces) {
    V3 a = s.verts[f.i[0]].p, b = s.verts[f.i[1]].p, c = s.verts[f.i[2]].p;
    // The cross product's length is twice the triangle's area; faces squeezed to a line or a point
    // have no usable normal and are dropped.
    if (Length(Cross(b - a, c - a)) < 1e-12f) continue;
    out.AddFlatTriangle(a, b, c, UV{f.uv[0], f.uv[1]}, UV{f.uv[2], f.uv[3]}, UV{f.uv[4], f.uv[5]});
  }
  return out;
}

// Scales each vertex along its line from the box centre by 1 - amount to 1 + amount: 0.28 gives
// 0.72 to 1.28. Normals stay as they were; callers that want new ones facet the shape afterwards.
void Roughen(Shape& s, float amount, float frequency, uint32_t seed) {
  V3 lo, hi;
  if (!s.Bounds(&lo, &hi)) return;
  V3 c = (lo + hi) * 0.5f;
  for (auto& v : s.verts) {
    V3 d = v.p - c;
    // The weights add up to 1, which keeps n in 0..1 and the scale within its limits.
    float n = Noise3(d * frequency, seed) * 0.65f + Noise3(d * (frequency * 2.3f), seed + 5) * 0.35f;
    v.p = c + d * (1.0f + amount * (n * 2 - 1));
  }
}

namespace {

UV Into(Region r, float u, float v) { return UV{r.u0 + u * (r.u1 - r.u0), r.v0 + v * (r.v1 - r.v0)}; }
// A flat box has no extent to divide by, so its points take the middle, 0.5.
float Norm(float x, float lo, float hi) { return hi > lo ? (x - lo) / (hi - lo) : 0.5f; }

}  // namespace

void BoxUV(Shape& s, Region r, float tiles) {
  V3 lo, hi;
  if (!s.Bounds(&lo, &hi)) return;
  for (auto& f : s.faces) {
    V3 a = s.verts[f.i[0]].p, b = s.verts[f.i[1]].p, c = s.verts[f.i[2]].p;
    V3 n = Cross(b - a, c - a);
    float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    for (int k = 0; k < 3; ++k) {
      V3 p = s.verts[f.i[k]].p;
      float u, v;
      if (ay >= ax && ay >= az) {
        u = Norm(p.x, lo.x, hi.x), v = Norm(p.z, lo.z, hi.z);
      } else if (ax >= az) {
        u = Norm(p.z, lo.z, hi.z), v = 1 - Norm(p.y, lo.y, hi.y);
      } else {
        u = Norm(p.x, lo.x, hi.x), v = 1 - Norm(p.y, lo.y, hi.y);
      }
      // Wrapping at 1.0001 instead of 1 lets u = 1 stay at the region's right edge; with 1 it
      // would jump to the left one.
      u = std::fmod(u * tiles, 1.0001f);
      UV t = Into(r, u, v);
      f.uv[2 * k] = t.u;
      f.uv[2 * k + 1] = t.v;
    }
  }
}

void CylinderUV(Shape& s, Region r, float turns) {
  V3 lo, hi;
  if (!s.Bounds(&lo, &hi)) return;
  float cx = (lo.x + hi.x) / 2, cz = (lo.z + hi.z) / 2;
  for (auto& f : s.faces) {
    float us[3];
    for (int k = 0; k < 3; ++k) {
      V3 p = s.verts[f.i[k]].p;
      us[k] = (std::atan2(p.z - cz, p.x - cx) / (2 * kPi) + 0.5f);
    }
    // A face across the seam takes the side most of its corners are on.
    float mx = std::max(us[0], std::max(us[1], us[2])), mn = std::min(us[0], std::min(us[1], us[2]));
    // Corners at 0.98, 0.99 and 0.02 spread over more than half a turn, so 0.02 becomes 0.999.
    // Left alone, the face would squeeze nearly the whole picture backwards into its width.
    if (mx - mn > 0.5f)
      for (float& u : us)
        if (u < 0.5f) u = 0.999f;
    for (int k = 0; k < 3; ++k) {
      V3 p = s.verts[f.i[k]].p;
      float u = std::fmod(us[k] * turns, 1.0001f);
      UV t = Into(r, std::min(u, 0.999f), 1 - Norm(p.y, lo.y, hi.y));
      f.uv[2 * k] = t.u;
      f.uv[2 * k + 1] = t.v;
    }
  }
}

void TopUV(Shape& s, Region r) {
  V3 lo, hi;
  if (!s.Bounds(&lo, &hi)) return;
  for (auto& f : s.faces)
    for (int k = 0; k < 3; ++k) {
      V3 p = s.verts[f.i[k]].p;
      UV t = Into(r, Norm(p.x, lo.x, hi.x), Norm(p.z, lo.z, hi.z));
      f.uv[2 * k] = t.u;
      f.uv[2 * k + 1] = t.v;
    }
}

// Adds up the tetrahedra from the origin to each face. In a closed shape the parts outside cancel,
// so its place does not matter; with open edges the sign means little.
double SignedVolume(const Shape& s) {
  double v = 0;
  for (const auto& f : s.faces) {
    V3 a = s.verts[f.i[0]].p, b = s.verts[f.i[1]].p, c = s.verts[f.i[2]].p;
    v += Dot(a, Cross(b, c));
  }
  return v / 6.0;
}

// Judges the shape by its total, so call it on each closed piece before merging: one inward piece
// would be outweighed by the others.
void Outward(Shape& s) {
  if (SignedVolume(s) < 0) modelgen::InvertShape(s);
}

Shape Moved(Shape s, const Mat4& m) {
  modelgen::TransformShape(s, m);
  return s;
}

void Add(Shape& into, const Shape& piece) { modelgen::MergeShape(into, piece); }

// Measured from the y axis over all heights, not from the shape's own middle, which is why FitTo
// centres first.
float FloorRadius(const Shape& s) {
  float r = 0;
  for (const auto& v : s.verts) r = std::max(r, std::sqrt(v.p.x * v.p.x + v.p.z * v.p.z));
  return r;
}

void FitTo(Shape& s, float footprint, float height, float margin) {
  V3 lo, hi;
  if (!s.Bounds(&lo, &hi)) return;
  modelgen::TransformShape(s, Mat4::Translation(-(lo.x + hi.x) / 2, -lo.y, -(lo.z + hi.z) / 2));
  float r = FloorRadius(s), h = hi.y - lo.y;
  // x and z share one factor, so round things stay round while the height stretches on its own. A
  // radius of 2 with footprint 1 and margin 0.97 gives 0.485; a zero extent keeps scale 1.
  float kx = r > 0 ? footprint * margin / r : 1, ky = h > 0 ? height * margin / h : 1;
  modelgen::TransformShape(s, Mat4::Scaling(kx, ky, kx));
}

// Needs at least two points, neighbours apart from each other. It lays a ring of vertices at each
// point, joins the rings, closes the ends and then corrects the winding.
Shape MakeTube(const std::vector<TubePoint>& pts, int sides) {
  Shape s;
  std::vector<std::vector<uint32_t>> rings;
  V3 prevSide(1, 0, 0);
  for (size_t i = 0; i < pts.size(); ++i) {
    V3 dir = Normalize(i + 1 < pts.size() ? pts[i + 1].p - pts[i].p : pts[i].p - pts[i - 1].p);
    if (i > 0 && i + 1 < pts.size()) dir = Normalize(Normalize(pts[i + 1].p - pts[i].p) + Normalize(pts[i].p - pts[i - 1].p));
    // This is the previous side with its part along dir removed. Carrying it from ring to ring
    // keeps the tube from twisting at bends.
    V3 side = Normalize(Cross(dir, Cross(prevSide, dir)));
    if (Length(side) < 0.5f) side = Normalize(Cross(dir, V3(0, 0, 1)));
    prevSide = side;
    V3 other = Cross(dir, side);
    std::vector<uint32_t> ring;
    // The last vertex repeats the first one's place, so the faces can use k + 1 without wrapping
    // round.
    for (int k = 0; k <= sides; ++k) {
      float a = 2 * kPi * k / sides;
      V3 n = side * std::cos(a) + other * std::sin(a);
      ring.push_back(s.AddVertex(pts[i].p + n * pts[i].r, n));
    }
    rings.push_back(ring);
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int k = 0; k < sides; ++k) {
      uint32_t a = rings[i][k], b = rings[i][k + 1], c = rings[i + 1][k + 1], d = rings[i + 1][k];
      float v0 = static_cast<float>(i) / (rings.size() - 1), v1 = static_cast<float>(i + 1) / (rings.size() - 1);
      float u0 = static_cast<float>(k) / sides, u1 = static_cast<float>(k + 1) / sides;
      s.AddFace(a, b, c, UV{u0, v0}, UV{u1, v0}, UV{u1, v1});
      s.AddFace(a, c, d, UV{u0, v0}, UV{u1, v1}, UV{u0, v1});
    }
  // Caps: fans at both ends.
  for (int end = 0; end < 2; ++end) {
    const auto& ring = end == 0 ? rings.front() : rings.back();
    const TubePoint& tp = end == 0 ? pts.front() : pts.back();
    V3 dir = end == 0 ? Normalize(pts[0].p - pts[1].p) : Normalize(pts.back().p - pts[pts.size() - 2].p);
    uint32_t c = s.AddVertex(tp.p, dir);
    for (int k = 0; k < sides; ++k) s.AddFace(c, ring[k], ring[k + 1], UV{0.5f, 0.5f}, UV{0, 0}, UV{1, 0});
  }
  // Keep the side faces' winding as the surface's outward normals ask.
  Shape fixed;
  // The vertices are copied unchanged, so the faces' indices stay valid. A face whose normal
  // disagrees with its corners' normals is turned; on a cap the centre's normal along the tube
  // decides.
  fixed.verts = s.verts;
  for (auto f : s.faces) {
    V3 a = s.verts[f.i[0]].p, b = s.verts[f.i[1]].p, cc = s.verts[f.i[2]].p;
    V3 fn = Cross(b - a, cc - a);
    V3 avg = s.verts[f.i[0]].n + s.verts[f.i[1]].n + s.verts[f.i[2]].n;
    if (Length(fn) < 1e-14f) continue;
    if (Dot(fn, avg) < 0) {
      std::swap(f.i[1], f.i[2]);
      // The texture coordinates of corners 1 and 2 change places with their vertices, or the
      // picture would shear.
      std::swap(f.uv[2], f.uv[4]);
      std::swap(f.uv[3], f.uv[5]);
    }
    fixed.faces.push_back(f);
  }
  return fixed;
}

}  // namespace world
