#include "engine/fx/ParticleRenderer3D.h"

#include <cstdlib>

#include "engine/fx/ParticleTexture.h"
#include "engine/render/DX8State.h"
#include "engine/render/Engine.h"

namespace {

// p + s (a x sa + b x sb)
void Place(QuadVertex& v, const Particle3D& p, const float a[3], float sa, const float b[3], float sb) {
  float s = p.size;
  v.x = p.x + s * (a[0] * sa + b[0] * sb);
  v.y = p.y + s * (a[1] * sa + b[1] * sb);
  v.z = p.z + s * (a[2] * sa + b[2] * sb);
}

}  // namespace

void ParticleRenderer3D::OnInit() {
  for (QuadVertex& v : m_corners) v.z = 0.0f;
  if (!g_pEngine) return;
  g_pEngine->SetBillboardColor(1.0f, 1.0f, 1.0f, 0.9f);  // 0xE5FFFFFF
  const float uv0[2] = {0.0f, 0.0f};
  const float uv1[2] = {1.0f, 1.0f};
  g_pEngine->SetBillboardUV(uv0, uv1);
  g_pEngine->SetQuadColor(1.0f, 1.0f, 1.0f, 0.3f);
}

void ParticleRenderer3D::Render() {
  Engine* e = g_pEngine;
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!m_active || !e || !dev) return;
  // The caller has chosen the blend factors (the game draws additively).
  e->SetRenderMode(ES_RELOAD_MODELVIEW);
  BindParticleTexture(m_pTexture);
  e->SetState(ES_BLEND, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 0);
  e->SetState(ES_DEPTH_WRITE, 0);
  dev->SetVertexShader(QUAD_FVF);
  // The camera's axes of this frame, so every square faces the eye.
  const float* X = g_dx8.billboardRight;
  const float* Y = g_dx8.billboardUp;
  for (const Particle3D& p : m_particles) {
    if (!p.IsAlive()) continue;
    // Flickering takes the C library's generator, as it always has.
    if (p.flash && (std::rand() & 1) == 0) continue;
    uint32_t color = PackColor(p.r, p.g, p.b, p.alpha);
    Place(m_corners[0], p, X, -1.0f, Y, 1.0f);
    Place(m_corners[1], p, X, -1.0f, Y, -1.0f);
    Place(m_corners[2], p, X, 1.0f, Y, -1.0f);
    Place(m_corners[3], p, X, 1.0f, Y, 1.0f);
    m_corners[0].u = p.umin;
    m_corners[0].v = p.vmax;
    m_corners[1].u = p.umin;
    m_corners[1].v = p.vmin;
    m_corners[2].u = p.umax;
    m_corners[2].v = p.vmin;
    m_corners[3].u = p.umax;
    m_corners[3].v = p.vmax;
    for (QuadVertex& v : m_corners) v.color = color;
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, m_corners, sizeof(QuadVertex));
  }
  e->SetState(ES_DEPTH_WRITE, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 1);
  e->SetRenderMode(ES_ALPHA_BLEND);
}
