// Shape helpers the world's models share: faceting, noise displacement,
// texture projections into a part of the picture, turning a shape to face
// outwards, and fitting a model to its catalogue size. Sizes are in world
// units; main() scales each model to its file units.
#pragma once

#include <cstdint>

#include "tools/modelgen/lib/ShapeOps.h"
#include "tools/modelgen/lib/Shapes.h"

namespace world {

using modelgen::Mat4;
using modelgen::Shape;
using modelgen::UV;
using modelgen::V3;

// A part of the picture: u0, v0 to u1, v1.
struct Region {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
const Region kWhole{0, 0, 1, 1};

// Smooth 3D value noise in 0..1.
float Noise3(V3 p, uint32_t seed);

// Every face its own corners and its own flat normal (hard edges).
Shape Faceted(const Shape& s);
// Each vertex moved along its normal by f(position).
template <typename F>
void Displace(Shape& s, F f) {
  for (auto& v : s.verts) v.p = v.p + v.n * f(v.p);
}
// Moves every vertex by noise of its position, the same at equal positions
// (seams stay closed): `amount` of the radius from the centre.
void Roughen(Shape& s, float amount, float frequency, uint32_t seed);

// Texture coordinates by projection, normalised over the shape's box into
// the region: per face along its main axis, or around the y axis.
void BoxUV(Shape& s, Region r, float tiles = 1.0f);
void CylinderUV(Shape& s, Region r, float turns = 1.0f);
// Top view: x and z over the box into the region.
void TopUV(Shape& s, Region r);

// The signed volume of a closed shape (positive when it faces outwards).
double SignedVolume(const Shape& s);
// Turns the shape inside out when it faces inwards.
void Outward(Shape& s);

Shape Moved(Shape s, const Mat4& m);
void Add(Shape& into, const Shape& piece);

// Centred in x and z on its box, lowest point at y = 0, then scaled so its
// floor radius is `footprint` and its top `height` (times `margin`).
void FitTo(Shape& s, float footprint, float height, float margin = 0.97f);
float FloorRadius(const Shape& s);

// A tapering tube along a bent line through `points` (radii per point), with
// caps; for trunks, branches and arms.
struct TubePoint {
  V3 p;
  float r;
};
Shape MakeTube(const std::vector<TubePoint>& points, int sides);

}  // namespace world
