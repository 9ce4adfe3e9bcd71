// Draws a 3D emitter's living particles as camera-facing squares of two
// triangles, from the renderer's own vertices (the shared billboard quad is
// left as the other drawings set it). The squares go to the device in runs of
// up to kRunParticles, in pool order, so the picture is the one a draw per
// square would give at a fraction of the cost.
#pragma once

#include <vector>

#include "engine/fx/Emitter3D.h"
#include "engine/render/Quads.h"

class ParticleRenderer3D : public Emitter3D {
 public:
  static constexpr int kRunParticles = 512;

  // Makes room for one run of squares, and gives the engine's shared
  // billboard and free quads their first colours and texture corners.
  void OnInit() override;
  // Blending on, lighting and depth writes off while drawing; afterwards
  // depth writes and lighting on and the blend back to SRCALPHA/INVSRCALPHA.
  void Render() override;

  // The run being filled: six vertices a square, the triangles
  // (c0, c1, c2) and (c0, c2, c3) of its corners c0..c3.
  std::vector<QuadVertex> m_vertices;
};
