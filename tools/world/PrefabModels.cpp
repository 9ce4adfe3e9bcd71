/*
 * Builds the mesh for a catalogue row: the id picks a builder, the row's picture gives the regions
 * for its texture coordinates, and the result is fitted to the row's size. Builders put a model
 * together from small closed pieces. A piece is turned outwards, faceted and projected where it
 * needs that, and only then moved and added, because the volume test and the projections look at
 * the piece alone. Matrix products read in order of use, the turn before the shift. Seeds are
 * fixed numbers, so a row gives the same model each time.
 */
#include "tools/world/PrefabModels.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/world/ModelKit.h"
#include "tools/world/PrefabPictures.h"
#include "tools/world/Tile.h"

namespace world {

using modelgen::kPi;
using modelgen::MakeBox;
using modelgen::MakeCone;
using modelgen::MakeCylinder;
using modelgen::MakeExtrusion;
using modelgen::MakeLathe;
using modelgen::MakeSphere;
using modelgen::MakeTorus;
using modelgen::P2;

namespace {

Mat4 At(float x, float y, float z) { return Mat4::Translation(x, y, z); }
// The rotation matrices take degrees, while the angles worked out with sine and cosine here are in
// radians.
float Deg(float rad) { return rad * 180.0f / kPi; }

// The noise works on a unit sphere before the stretch, so a flat rock gets flattened bumps too.
// Faceting follows both, so the flat normals fit the final form, and the projection uses the final
// box.
Shape Rock(float rx, float ry, float rz, uint32_t seed, Region r = kWhole, float rough = 0.28f) {
  Shape s = MakeSphere(1.0f, 12, 8);
  Roughen(s, rough, 1.6f, seed);
  s = Moved(s, Mat4::Scaling(rx, ry, rz));
  s = Faceted(s);
  BoxUV(s, r);
  return s;
}

// One painted block of a stone picture (three across, four rows, the even
// rows' joints at thirds) for a block of masonry.
Region OnePaintedBlock(uint32_t seed) {
  // Only rows 0 and 2 are drawn, the ones whose joints lie at thirds. Column 1 with row 2 gives u
  // from 1/3 to 2/3 and v from 0.5 to 0.75, one whole stone.
  int col = static_cast<int>(Hash(seed, 3) % 3), row = 2 * static_cast<int>(Hash(seed, 4) % 2);
  return Region{col / 3.0f, row / 4.0f, (col + 1) / 3.0f, (row + 1) / 4.0f};
}

Shape Block(float sx, float sy, float sz, Region r, uint32_t seed, float chip = 0.0f) {
  Shape s = MakeBox(sx, sy, sz);
  if (chip > 0) {
    // Worn corners: each corner pulled in by its own amount.
    for (auto& v : s.verts) {
      float k = Rand01(static_cast<uint32_t>(v.p.x * 1000 + 7), static_cast<uint32_t>(v.p.y * 1000 + 7),
                       static_cast<uint32_t>(v.p.z * 1000 + 7) + seed);
      // Pulls towards the origin, the middle of the box, so this has to happen before the block is
      // moved. A chip of 0.08 leaves a corner at least 92% of its distance.
      v.p = v.p * (1.0f - chip * k);
    }
    s = Faceted(s);
  }
  BoxUV(s, r);
  return s;
}

// A crystal: a hexagonal prism with a pointed top, its base below y = 0.
Shape Crystal(float radius, float height, Region r) {
  // The profile runs from the tip down to the foot as radius and height. For height 0.8 the
  // shoulder is at 0.576 and the foot at -0.16, deep enough to stay buried when the crystal is
  // tilted. The bands between repeated points have no area, and Faceted drops such faces.
  std::vector<P2> profile = {{0, height}, {radius, height * 0.72f}, {radius, height * 0.72f}, {radius * 0.85f, -0.2f * height},
                             {radius * 0.85f, -0.2f * height}, {0, -0.2f * height}};
  Shape s = MakeLathe(profile, 6);
  Outward(s);
  s = Faceted(s);
  CylinderUV(s, r, 1);
  return s;
}

// The profile must close the solid, by ending on the axis at both ends or by returning to its
// first point; otherwise the volume test in Outward has no sound sign to go by.
Shape Lathe(const std::vector<P2>& profile, int slices, Region r, bool cylinderUV = true) {
  Shape s = MakeLathe(profile, slices);
  Outward(s);
  if (cylinderUV)
    CylinderUV(s, r);
  else
    TopUV(s, r);
  return s;
}

// The cylinder is centred on the origin, so callers lift it by half its height to stand it on
// something.
Shape Cylinder(float radius, float height, int slices, Region r) {
  Shape s = MakeCylinder(radius, height, slices);
  Outward(s);
  CylinderUV(s, r);
  return s;
}

Shape Cone(float radius, float height, int slices, Region r) {
  Shape s = MakeCone(radius, height, slices);
  Outward(s);
  CylinderUV(s, r);
  return s;
}

// A blob of foliage: a roughened sphere, faceted.
Shape Foliage(float r, uint32_t seed, Region reg, float rough = 0.22f) {
  // The sphere has its real size here, unlike in Rock. With r = 0.24 the coarser noise is sampled
  // only about 0.53 to either side of the centre, which gives a few broad lumps instead of a
  // rugged surface.
  Shape s = MakeSphere(r, 12, 8);
  Roughen(s, rough, 2.2f, seed);
  s = Faceted(s);
  BoxUV(s, reg);
  return s;
}

// A layered fir: trunk and `layers` drooping cones.
Shape Fir(const PictureLayout& p, uint32_t seed, int layers) {
  // The trunk is only 0.3 high and ends inside the lowest cone, which reaches from 0.16 to 0.46.
  Shape t = Cylinder(0.035f, 0.3f, 8, p.bark);
  t = Moved(t, At(0, 0.15f, 0));
  for (int i = 0; i < layers; ++i) {
    // With four layers f is 0, 0.25, 0.5 and 0.75, so the radius shrinks from 0.26 to about 0.12
    // and the cone height from 0.3 to about 0.22.
    float f = static_cast<float>(i) / layers;
    float radius = 0.26f * (1 - 0.7f * f), h = 0.3f * (1 - 0.35f * f);
    Shape c = MakeCone(radius, h, 10);
    Outward(c);
    // Ragged hem: the base ring's points drawn in and out.
    for (auto& v : c.verts)
      if (v.p.y < -h / 2 + 1e-4f && (v.p.x * v.p.x + v.p.z * v.p.z) > 1e-6f) {
        float a = std::atan2(v.p.z, v.p.x);
        // The factor runs from 0.80 to 1.04 in five waves around the hem. A whole number of waves
        // makes points at the same place on the seam move alike, and seed and layer only shift the
        // phase.
        float k = 1.0f + 0.12f * std::sin(a * 5 + seed + i) - 0.08f;
        v.p.x *= k, v.p.z *= k;
        // The same wave lowers the points by up to 0.025, so those standing out furthest also hang
        // lowest.
        v.p.y -= 0.025f * (0.5f + 0.5f * std::sin(a * 5 + seed + i));
      }
    c = Faceted(c);
    BoxUV(c, p.leaves);
    // h / 2 lifts the centred cone onto its base height. Layer 1 starts at about 0.37, below layer
    // 0's top at 0.46, so no trunk shows between them; the 37 degree steps keep the hems from
    // lining up.
    Add(t, Moved(c, Mat4::RotationY(i * 37.0f) * At(0, 0.16f + 0.22f * i * (1 - 0.15f * f) + h / 2, 0)));
  }
  return t;
}

Shape Pine(const PictureLayout& p) { return Fir(p, 3, 4); }

Shape RoundTree(const PictureLayout& p) {
  Shape t = MakeTube({{{0, -0.02f, 0}, 0.05f}, {{0.01f, 0.2f, 0}, 0.04f}, {{-0.01f, 0.4f, 0.01f}, 0.035f}}, 8);
  CylinderUV(t, p.bark);
  Add(t, Foliage(0.22f, 1, p.leaves));
  t = Moved(t, Mat4::Identity());
  Shape crown;
  // Each blob has its own seed and its own projection before it joins the crown, so the lumps
  // differ and each shows the whole leaf region.
  Add(crown, Moved(Foliage(0.24f, 11, p.leaves), At(0, 0.55f, 0)));
  Add(crown, Moved(Foliage(0.17f, 12, p.leaves), At(0.16f, 0.47f, 0.05f)));
  Add(crown, Moved(Foliage(0.16f, 13, p.leaves), At(-0.13f, 0.49f, -0.09f)));
  Add(crown, Moved(Foliage(0.15f, 14, p.leaves), At(0.02f, 0.72f, 0.02f)));
  // The trunk starts a little below the ground and ends at 0.45, inside the main blob centred at
  // 0.55, so its upper cap is hidden.
  Shape out = MakeTube({{{0, -0.02f, 0}, 0.05f}, {{0.01f, 0.2f, 0}, 0.04f}, {{-0.01f, 0.45f, 0.01f}, 0.035f}}, 8);
  CylinderUV(out, p.bark);
  Add(out, crown);
  return out;
}

// A double-sided leaf blade along +x, drooping.
Shape Frond(float length, float width, Region r) {
  Shape s;
  const int n = 8;
  std::vector<V3> mid, left, right;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    // The droop grows with the square of t: a frond 0.36 long leaves its root level and ends 0.126
    // lower.
    float x = length * t, y = -0.35f * length * t * t;
    // The sine reaches zero at t = 0.91 and the limit holds it there, so the blade closes to a
    // point and its edges do not cross over near the tip.
    float w = width * std::sin(kPi * std::min(1.0f, t * 1.1f)) * (1 - 0.3f * t);
    // The midrib lies 0.02 above both edges, which folds the blade into a shallow roof.
    mid.push_back({x, y + 0.01f, 0});
    left.push_back({x, y - 0.01f, w});
    right.push_back({x, y - 0.01f, -w});
  }
  for (int i = 0; i < n; ++i) {
    float v0 = static_cast<float>(i) / n, v1 = static_cast<float>(i + 1) / n;
    auto uv = [&](float across, float along) {
      return UV{r.u0 + (r.u1 - r.u0) * across, r.v0 + (r.v1 - r.v0) * along};
    };
    for (int side = 0; side < 2; ++side) {
      const auto& e = side == 0 ? left : right;
      float ue = side == 0 ? 0.0f : 1.0f;
      // One strip between midrib and edge is two triangles, each added in both windings with its
      // own corners. That makes eight triangles a step and 64 a frond. The blade encloses nothing,
      // so Outward has no place here.
      V3 a = mid[i], b = mid[i + 1], c = e[i + 1], d = e[i];
      // Both faces, so the blade shows from above and below.
      s.AddFlatTriangle(a, b, c, uv(0.5f, v0), uv(0.5f, v1), uv(ue, v1));
      s.AddFlatTriangle(a, c, b, uv(0.5f, v0), uv(ue, v1), uv(0.5f, v1));
      s.AddFlatTriangle(a, c, d, uv(0.5f, v0), uv(ue, v1), uv(ue, v0));
      s.AddFlatTriangle(a, d, c, uv(0.5f, v0), uv(ue, v0), uv(ue, v1));
    }
  }
  return s;
}

Shape Palm(const PictureLayout& p) {
  std::vector<TubePoint> trunk;
  for (int i = 0; i <= 8; ++i) {
    float t = i / 8.0f;
    // The lean grows with t squared, so the trunk leaves the ground upright and bends towards +x
    // as it rises; its radius falls from 0.045 to about 0.029.
    trunk.push_back({{0.12f * t * t, 0.75f * t - 0.02f, 0.02f * t}, 0.045f * (1 - 0.35f * t)});
  }
  Shape s = MakeTube(trunk, 8);
  CylinderUV(s, p.bark);
  // Faceting may follow the projection, because it copies the texture coordinates corner by
  // corner.
  s = Faceted(s);
  V3 top = trunk.back().p;
  for (int i = 0; i < 7; ++i) {
    float yaw = i * 360.0f / 7 + 10;
    // Fronds alternate between raised and lowered. Seven is odd, so the first and the last, which
    // are neighbours, are both lowered.
    float lift = (i % 2) ? 15.0f : -5.0f;
    // The frond is tilted about its root while it still lies along +x, then turned to its yaw and
    // carried to the trunk's top. Turning first would make the tilt a sideways roll for most
    // fronds.
    Add(s, Moved(Frond(0.36f, 0.07f, p.leaves), Mat4::RotationZ(lift) * Mat4::RotationY(yaw) * At(top.x, top.y, top.z)));
  }
  for (int i = 0; i < 3; ++i) {
    float a = 2 * kPi * i / 3;
    Shape nut = MakeSphere(0.028f, 8, 6);
    BoxUV(nut, p.extra);
    Add(s, Moved(nut, At(top.x + 0.04f * std::cos(a), top.y - 0.04f, top.z + 0.04f * std::sin(a))));
  }
  return s;
}

Shape DeadTree(const PictureLayout& p) {
  Shape s = MakeTube({{{0, -0.02f, 0}, 0.06f}, {{0.02f, 0.3f, 0}, 0.045f}, {{-0.02f, 0.6f, 0.02f}, 0.03f}, {{0.0f, 0.8f, 0}, 0.012f}}, 8);
  struct Br {
    float y, yaw, len, up;
  };
  const Br branches[] = {{0.32f, 20, 0.25f, 0.5f}, {0.42f, 150, 0.22f, 0.7f}, {0.55f, 260, 0.18f, 0.6f}, {0.65f, 80, 0.14f, 0.9f}};
  for (const Br& b : branches) {
    float a = b.yaw * kPi / 180;
    // The horizontal part of d has length 1, so len is the horizontal reach and up the rise per
    // unit of it.
    V3 d(std::cos(a), b.up, std::sin(a));
    V3 o(0, b.y, 0);
    // The extra 0.05 goes to the end point only, which bends the branch upwards halfway. The first
    // branch ends at 0.32 + 0.125 + 0.05 = 0.495.
    V3 m = o + d * (b.len * 0.5f), e = o + d * b.len + V3(0, 0.05f, 0);
    Add(s, MakeTube({{o, 0.025f}, {m, 0.016f}, {e, 0.006f}}, 6));
  }
  s = Faceted(s);
  // Projected once trunk and branches are one shape, so the picture runs over all of them together
  // and replaces the coordinates MakeTube gave.
  CylinderUV(s, kWhole, 2);
  (void)p;
  return s;
}

Shape Bush(const PictureLayout& p, bool flowers) {
  Shape s;
  const float pos[][4] = {{0, 0.1f, 0, 0.13f}, {0.1f, 0.07f, 0.04f, 0.1f}, {-0.09f, 0.07f, 0.05f, 0.1f},
                          {0.02f, 0.07f, -0.1f, 0.1f}, {-0.04f, 0.15f, -0.03f, 0.09f}};
  int i = 0;
  for (const auto& b : pos) Add(s, Moved(Foliage(b[3], 40 + i++, p.leaves, 0.3f), At(b[0], b[1], b[2])));
  if (flowers) {
    for (int k = 0; k < 14; ++k) {
      // Steps of 2.39996 radians, the golden angle, spread the flowers around the bush without
      // visible rows.
      float a = k * 2.39996f, r = 0.05f + 0.09f * Rand01(k, 5);
      // A dome that falls away from the middle: y is about 0.195 at r = 0.05 and 0.155 at r =
      // 0.14. r stays below 0.14, so the root's argument stays positive.
      float y = 0.1f + 0.1f * std::sqrt(1 - (r / 0.15f) * (r / 0.15f) * 0.8f);
      Shape f = MakeSphere(0.022f, 6, 4);
      f = Faceted(f);
      BoxUV(f, p.extra);
      Add(s, Moved(f, At(r * std::cos(a), y + 0.04f, r * std::sin(a))));
    }
  }
  return s;
}

Shape RuinWall(const PictureLayout& p) {
  // Courses of blocks with the top broken away towards one end.
  Shape s;
  const int courses = 5, per = 6;
  const float bw = 0.13f, bh = 0.075f, depth = 0.11f;
  for (int c = 0; c < courses; ++c)
    for (int i = 0; i < per; ++i) {
      // Odd courses sit half a block further right, so upright joints do not run through from
      // course to course.
      float x = -per * bw / 2 + (i + 0.5f + (c % 2) * 0.5f) * bw;
      if (x > per * bw / 2) continue;
      // The wall has fallen from the right: fewer courses there.
      int standing = courses - static_cast<int>(std::max(0.0f, (x + 0.1f) * 6.5f)) + static_cast<int>(Rand01(i, c, 3) * 1.6f);
      if (c >= standing) continue;
      // A block fills 86 to 94% of its pitch and 95% of its course height; what is left shows as
      // joints.
      float w = bw * (0.94f - 0.08f * Rand01(i, c, 4));
      Add(s, Moved(Block(w, bh * 0.95f, depth * (0.92f + 0.1f * Rand01(i, c)), OnePaintedBlock(i * 31 + c), i * 31 + c, 0.08f),
                   At(x, bh * (c + 0.5f), 0.01f * (Rand01(i, c, 5) - 0.5f))));
    }
  // A fallen block. Its centre lies at half its height, so it rests on the ground, apart from the
  // slight tilt.
  Add(s, Moved(Block(0.11f, 0.07f, 0.09f, OnePaintedBlock(91), 91, 0.12f), Mat4::RotationY(25) * Mat4::RotationZ(8) * At(0.3f, 0.035f, 0.13f)));
  Add(s, Moved(Block(0.09f, 0.06f, 0.08f, OnePaintedBlock(92), 92, 0.12f), Mat4::RotationY(-40) * At(0.18f, 0.03f, -0.14f)));
  return s;
}

Shape RuinArch(const PictureLayout& p) {
  Shape s;
  const float px = 0.26f, bh = 0.085f;
  for (int side = -1; side <= 1; side += 2) {
    // The left pillar has six courses and carries the remains of the arch; the right one has
    // broken off after four.
    int courses = side < 0 ? 6 : 4;
    for (int c = 0; c < courses; ++c)
      Add(s, Moved(Block(0.13f - 0.01f * (c % 2), bh * 0.95f, 0.13f, OnePaintedBlock(c * 7 + side + 10), c * 7 + side + 10, 0.08f),
                   Mat4::RotationY(6.0f * (Rand01(c, side + 2) - 0.5f)) * At(side * px, bh * (c + 0.5f), 0)));
  }
  // The surviving half of the arch, voussoirs springing from the left pillar.
  const float cy = 6 * bh - 0.02f, r = px;
  for (int i = 0; i < 4; ++i) {
    // Each stone takes 20 degrees, which would make nine for a half circle. These four sit at 170,
    // 150, 130 and 110 degrees and stop short of the crown at 90.
    float a = kPi - (i + 0.5f) * (kPi / 9);
    float x = r * std::cos(a) * 0.9f, y = cy + r * std::sin(a) * 0.55f;
    // The turn points a stone's height away from the arch's middle: none at the crown, 80 degrees
    // for the first stone.
    Add(s, Moved(Block(0.1f, 0.075f, 0.12f, OnePaintedBlock(50 + i), 50 + i, 0.08f), Mat4::RotationZ(Deg(a) - 90) * At(x, y, 0)));
  }
  Add(s, Moved(Block(0.1f, 0.07f, 0.11f, OnePaintedBlock(60), 60, 0.12f), Mat4::RotationY(30) * Mat4::RotationZ(12) * At(0.08f, 0.035f, 0.12f)));
  return s;
}

// A fluted shaft: radius r with `flutes` grooves, from y0 to y1.
Shape FlutedShaft(float r, float y0, float y1, int flutes, uint32_t breakSeed, Region reg) {
  Shape s;
  // Four columns of points per flute sample the groove at its ridge, its middle and halfway
  // between on both sides.
  const int around = flutes * 4, rows = 10;
  std::vector<std::vector<uint32_t>> grid;
  for (int j = 0; j <= rows; ++j) {
    std::vector<uint32_t> row;
    float t = static_cast<float>(j) / rows;
    for (int k = 0; k <= around; ++k) {
      // The remainder gives the last column exactly the first one's angle, so the seam closes
      // without a rounding gap.
      float a = 2 * kPi * (k % around) / around;
      // The shaft narrows by 10% towards the top. Across one flute the four factors are 1, 0.95,
      // 0.94 and 0.95: the root makes the ridges narrow and the grooves broad.
      float rr = r * (1 - 0.1f * t) * (1 - 0.06f * std::pow(std::fabs(std::sin(a * flutes / 2)), 0.5f));
      float y = y0 + (y1 - y0) * t;
      // Only the top row is lowered, and a seed of 0 means an unbroken top. The noise is read
      // along a circle, so the broken edge meets itself after a full turn.
      if (j == rows && breakSeed) y -= (y1 - y0) * 0.18f * Noise3(V3(std::cos(a) * 3, std::sin(a) * 3, 0), breakSeed);
      row.push_back(s.AddVertex(V3(rr * std::cos(a), y, rr * std::sin(a)), V3(std::cos(a), 0, std::sin(a))));
    }
    grid.push_back(row);
  }
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < around; ++k) {
      uint32_t a = grid[j][k], b = grid[j][k + 1], c = grid[j + 1][k + 1], d = grid[j + 1][k];
      // The empty texture coordinates are filled by CylinderUV at the end, once the outline is
      // final.
      s.AddFace(a, c, b, {}, {}, {});
      s.AddFace(a, d, c, {}, {}, {});
    }
  // Caps: the bottom and the (broken) top.
  for (int end = 0; end < 2; ++end) {
    const auto& ring = grid[end == 0 ? 0 : rows];
    V3 c(0, 0, 0);
    // The middle of the ring's own points, so the cap also fits a broken, uneven top. The repeated
    // last column is left out, or it would count twice.
    for (int k = 0; k < around; ++k) c = c + s.verts[ring[k]].p;
    c = c * (1.0f / around);
    // The two caps wind in opposite directions to agree with the sides. Outward can only flip the
    // shaft as a whole and would not repair a single cap.
    uint32_t ci = s.AddVertex(c, V3(0, end == 0 ? -1.0f : 1.0f, 0));
    for (int k = 0; k < around; ++k)
      if (end == 0)
        s.AddFace(ci, ring[k], ring[k + 1], {}, {}, {});
      else
        s.AddFace(ci, ring[k + 1], ring[k], {}, {}, {});
  }
  Outward(s);
  Shape f = Faceted(s);
  CylinderUV(f, reg, 2);
  return f;
}

