// Textures, render targets and screenshots. Placeholders until the texture
// module lands: no texture is made, and nothing is listed.
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"

Texture* DX8Engine::LoadTexture(const char*, int, int) { return nullptr; }

int DX8Engine::IsTextureLoaded(const Texture* t) {
  for (int i = 0; i < g_dx8.textures.GetSize(); ++i)
    if (g_dx8.textures[i] == t) return 1;
  return 0;
}

void DX8Engine::DeleteTexture(Texture*) {}
Texture* DX8Engine::CreateTexture(const uint8_t*, int, int, int, int, int) { return nullptr; }
void DX8Engine::SaveScreenshot(const char*, int, int, int, int) {}
Texture* DX8Engine::CreateTextureFromPart(Texture*, int, int, int, int, int) { return nullptr; }
Texture* DX8Engine::CreateRenderTarget(int, int) { return nullptr; }
void DX8Engine::SetRenderTarget(Texture*) {}

void BindEngineTexture(Texture* t) { g_dx8.currentTexture = t; }
void ReleaseListedTextures() {}
void DestroyListedTextures() { g_dx8.textures.SetSize(0); }
