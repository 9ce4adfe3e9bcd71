#include "tools/world/WorldModels.h"

#include <cmath>
#include <vector>

#include "tools/world/ModelKit.h"

namespace world {

using modelgen::kPi;
using modelgen::MakeBox;
using modelgen::MakeExtrusion;
using modelgen::MakeLathe;
using modelgen::MakeSphere;
using modelgen::P2;

namespace {

// Quarters of gfx\start.jpg.
const Region kStone{0.0f, 0.0f, 0.5f, 0.5f};
const Region kGold{0.5f, 0.0f, 1.0f, 0.5f};
const Region kSwirl{0.0f, 0.5f, 0.5f, 1.0f};
const Region kBronze{0.5f, 0.5f, 1.0f, 1.0f};

// The floor picture coordinates of a floor point, as the top-down road
// picture sees it: its right is +z, its top +x.
UV FloorUV(float x, float z) { return UV{0.5f + z / kFloorTile, 0.5f - x / kFloorTile}; }

// An outline in the x-y plane pushed from z0 to z1.
Shape FrontExtrusion(const std::vector<P2>& outline, float z0, float z1) {
  Shape s = MakeExtrusion(outline, z0, z1);
  // The extrusion runs along y; turn it so the outline stands in x-y.
  s = Moved(s, Mat4::RotationX(-90));
  Outward(s);
  return s;
}

Shape Box(V3 centre, V3 size, Region r) {
  Shape s = MakeBox(size.x, size.y, size.z);
  BoxUV(s, r);
  return Moved(s, Mat4::Translation(centre.x, centre.y, centre.z));
}

}  // namespace

Shape MakeArenaFloor() {
  Shape s;
  const int rings = 21, slices = 72;
  std::vector<std::vector<uint32_t>> grid(rings + 1);
  for (int i = 0; i <= rings; ++i)
    for (int k = 0; k < slices; ++k) {
      float r = kFloorRadius * i / rings, a = 2 * kPi * k / slices;
      grid[i].push_back(s.AddVertex(V3(r * std::cos(a), 0, r * std::sin(a)), V3(0, 1, 0)));
      if (i == 0) break;
    }
  auto uv = [&](uint32_t v) { return FloorUV(s.verts[v].p.x, s.verts[v].p.z); };
  auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
    V3 n = modelgen::Cross(s.verts[b].p - s.verts[a].p, s.verts[c].p - s.verts[a].p);
    if (n.y > 0)
      s.AddFace(a, b, c, uv(a), uv(b), uv(c));
    else
      s.AddFace(a, c, b, uv(a), uv(c), uv(b));
  };
  for (int k = 0; k < slices; ++k) face(grid[0][0], grid[1][k], grid[1][(k + 1) % slices]);
  for (int i = 1; i < rings; ++i)
    for (int k = 0; k < slices; ++k) {
      int k1 = (k + 1) % slices;
      face(grid[i][k], grid[i + 1][k], grid[i + 1][k1]);
      face(grid[i][k], grid[i + 1][k1], grid[i][k1]);
    }
  return s;
}

Shape MakeStartGate() {
  // The chain leaves through the gate along +z at rotation 0; the arch is
  // open both ways, with the portal's swirl across it.
  Shape g;
  const float px = 0.19f, pillarH = 0.30f;
  for (int side = -1; side <= 1; side += 2) {
    float x = side * px;
    Add(g, Box(V3(x, 0.02f, 0), V3(0.11f, 0.04f, 0.13f), kBronze));          // plinth
    Add(g, Box(V3(x, 0.04f + pillarH / 2, 0), V3(0.08f, pillarH, 0.10f), kStone));
    Add(g, Box(V3(x, 0.04f + pillarH + 0.015f, 0), V3(0.10f, 0.03f, 0.12f), kGold));  // capital
  }
  // The arch: a half ring over the pillars.
  const float archY = 0.04f + pillarH + 0.03f, r0 = px - 0.04f, r1 = px + 0.05f;
  std::vector<P2> arch;
  const int n = 16;
  for (int i = 0; i <= n; ++i) {
    float a = kPi * i / n;
    arch.push_back({r1 * std::cos(a), archY + r1 * std::sin(a)});
  }
  for (int i = n; i >= 0; --i) {
    float a = kPi * i / n;
    arch.push_back({r0 * std::cos(a), archY + r0 * std::sin(a)});
  }
  Shape archShape = FrontExtrusion(arch, -0.05f, 0.05f);
  BoxUV(archShape, kStone, 2);
  Add(g, archShape);
  // Gold keystone with a bead.
  Add(g, Box(V3(0, archY + r1 - 0.02f, 0), V3(0.06f, 0.08f, 0.115f), kGold));
  Shape bead = MakeSphere(0.028f, 12, 8);
  BoxUV(bead, kGold);
  Add(g, Moved(bead, Mat4::Translation(0, archY + r1 + 0.035f, 0)));
  // The portal: a thin pane filling the opening.
  std::vector<P2> pane;
  const float w = r0 - 0.005f;
  pane.push_back({w, 0.005f});
  for (int i = 0; i <= n; ++i) {
    float a = kPi * i / n;
    pane.push_back({w * std::cos(a), archY + w * std::sin(a)});
  }
  pane.push_back({-w, 0.005f});
  Shape portal = FrontExtrusion(pane, -0.006f, 0.006f);
  BoxUV(portal, kSwirl);
  Add(g, portal);
  return g;
}