Shape Column(const PictureLayout& p, bool broken) {
  Shape s;
  // The parts stack without gaps: slab to 0.05, base to 0.1, shaft to 0.7, capital to 0.76 and top
  // slab to 0.8. Change one height and those above it must move too.
  Add(s, Moved(Block(0.2f, 0.05f, 0.2f, p.main, 1), At(0, 0.025f, 0)));
  Add(s, Moved(Lathe({{0, 0.05f}, {0.075f, 0.05f}, {0.09f, 0.03f}, {0.09f, 0.0f}, {0, 0.0f}}, 20, p.main), At(0, 0.05f, 0)));
  if (!broken) {
    Add(s, FlutedShaft(0.065f, 0.1f, 0.7f, 12, 0, p.main));
    Add(s, Moved(Lathe({{0, 0.06f}, {0.09f, 0.06f}, {0.09f, 0.04f}, {0.06f, 0.0f}, {0, 0.0f}}, 20, p.main), At(0, 0.7f, 0)));
    Add(s, Moved(Block(0.2f, 0.04f, 0.2f, p.main, 2), At(0, 0.78f, 0)));
  } else {
    // The broken shaft stops at 0.45 and carries nothing, so its uneven top stays in view.
    Add(s, FlutedShaft(0.065f, 0.1f, 0.45f, 12, 77, p.main));
  }
  return s;
}

