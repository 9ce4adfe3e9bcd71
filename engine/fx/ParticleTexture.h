// Binds the particle picture for the next draws.
#pragma once

class Texture;

// Nothing is bound for no texture or for one the engine no longer holds, so a
// picture given back early can never be drawn from.
void BindParticleTexture(Texture* texture);
