// The engine's side of the particle emitters: it hands out the pools' entries
// and drives them.
#include "engine/fx/ParticlePools.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"

// There are no script-made particle systems.
ParticleSystem* DX8Engine::CreateParticleSystem() { return nullptr; }

Emitter3D* DX8Engine::NewEmitter3D() { return g_particlePool3D.NewEmitter(); }
void DX8Engine::RenderEmitters3D() { g_particlePool3D.RenderAll(); }
void DX8Engine::UpdateEmitters3D(float dt) { g_particlePool3D.UpdateAll(dt); }
Emitter2D* DX8Engine::NewEmitter2D() { return g_particlePool2D.NewEmitter(); }
void DX8Engine::RenderEmitters2D() { g_particlePool2D.RenderAll(); }
void DX8Engine::UpdateEmitters2D(float dt) { g_particlePool2D.UpdateAll(dt); }

void ShutdownEmitterPools() {
  g_particlePool3D.Shutdown();
  g_particlePool2D.Shutdown();
}
