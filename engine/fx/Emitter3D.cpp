#include "engine/fx/Emitter3D.h"

#include <cmath>

#include "engine/fx/RandFloat.h"

namespace {
const float kTwoPi = 6.2831855f;
const float kDegToRad = 0.01745329f;

Particle3D DeadParticle3D() {
  Particle3D p{};
  p.age = -1.0f;
  return p;
}
}  // namespace

int Emitter3D::Init(int count, Texture* texture) {
  m_pTexture = texture;
  m_particles.assign(count > 0 ? count : 0, DeadParticle3D());
  m_liveCount = 0;
  m_firstFree = 0;
  m_active = 1;
  OnInit();
  return 1;
}

void Emitter3D::FreeParticles() {
  std::vector<Particle3D>().swap(m_particles);
  m_liveCount = 0;
  m_firstFree = 0;
}

void Emitter3D::SetBox(const Vec3& size) {
  m_box = size;
  m_halfBox.Set(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f);
  m_negHalfBox.Set(size.x * -0.5f, size.y * -0.5f, size.z * -0.5f);
}

void Emitter3D::CopySettings(const Emitter3D& from) {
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
  m_gz = from.m_gz;
  m_umin = from.m_umin;
  m_vmin = from.m_vmin;
  m_umax = from.m_umax;
  m_vmax = from.m_vmax;
  m_shadow = from.m_shadow;
}

void Emitter3D::Spawn(int index, const Vec3& pos) {
  if (index < 0 || index >= Count()) return;
  Particle3D& p = m_particles[index];
  if (!p.IsAlive()) ++m_liveCount;

  p.x = pos.x;
  p.y = pos.y;
  p.z = pos.z;
  p.flash = m_flash;
  p.shadow = m_shadow;
  p.umin = m_umin;
  p.vmin = m_vmin;
  p.umax = m_umax;
  p.vmax = m_vmax;
  p.age = 0.0f;

  // Five draws per spawn, always in this order: life, size, phi, th, speed.
  float life = RandFloat() * m_lifeVar + m_lifeMin;
  if (!(life >= 0.1f)) life = 0.1f;  // also catches a NaN from a script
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
  p.az = m_gz;

  // A cone around +y whose polar angle reaches theta.
  float phi = RandFloat() * kTwoPi;
  float th = RandFloat() * m_theta * kDegToRad;
  float sinTh = std::sin(th);
  float speed = RandFloat() * m_speedVar + m_speed;
  p.vx = std::cos(phi) * sinTh * speed;
  p.vy = std::cos(th) * speed;
  p.vz = std::sin(phi) * sinTh * speed;
}

template <class Place>
int Emitter3D::Emit(int n, Place place) {
  const int count = Count();
  // A full pool costs nothing: no scan, no draws.
  if (m_liveCount >= count) return 0;
  int spawned = 0;
  int i = m_firstFree;
  for (; i < count; ++i) {
    if (m_particles[i].IsAlive()) continue;
    Vec3 p = place();
    Spawn(i, p);
    ++spawned;
    if (spawned >= n) {
      ++i;
      break;
    }
  }
  m_firstFree = i;
  return spawned;
}

int Emitter3D::EmitBox(const Vec3& pos, int n) {
  return Emit(n, [&] {
    Vec3 c{pos.x + m_negHalfBox.x, pos.y + m_negHalfBox.y, pos.z + m_negHalfBox.z};
    Vec3 p;
    p.z = c.z + RandFloat() * m_box.z;
    p.y = c.y + RandFloat() * m_box.y;
    p.x = c.x + RandFloat() * m_box.x;
    return p;
  });
}

int Emitter3D::EmitSphere(const Vec3& pos, int n) {
  return Emit(n, [&] {
    float r = m_radius;
    Vec3 p;
    p.z = pos.z + RandFloat() * 2.0f * r - r;
    p.y = pos.y + RandFloat() * 2.0f * r - r;
    p.x = pos.x + RandFloat() * 2.0f * r - r;
    return p;
  });
}

int Emitter3D::EmitPlain(const Vec3& pos, int n) {
  return Emit(n, [&] {
    float s = m_radius;
    Vec3 p;
    p.z = pos.z - s / 2.0f + RandFloat() * s;
    p.x = pos.x - s / 2.0f + RandFloat() * s;
    p.y = pos.y;
    return p;
  });
}

void Emitter3D::Update(float dt) {
  if (!m_active) return;
  const int count = Count();
  int live = 0;
  int firstFree = count;
  for (int i = 0; i < count; ++i) {
    Particle3D& p = m_particles[i];
    if (p.age > -0.1f) {
      p.Update(dt);
      // Held at the floor for one more frame, then it dies.
      if (p.y < m_floor) {
        p.y = m_floor;
        p.age = p.life;
      }
    }
    if (p.IsAlive()) {
      ++live;
    } else if (firstFree == count) {
      firstFree = i;
    }
  }
  m_liveCount = live;
  m_firstFree = firstFree;
}

void Emitter3D::KillAll() {
  for (Particle3D& p : m_particles) p.age = -1.0f;
  m_liveCount = 0;
  m_firstFree = 0;
}
