#include "engine/fx/ParticleRenderer2D.h"

#include <cstdlib>

#include "engine/fx/ParticleTexture.h"
#include "engine/render/Engine.h"

namespace {
void OpenBatch(Engine* e, Texture* texture) {
  e->BeginSprites(ParticleRenderer2D::kBatch);
  e->SetSpriteDepth(0.0f);
  BindParticleTexture(texture);
}
}  // namespace

void ParticleRenderer2D::Render() {
  Engine* e = g_pEngine;
  if (!m_active || !e) return;
  e->SetState(ES_BLEND, 1);
  e->SetState(ES_DEPTH_WRITE, 0);
  int inBatch = 0;
  bool open = false;
  for (const Particle2D& p : m_particles) {
    if (!p.IsAlive()) continue;
    if (p.flash && (std::rand() & 1) == 0) continue;
    if (!open) {
      OpenBatch(e, m_pTexture);
      open = true;
    } else if (inBatch == kSpritesPerBatch) {
      e->FlushSprites(kBatch);
      OpenBatch(e, m_pTexture);
      inBatch = 0;
    }
    e->SetColor4f(p.r, p.g, p.b, p.alpha);
    // The square's corners are x +- size; the batch shifts by half a pixel.
    float s = p.size;
    e->DrawSprite(p.x - s + 0.5f, p.y - s + 0.5f, 2.0f * s, 2.0f * s, p.umin, p.vmin, p.umax - p.umin,
                  p.vmax - p.vmin);
    ++inBatch;
  }
  if (open) e->FlushSprites(kBatch);
  e->SetState(ES_DEPTH_WRITE, 1);
  e->SetRenderMode(ES_ALPHA_BLEND);
}
