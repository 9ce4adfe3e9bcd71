// Draws a 2D emitter's living particles as screen squares of two triangles
// at depth 0, from the renderer's own vertices, outside the sprite batches;
// in runs of up to kRunParticles squares, in pool order, as the 3D renderer.
#pragma once

#include <vector>

#include "engine/fx/Emitter2D.h"
#include "engine/render/SpriteBatch.h"

class ParticleRenderer2D : public Emitter2D {
 public:
  static constexpr int kRunParticles = 512;

  // Makes room for one run, every vertex at depth 0 with rhw 1.
  void OnInit() override;
  // The same states as the 3D renderer.
  void Render() override;

  // Six vertices a square: (c0, c1, c2) and (c0, c2, c3) of its corners.
  std::vector<SpriteVertex> m_vertices;
};
