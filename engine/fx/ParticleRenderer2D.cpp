/*
 * Turns a 2D emitter's living particles into textured screen squares. Init calls OnInit, which
 * sizes the vertex run, and Render refills that run as it walks the pool.
 */
#include "engine/fx/ParticleRenderer2D.h"

#include "engine/fx/ParticleDraw.h"
#include "engine/render/DX8State.h"
#include "engine/render/Engine.h"

namespace {

// Leaves z and rhw as OnInit set them.
void Corner(SpriteVertex& v, float x, float y, float u, float tv, uint32_t color) {
  v.x = x;
  v.y = y;
  v.u = u;
  v.v = tv;
  v.color = color;
}

}  // namespace

void ParticleRenderer2D::OnInit() {
  SpriteVertex blank{};
  blank.z = 0.0f;
  blank.rhw = 1.0f;
  m_vertices.assign(6 * kRunParticles, blank);
}

void ParticleRenderer2D::Render() {
  Engine* e = g_pEngine;
  IDirect3DDevice8* dev = g_dx8.dev;
  // The walk indexes a whole run unchecked, so a shorter vector must stop here.
  if (!m_active || !e || !dev || m_vertices.size() < 6u * kRunParticles) return;
  BeginParticleDraw(e, dev, m_pTexture, SPRITE_FVF);
  DrawParticleSquares(dev, m_particles, m_vertices, kRunParticles, [](const Particle2D& p, SpriteVertex* out) {
    uint32_t color = PackColor(p.r, p.g, p.b, p.alpha);
    float s = p.size;
    // Corners c0 top right, c1 top left, c2 bottom left, c3 bottom right.
    Corner(out[0], p.x + s, p.y - s, p.umax, p.vmin, color);
    // A particle at (100, 50) with size 8 puts c1 at (92, 42).
    Corner(out[1], p.x - s, p.y - s, p.umin, p.vmin, color);
    Corner(out[2], p.x - s, p.y + s, p.umin, p.vmax, color);
    out[3] = out[0];
    out[4] = out[2];
    Corner(out[5], p.x + s, p.y + s, p.umax, p.vmax, color);
  });
  EndParticleDraw(e, dev);
}
