/*
 * Spawns and moves world-space particles in a fixed pool. Each Emit function supplies a rule for
 * choosing a position; Emit passes it to the shared walk over free elements, and Spawn fills in
 * the rest from the current settings. Update then ages the pool and applies the floor. Changing a
 * setting affects later spawns, not particles already born, except for the floor, which is read on
 * each update.
 */
#include "engine/fx/Emitter3D.h"

#include <cmath>

#include "engine/fx/EmitterCommon.h"
#include "engine/fx/RandFloat.h"

namespace {
const float kTwoPi = 6.2831855f;
const float kDegToRad = 0.01745329f;
}  // namespace

int Emitter3D::Init(int count, Texture* texture) {
  m_pTexture = texture;
  m_particles.assign(count > 0 ? count : 0, fx::DeadParticle<Particle3D>());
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
  // EmitBox starts at this corner and adds up to m_box, so change the three together through here
  // to stay centred.
  m_negHalfBox.Set(size.x * -0.5f, size.y * -0.5f, size.z * -0.5f);
}

void Emitter3D::CopySettings(const Emitter3D& from) {
  fx::CopyCommonSettings(*this, from);
  m_gz = from.m_gz;
}

void Emitter3D::Spawn(int index, const Vec3& pos) {
  if (index < 0 || index >= Count()) return;
  Particle3D& p = m_particles[index];
  // Only a free element raises the count; spawning over a living one replaces it.
  if (!p.IsAlive()) ++m_liveCount;

  p.x = pos.x;
  p.y = pos.y;
  p.z = pos.z;
  // Five draws per spawn, always in this order: life, size, phi, th, speed.
  fx::StartParticle(p, *this);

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
  return fx::EmitIntoFree(m_particles, m_liveCount, m_firstFree, n, [&](int i) {
    // Chosen only once a free element is found, so the position draws precede Spawn's own and a
    // full pool makes none.
    Vec3 p = place();
    Spawn(i, p);
  });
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
    // Here m_radius is the whole side: 6 around z = 10 spans 7 to 13, where EmitSphere spans 4 to
    // 16.
    p.z = pos.z - s / 2.0f + RandFloat() * s;
    p.x = pos.x - s / 2.0f + RandFloat() * s;
    p.y = pos.y;
    return p;
  });
}

void Emitter3D::Update(float dt) {
  if (!m_active) return;
  fx::StepPool(m_particles, dt, m_liveCount, m_firstFree, [this](Particle3D& p) {
    // Held at the floor for one more frame, then it dies.
    if (p.y < m_floor) {
      p.y = m_floor;
      // The next step reaches life and dies before moving, leaving y equal to the floor. The
      // strict test above then fails; with <= the particle would be revived each frame.
      p.age = p.life;
    }
  });
}

void Emitter3D::KillAll() {
  for (Particle3D& p : m_particles) p.age = -1.0f;
  m_liveCount = 0;
  m_firstFree = 0;
}
