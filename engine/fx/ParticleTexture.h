// Binds the particle picture for the next draws (nothing for none).
#pragma once

class Texture;

void BindParticleTexture(Texture* texture);
