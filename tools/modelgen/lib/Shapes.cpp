/*
 * Builds triangle meshes from a few sizes and counts. The sphere, cylinder side, torus and lathe
 * fill rows of vertex indices with matching texture coordinates and hand them to one grid builder,
 * which makes the faces; the gem's sides, the box and the extrusion's walls are put together from
 * flat facets. Faces are wound so that Cross(second - first, third - first) points outwards, which
 * the grid gets from rows running top first and columns turning from +x towards +z. The grids
 * repeat their first column at the end, so that u can reach 1 there.
 */
#include "tools/modelgen/lib/Shapes.h"

#include <algorithm>
#include <cmath>

namespace modelgen {

namespace {

// Angle 0 lies on +x and a quarter turn on +z. With r = 1 and y = 0 the result doubles as a unit
// outward direction.
V3 Ring(float r, float y, float phi) { return {r * std::cos(phi), y, r * std::sin(phi)}; }

float Angle(int k, int n) { return 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n); }

// Fans a flat cap over the ring points; up: facing +y, else -y.
void AddCap(Shape& s, float r, float y, int slices, bool up) {
  // The cap gets vertices of its own even where a side already has some, because they need the
  // straight up or down normal; that keeps the rim sharp.
  V3 n(0, up ? 1.0f : -1.0f, 0);
  uint32_t centre = s.AddVertex({0, y, 0}, n);
  std::vector<uint32_t> ring;
  for (int k = 0; k <= slices; ++k) ring.push_back(s.AddVertex(Ring(r, y, Angle(k, slices)), n));
  auto uvAt = [&](int k) {
    V3 p = s.verts[ring[k]].p;
    return UV{0.5f + 0.5f * p.x / r, 0.5f + 0.5f * p.z / r};
  };
  UV c{0.5f, 0.5f};
  // With rising k the ring turns from +x to +z, so centre, k, k + 1 faces -y; the upward cap has
  // to swap the last two.
  for (int k = 0; k < slices; ++k) {
    if (up)
      s.AddFace(centre, ring[k + 1], ring[k], c, uvAt(k + 1), uvAt(k));
    else
      s.AddFace(centre, ring[k], ring[k + 1], c, uvAt(k), uvAt(k + 1));
  }
}

// A grid of rows (top first) by columns (around, seam repeated): quads between
// neighbouring rows, both triangles kept unless one collapses to a point.
void AddGrid(Shape& s, const std::vector<std::vector<uint32_t>>& rows, const std::vector<std::vector<UV>>& uvs) {
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    for (size_t k = 0; k + 1 < rows[r].size(); ++k) {
      uint32_t a = rows[r][k], b = rows[r][k + 1], c = rows[r + 1][k + 1], d = rows[r + 1][k];
      UV ta = uvs[r][k], tb = uvs[r][k + 1], tc = uvs[r + 1][k + 1], td = uvs[r + 1][k];
      const V3 &pa = s.verts[a].p, &pb = s.verts[b].p, &pc = s.verts[c].p, &pd = s.verts[d].p;
      // The cross product's length is twice the triangle's area. Under a top pole a and b
      // coincide, so a, b, c is dropped and a, c, d stays; above a bottom pole c and d coincide
      // and a, b, c stays.
      if (Length(Cross(pb - pa, pc - pa)) > 1e-12f) s.AddFace(a, b, c, ta, tb, tc);
      if (Length(Cross(pc - pa, pd - pa)) > 1e-12f) s.AddFace(a, c, d, ta, tc, td);
    }
  }
}

// Shoelace sum, positive when the outline turns from +a towards +b: the corners (0, 0), (1, 0),
// (1, 1) add up to 0 + 1 + 0, so 0.5, and in reverse order to -0.5.
float SignedArea(const std::vector<P2>& poly) {
  float area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const P2& p = poly[i];
    const P2& q = poly[(i + 1) % poly.size()];
    area += p.a * q.b - q.a * p.b;
  }
  return area / 2;
}

float Cross2(P2 o, P2 p, P2 q) { return (p.a - o.a) * (q.b - o.b) - (p.b - o.b) * (q.a - o.a); }

