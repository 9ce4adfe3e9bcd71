// The screen-space twin of Emitter3D: positions in pixels of the 800 x 600
// screen, no floor and no box.
#pragma once

#include <vector>

#include "engine/fx/Particle.h"

class Texture;
class Emitter3D;

class Emitter2D {
 public:
  Emitter2D() = default;
  virtual ~Emitter2D() = default;

  virtual void OnInit() {}
  virtual void Render() {}

  int Init(int count, Texture* texture);
  void FreeParticles();

  // The 3D settings without gz; the 2D flash flag is left alone.
  void CopySettings(const Emitter3D& from);

  // Uniform in the square of half side radius around pos, then each particle
  // flies at an angle in [0, theta) from +x towards +y (screen y points down).
  int EmitSphere(const float pos[2], int n);

  void Update(float dt);
  void KillAll();

  int Count() const { return static_cast<int>(m_particles.size()); }
  int LiveCount() const { return m_liveCount; }

  int m_active = 0;
  Texture* m_pTexture = nullptr;
  std::vector<Particle2D> m_particles;
  float m_lifeMin = 0, m_lifeVar = 0;
  float m_r = 0, m_g = 0, m_b = 0;
  float m_alphaStart = 0;
  float m_alphaEnd = 0;
  float m_alphaThird = 0;
  float m_sizeStart = 0, m_sizeEnd = 0, m_sizeVar = 0;
  float m_speed = 0, m_speedVar = 0;
  float m_theta = 0;
  float m_gx = 0, m_gy = 0;
  float m_umin = 0, m_vmin = 0, m_umax = 0, m_vmax = 0;
  int m_shadow = 0;
  int m_flash = 0;
  float m_radius = 0;

 private:
  void SpawnAt(int index, float x, float y);

  int m_liveCount = 0;
  int m_firstFree = 0;
};
