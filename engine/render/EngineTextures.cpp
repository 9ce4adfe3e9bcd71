// Textures, render targets and screenshots: the engine's texture list and the
// operations that fill and empty it.
#include "engine/framework/Log.h"
#include "engine/render/D3DTexture.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/Screenshot.h"
#include "platform/d3d/Direct3DTexture8.h"

namespace {

// The list owns what it holds: entries are deleted by DeleteTexture or DestroyListedTextures.
D3DTexture* Listed(D3DTexture* t) {
  g_dx8.textures.Add(t);
  return t;
}

// Compares addresses without reading through t, so a null or unlisted pointer simply gives -1.
int IndexOf(const Texture* t) {
  for (int i = 0; i < g_dx8.textures.GetSize(); ++i)
    if (g_dx8.textures[i] == t) return i;
  return -1;
}

}  // namespace

Texture* DX8Engine::LoadTexture(const char* path, int flags, int param) {
  D3DTexture* t = new D3DTexture;
  t->Load(path, flags, param);
  return Listed(t);
}

// Tells whether t is in the list; LoadTexture adds its texture without looking at how the load
// went.
int DX8Engine::IsTextureLoaded(const Texture* t) { return IndexOf(t) >= 0 ? 1 : 0; }

void DX8Engine::DeleteTexture(Texture* t) {
  int i = IndexOf(t);
  if (i < 0) return;
  // Both pointers would otherwise still name the deleted texture.
  if (g_dx8.savedTexture == t) g_dx8.savedTexture = nullptr;
  if (g_dx8.currentTexture == t) g_dx8.currentTexture = nullptr;
  D3DTexture* d = static_cast<D3DTexture*>(t);
  // Drawing must not go on into a target that is about to go.
  if (g_dx8.dev && d->DeviceTexture() && (d->DeviceTexture()->Usage() & D3DUSAGE_RENDERTARGET)) {
    IDirect3DSurface8* current = nullptr;
    // GetRenderTarget adds a reference, which is given back below after the comparison.
    if (SUCCEEDED(g_dx8.dev->GetRenderTarget(&current)) && current) {
      if (current == d->DeviceTexture()->Level(0)) SetRenderTarget(nullptr);
      current->Release();
    }
  }
  d->Release();
  delete d;
  g_dx8.textures.RemoveAt(i, 1);
}

Texture* DX8Engine::CreateTexture(const uint8_t* pixels, int w, int h, int bytesPerPixel, int flags, int param) {
  D3DTexture* t = new D3DTexture;
  t->CreateFromPixels(pixels, w, h, bytesPerPixel, flags, param);
  return Listed(t);
}

Texture* DX8Engine::CreateTextureFromPart(Texture* src, int x, int y, int w, int h, int mips) {
  D3DTexture* t = new D3DTexture;
  t->CreateFromPart(src, x, y, w, h, mips);
  return Listed(t);
}

Texture* DX8Engine::CreateRenderTarget(int w, int h) {
  D3DTexture* t = new D3DTexture;
  t->CreateRenderTarget(w, h);
  // Not yet listed at this point, so the texture is deleted directly. SetRenderTarget clears the
  // flag when it fails.
  if (!m_bRenderTargets) {
    delete t;
    return nullptr;
  }
  return Listed(t);
}

// Null returns to the back buffer with its depth surface; a texture is drawn into without any
// depth buffer.
void DX8Engine::SetRenderTarget(Texture* t) {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev) return;
  HRESULT hr;
  if (!t) {
    hr = dev->SetRenderTarget(g_dx8.backBuffer, g_dx8.depthSurface);
  } else {
    IDirect3DTexture8* tex = static_cast<D3DTexture*>(t)->DeviceTexture();
    IDirect3DSurface8* level = nullptr;
    hr = tex ? tex->GetSurfaceLevel(0, &level) : D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) hr = dev->SetRenderTarget(level, nullptr);
    // The device keeps its own reference to the target, so the one from GetSurfaceLevel can go.
    if (level) level->Release();
  }
  if (FAILED(hr)) {
    g_log.Printf("ERROR! COULD NOT Set Render Target! \n");
    // One failure turns the feature off: CreateRenderTarget then returns null.
    m_bRenderTargets = 0;
  }
}

void DX8Engine::SaveScreenshot(const char* path, int x, int y, int w, int h) {
  IDirect3DDevice8* dev = g_dx8.dev;
  IDirect3DSurface8* target = nullptr;
  if (!dev || FAILED(dev->GetRenderTarget(&target)) || !target) {
    g_log.Printf("ERROR: Can't get render target! \n");
    return;
  }
  SaveSurfaceTGA(dev, path, target, x, y, w, h);
  target->Release();
}

void BindEngineTexture(Texture* t) {
  // A null t only clears the engine's record; nothing is sent to the device here.
  if (t)
    t->Bind();
  else
    g_dx8.currentTexture = nullptr;
}

// Keeps the objects and their list entries, unlike DestroyListedTextures, which deletes them and
// empties the list.
void ReleaseListedTextures() {
  for (int i = 0; i < g_dx8.textures.GetSize(); ++i) g_dx8.textures[i]->Release();
}

void DestroyListedTextures() {
  for (int i = 0; i < g_dx8.textures.GetSize(); ++i) delete static_cast<D3DTexture*>(g_dx8.textures[i]);
  g_dx8.textures.SetSize(0);
  g_dx8.currentTexture = nullptr;
  g_dx8.savedTexture = nullptr;
}
