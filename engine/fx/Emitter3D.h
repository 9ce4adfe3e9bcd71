// A fixed pool of world-space particles and the settings new ones are born
// with. Effects never create emitters: they write the settings and emit into
// the engine's current one.
#pragma once

#include <vector>

#include "engine/framework/Vec3.h"
#include "engine/fx/Particle.h"

class Texture;

class Emitter3D {
 public:
  Emitter3D() = default;
  virtual ~Emitter3D() = default;

  // Hook run at the end of Init; the drawing subclass prepares its corners.
  virtual void OnInit() {}
  virtual void Render() {}

  // A pool of `count` free particles drawn with `texture`. Always 1.
  int Init(int count, Texture* texture);
  // Gives the pool's memory back; the emitter keeps its settings.
  void FreeParticles();

  void SetBox(const Vec3& size);
  // The spawn settings only: flash, floor, boxes and radius stay as they are.
  void CopySettings(const Emitter3D& from);

  // Each spawns into free elements from the front of the pool until n are
  // born or the pool ends; n of 0 or less still spawns one. Living particles
  // are never replaced. The result is the number spawned.
  int EmitBox(const Vec3& pos, int n);     // uniform in the box around pos
  int EmitSphere(const Vec3& pos, int n);  // uniform in the cube of half side radius
  int EmitPlain(const Vec3& pos, int n);   // a horizontal square of side radius
  // Turns element `index` into a new particle at pos (out of range: nothing).
  void Spawn(int index, const Vec3& pos);

  void Update(float dt);
  void KillAll();

  int Count() const { return static_cast<int>(m_particles.size()); }
  int LiveCount() const { return m_liveCount; }

  int m_active = 0;
  Texture* m_pTexture = nullptr;
  std::vector<Particle3D> m_particles;
  float m_lifeMin = 0, m_lifeVar = 0;
  float m_r = 0, m_g = 0, m_b = 0;
  float m_alphaStart = 0;
  float m_alphaEnd = 0;
  float m_alphaThird = 0;  // kept for the scripts; nothing reads it
  float m_sizeStart = 0, m_sizeEnd = 0, m_sizeVar = 0;
  float m_speed = 0, m_speedVar = 0;
  float m_theta = 0;  // spread around +y, degrees
  float m_gx = 0, m_gy = 0, m_gz = 0;
  float m_umin = 0, m_vmin = 0, m_umax = 0, m_vmax = 0;
  int m_shadow = 0;
  int m_flash = 0;
  float m_floor = 0;  // particles that sink below it end
  Vec3 m_halfBox{};
  Vec3 m_negHalfBox{};
  Vec3 m_box{};
  float m_radius = 0;

 private:
  template <class Place>
  int Emit(int n, Place place);

  // Every element before m_firstFree is alive, so emission starts there.
  int m_liveCount = 0;
  int m_firstFree = 0;
};
