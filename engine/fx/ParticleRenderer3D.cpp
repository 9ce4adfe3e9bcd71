#include "engine/fx/ParticleRenderer3D.h"

#include <cstdlib>

#include "engine/fx/ParticleTexture.h"
#include "engine/render/Engine.h"

void ParticleRenderer3D::OnInit() {
  if (!g_pEngine) return;
  g_pEngine->SetBillboardColor(1.0f, 1.0f, 1.0f, 0.9f);  // 0xE5FFFFFF
  const float uv0[2] = {0.0f, 0.0f};
  const float uv1[2] = {1.0f, 1.0f};
  g_pEngine->SetBillboardUV(uv0, uv1);
  g_pEngine->SetQuadColor(1.0f, 1.0f, 1.0f, 0.3f);
}

void ParticleRenderer3D::Render() {
  Engine* e = g_pEngine;
  if (!m_active || !e) return;
  // The caller has switched light 0 off and chosen the blend factors.
  e->SetRenderMode(ES_RELOAD_MODELVIEW);
  BindParticleTexture(m_pTexture);
  e->SetState(ES_BLEND, 1);
  e->SetState(ES_DEPTH_WRITE, 0);
  for (const Particle3D& p : m_particles) {
    if (!p.IsAlive()) continue;
    // Flickering takes the C library's generator, as it always has.
    if (p.flash && (std::rand() & 1) == 0) continue;
    e->SetBillboardColor(p.r, p.g, p.b, p.alpha);
    const float uv0[2] = {p.umin, p.vmin};
    const float uv1[2] = {p.umax, p.vmax};
    e->DrawBillboardUV(Vec3{p.x, p.y, p.z}, p.size, uv0, uv1);
  }
  e->SetState(ES_DEPTH_WRITE, 1);
  e->SetRenderMode(ES_ALPHA_BLEND);
}
