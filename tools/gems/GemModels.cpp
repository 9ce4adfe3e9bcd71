#include "tools/gems/GemModels.h"

#include <cmath>
#include <vector>

#include "tools/modelgen/lib/ShapeOps.h"

using namespace modelgen;

namespace gems {

namespace {

V3 OnRing(float radius, float y, int k, int n) {
  const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
  return V3(radius * std::cos(a), y, radius * std::sin(a));
}

// Seen from above: the gem's outline fills the picture with a thin margin.
UV TopUV(V3 p) {
  const float span = 2.0f * kGemRadius * 1.04f;
  return UV{0.5f + p.x / span, 0.5f + p.z / span};
}

// A flat facet of a convex body, turned to face away from `inside`.
void Facet(Shape& s, V3 a, V3 b, V3 c, V3 inside) {
  const V3 n = Cross(b - a, c - a);
  const V3 centre = (a + b + c) * (1.0f / 3.0f);
  if (Dot(n, centre - inside) < 0) std::swap(b, c);
  s.AddFlatTriangle(a, b, c, TopUV(a), TopUV(b), TopUV(c));
}

// Both faces of a flat quad (a, b, c, d around it) with its own texture
// corners.
void TwoSidedQuad(Shape& s, V3 a, V3 b, V3 c, V3 d, UV ta, UV tb, UV tc, UV td) {
  s.AddFlatQuad(a, b, c, d, ta, tb, tc, td);
  s.AddFlatQuad(d, c, b, a, td, tc, tb, ta);
}

}  // namespace

Shape MakeGemBody() {
  const int n = kGemSides, mains = kGemSides / 2;
  const V3 inside(0, kGemHeight * 0.55f, 0);
  const float crownMidY = kGemGirdleTop + (kGemHeight - kGemGirdleTop) * 0.55f;
  const float crownMidR = kGemTableRadius + (kGemRadius - kGemTableRadius) * 0.6f;
  const float pavilionMidY = kGemGirdleBottom * 0.45f;
  const float pavilionMidR = kGemRadius * 0.55f;

  std::vector<V3> table, crown, girdleTop, girdleBottom, pavilion;
  for (int j = 0; j < mains; ++j) {
    table.push_back(OnRing(kGemTableRadius, kGemHeight, 2 * j, n));
    crown.push_back(OnRing(crownMidR, crownMidY, 2 * j + 1, n));
    pavilion.push_back(OnRing(pavilionMidR, pavilionMidY, 2 * j, n));
  }
  for (int k = 0; k < n; ++k) {
    girdleTop.push_back(OnRing(kGemRadius, kGemGirdleTop, k, n));
    girdleBottom.push_back(OnRing(kGemRadius, kGemGirdleBottom, k, n));
  }
  const V3 tableCentre(0, kGemHeight, 0), culet(0, 0, 0);

  Shape s;
  for (int j = 0; j < mains; ++j) {
    const int jn = (j + 1) % mains, jp = (j + mains - 1) % mains;
    const int g0 = 2 * j, g1 = 2 * j + 1, g2 = (2 * j + 2) % n;
    // Table.
    Facet(s, tableCentre, table[j], table[jn], inside);
    // Crown: a star facet off the table, the two halves of the bezel kite
    // under each table corner, and the upper girdle facets.
    Facet(s, table[j], table[jn], crown[j], inside);
    Facet(s, table[j], crown[jp], girdleTop[g0], inside);
    Facet(s, table[j], girdleTop[g0], crown[j], inside);
    Facet(s, crown[j], girdleTop[g0], girdleTop[g1], inside);
    Facet(s, crown[j], girdleTop[g1], girdleTop[g2], inside);
    // Pavilion: lower girdle facets, then the mains meeting at the culet.
    Facet(s, girdleBottom[g0], girdleBottom[g1], pavilion[j], inside);
    Facet(s, girdleBottom[g1], girdleBottom[g2], pavilion[jn], inside);
    Facet(s, girdleBottom[g1], pavilion[jn], pavilion[j], inside);
    Facet(s, pavilion[j], pavilion[jn], culet, inside);
  }
  // The girdle band.
  for (int k = 0; k < n; ++k) {
    const int kn = (k + 1) % n;
    Facet(s, girdleTop[k], girdleTop[kn], girdleBottom[kn], inside);
    Facet(s, girdleTop[k], girdleBottom[kn], girdleBottom[k], inside);
  }
  return s;
}

Shape MakeShadowCard() {
  const float h = kShadowHalfSize;
  Shape s;
  s.AddFlatQuad(V3(-h, 0, -h), V3(-h, 0, h), V3(h, 0, h), V3(h, 0, -h), {0, 0}, {0, 1}, {1, 1}, {1, 0});
  return s;
}

Shape MakeTrail() {
  const float x0 = -0.03f, x1 = x0 + kTrailLength;
  const float head = kTrailWidth / 2, tail = head * 0.35f;
  const float y = kTrailHeight;
  Shape s;
  // Lying flat, seen from above.
  TwoSidedQuad(s, V3(x0, y, -head), V3(x0, y, head), V3(x1, y, tail), V3(x1, y, -tail), {0, 0}, {0, 1}, {1, 1},
               {1, 0});
  // Standing, seen from the side.
  TwoSidedQuad(s, V3(x0, y - head, 0), V3(x0, y + head, 0), V3(x1, y + tail, 0), V3(x1, y - tail, 0), {0, 1},
               {0, 0}, {1, 0}, {1, 1});
  return s;
}

Shape MakeMarker() {
  const float r = 0.03f, height = 0.03f;
  const V3 tip(0, 0, 1.25f * r), left(-0.85f * r, 0, -0.75f * r), right(0.85f * r, 0, -0.75f * r);
  const V3 apex(0, height, 0);
  const V3 inside(0, height * 0.3f, 0);
  Shape s;
  auto face = [&](V3 a, V3 b, V3 c) {
    const V3 n = Cross(b - a, c - a);
    if (Dot(n, (a + b + c) * (1.0f / 3.0f) - inside) < 0) std::swap(b, c);
    s.AddFlatTriangle(a, b, c, {0.5f, 0}, {0, 1}, {1, 1});
  };
  face(tip, left, apex);
  face(left, right, apex);
  face(right, tip, apex);
  face(tip, right, left);  // the floor side
  return s;
}

std::vector<Shape> MakeDebrisShards() {
  std::vector<Shape> shards;
  const float golden = kPi * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < kDebrisShards; ++i) {
    // Spread evenly over the gem: a spiral down a sphere, squashed to the
    // gem's flat shape.
    const float y = 1.0f - 2.0f * (i + 0.5f) / kDebrisShards;
    const float r = std::sqrt(1.0f - y * y), a = golden * i;
    const V3 centre(0.06f * r * std::cos(a), kGemHeight / 2 + 0.01f + 0.025f * y, 0.06f * r * std::sin(a));
    // A lopsided octahedron, turned its own way.
    const Mat4 turn = Mat4::RotationY(37.0f * i) * Mat4::RotationX(23.0f * i + 11.0f);
    // Half-extents: chunks of a few hundredths of a unit stay chips, not
    // dots, at the level camera's distance while they shrink in flight.
    const float size[6] = {0.066f, 0.042f, 0.057f, 0.075f, 0.036f, 0.051f};
    V3 tip[6];
    const V3 axes[6] = {V3(1, 0, 0), V3(-1, 0, 0), V3(0, 1, 0), V3(0, -1, 0), V3(0, 0, 1), V3(0, 0, -1)};
    // Flattened upright a little, like the gem's own facets, so no chip
    // starts under the floor.
    for (int k = 0; k < 6; ++k) {
      V3 d = turn.TransformPoint(axes[k] * size[(k + i) % 6]);
      d.y *= 0.6f;
      tip[k] = centre + d;
    }
    Shape s;
    for (int sx : {0, 1})
      for (int sy : {2, 3})
        for (int sz : {4, 5}) {
          V3 p0 = tip[sx], p1 = tip[sy], p2 = tip[sz];
          const V3 n = Cross(p1 - p0, p2 - p0);
          if (Dot(n, (p0 + p1 + p2) * (1.0f / 3.0f) - centre) < 0) std::swap(p1, p2);
          s.AddFlatTriangle(p0, p1, p2, {0.5f, 0.05f}, {0.05f, 0.95f}, {0.95f, 0.95f});
        }
    shards.push_back(s);
  }
  return shards;
}

Shape Scaled(const Shape& s, float loaderScale) {
  const float k = 1.0f / loaderScale;
  return Transformed(s, Mat4::Scaling(k, k, k));
}

}  // namespace gems
