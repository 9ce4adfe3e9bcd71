// Draws a 2D emitter's living particles as screen squares, in front of
// everything (sprite batch 1 at depth 0; the game itself only uses batch 0).
#pragma once

#include "engine/fx/Emitter2D.h"

class ParticleRenderer2D : public Emitter2D {
 public:
  // Rectangles per batch: below both the batch's run limit (512) and its
  // vertex limit (1792 rectangles).
  static constexpr int kSpritesPerBatch = 500;
  static constexpr int kBatch = 1;

  void OnInit() override {}
  void Render() override;
};
