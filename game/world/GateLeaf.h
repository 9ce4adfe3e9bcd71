// One of the four leaves of the end gate: they slide outwards along the
// diagonals, sink and tilt as the gate opens, and vanish once it is open.
#pragma once

#include "engine/framework/Vec3.h"

class Mesh;

struct GateLeaf {
  GateLeaf();

  int m_index;    // 0..3
  Vec3 m_pos;
  Vec3 m_axis;    // tilt axis
  float m_angle;  // tilt in degrees
  Mesh* m_pMesh;
  int m_hidden;

  // t: 0 closed, above 0.95 open (hidden). `gate` is the end gate's position.
  void SetOpening(float t, const Vec3& gate);
  void Draw();
};