Shape Mushroom(const PictureLayout& p, float capR, float stemH, float tilt, uint32_t seed) {
  Shape stem = Lathe({{0, stemH}, {capR * 0.3f, stemH}, {capR * 0.26f, stemH * 0.5f}, {capR * 0.36f, 0.0f}, {0, 0.0f}}, 12, p.extra);
  std::vector<P2> cap;
  for (int i = 0; i <= 6; ++i) {
    float a = (kPi / 2) * i / 6;
    // A quarter of an ellipse from the top, 0.6 capR high, out to the rim at capR. The three
    // points added after the loop lead back under the cap to the axis and close it.
    cap.push_back({capR * std::sin(a), capR * 0.6f * std::cos(a)});
  }
  cap.push_back({capR * 0.95f, -capR * 0.08f});
  cap.push_back({capR * 0.3f, -capR * 0.12f});
  cap.push_back({0, -capR * 0.12f});
  Shape c = MakeLathe(cap, 16);
  Outward(c);
  // Projected before the roughening, so the cap's picture stays even and moves with the surface.
  TopUV(c, p.main);
  Roughen(c, 0.05f, 6, seed);
  // The cap's underside lies 0.12 capR below the stem's top, so the stem ends inside the cap.
  Add(stem, Moved(c, At(0, stemH, 0)));
  // The mushroom tilts about its foot and is then turned by 47 degrees per seed, so the ones in a
  // group lean in different directions.
  return Moved(stem, Mat4::RotationZ(tilt) * Mat4::RotationY(seed * 47.0f));
}

