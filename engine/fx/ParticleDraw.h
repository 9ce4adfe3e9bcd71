// What the 3D and 2D particle renderers share: the states they draw in, and
// the walk that turns living particles into squares and sends them to the
// device in runs. Each renderer fills its own six vertices a square.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/d3d/Direct3DDevice8.h"

class Engine;
class Texture;

// Blending on, lighting and depth writes off, the particle picture bound and
// the renderer's vertex format set. The caller has chosen the blend factors
// (the game draws additively).
void BeginParticleDraw(Engine* e, IDirect3DDevice8* dev, Texture* texture, uint32_t fvf);
// Depth writes and lighting on, and the blend back to SRCALPHA/INVSRCALPHA.
void EndParticleDraw(Engine* e, IDirect3DDevice8* dev);

// The first `squares` squares of a run as one list of triangles.
template <class Vertex>
void DrawParticleRun(IDirect3DDevice8* dev, const std::vector<Vertex>& vertices, int squares) {
  if (squares > 0) dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2 * squares, vertices.data(), sizeof(Vertex));
}

// Calls fillSquare(p, out) for each living particle in pool order, out being
// its six vertices in a run of up to runLength squares; a full run is sent
// at once, the rest at the end. A flashing particle is left out of about
// half of the frames.
template <class Particle, class Vertex, class FillSquare>
void DrawParticleSquares(IDirect3DDevice8* dev, const std::vector<Particle>& particles,
                         std::vector<Vertex>& vertices, int runLength, FillSquare fillSquare) {
  int squares = 0;
  for (const Particle& p : particles) {
    if (!p.IsAlive()) continue;
    // Flickering takes the C library's generator, as it always has.
    if (p.flash && (std::rand() & 1) == 0) continue;
    fillSquare(p, &vertices[6 * squares]);
    if (++squares == runLength) {
      DrawParticleRun(dev, vertices, squares);
      squares = 0;
    }
  }
  DrawParticleRun(dev, vertices, squares);
}
