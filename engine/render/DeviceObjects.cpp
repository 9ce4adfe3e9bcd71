// The engine's own device objects and the reset cycle that rebuilds them.
#include <cstring>

#include "engine/framework/Log.h"
#include "engine/render/DX8State.h"
#include "engine/render/Engine.h"

namespace {

const uint32_t kSpriteBufferBytes = 301056;  // 10752 vertices of 28 bytes
// 12 bytes of position, 4 of diffuse colour and 8 of texture coordinates, as the buffer's vertex
// format below lays them out.
const uint32_t kQuadVertexBytes = 24;
const uint32_t kQuadVertices = 24000;

// Nulling the pointer makes a second release do nothing and lets the null checks in
// RestoreDeviceObjects create the object again.
template <class T>
void ReleaseAndClear(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

// Logged once per run of failures; the frames retry quietly.
void LogResetFailure(const char* what, HRESULT hr) {
  if (g_dx8.resetFailureLogged) return;
  g_dx8.resetFailureLogged = true;
  g_log.Printf("Resize3DEnvironment(): FAILED %s hr=%s \n", what, GetHResultName(hr));
}

}  // namespace

void CreateQuadBuffer() {
  if (!g_dx8.dev || g_dx8.quadVB) return;
  if (FAILED(g_dx8.dev->CreateVertexBuffer(kQuadVertices * kQuadVertexBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
                                           D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_DEFAULT,
                                           &g_dx8.quadVB)))
    return;
  uint8_t* data = nullptr;
  if (SUCCEEDED(g_dx8.quadVB->Lock(0, 0, &data, D3DLOCK_DISCARD))) {
    const float zero = 0.0f;
    // Offset 8 is z, after x and y of four bytes each; for vertex 2 it is at byte 56.
    for (uint32_t i = 0; i < kQuadVertices; ++i) std::memcpy(data + i * kQuadVertexBytes + 8, &zero, 4);
    g_dx8.quadVB->Unlock();
  }
}

void ReleaseQuadBuffer() { ReleaseAndClear(g_dx8.quadVB); }

// A reset returns the device's states to their defaults, so they are set again here before the
// buffers are made. If a sprite buffer fails, the rest is skipped and restored keeps its value.
HRESULT RestoreDeviceObjects() {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev) return D3DERR_INVALIDCALL;
  dev->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
  dev->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  dev->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  // With the GREATER test, alpha 0 and 1 are dropped and 2 upwards is drawn.
  dev->SetRenderState(D3DRS_ALPHAREF, 1);
  dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  dev->SetRenderState(D3DRS_COLORVERTEX, 1);
  dev->SetRenderState(D3DRS_SPECULARENABLE, 1);
  dev->SetRenderState(D3DRS_LIGHTING, 0);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);

  dev->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  dev->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  dev->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
  // At stage 0 the current colour is the diffuse one, so alpha is vertex times texture.
  dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);

  for (IDirect3DVertexBuffer8*& vb : g_dx8.spriteVB) {
    if (vb) continue;
    HRESULT hr = dev->CreateVertexBuffer(kSpriteBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                         D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_DEFAULT, &vb);
    if (FAILED(hr)) {
      vb = nullptr;
      return hr;
    }
  }
  CreateQuadBuffer();
  RestoreListedVertexBuffers();
  g_pEngine->Resize(800, 600);
  g_pEngine->SetDefaultLighting(0);
  // GetBackBuffer and GetDepthStencilSurface each add a reference, so they are called only while
  // the pointer is null; InvalidateDeviceObjects gives it back.
  if (!g_dx8.backBuffer) dev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &g_dx8.backBuffer);
  if (!g_dx8.depthSurface) dev->GetDepthStencilSurface(&g_dx8.depthSurface);
  g_dx8.restored = true;
  return D3D_OK;
}

// Reset fails while default-pool resources or extra references to the back buffer are held, so
// these must go first.
HRESULT InvalidateDeviceObjects() {
  ReleaseAndClear(g_dx8.spriteVB[0]);
  ReleaseAndClear(g_dx8.spriteVB[1]);
  ReleaseQuadBuffer();
  ReleaseAndClear(g_dx8.backBuffer);
  ReleaseAndClear(g_dx8.depthSurface);
  InvalidateListedVertexBuffers();
  g_dx8.restored = false;
  return 0;
}

// Needs a device. On failure restored stays false, so drawing waits until BeginFrame gets the
// objects back.
HRESULT Resize3DEnvironment() {
  InvalidateDeviceObjects();
  HRESULT hr = g_dx8.dev->Reset(&g_dx8.presentParams);
  if (FAILED(hr)) {
    LogResetFailure("m_pDev->Reset", hr);
    return hr;
  }
  hr = RestoreDeviceObjects();
  if (FAILED(hr)) {
    LogResetFailure("RestoreDeviceObjects", hr);
    return hr;
  }
  // Success arms the log again for the next run of failures.
  g_dx8.resetFailureLogged = false;
  return D3D_OK;
}