Shape Totem(const PictureLayout& p) {
  // Three carved blocks, their front (-z in the picture's face) a carved face.
  Shape s;
  const float w = 0.2f, h = 0.2f;
  for (int i = 0; i < 3; ++i) {
    Shape b = MakeBox(w * (1 - 0.06f * i), h, w * 0.9f);
    // Front and back take a face each, the sides plain carving.
    Region face{0.0f, (2 - i) / 3.0f, 0.5f, (3 - i) / 3.0f};
    // The lowest block takes the bottom third of the picture and the highest the top third, the
    // carved face from the left half and the plain carving from the right.
    Region side{0.5f, (2 - i) / 3.0f, 1.0f, (3 - i) / 3.0f};
    // All six sides get the plain carving first; the loop below then overwrites those facing along
    // z.
    BoxUV(b, side);
    V3 lo, hi;
    b.Bounds(&lo, &hi);
    for (auto& f : b.faces) {
      V3 a = b.verts[f.i[0]].p, c1 = b.verts[f.i[1]].p, c2 = b.verts[f.i[2]].p;
      V3 n = modelgen::Cross(c1 - a, c2 - a);
      if (std::fabs(n.z) > std::fabs(n.x) && std::fabs(n.z) > std::fabs(n.y))
        for (int k = 0; k < 3; ++k) {
          V3 q = b.verts[f.i[k]].p;
          float u = (q.x - lo.x) / (hi.x - lo.x);
          // Seen from behind, x runs the other way, so u is reversed and the face is not mirrored
          // there.
          if (n.z > 0) u = 1 - u;
          f.uv[2 * k] = face.u0 + u * (face.u1 - face.u0);
          f.uv[2 * k + 1] = face.v0 + (1 - (q.y - lo.y) / (hi.y - lo.y)) * (face.v1 - face.v0);
        }
    }
    Add(s, Moved(b, At(0, h * (i + 0.5f), 0)));
  }
  // Wings and a beak on top.
  for (int side = -1; side <= 1; side += 2) {
    Shape wing = MakeExtrusion({{0, 0}, {0.2f, 0.06f}, {0.22f, 0.12f}, {0.05f, 0.1f}}, -0.025f, 0.025f);
    wing = Moved(wing, Mat4::RotationX(-90));
    Outward(wing);
    BoxUV(wing, Region{0.5f, 0.0f, 1.0f, 0.33f});
    // Mirrored after the projection, so both wings show the same piece of the picture.
    if (side < 0) wing = Moved(wing, Mat4::Scaling(-1, 1, 1));
    Add(s, Moved(wing, At(side * 0.08f, 0.5f, 0)));
  }
  Shape beak = MakeCone(0.04f, 0.1f, 6);
  Outward(beak);
  BoxUV(beak, Region{0.5f, 0.0f, 1.0f, 0.33f});
  // The quarter turn points the cone along -z. It reaches from -0.05 to -0.15 and the top block's
  // front is near -0.09, so its base is buried.
  Add(s, Moved(beak, Mat4::RotationX(-90) * At(0, 0.52f, -0.1f)));
  return s;
}

