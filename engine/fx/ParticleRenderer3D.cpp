#include "engine/fx/ParticleRenderer3D.h"

#include "engine/fx/ParticleDraw.h"
#include "engine/render/DX8State.h"
#include "engine/render/Engine.h"

namespace {

// p + s (a x sa + b x sb), with its texture corner and colour.
QuadVertex Corner(const Particle3D& p, const float a[3], float sa, const float b[3], float sb, float u, float v,
                  uint32_t color) {
  float s = p.size;
  QuadVertex q;
  q.x = p.x + s * (a[0] * sa + b[0] * sb);
  q.y = p.y + s * (a[1] * sa + b[1] * sb);
  q.z = p.z + s * (a[2] * sa + b[2] * sb);
  q.color = color;
  q.u = u;
  q.v = v;
  return q;
}

}  // namespace

void ParticleRenderer3D::OnInit() {
  m_vertices.assign(6 * kRunParticles, QuadVertex{});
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
  if (!m_active || !e || !dev || m_vertices.size() < 6u * kRunParticles) return;
  BeginParticleDraw(e, dev, m_pTexture, QUAD_FVF);
  // The camera's axes of this frame, so every square faces the eye.
  const float* X = g_dx8.billboardRight;
  const float* Y = g_dx8.billboardUp;
  DrawParticleSquares(dev, m_particles, m_vertices, kRunParticles, [&](const Particle3D& p, QuadVertex* out) {
    uint32_t color = PackColor(p.r, p.g, p.b, p.alpha);
    // The top of the square takes the bottom of the cell.
    QuadVertex c0 = Corner(p, X, -1.0f, Y, 1.0f, p.umin, p.vmax, color);
    QuadVertex c1 = Corner(p, X, -1.0f, Y, -1.0f, p.umin, p.vmin, color);
    QuadVertex c2 = Corner(p, X, 1.0f, Y, -1.0f, p.umax, p.vmin, color);
    QuadVertex c3 = Corner(p, X, 1.0f, Y, 1.0f, p.umax, p.vmax, color);
    out[0] = c0;
    out[1] = c1;
    out[2] = c2;
    out[3] = c0;
    out[4] = c2;
    out[5] = c3;
  });
  EndParticleDraw(e, dev);
}
