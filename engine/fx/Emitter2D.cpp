/*
 * Runs a fixed pool of screen particles: Init fills it with free elements, EmitSphere spawns into
 * them and Update ages and moves them. The templates in EmitterCommon.h walk the pool, while this
 * class supplies position, direction and gravity. Emission trusts m_liveCount and m_firstFree, so
 * they must be kept in step with the pool.
 */
#include "engine/fx/Emitter2D.h"

#include <cmath>

#include "engine/fx/Emitter3D.h"
#include "engine/fx/EmitterCommon.h"
#include "engine/fx/RandFloat.h"

namespace {
const float kDegToRad = 0.01745329f;
}  // namespace

int Emitter2D::Init(int count, Texture* texture) {
  m_pTexture = texture;
  m_particles.assign(count > 0 ? count : 0, fx::DeadParticle<Particle2D>());
  m_liveCount = 0;
  m_firstFree = 0;
  m_active = 1;
  OnInit();
  return 1;
}

void Emitter2D::FreeParticles() {
  // Swapping with an empty vector releases the memory, which clear() would keep.
  std::vector<Particle2D>().swap(m_particles);
  m_liveCount = 0;
  m_firstFree = 0;
}

void Emitter2D::CopySettings(const Emitter3D& from) { fx::CopyCommonSettings(*this, from); }

void Emitter2D::SpawnAt(int index, float x, float y) {
  Particle2D& p = m_particles[index];
  if (!p.IsAlive()) ++m_liveCount;

  p.x = x;
  p.y = y;
  // Four draws per spawn: life, size, angle, speed.
  fx::StartParticle(p, *this);

  p.ax = m_gx;
  p.ay = m_gy;

  // With theta 90, a draw of 0.5 gives 45 degrees, about 0.785 radians.
  float angle = RandFloat() * m_theta * kDegToRad;
  float speed = RandFloat() * m_speedVar + m_speed;
  p.vx = std::cos(angle) * speed;
  p.vy = std::sin(angle) * speed;
}

int Emitter2D::EmitSphere(const float pos[2], int n) {
  const float r = m_radius;
  return fx::EmitIntoFree(m_particles, m_liveCount, m_firstFree, n, [&](int i) {
    float y = pos[1] + RandFloat() * 2.0f * r - r;
    float x = pos[0] + RandFloat() * 2.0f * r - r;
    SpawnAt(i, x, y);
  });
}

void Emitter2D::Update(float dt) {
  if (!m_active) return;
  fx::StepPool(m_particles, dt, m_liveCount, m_firstFree, [](Particle2D&) {});
}

void Emitter2D::KillAll() {
  for (Particle2D& p : m_particles) p.age = -1.0f;
  m_liveCount = 0;
  m_firstFree = 0;
}