Shape Fence(const PictureLayout& p) {
  Shape s;
  for (int i = 0; i < 4; ++i) {
    float x = -0.36f + i * 0.24f;
    Shape post = Block(0.035f, 0.22f, 0.035f, p.main, i, 0.1f);
    Add(s, Moved(post, Mat4::RotationY(8.0f * (Rand01(i, 3) - 0.5f)) * At(x, 0.11f, 0)));
    Shape top = Cone(0.026f, 0.03f, 4, p.main);
    // A four-sided cone has its corners on the axes; the 45 degree turn brings them over the
    // corners of the square post. The cone's base is at 0.22, where the post ends.
    Add(s, Moved(top, Mat4::RotationY(45) * At(x, 0.235f, 0)));
  }
  for (int k = 0; k < 2; ++k) {
    Shape rail = Block(0.76f, 0.03f, 0.016f, p.main, 10 + k, 0.02f);
    // The rails sit at z = 0.025, just touching the front of the posts, and slope slightly in
    // opposite directions.
    Add(s, Moved(rail, Mat4::RotationZ(k ? 1.5f : -1.0f) * At(0, 0.08f + 0.09f * k, 0.025f)));
  }
  return s;
}

Shape Lantern(const PictureLayout& p) {
  Shape s = Cylinder(0.02f, 0.34f, 8, p.main);
  s = Moved(s, At(0, 0.17f, 0));
  Add(s, Moved(Lathe({{0, 0.03f}, {0.06f, 0.03f}, {0.07f, 0.0f}, {0, 0.0f}}, 10, p.main), At(0, 0, 0)));
  // The lamp: a glowing box in a frame, a roof and a ring.
  Add(s, Moved(Block(0.08f, 0.01f, 0.08f, p.main, 3), At(0, 0.345f, 0)));
  Shape glass = MakeBox(0.065f, 0.09f, 0.065f);
  BoxUV(glass, p.extra);
  Add(s, Moved(glass, At(0, 0.395f, 0)));
  for (int i = 0; i < 4; ++i) {
    float a = kPi / 4 + i * kPi / 2;
    // 0.046 along the diagonal is 0.0325 in x and in z, half the width of the glass, so each bar
    // stands on a corner of it.
    Add(s, Moved(Block(0.012f, 0.1f, 0.012f, p.main, 5 + i), At(0.046f * std::cos(a), 0.395f, 0.046f * std::sin(a))));
  }
  Shape roof = Cone(0.075f, 0.06f, 4, p.main);
  Add(s, Moved(roof, Mat4::RotationY(45) * At(0, 0.47f, 0)));
  Shape knob = MakeSphere(0.012f, 6, 4);
  BoxUV(knob, p.main);
  Add(s, Moved(knob, At(0, 0.505f, 0)));
  return s;
}

