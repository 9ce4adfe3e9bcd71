/*
 * Edits shapes in place, or on a copy, by walking their vertices and faces. Mirroring and
 * inverting both reverse the triangles through one helper, so indices and texture coordinates stay
 * in step.
 */
#include "tools/modelgen/lib/ShapeOps.h"

#include <utility>

namespace modelgen {

namespace {

// Swaps corners 1 and 2 together with their u, v pairs, uv[2..3] and uv[4..5].
void TurnFace(ShapeFace& f) {
  std::swap(f.i[1], f.i[2]);
  std::swap(f.uv[2], f.uv[4]);
  std::swap(f.uv[3], f.uv[5]);
}

}  // namespace

void TransformShape(Shape& shape, const Mat4& m) {
  for (ShapeVertex& v : shape.verts) {
    v.p = m.TransformPoint(v.p);
    v.n = m.TransformNormal(v.n);
  }
  if (m.Determinant3() < 0)
    for (ShapeFace& f : shape.faces) TurnFace(f);
}

Shape Transformed(const Shape& shape, const Mat4& m) {
  Shape s = shape;
  TransformShape(s, m);
  return s;
}

void MergeShape(Shape& into, const Shape& piece) {
  // Must be read before the insert: with 10 vertices present, the piece's index 2 becomes 12.
  uint32_t base = static_cast<uint32_t>(into.verts.size());
  into.verts.insert(into.verts.end(), piece.verts.begin(), piece.verts.end());
  for (ShapeFace f : piece.faces) {
    for (uint32_t& i : f.i) i += base;
    into.faces.push_back(f);
  }
}

void InvertShape(Shape& shape) {
  for (ShapeVertex& v : shape.verts) v.n = -v.n;
  for (ShapeFace& f : shape.faces) TurnFace(f);
}

void RemapUV(Shape& shape, float u0, float v0, float u1, float v1) {
  for (ShapeFace& f : shape.faces)
    for (int c = 0; c < 3; ++c) {
      f.uv[2 * c] = u0 + f.uv[2 * c] * (u1 - u0);
      f.uv[2 * c + 1] = v0 + f.uv[2 * c + 1] * (v1 - v0);
    }
}

}  // namespace modelgen
