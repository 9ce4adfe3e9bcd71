// Draws a 3D emitter's living particles as camera-facing squares, each a fan
// of two triangles from its own four corners (the shared billboard quad is
// left as the other drawings set it).
#pragma once

#include "engine/fx/Emitter3D.h"
#include "engine/render/Quads.h"

class ParticleRenderer3D : public Emitter3D {
 public:
  // Gives the engine's shared billboard and free quads their first colours
  // and texture corners.
  void OnInit() override;
  // Blending on, lighting and depth writes off while drawing; afterwards
  // depth writes and lighting on and the blend back to SRCALPHA/INVSRCALPHA.
  void Render() override;

  QuadVertex m_corners[4] = {};
};