Shape IceSpike(const PictureLayout& p) {
  Shape s;
  // Each row is x, z, radius, height and tilt in degrees.
  const float spikes[][5] = {{0, 0, 0.07f, 0.55f, 0}, {0.08f, 0.03f, 0.045f, 0.32f, 14},  {-0.07f, 0.05f, 0.04f, 0.28f, -12},
                             {0.02f, -0.09f, 0.04f, 0.3f, 10}, {-0.04f, -0.06f, 0.03f, 0.2f, -18}};
  int i = 0;
  for (const auto& k : spikes) {
    Shape c = MakeCone(k[2], k[3], 5);
    Outward(c);
    Roughen(c, 0.08f, 8, 200 + i++);
    c = Faceted(c);
    CylinderUV(c, p.main);
    // The cone turns about its own middle and is then lifted by half its height less 0.02, which
    // leaves its foot slightly in the ground.
    Add(s, Moved(c, Mat4::RotationZ(k[4]) * Mat4::RotationX(k[4] * 0.5f) * At(k[0], k[3] / 2 - 0.02f, k[1])));
  }
  return s;
}

// A ribbed upright capsule for the cactus.
Shape Ribbed(float r, float h) {
  std::vector<P2> prof;
  for (int i = 0; i <= 5; ++i) {
    float a = (kPi / 2) * i / 5;
    // A quarter circle of radius r whose top is exactly at h; the two points after the loop add
    // the straight side and the flat bottom.
    prof.push_back({r * std::sin(a), h - r + r * std::cos(a)});
  }
  prof.push_back({r, 0});
  prof.push_back({0, 0});
  Shape s = MakeLathe(prof, 16);
  Outward(s);
  for (auto& v : s.verts) {
    float a = std::atan2(v.p.z, v.p.x);
    // The radius swings between 0.88 and 1 of its size in eight waves. MakeLathe's 16 slices give
    // each wave two columns of points, so changing one number means changing the other.
    float k = 1.0f - 0.12f * (0.5f + 0.5f * std::cos(a * 8));
    v.p.x *= k, v.p.z *= k;
  }
  return s;
}

Shape Cactus(const PictureLayout& p) {
  Shape s = Ribbed(0.07f, 0.55f);
  for (int side = -1; side <= 1; side += 2) {
    float y = side < 0 ? 0.2f : 0.28f;
    // The elbow starts on the trunk's axis and ends at y + 0.05, while the upright arm starts at y
    // + 0.04, so the joints at both ends are buried.
    Shape elbow = MakeTube({{{0, y, 0}, 0.04f}, {{side * 0.12f, y + 0.01f, 0}, 0.04f}, {{side * 0.14f, y + 0.05f, 0}, 0.04f}}, 10);
    Add(s, elbow);
    Shape up = Ribbed(0.04f, 0.18f);
    Add(s, Moved(up, At(side * 0.14f, y + 0.04f, 0)));
  }
  // Trunk and arms are projected as one body. The flower is added later because this call would
  // overwrite its own region.
  CylinderUV(s, p.main, 2);
  // A flower on the top.
  Shape bloom = MakeSphere(0.03f, 8, 5);
  bloom = Faceted(bloom);
  BoxUV(bloom, p.extra);
  Add(s, Moved(bloom, At(0.0f, 0.55f, 0)));
  return s;
}

Shape Barrel(const PictureLayout& p) {
  std::vector<P2> prof;
  for (int i = 0; i <= 8; ++i) {
    float t = static_cast<float>(i) / 8;
    prof.push_back({0.08f + 0.02f * std::sin(kPi * t), 0.2f * (1 - t)});
  }
  // The points on the axis at top and bottom close the barrel with lids.
  prof.insert(prof.begin(), P2{0, 0.2f});
  prof.push_back({0, 0});
  Shape s = Lathe(prof, 16, p.main);
  for (float y : {0.03f, 0.17f, 0.1f}) {
    // The staves' own curve at height y, with t = 1 - y / 0.2, plus 0.003. The middle hoop gets
    // 0.103 and the lowest about 0.092, so each lies half sunk in the wood.
    float r = 0.08f + 0.02f * std::sin(kPi * (1 - y / 0.2f)) + 0.003f;
    Shape hoop = MakeTorus(r, 0.006f, 20, 5);
    Outward(hoop);
    BoxUV(hoop, p.extra);
    Add(s, Moved(hoop, At(0, y, 0)));
  }
  return s;
}