// Needs a, b, c in positive order. Points on an edge count as inside, so a corner that only
// touches a candidate ear still blocks it.
bool InTriangle(P2 p, P2 a, P2 b, P2 c) {
  return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping of a simple polygon in positive order; triangles as indices.
std::vector<int> Triangulate(const std::vector<P2>& poly) {
  // Holds the corners not yet cut, in outline order. Each round cuts one ear, so a simple outline
  // of n corners gives n - 2 triangles: the unit square first loses corner 0 as {3, 0, 1}, and the
  // remaining {1, 2, 3} is added after the loop.
  std::vector<int> left(poly.size());
  for (size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<int>(i);
  std::vector<int> tris;
  size_t guard = 0;
  while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      int ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      // Also passes over a corner on a straight line, whose ear would have no area.
      if (Cross2(poly[ia], poly[ib], poly[ic]) <= 0) continue;  // reflex corner
      bool empty = true;
      for (int j : left)
        if (j != ia && j != ib && j != ic && InTriangle(poly[j], poly[ia], poly[ib], poly[ic])) {
          empty = false;
          break;
        }
      if (!empty) continue;
      tris.insert(tris.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon; keep what was cut
  }
  if (left.size() == 3) tris.insert(tris.end(), {left[0], left[1], left[2]});
  return tris;
}

}  // namespace

Shape MakeSphere(float radius, int slices, int stacks) {
  slices = std::max(3, slices);
  stacks = std::max(2, stacks);
  Shape s;
  std::vector<std::vector<uint32_t>> rows;
  std::vector<std::vector<UV>> uvs;
  for (int st = 0; st <= stacks; ++st) {
    float theta = kPi * static_cast<float>(st) / static_cast<float>(stacks);
    std::vector<uint32_t> row;
    std::vector<UV> uv;
    for (int sl = 0; sl <= slices; ++sl) {
      float phi = Angle(sl, slices);
      V3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      // The poles are set exactly. In float, sin(kPi) is not quite 0, and the leftover could
      // spread the bottom row's points enough for AddGrid to keep slivers there.
      if (st == 0) n = V3(0, 1, 0);
      if (st == stacks) n = V3(0, -1, 0);
      row.push_back(s.AddVertex(n * radius, n));
      // Pole vertices sit in the middle of their column.
      float u = static_cast<float>(sl) / static_cast<float>(slices);
      if ((st == 0 || st == stacks) && sl < slices) u = (static_cast<float>(sl) + 0.5f) / static_cast<float>(slices);
      uv.push_back({u, static_cast<float>(st) / static_cast<float>(stacks)});
    }
    rows.push_back(row);
    uvs.push_back(uv);
  }
  AddGrid(s, rows, uvs);
  return s;
}

// Heights are measured from the middle of the girdle band, not of the whole gem. With the default
// cut the table is at y = 0.39, the band runs from 0.04 to -0.04 and the point is at -0.84.
Shape MakeGem(const GemCut& cut) {
  const int n = std::max(3, cut.facets);
  const float r = cut.radius, rt = cut.radius * cut.tableRatio;
  const float yTable = cut.girdleHeight / 2 + cut.crownHeight;
  const float yGirdleTop = cut.girdleHeight / 2, yGirdleBottom = -cut.girdleHeight / 2;
  const float yCulet = yGirdleBottom - cut.pavilionDepth;
  // Texture: around the gem in u, from the table (v 0) to the culet (v 1).
  const float total = yTable - yCulet;
  auto vAt = [&](float y) { return (yTable - y) / total; };
  Shape s;
  // Table: one flat facet.
  {
    V3 up(0, 1, 0);
    uint32_t centre = s.AddVertex({0, yTable, 0}, up);
    std::vector<uint32_t> ring;
    for (int k = 0; k <= n; ++k) ring.push_back(s.AddVertex(Ring(rt, yTable, Angle(k, n)), up));
    for (int k = 0; k < n; ++k) {
      float u0 = static_cast<float>(k) / n, u1 = static_cast<float>(k + 1) / n;
      s.AddFace(centre, ring[k + 1], ring[k], {(u0 + u1) / 2, 0}, {u1, 0.02f}, {u0, 0.02f});
    }
  }
  // Corners go along the upper edge and back along the lower one, as AddGrid's a, b, c, d do,
  // which faces them outwards. With no girdle height the band is left out, and crown and pavilion
  // meet at the same ring.
  for (int k = 0; k < n; ++k) {
    float p0 = Angle(k, n), p1 = Angle(k + 1, n);
    float u0 = static_cast<float>(k) / n, u1 = static_cast<float>(k + 1) / n;
    // Crown facet.
    s.AddFlatQuad(Ring(rt, yTable, p0), Ring(rt, yTable, p1), Ring(r, yGirdleTop, p1), Ring(r, yGirdleTop, p0),
                  {u0, vAt(yTable)}, {u1, vAt(yTable)}, {u1, vAt(yGirdleTop)}, {u0, vAt(yGirdleTop)});
    // Girdle band.
    if (cut.girdleHeight > 0)
      s.AddFlatQuad(Ring(r, yGirdleTop, p0), Ring(r, yGirdleTop, p1), Ring(r, yGirdleBottom, p1),
                    Ring(r, yGirdleBottom, p0), {u0, vAt(yGirdleTop)}, {u1, vAt(yGirdleTop)},
                    {u1, vAt(yGirdleBottom)}, {u0, vAt(yGirdleBottom)});
    // Pavilion facet down to the point.
    s.AddFlatTriangle(Ring(r, yGirdleBottom, p0), Ring(r, yGirdleBottom, p1), V3(0, yCulet, 0),
                      {u0, vAt(yGirdleBottom)}, {u1, vAt(yGirdleBottom)}, {(u0 + u1) / 2, 1});
  }
  return s;
}

Shape MakeBox(float sizeX, float sizeY, float sizeZ) {
  const float hx = sizeX / 2, hy = sizeY / 2, hz = sizeZ / 2;
  Shape s;
  // Each side: its centre, its across (U) and up (V) half extents, with V x U
  // pointing outwards.
  struct Side {
    V3 c, u, v;
  } sides[6] = {
      {{hx, 0, 0}, {0, 0, hz}, {0, hy, 0}},   {{-hx, 0, 0}, {0, 0, -hz}, {0, hy, 0}},
      {{0, 0, hz}, {-hx, 0, 0}, {0, hy, 0}},  {{0, 0, -hz}, {hx, 0, 0}, {0, hy, 0}},
      {{0, hy, 0}, {hx, 0, 0}, {0, 0, hz}},   {{0, -hy, 0}, {hx, 0, 0}, {0, 0, -hz}},
  };
  // Starts at the lower left corner and goes up first, so the winding's cross product is 4 * (V x
  // U), the outward side.
  for (const Side& f : sides)
    s.AddFlatQuad(f.c - f.u - f.v, f.c - f.u + f.v, f.c + f.u + f.v, f.c + f.u - f.v, {0, 1}, {0, 0}, {1, 0},
                  {1, 1});
  return s;
}

Shape MakeCylinder(float radius, float height, int slices, bool caps) {
  slices = std::max(3, slices);
  const float top = height / 2, bottom = -height / 2;
  Shape s;
  std::vector<std::vector<uint32_t>> rows(2);
  std::vector<std::vector<UV>> uvs(2);
  for (int k = 0; k <= slices; ++k) {
    float phi = Angle(k, slices);
    V3 n = Ring(1, 0, phi);
    float u = static_cast<float>(k) / slices;
    rows[0].push_back(s.AddVertex(Ring(radius, top, phi), n));
    rows[1].push_back(s.AddVertex(Ring(radius, bottom, phi), n));
    uvs[0].push_back({u, 0});
    uvs[1].push_back({u, 1});
  }
  AddGrid(s, rows, uvs);
  if (caps) {
    AddCap(s, radius, top, slices, true);
    AddCap(s, radius, bottom, slices, false);
  }
  return s;
}

Shape MakeCone(float radius, float height, int slices, bool cap) {
  slices = std::max(3, slices);
  const float top = height / 2, bottom = -height / 2;
  Shape s;
  for (int k = 0; k < slices; ++k) {
    float p0 = Angle(k, slices), p1 = Angle(k + 1, slices), pm = (p0 + p1) / 2;
    // At right angles to the slope: (height, radius) dotted with the way down, (radius, -height),
    // is 0. Radius 3 and height 4 give (0.8, 0.6) outwards and up.
    auto normal = [&](float phi) { return Normalize(V3(height * std::cos(phi), radius, height * std::sin(phi))); };
    // The point has no single normal, so each slice gets its own apex vertex with the normal of
    // the slice's middle.
    uint32_t apex = s.AddVertex({0, top, 0}, normal(pm));
    uint32_t b0 = s.AddVertex(Ring(radius, bottom, p0), normal(p0));
    uint32_t b1 = s.AddVertex(Ring(radius, bottom, p1), normal(p1));
    float u0 = static_cast<float>(k) / slices, u1 = static_cast<float>(k + 1) / slices;
    s.AddFace(apex, b1, b0, {(u0 + u1) / 2, 0}, {u1, 1}, {u0, 1});
  }
  if (cap) AddCap(s, radius, bottom, slices, false);
  return s;
}

Shape MakeTorus(float ringRadius, float tubeRadius, int segments, int sides) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  Shape s;
  // Rows run from the top of the tube round its outside and back (falling
  // angle), columns around the y axis, as the sphere's do.
  std::vector<std::vector<uint32_t>> rows;
  std::vector<std::vector<UV>> uvs;
  for (int j = 0; j <= sides; ++j) {
    // Falls from 90 to -270 degrees: with 4 sides the rows lie at the top, outside, bottom, inside
    // and top again. The last row repeats the first so that v can reach 1.
    float beta = kPi / 2 - Angle(j, sides);
    std::vector<uint32_t> row;
    std::vector<UV> uv;
    for (int i = 0; i <= segments; ++i) {
      float alpha = Angle(i, segments);
      V3 n(std::cos(beta) * std::cos(alpha), std::sin(beta), std::cos(beta) * std::sin(alpha));
      V3 centre = Ring(ringRadius, 0, alpha);
      row.push_back(s.AddVertex(centre + n * tubeRadius, n));
      uv.push_back({static_cast<float>(i) / segments, static_cast<float>(j) / sides});
    }
    rows.push_back(row);
    uvs.push_back(uv);
  }
  AddGrid(s, rows, uvs);
  return s;
}

