// Procedural shapes with normals and texture coordinates. Every shape is
// centred on the origin with y up unless said otherwise; sizes are in the
// units the model will be stored in.
#pragma once

#include <vector>

#include "tools/modelgen/lib/Shape.h"

namespace modelgen {

// Smooth sphere; u runs once around (seam at +x), v from the top pole (0) to
// the bottom pole (1). slices >= 3, stacks >= 2.
Shape MakeSphere(float radius, int slices, int stacks);

// A cut gem: a flat table on top, a ring of crown facets down to the girdle
// band, and pavilion facets meeting in a point below. Every facet is flat.
struct GemCut {
  float radius = 1.0f;         // girdle radius
  float tableRatio = 0.55f;    // table radius / girdle radius
  float crownHeight = 0.35f;   // above the girdle band
  float girdleHeight = 0.08f;  // the band's height
  float pavilionDepth = 0.8f;  // below the girdle band
  int facets = 8;              // around (>= 3)
};
Shape MakeGem(const GemCut& cut);

// Axis-aligned box of the given full sizes; each side maps the whole picture.
Shape MakeBox(float sizeX, float sizeY, float sizeZ);

// Upright cylinder (y from -height/2 to height/2), smooth side, flat caps.
Shape MakeCylinder(float radius, float height, int slices, bool caps = true);

// Upright cone, base at y = -height/2, apex at height/2, with a base cap.
Shape MakeCone(float radius, float height, int slices, bool cap = true);

// Ring about the y axis: `ringRadius` to the tube's centre, `tubeRadius` of
// the tube.
Shape MakeTorus(float ringRadius, float tubeRadius, int segments, int sides);

// Points of an outline in the x-z plane, or of a profile (radius r, height y).
struct P2 {
  float a = 0, b = 0;
};

// A prism: the outline (a simple polygon in x = a, z = b, either order) from
// y0 up to y1, flat sides, caps triangulated by ear clipping.
Shape MakeExtrusion(const std::vector<P2>& outline, float y0, float y1, bool capBottom = true, bool capTop = true);

// A surface of revolution about the y axis. The profile (r = a, y = b) runs
// from the top down, as a sphere's would; a point given twice makes a sharp
// edge there, otherwise normals are smooth.
Shape MakeLathe(const std::vector<P2>& profile, int slices);

}  // namespace modelgen