Shape Obelisk(const PictureLayout& p) {
  Shape s;
  Add(s, Moved(Block(0.22f, 0.06f, 0.22f, p.main, 1, 0.04f), At(0, 0.03f, 0)));
  Add(s, Moved(Block(0.17f, 0.05f, 0.17f, p.main, 2, 0.04f), At(0, 0.085f, 0)));
  // The tapering shaft: a four-sided frustum, and its pyramid tip in gold.
  Shape shaft = Lathe({{0, 0.62f}, {0.055f, 0.62f}, {0.055f, 0.62f}, {0.085f, 0.0f}, {0.085f, 0.0f}, {0, 0.0f}}, 4, p.main);
  shaft = Faceted(shaft);
  BoxUV(shaft, p.main);
  // The shaft's radii reach to its corners, and the 45 degree turn sets its flat sides parallel to
  // the plinth's. It stands on the plinth's top at 0.11 and ends at 0.73, where the tip's base
  // begins.
  Add(s, Moved(shaft, Mat4::RotationY(45) * At(0, 0.11f, 0)));
  Shape tip = Cone(0.055f, 0.1f, 4, p.main);
  tip = Faceted(tip);
  Add(s, Moved(tip, Mat4::RotationY(45) * At(0, 0.78f, 0)));
  return s;
}

Shape Well(const PictureLayout& p) {
  // The profile returns to its first point without touching the axis, which makes a closed ring
  // wall with an open shaft.
  Shape s = Lathe({{0.15f, 0.0f}, {0.15f, 0.16f}, {0.17f, 0.18f}, {0.21f, 0.18f}, {0.22f, 0.16f}, {0.22f, 0.0f}, {0.15f, 0.0f}},
                  20, p.main);
  s = Faceted(s);
  BoxUV(s, p.main, 2);
  // Dark water inside.
  Shape water = MakeCylinder(0.152f, 0.02f, 20);
  Outward(water);
  TopUV(water, p.extra);
  Add(s, Moved(water, At(0, 0.1f, 0)));
  for (int side = -1; side <= 1; side += 2)
    Add(s, Moved(Block(0.03f, 0.3f, 0.03f, p.extra, side + 5), At(side * 0.19f, 0.3f, 0)));
  // Laid along x, the beam reaches from -0.19 to 0.19, from the middle of one post to the middle
  // of the other.
  Add(s, Moved(Cylinder(0.012f, 0.38f, 6, p.extra), Mat4::RotationZ(90) * At(0, 0.36f, 0)));
  // A little gabled roof.
  Shape roof = MakeExtrusion({{-0.24f, 0.0f}, {0.0f, 0.09f}, {0.24f, 0.0f}}, -0.1f, 0.1f);
  roof = Moved(roof, Mat4::RotationX(-90));
  Outward(roof);
  BoxUV(roof, p.extra);
  Add(s, Moved(roof, At(0, 0.43f, 0)));
  return s;
}

Shape Signpost(const PictureLayout& p) {
  Shape s = Moved(Block(0.035f, 0.45f, 0.035f, p.main, 1, 0.05f), At(0, 0.225f, 0));
  // Each row is height, yaw in degrees and the direction the arrow points along x.
  const float boards[][3] = {{0.36f, 20, 1}, {0.27f, -35, -1}};
  int i = 0;
  for (const auto& b : boards) {
    float dir = b[2];
    std::vector<P2> arrow = {{0, -0.03f}, {0.14f, -0.03f}, {0.18f, 0}, {0.14f, 0.03f}, {0, 0.03f}};
    // Mirroring the outline also reverses its order, so Outward has to come after it.
    if (dir < 0)
      for (auto& q : arrow) q.a = -q.a;
    Shape a = MakeExtrusion(arrow, -0.008f, 0.008f);
    a = Moved(a, Mat4::RotationX(-90));
    Outward(a);
    BoxUV(a, p.main);
    Add(s, Moved(a, Mat4::RotationY(b[1]) * At(0, b[0], 0.02f + 0.001f * i++)));
  }
  return s;
}

Shape StoneLamp(const PictureLayout& p) {
  Shape s;
  // The stack rises without gaps: foot to 0.05, shaft to 0.19, plate to 0.22, light to 0.29 and
  // roof to 0.36, with the knob sunk into the roof's top.
  Add(s, Moved(Lathe({{0, 0.05f}, {0.07f, 0.05f}, {0.09f, 0.0f}, {0, 0.0f}}, 6, p.main), At(0, 0, 0)));
  Add(s, Moved(Cylinder(0.03f, 0.14f, 6, p.main), At(0, 0.12f, 0)));
  Add(s, Moved(Lathe({{0, 0.03f}, {0.05f, 0.03f}, {0.075f, 0.0f}, {0, 0.0f}}, 6, p.main), At(0, 0.19f, 0)));
  Shape light = MakeBox(0.09f, 0.07f, 0.09f);
  BoxUV(light, p.extra);
  Add(s, Moved(light, At(0, 0.255f, 0)));
  Shape roof = Lathe({{0, 0.07f}, {0.03f, 0.06f}, {0.1f, 0.01f}, {0.1f, 0.0f}, {0, 0.0f}}, 6, p.main);
  Add(s, Moved(Faceted(roof), At(0, 0.29f, 0)));
  Shape knob = MakeSphere(0.02f, 6, 4);
  BoxUV(knob, p.main);
  Add(s, Moved(Faceted(knob), At(0, 0.37f, 0)));
  return s;
}

Shape SpinningRing(const PictureLayout& p) {
  // Upright in the x-y plane, centred, turning about z.
  const float R = kRingHalfHeight * 0.82f, tube = kRingHalfHeight * 0.14f;
  Shape s = MakeTorus(R, tube, 40, 10);
  Outward(s);
  s = Moved(s, Mat4::RotationX(90));
  CylinderUV(s, p.main, 4);
  for (int i = 0; i < 8; ++i) {
    float a = 2 * kPi * i / 8;
    modelgen::GemCut cut;
    cut.radius = tube * 1.3f;
    cut.crownHeight = tube * 0.5f;
    cut.pavilionDepth = tube * 0.9f;
    cut.facets = 6;
    Shape g = modelgen::MakeGem(cut);
    Outward(g);
    BoxUV(g, p.extra);
    // Each gem stands out from the ring, its table facing outwards.
    Add(s, Moved(g, Mat4::RotationZ(Deg(a) - 90) * At((R + tube * 0.9f) * std::cos(a), (R + tube * 0.9f) * std::sin(a), 0)));
  }
  V3 lo, hi;
  s.Bounds(&lo, &hi);
  // One factor for all axes, about the origin, brings the further of top and bottom to 0.98 of the
  // half height. Nothing is shifted, so the ring still turns about its own middle.
  float k = kRingHalfHeight * 0.98f / std::max(hi.y, -lo.y);
  return Moved(s, Mat4::Scaling(k, k, k));
}

}  // namespace