Shape MakeExtrusion(const std::vector<P2>& outlineIn, float y0, float y1, bool capBottom, bool capTop) {
  Shape s;
  if (outlineIn.size() < 3) return s;
  std::vector<P2> outline = outlineIn;
  // Walls and ear clipping both rely on positive order, so a negative outline is turned round in
  // the copy.
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  const float top = std::max(y0, y1), bottom = std::min(y0, y1);
  const size_t n = outline.size();
  float perimeter = 0;
  for (size_t k = 0; k < n; ++k) {
    const P2 &p = outline[k], &q = outline[(k + 1) % n];
    perimeter += std::hypot(q.a - p.a, q.b - p.b);
  }
  float run = 0;
  for (size_t k = 0; k < n; ++k) {
    const P2 &p = outline[k], &q = outline[(k + 1) % n];
    float len = std::hypot(q.a - p.a, q.b - p.b);
    // A repeated point makes an edge of no length, which needs no wall. If all points coincide the
    // perimeter is 0, and this also keeps the division below from being reached.
    if (len <= 0) continue;
    float u0 = run / perimeter, u1 = (run + len) / perimeter;
    run += len;
    s.AddFlatQuad({p.a, top, p.b}, {q.a, top, q.b}, {q.a, bottom, q.b}, {p.a, bottom, p.b}, {u0, 0}, {u1, 0},
                  {u1, 1}, {u0, 1});
  }
  float minA = outline[0].a, maxA = minA, minB = outline[0].b, maxB = minB;
  for (const P2& p : outline) {
    minA = std::min(minA, p.a);
    maxA = std::max(maxA, p.a);
    minB = std::min(minB, p.b);
    maxB = std::max(maxB, p.b);
  }
  // One size for both directions keeps the picture's proportions: a 4 by 2 outline spans u from 0
  // to 1 but v only to 0.5.
  float size = std::max(maxA - minA, maxB - minB);
  if (size <= 0) size = 1;
  std::vector<int> tris = Triangulate(outline);
  auto capUV = [&](const P2& p) { return UV{(p.a - minA) / size, (p.b - minB) / size}; };
  for (int pass = 0; pass < 2; ++pass) {
    bool up = pass == 0;
    if (up ? !capTop : !capBottom) continue;
    float y = up ? top : bottom;
    V3 nrm(0, up ? 1.0f : -1.0f, 0);
    std::vector<uint32_t> idx;
    for (const P2& p : outline) idx.push_back(s.AddVertex({p.a, y, p.b}, nrm));
    // Triangulate's positive order in x and z faces -y, so the bottom takes it as it is and the
    // top swaps two corners.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      int a = tris[t], b = tris[t + 1], c = tris[t + 2];
      if (up)
        s.AddFace(idx[a], idx[c], idx[b], capUV(outline[a]), capUV(outline[c]), capUV(outline[b]));
      else
        s.AddFace(idx[a], idx[b], idx[c], capUV(outline[a]), capUV(outline[b]), capUV(outline[c]));
    }
  }
  return s;
}