Shape MakeEndGate() {
  // A low round rim around the hole, with gold studs and four bronze posts.
  std::vector<P2> profile = {{kHoleRadius + 0.004f, 0.0f}, {kHoleRadius + 0.004f, 0.035f}, {kHoleRadius + 0.02f, 0.05f},
                             {0.35f, 0.05f},              {0.37f, 0.03f},                {0.38f, 0.0f},
                             {kHoleRadius + 0.004f, 0.0f}};
  Shape rim = MakeLathe(profile, 48);
  Outward(rim);
  BoxUV(rim, kStone, 1);
  Shape g = rim;
  for (int i = 0; i < 12; ++i) {
    float a = 2 * kPi * i / 12;
    Shape stud = MakeSphere(0.022f, 10, 6);
    BoxUV(stud, kGold);
    Add(g, Moved(stud, Mat4::Translation(0.315f * std::cos(a), 0.055f, 0.315f * std::sin(a))));
  }
  for (int i = 0; i < 4; ++i) {
    float a = 2 * kPi * i / 4;
    Shape post = modelgen::MakeCylinder(0.03f, 0.12f, 10);
    Outward(post);
    CylinderUV(post, kBronze);
    Shape cap = modelgen::MakeCone(0.04f, 0.05f, 10);
    Outward(cap);
    BoxUV(cap, kGold);
    V3 at(0.33f * std::cos(a), 0, 0.33f * std::sin(a));
    Add(g, Moved(post, Mat4::Translation(at.x, 0.06f + 0.04f, at.z)));
    Add(g, Moved(cap, Mat4::Translation(at.x, 0.185f, at.z)));
  }
  return g;
}

Shape MakeGateLeaf(int index) {
  // A quarter of the hole's disc between the diagonals' neighbours, a little
  // short of the middle and of its neighbours so the seams show.
  const float a = (index * 90.0f + 45.0f) * kPi / 180.0f, gap = 0.004f;
  V3 centre(kLeafRadius * std::cos(a), 0, kLeafRadius * std::sin(a));
  std::vector<P2> outline;
  const int n = 12;
  float da = (kPi / 4) - gap / kHoleRadius;
  outline.push_back({gap * 1.41f * std::cos(a), gap * 1.41f * std::sin(a)});
  for (int i = 0; i <= n; ++i) {
    float t = a - da + 2 * da * i / n;
    outline.push_back({kHoleRadius * std::cos(t), kHoleRadius * std::sin(t)});
  }
  Shape leaf = MakeExtrusion(outline, -0.006f, 0.006f);
  Outward(leaf);
  TopUV(leaf, kGold);
  return Moved(leaf, Mat4::Translation(-centre.x, 0, -centre.z));
}

Shape MakeEndGateFloor() {
  Shape s = modelgen::MakeCylinder(kHoleRadius + 0.01f, 0.004f, 40);
  Outward(s);
  TopUV(s, kSwirl);
  return Moved(s, Mat4::Translation(0, 0.002f, 0));
}

Shape MakeSkySphere() {
  Shape s = MakeSphere(kSkyRadius, 48, 24);
  modelgen::InvertShape(s);
  return s;
}

}  // namespace world
