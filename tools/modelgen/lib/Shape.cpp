/*
 * Builds a triangle mesh by appending to two lists, with faces naming their vertices by index. The
 * flat helpers add fresh vertices for each facet, all with the facet's normal, so neighbours share
 * none and edges stay sharp.
 */
#include "tools/modelgen/lib/Shape.h"

namespace modelgen {

uint32_t Shape::AddVertex(V3 p, V3 n) {
  verts.push_back({p, n});
  return static_cast<uint32_t>(verts.size() - 1);
}

void Shape::AddFace(uint32_t a, uint32_t b, uint32_t c, UV ta, UV tb, UV tc) {
  faces.push_back({{a, b, c}, {ta.u, ta.v, tb.u, tb.v, tc.u, tc.v}});
}

void Shape::AddFlatTriangle(V3 a, V3 b, V3 c, UV ta, UV tb, UV tc) {
  V3 n = Normalize(Cross(b - a, c - a));
  uint32_t ia = AddVertex(a, n), ib = AddVertex(b, n), ic = AddVertex(c, n);
  AddFace(ia, ib, ic, ta, tb, tc);
}

void Shape::AddFlatQuad(V3 a, V3 b, V3 c, V3 d, UV ta, UV tb, UV tc, UV td) {
  // The normal of the whole facet, robust for slightly bent quads.
  V3 n = Normalize(Cross(c - a, d - b));
  uint32_t ia = AddVertex(a, n), ib = AddVertex(b, n), ic = AddVertex(c, n), id = AddVertex(d, n);
  AddFace(ia, ib, ic, ta, tb, tc);
  AddFace(ia, ic, id, ta, tc, td);
}

bool Shape::Bounds(V3* min, V3* max) const {
  // Without vertices both outputs are left as they were.
  if (verts.empty()) return false;
  *min = *max = verts[0].p;
  for (const ShapeVertex& v : verts) {
    min->x = std::fmin(min->x, v.p.x);
    min->y = std::fmin(min->y, v.p.y);
    min->z = std::fmin(min->z, v.p.z);
    max->x = std::fmax(max->x, v.p.x);
    max->y = std::fmax(max->y, v.p.y);
    max->z = std::fmax(max->z, v.p.z);
  }
  return true;
}

}  // namespace modelgen