Shape MakeLathe(const std::vector<P2>& profile, int slices) {
  slices = std::max(3, slices);
  Shape s;
  const size_t n = profile.size();
  if (n < 2) return s;
  // Outward normal of each profile segment in the (r, y) plane.
  auto segNormal = [&](size_t i) {
    // The segment's direction turned by a quarter: straight down, (0, -1), gives (1, 0), away from
    // the axis. A profile running upwards would get inward normals.
    float dr = profile[i + 1].a - profile[i].a, dy = profile[i + 1].b - profile[i].b;
    float len = std::hypot(dr, dy);
    return len > 0 ? P2{-dy / len, dr / len} : P2{0, 0};
  };
  auto same = [&](size_t i, size_t j) { return profile[i].a == profile[j].a && profile[i].b == profile[j].b; };
  float length = 0;
  for (size_t i = 0; i + 1 < n; ++i) length += std::hypot(profile[i + 1].a - profile[i].a, profile[i + 1].b - profile[i].b);
  if (length <= 0) return s;
  std::vector<std::vector<uint32_t>> rows;
  std::vector<std::vector<UV>> uvs;
  float run = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) run += std::hypot(profile[i].a - profile[i - 1].a, profile[i].b - profile[i - 1].b);
    // A doubled point: the first copy takes the segment before, the second
    // the segment after, so the edge stays sharp.
    P2 nr{0, 0};
    bool hasBefore = i > 0 && !same(i, i - 1);
    bool hasAfter = i + 1 < n && !same(i, i + 1);
    // The sum needs no halving, since Normalize below sets its length. Where a straight side meets
    // a flat bottom, (1, 0) and (0, -1) add up to a normal at 45 degrees; with that corner
    // doubled, one copy keeps (1, 0) and the other (0, -1).
    if (hasBefore && hasAfter) {
      P2 p = segNormal(i - 1), q = segNormal(i);
      nr = {p.a + q.a, p.b + q.b};
    } else if (hasBefore) {
      nr = segNormal(i - 1);
    } else if (hasAfter) {
      nr = segNormal(i);
    }
    std::vector<uint32_t> row;
    std::vector<UV> uv;
    for (int k = 0; k <= slices; ++k) {
      float phi = Angle(k, slices);
      V3 nrm = Normalize(V3(nr.a * std::cos(phi), nr.b, nr.a * std::sin(phi)));
      row.push_back(s.AddVertex(Ring(profile[i].a, profile[i].b, phi), nrm));
      uv.push_back({static_cast<float>(k) / slices, run / length});
    }
    rows.push_back(row);
    uvs.push_back(uv);
  }
  // The two rows of a doubled point span no area, so AddGrid adds no faces between them; at r = 0
  // it drops the collapsed half of each quad.
  AddGrid(s, rows, uvs);
  return s;
}

}  // namespace modelgen
