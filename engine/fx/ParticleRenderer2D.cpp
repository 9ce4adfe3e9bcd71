#include "engine/fx/ParticleRenderer2D.h"

#include <cstdlib>

#include "engine/fx/ParticleTexture.h"
#include "engine/render/DX8State.h"
#include "engine/render/Engine.h"

namespace {

void Corner(SpriteVertex& v, float x, float y, float u, float tv, uint32_t color) {
  v.x = x;
  v.y = y;
  v.u = u;
  v.v = tv;
  v.color = color;
}

void DrawRun(IDirect3DDevice8* dev, const std::vector<SpriteVertex>& v, int squares) {
  if (squares > 0) dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2 * squares, v.data(), sizeof(SpriteVertex));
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
  if (!m_active || !e || !dev || m_vertices.size() < 6u * kRunParticles) return;
  e->SetRenderMode(ES_RELOAD_MODELVIEW);
  BindParticleTexture(m_pTexture);
  e->SetState(ES_BLEND, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 0);
  e->SetState(ES_DEPTH_WRITE, 0);
  dev->SetVertexShader(SPRITE_FVF);
  int squares = 0;
  for (const Particle2D& p : m_particles) {
    if (!p.IsAlive()) continue;
    if (p.flash && (std::rand() & 1) == 0) continue;
    uint32_t color = PackColor(p.r, p.g, p.b, p.alpha);
    float s = p.size;
    SpriteVertex* out = &m_vertices[6 * squares];
    // Corners c0 top right, c1 top left, c2 bottom left, c3 bottom right.
    Corner(out[0], p.x + s, p.y - s, p.umax, p.vmin, color);
    Corner(out[1], p.x - s, p.y - s, p.umin, p.vmin, color);
    Corner(out[2], p.x - s, p.y + s, p.umin, p.vmax, color);
    out[3] = out[0];
    out[4] = out[2];
    Corner(out[5], p.x + s, p.y + s, p.umax, p.vmax, color);
    if (++squares == kRunParticles) {
      DrawRun(dev, m_vertices, squares);
      squares = 0;
    }
  }
  DrawRun(dev, m_vertices, squares);
  e->SetState(ES_DEPTH_WRITE, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 1);
  e->SetRenderMode(ES_ALPHA_BLEND);
}
