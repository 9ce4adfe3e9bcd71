/*
 * Hands out emitters from fixed arrays, then updates, draws and releases them as a group. An entry
 * counts as taken while m_active is set, which Init does, so call Init on one before asking for
 * another.
 */
#include "engine/fx/ParticlePools.h"

ParticlePool3D g_particlePool3D;
ParticlePool2D g_particlePool2D;

namespace {
template <class Entry>
Entry* TakeEntry(Entry* entries, int n) {
  // The fallback when all entries are active; its previous user loses the particles.
  Entry* chosen = &entries[0];
  for (int i = 0; i < n; ++i) {
    if (!entries[i].m_active) {
      chosen = &entries[i];
      break;
    }
  }
  chosen->FreeParticles();
  return chosen;
}
}  // namespace

Emitter3D* ParticlePool3D::NewEmitter() { return TakeEntry(m_entries, kEntries); }

void ParticlePool3D::UpdateAll(float dt) {
  for (ParticleRenderer3D& e : m_entries)
    if (e.m_active) e.Update(dt);
}

void ParticlePool3D::RenderAll() {
  for (ParticleRenderer3D& e : m_entries) e.Render();
}

void ParticlePool3D::Shutdown() {
  for (ParticleRenderer3D& e : m_entries) {
    e.FreeParticles();
    // FreeParticles leaves the flag alone, so clear it to make the entry available.
    e.m_active = 0;
  }
}

Emitter2D* ParticlePool2D::NewEmitter() { return TakeEntry(m_entries, kEntries); }

void ParticlePool2D::UpdateAll(float dt) {
  for (ParticleRenderer2D& e : m_entries)
    if (e.m_active) e.Update(dt);
}

void ParticlePool2D::RenderAll() {
  for (ParticleRenderer2D& e : m_entries) e.Render();
}

void ParticlePool2D::Shutdown() {
  for (ParticleRenderer2D& e : m_entries) {
    e.FreeParticles();
    e.m_active = 0;
  }
}
