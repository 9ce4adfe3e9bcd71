// A shape under construction: vertices with normals, and triangles carrying
// their texture coordinates per corner (as the model files do).
//
// Conventions: y is up. A triangle (a, b, c) faces the way of
// cross(b - a, c - a), which is the side the engine draws with its default
// culling (clockwise on screen in the left-handed view). Texture v runs down
// the picture: v = 0 is the top row.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/modelgen/lib/ShapeMath.h"

namespace modelgen {

struct ShapeVertex {
  V3 p;
  V3 n;
};

struct ShapeFace {
  uint32_t i[3];
  float uv[6];  // u0, v0, u1, v1, u2, v2
};

struct UV {
  float u = 0, v = 0;
};

struct Shape {
  std::vector<ShapeVertex> verts;
  std::vector<ShapeFace> faces;

  uint32_t AddVertex(V3 p, V3 n);
  void AddFace(uint32_t a, uint32_t b, uint32_t c, UV ta, UV tb, UV tc);
  // A flat triangle or quad with its own vertices and the facet normal.
  void AddFlatTriangle(V3 a, V3 b, V3 c, UV ta, UV tb, UV tc);
  void AddFlatQuad(V3 a, V3 b, V3 c, V3 d, UV ta, UV tb, UV tc, UV td);  // a b c d around the facet

  // Box of the positions; false for a shape without vertices.
  bool Bounds(V3* min, V3* max) const;
};

}  // namespace modelgen
