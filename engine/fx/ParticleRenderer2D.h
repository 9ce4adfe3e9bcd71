// Draws a 2D emitter's living particles as screen squares, each a fan of two
// triangles from its own four corners at depth 0, outside the sprite batches.
#pragma once

#include "engine/fx/Emitter2D.h"
#include "engine/render/SpriteBatch.h"

class ParticleRenderer2D : public Emitter2D {
 public:
  // Corner depth 0 and rhw 1.
  void OnInit() override;
  // The same states as the 3D renderer.
  void Render() override;

  SpriteVertex m_corners[4] = {};
};