// Within a builder only proportions matter, as FitTo sets the final size, with one scale for x and
// z and another for y.
Shape MakePrefab(const catalogue::PrefabRow& row) {
  const PictureLayout p = LayoutOfPicture(row.picture);
  const int id = row.id;
  Shape s;
  switch (id) {
    case 1: s = Rock(1.0f, 0.75f, 0.85f, 1); break;
    case 2:
      Add(s, Moved(Rock(0.5f, 0.4f, 0.45f, 21), At(0, 0.3f, 0)));
      Add(s, Moved(Rock(0.4f, 0.32f, 0.36f, 22), At(0.55f, 0.22f, 0.25f)));
      Add(s, Moved(Rock(0.32f, 0.26f, 0.3f, 23), At(-0.5f, 0.18f, 0.3f)));
      Add(s, Moved(Rock(0.35f, 0.3f, 0.3f, 24), At(-0.2f, 0.2f, -0.5f)));
      Add(s, Moved(Rock(0.25f, 0.2f, 0.22f, 25), At(0.35f, 0.15f, -0.45f)));
      Add(s, Moved(Rock(0.3f, 0.25f, 0.28f, 26), At(0.1f, 0.62f, 0.1f)));
      break;
    case 3:
      s = Rock(0.7f, 1.1f, 0.6f, 3, kWhole, 0.2f);
      // The main rock is centred on the origin and reaches about 1.1 down, so the small one at
      // -0.8 lies near its foot. FitTo then brings the lowest point to 0.
      Add(s, Moved(Rock(0.35f, 0.3f, 0.32f, 31), At(0.7f, -0.8f, 0.2f)));
      break;
    case 4:
    case 5: {
      // Both ids share the cluster; 5 has a main crystal 10% smaller and lacks the fourth one.
      float big = id == 4 ? 1.0f : 0.9f;
      Add(s, Crystal(0.12f * big, 0.8f * big, p.main));
      Add(s, Moved(Crystal(0.08f, 0.45f, p.main), Mat4::RotationZ(-25) * At(0.12f, 0, 0.04f)));
      Add(s, Moved(Crystal(0.07f, 0.38f, p.main), Mat4::RotationX(28) * Mat4::RotationZ(15) * At(-0.08f, 0, -0.08f)));
      if (id == 4) Add(s, Moved(Crystal(0.06f, 0.3f, p.main), Mat4::RotationX(-30) * At(-0.02f, 0, 0.12f)));
      Add(s, Moved(Rock(0.18f, 0.06f, 0.16f, 40 + id, p.extra), At(0, 0, 0)));
      break;
    }
    case 6:
      Add(s, Moved(Rock(0.35f, 0.14f, 0.3f, 61, p.extra), At(0, 0.02f, 0)));
      for (int i = 0; i < 7; ++i) {
        // The first crystal stands upright in the middle; the others follow at golden angle steps,
        // alternately 0.22 and 0.16 from it.
        float a = i * 2.39996f, r = i == 0 ? 0.0f : 0.16f + 0.06f * (i % 2);
        float tilt = i == 0 ? 0 : 30 + 8 * (i % 3);
        Shape c = Crystal(0.07f - 0.004f * i, (i == 0 ? 0.75f : 0.42f) - 0.02f * i, p.main);
        // Each outer crystal is leaned towards +x and then turned to its own direction, so it
        // leans away from the middle.
        Add(s, Moved(c, Mat4::RotationZ(-tilt) * Mat4::RotationY(-Deg(a)) * At(r * std::cos(a), 0.05f, r * std::sin(a))));
      }
      break;
    case 7: s = Pine(p); break;
    case 8: s = RoundTree(p); break;
    case 9: s = Palm(p); break;
    case 10: s = DeadTree(p); break;
    case 11: s = Bush(p, false); break;
    case 12: s = Bush(p, true); break;
    case 13: s = RuinWall(p); break;
    case 14: s = RuinArch(p); break;
    case 15: s = Column(p, false); break;
    case 16: s = Column(p, true); break;
    case 17: s = Mushroom(p, 0.16f, 0.14f, 0, 1); break;
    case 18:
      Add(s, Mushroom(p, 0.1f, 0.14f, 4, 2));
      Add(s, Moved(Mushroom(p, 0.07f, 0.09f, -12, 3), At(0.12f, 0, 0.05f)));
      Add(s, Moved(Mushroom(p, 0.06f, 0.07f, 15, 4), At(-0.1f, 0, 0.08f)));
      Add(s, Moved(Mushroom(p, 0.05f, 0.05f, -8, 5), At(0.02f, 0, -0.12f)));
      Add(s, Moved(Mushroom(p, 0.035f, 0.04f, 20, 6), At(-0.09f, 0, -0.07f)));
      break;
    case 19: s = Totem(p); break;
    case 20: s = Fence(p); break;
    case 21: s = Lantern(p); break;
    case 22: s = IceSpike(p); break;
    case 23: s = Cactus(p); break;
    case 24:
      s = Rock(1.0f, 0.7f, 0.9f, 24, kWhole, 0.34f);
      Add(s, Moved(Rock(0.35f, 0.3f, 0.32f, 241), At(0.85f, -0.4f, 0.3f)));
      break;
    case 25: s = Barrel(p); break;
    case 26: s = Obelisk(p); break;
    case 27: s = Well(p); break;
    case 28: s = Signpost(p); break;
    // The same tree as id 7 with another seed, which only shifts the waves in the hems.
    case 29: s = Fir(p, 29, 4); break;
    case 30: s = StoneLamp(p); break;
    // Returns before FitTo, which would set the ring's lowest point at y = 0 and take its centre
    // off the axis.
    case 90: return SpinningRing(p);
    // An id without a builder still gets a model: a round stone whose shape depends on the id.
    default: s = Rock(1, 1, 1, id); break;
  }
  FitTo(s, row.footprint, row.height);
  return s;
}

}  // namespace world
