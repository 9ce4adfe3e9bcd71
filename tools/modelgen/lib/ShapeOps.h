// Moving and combining shapes.
#pragma once

#include "tools/modelgen/lib/Shape.h"

namespace modelgen {

// Positions by the matrix, normals by its inverse transpose; a mirroring
// matrix also turns the triangles so they keep facing outwards.
void TransformShape(Shape& shape, const Mat4& m);
Shape Transformed(const Shape& shape, const Mat4& m);

// Appends `piece` (its indices moved past the existing vertices).
void MergeShape(Shape& into, const Shape& piece);

// Turns the shape inside out: seen from within (a sky dome, a room).
void InvertShape(Shape& shape);

// Maps u, v into a part of the picture: u' = u0 + u * (u1 - u0), same for v.
void RemapUV(Shape& shape, float u0, float v0, float u1, float v1);

}  // namespace modelgen
