#include "engine/fx/ParticleTexture.h"

void BindParticleTexture(Texture* texture) {
  // Texture::Bind arrives with the texture module; until then the particles
  // draw with whatever texture is current.
  (void)texture;
}
