#include "engine/fx/Emitter2D.h"

#include <cmath>

#include "engine/fx/Emitter3D.h"
#include "engine/fx/RandFloat.h"

namespace {
const float kDegToRad = 0.01745329f;

Particle2D DeadParticle2D() {
  Particle2D p{};
  p.age = -1.0f;
  return p;
}
}  // namespace

int Emitter2D::Init(int count, Texture* texture) {
  m_pTexture = texture;
  m_particles.assign(count > 0 ? count : 0, DeadParticle2D());
  m_liveCount = 0;
  m_firstFree = 0;
  m_active = 1;
  OnInit();
  return 1;
}

void Emitter2D::FreeParticles() {
  std::vector<Particle2D>().swap(m_particles);
  m_liveCount = 0;
  m_firstFree = 0;
}

void Emitter2D::CopySettings(const Emitter3D& from) {
  m_lifeMin = from.m_lifeMin;
  m_lifeVar = from.m_lifeVar;
  m_r = from.m_r;
  m_g = from.m_g;
  m_b = from.m_b;
  m_alphaStart = from.m_alphaStart;
  m_alphaEnd = from.m_alphaEnd;
  m_alphaThird = from.m_alphaThird;
  m_sizeStart = from.m_sizeStart;
  m_sizeEnd = from.m_sizeEnd;
  m_sizeVar = from.m_sizeVar;
  m_speed = from.m_speed;
  m_speedVar = from.m_speedVar;
  m_theta = from.m_theta;
  m_gx = from.m_gx;
  m_gy = from.m_gy;
  m_umin = from.m_umin;
  m_vmin = from.m_vmin;
  m_umax = from.m_umax;
  m_vmax = from.m_vmax;
  m_shadow = from.m_shadow;
}

void Emitter2D::SpawnAt(int index, float x, float y) {
  Particle2D& p = m_particles[index];
  if (!p.IsAlive()) ++m_liveCount;

  p.x = x;
  p.y = y;
  p.flash = m_flash;
  p.shadow = m_shadow;
  p.umin = m_umin;
  p.vmin = m_vmin;
  p.umax = m_umax;
  p.vmax = m_vmax;
  p.age = 0.0f;

  // Four draws per spawn: life, size, angle, speed.
  float life = RandFloat() * m_lifeVar + m_lifeMin;
  if (!(life >= 0.1f)) life = 0.1f;
  if (life >= 100.0f) life = 100.0f;
  p.life = life;

  p.r = m_r;
  p.g = m_g;
  p.b = m_b;
  p.alpha = m_alphaStart;
  p.alphaRate = (m_alphaEnd - m_alphaStart) / life;

  p.size = RandFloat() * m_sizeVar + m_sizeStart;
  p.sizeRate = (m_sizeEnd - p.size) / life;

  p.ax = m_gx;
  p.ay = m_gy;

  float angle = RandFloat() * m_theta * kDegToRad;
  float speed = RandFloat() * m_speedVar + m_speed;
  p.vx = std::cos(angle) * speed;
  p.vy = std::sin(angle) * speed;
}

int Emitter2D::EmitSphere(const float pos[2], int n) {
  const int count = Count();
  if (m_liveCount >= count) return 0;
  const float r = m_radius;
  int spawned = 0;
  int i = m_firstFree;
  for (; i < count; ++i) {
    if (m_particles[i].IsAlive()) continue;
    float y = pos[1] + RandFloat() * 2.0f * r - r;
    float x = pos[0] + RandFloat() * 2.0f * r - r;
    SpawnAt(i, x, y);
    ++spawned;
    if (spawned >= n) {
      ++i;
      break;
    }
  }
  m_firstFree = i;
  return spawned;
}

void Emitter2D::Update(float dt) {
  if (!m_active) return;
  const int count = Count();
  int live = 0;
  int firstFree = count;
  for (int i = 0; i < count; ++i) {
    Particle2D& p = m_particles[i];
    if (p.age > -0.1f) p.Update(dt);
    if (p.IsAlive()) {
      ++live;
    } else if (firstFree == count) {
      firstFree = i;
    }
  }
  m_liveCount = live;
  m_firstFree = firstFree;
}

void Emitter2D::KillAll() {
  for (Particle2D& p : m_particles) p.age = -1.0f;
  m_liveCount = 0;
  m_firstFree = 0;
}
