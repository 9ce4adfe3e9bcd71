// The engine's emitters: two 3D and two 2D, alive from static start-up to
// the end of the program. The engine hands them out and drives them.
#pragma once

#include "engine/fx/ParticleRenderer2D.h"
#include "engine/fx/ParticleRenderer3D.h"

class ParticlePool3D {
 public:
  static constexpr int kEntries = 2;

  // The first inactive entry, its particles freed; with every entry in use,
  // entry 0, its particles freed.
  Emitter3D* NewEmitter();
  void UpdateAll(float dt);  // active entries only
  void RenderAll();          // inactive entries draw nothing
  // Frees every entry's particles and leaves all inactive.
  void Shutdown();

  ParticleRenderer3D m_entries[kEntries];
};

class ParticlePool2D {
 public:
  static constexpr int kEntries = 2;

  Emitter2D* NewEmitter();
  void UpdateAll(float dt);
  void RenderAll();
  void Shutdown();

  ParticleRenderer2D m_entries[kEntries];
};

extern ParticlePool3D g_particlePool3D;
extern ParticlePool2D g_particlePool2D;
