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

}  // namespace

void ParticleRenderer2D::OnInit() {
  for (SpriteVertex& v : m_corners) {
    v.z = 0.0f;
    v.rhw = 1.0f;
  }
}

void ParticleRenderer2D::Render() {
  Engine* e = g_pEngine;
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!m_active || !e || !dev) return;
  e->SetRenderMode(ES_RELOAD_MODELVIEW);
  BindParticleTexture(m_pTexture);
  e->SetState(ES_BLEND, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 0);
  e->SetState(ES_DEPTH_WRITE, 0);
  dev->SetVertexShader(SPRITE_FVF);
  for (const Particle2D& p : m_particles) {
    if (!p.IsAlive()) continue;
    if (p.flash && (std::rand() & 1) == 0) continue;
    uint32_t color = PackColor(p.r, p.g, p.b, p.alpha);
    float s = p.size;
    Corner(m_corners[0], p.x + s, p.y - s, p.umax, p.vmin, color);
    Corner(m_corners[1], p.x - s, p.y - s, p.umin, p.vmin, color);
    Corner(m_corners[2], p.x - s, p.y + s, p.umin, p.vmax, color);
    Corner(m_corners[3], p.x + s, p.y + s, p.umax, p.vmax, color);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, m_corners, sizeof(SpriteVertex));
  }
  e->SetState(ES_DEPTH_WRITE, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 1);
  e->SetRenderMode(ES_ALPHA_BLEND);
}
