// The 162 unit normals that quantised model vertices point into by index.
// The same table is used by the model writer, so a normal written as an index
// reads back as the same vector.
#pragma once

#include "engine/framework/Vec3.h"

enum { MODEL_NORMAL_COUNT = 162 };

// The table: the vertices of a twice-subdivided icosahedron, turned so that
// entries 0 and 161 are the two fixed directions of the format.
const float (*GetModelNormalTable())[3];

// Entry `index` of the table; (0, 0, 0) for an index outside it.
Vec3 GetQuantisedNormal(int index);

// The index of the table entry closest in direction to (x, y, z); 0 for a
// zero vector.
int NearestQuantisedNormal(float x, float y, float z);
