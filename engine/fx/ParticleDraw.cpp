/*
 * Sets device states for particles and resets them afterwards; each Begin needs its End, which
 * turns lighting and depth writes on whatever they were before.
 */
#include "engine/fx/ParticleDraw.h"

#include "engine/fx/ParticleTexture.h"
#include "engine/render/Engine.h"

void BeginParticleDraw(Engine* e, IDirect3DDevice8* dev, Texture* texture, uint32_t fvf) {
  e->SetRenderMode(ES_RELOAD_MODELVIEW);
  BindParticleTexture(texture);
  e->SetState(ES_BLEND, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 0);
  e->SetState(ES_DEPTH_WRITE, 0);
  dev->SetVertexShader(fvf);
}

void EndParticleDraw(Engine* e, IDirect3DDevice8* dev) {
  e->SetState(ES_DEPTH_WRITE, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 1);
  e->SetRenderMode(ES_ALPHA_BLEND);
}
