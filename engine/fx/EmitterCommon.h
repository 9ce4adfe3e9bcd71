// What the 3D and 2D emitters share: a fixed pool whose free elements have an
// age of -1, the settings every new particle takes whatever its dimensions,
// and the walks over the pool that emit into it and age it.
#pragma once

#include <vector>

#include "engine/fx/RandFloat.h"

namespace fx {

template <class Particle>
Particle DeadParticle() {
  Particle p{};
  p.age = -1.0f;
  return p;
}

// The spawn settings both emitters have; gravity along z is the 3D one's own.
template <class To, class From>
void CopyCommonSettings(To& to, const From& from) {
  to.m_lifeMin = from.m_lifeMin;
  to.m_lifeVar = from.m_lifeVar;
  to.m_r = from.m_r;
  to.m_g = from.m_g;
  to.m_b = from.m_b;
  to.m_alphaStart = from.m_alphaStart;
  to.m_alphaEnd = from.m_alphaEnd;
  to.m_alphaThird = from.m_alphaThird;
  to.m_sizeStart = from.m_sizeStart;
  to.m_sizeEnd = from.m_sizeEnd;
  to.m_sizeVar = from.m_sizeVar;
  to.m_speed = from.m_speed;
  to.m_speedVar = from.m_speedVar;
  to.m_theta = from.m_theta;
  to.m_gx = from.m_gx;
  to.m_gy = from.m_gy;
  to.m_umin = from.m_umin;
  to.m_vmin = from.m_vmin;
  to.m_umax = from.m_umax;
  to.m_vmax = from.m_vmax;
  to.m_shadow = from.m_shadow;
}

// Starts a particle with the emitter's flags, texture cell, life, colour,
// alpha and size; its position, acceleration and velocity are the caller's.
// Two draws, life then size, which the caller's own draws follow.
template <class Particle, class Emitter>
void StartParticle(Particle& p, const Emitter& e) {
  p.flash = e.m_flash;
  p.shadow = e.m_shadow;
  p.umin = e.m_umin;
  p.vmin = e.m_vmin;
  p.umax = e.m_umax;
  p.vmax = e.m_vmax;
  p.age = 0.0f;

  float life = RandFloat() * e.m_lifeVar + e.m_lifeMin;
  if (!(life >= 0.1f)) life = 0.1f;  // also catches a NaN from a script
  if (life >= 100.0f) life = 100.0f;
  p.life = life;

  p.r = e.m_r;
  p.g = e.m_g;
  p.b = e.m_b;
  p.alpha = e.m_alphaStart;
  p.alphaRate = (e.m_alphaEnd - e.m_alphaStart) / life;

  p.size = RandFloat() * e.m_sizeVar + e.m_sizeStart;
  p.sizeRate = (e.m_sizeEnd - p.size) / life;
}

// Calls spawnAt(i) for free elements from firstFree on until n are born or
// the pool ends (n of 0 or less still spawns one), and moves firstFree past
// the last one used. Every element before firstFree is alive, so nothing
// living is replaced. A full pool costs nothing: no scan, no draws.
template <class Particle, class SpawnAt>
int EmitIntoFree(const std::vector<Particle>& pool, int liveCount, int& firstFree, int n, SpawnAt spawnAt) {
  const int count = static_cast<int>(pool.size());
  if (liveCount >= count) return 0;
  int spawned = 0;
  int i = firstFree;
  for (; i < count; ++i) {
    if (pool[i].IsAlive()) continue;
    spawnAt(i);
    ++spawned;
    if (spawned >= n) {
      ++i;
      break;
    }
  }
  firstFree = i;
  return spawned;
}

// Ages every element still in use (afterStep(p) runs on each one stepped),
// then counts the living and finds the first free element.
template <class Particle, class AfterStep>
void StepPool(std::vector<Particle>& pool, float dt, int& liveCount, int& firstFree, AfterStep afterStep) {
  const int count = static_cast<int>(pool.size());
  int live = 0;
  int free = count;
  for (int i = 0; i < count; ++i) {
    Particle& p = pool[i];
    if (p.age > -0.1f) {
      p.Update(dt);
      afterStep(p);
    }
    if (p.IsAlive()) {
      ++live;
    } else if (free == count) {
      free = i;
    }
  }
  liveCount = live;
  firstFree = free;
}

}  // namespace fx
