// Draws a 3D emitter's living particles as camera-facing squares.
#pragma once

#include "engine/fx/Emitter3D.h"

class ParticleRenderer3D : public Emitter3D {
 public:
  // Gives the engine's shared billboard and free quads their first colours
  // and texture corners.
  void OnInit() override;
  void Render() override;
};
