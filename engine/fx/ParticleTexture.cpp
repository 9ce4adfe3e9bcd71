/*
 * Makes a texture current after checking that the engine holds it.
 */
#include "engine/fx/ParticleTexture.h"

#include "engine/render/Engine.h"
#include "engine/render/Texture.h"

void BindParticleTexture(Texture* texture) {
  if (!texture || !g_pEngine || !g_pEngine->IsTextureLoaded(texture)) return;
  texture->Bind();
}
