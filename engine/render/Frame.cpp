// Frames (with the lost-device handling), the viewport and the projection,
// texture filters and clearing.
#include <cstring>

#include "engine/framework/Log.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

const float kDegToRad = 0.01745329f;

// A zero height (or width) is taken as 1, so the projection stays finite.
void LoadPerspective(float degrees, int w, int h) {
  // 800 x 600 gives 1.333. The matrix goes to the selected mode, so callers choose MM_PROJECTION
  // first.
  float aspect = float(w == 0 ? 1 : w) / float(h == 0 ? 1 : h);
  float m[16];
  D3DXMatrixPerspectiveFovLH(m, degrees * kDegToRad, aspect, 0.1f, 100.0f);
  MatrixStack::LoadMatrix(m);
}

}  // namespace

// Returns 1 only once the scene has begun; after 0 there is no scene for EndFrame to close.
int DX8Engine::BeginFrame() {
  IDirect3DDevice8* dev = g_dx8.dev;
  if (!dev) return 0;
  HRESULT hr = dev->TestCooperativeLevel();
  if (hr == D3DERR_DEVICELOST) {
    g_log.Printf("D3DERR_DEVICELOST\n");
    return 0;
  }
  if (hr == D3DERR_DEVICENOTRESET) {
    g_log.Printf("D3DERR_DEVICENOTRESET\n");
    // This frame is given up even if the reset works; the next call tests the device again.
    Resize3DEnvironment();
    return 0;
  }
  if (FAILED(hr)) return 0;
  // Device objects missing after a failed restore: try again, draw only once
  // they are all back.
  if (!g_dx8.restored) {
    // Releases what an incomplete restore did create, so that the whole set is rebuilt together.
    InvalidateDeviceObjects();
    hr = RestoreDeviceObjects();
    if (FAILED(hr)) {
      if (!g_dx8.resetFailureLogged) {
        g_dx8.resetFailureLogged = true;
        g_log.Printf("BeginFrame(): FAILED RestoreDeviceObjects hr=%s \n", GetHResultName(hr));
      }
      return 0;
    }
    g_dx8.resetFailureLogged = false;
  }

  // Clears depth only; the colour is left for ClearToColor.
  dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, g_dx8.clearColor, 1.0f, 0);
  dev->BeginScene();
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
  ApplyEngineCamera(m_pCamera);
  // Reads the device's transforms, so it comes after the camera has been applied.
  RefreshFrameCaches();
  return 1;
}

void DX8Engine::EndFrame() {
  if (!g_dx8.dev) return;
  g_dx8.dev->EndScene();
  g_dx8.dev->Present(nullptr, nullptr, nullptr, nullptr);
}

// Closes the scene without presenting it.
void DX8Engine::EndScene() {
  if (g_dx8.dev) g_dx8.dev->EndScene();
}

void DX8Engine::SetPerspective(int x, int y, int w, int h) {
  m_width = w;
  m_height = h;
  if (h == 0) h = 1;
  SetViewport(x, y, w, h);
  if (g_dx8.dev) {
    D3DMATRIX id;
    D3DXMatrixIdentity(id.m);
    g_dx8.dev->SetTransform(D3DTS_VIEW, &id);
    g_dx8.dev->SetTransform(D3DTS_PROJECTION, &id);
    g_dx8.dev->SetTransform(D3DTS_WORLD, &id);
  }
  MatrixStack::MatrixMode(MM_PROJECTION);
  LoadPerspective(g_dx8.fieldOfView, w, h);
  // Leaves modelview selected and set to identity, so a caller's own modelview matrix is lost.
  MatrixStack::MatrixMode(MM_MODELVIEW);
  MatrixStack::LoadIdentity();
}

void DX8Engine::Resize(int w, int h) { SetPerspective(0, 0, w, h); }

void DX8Engine::SetViewport(int x, int y, int w, int h) {
  // A negative value would turn into a huge DWORD.
  if (!g_dx8.dev || x < 0 || y < 0 || w < 0 || h < 0) return;
  D3DVIEWPORT8 vp = {DWORD(x), DWORD(y), DWORD(w), DWORD(h), 0.0f, 1.0f};
  g_dx8.dev->SetViewport(&vp);
}

void DX8Engine::SetFieldOfView(float degrees) {
  g_dx8.fieldOfView = degrees;
  MatrixStack::MatrixMode(MM_PROJECTION);
  // Uses the stored size, whose 0 LoadPerspective takes as 1. Unlike SetPerspective, this keeps
  // the modelview matrix.
  LoadPerspective(degrees, m_width, m_height);
  MatrixStack::MatrixMode(MM_MODELVIEW);
}

void DX8Engine::SetTextureFilter(int stage, int mip, int min, int mag) {
  // -1 inherits, in this order: mip 0, min 2, mag -1 gives mag 2; with min -1 as well, all three
  // are 0.
  if (min == -1) min = mip;
  if (mag == -1) mag = min;
  if (!g_dx8.dev) return;
  g_dx8.dev->SetTextureStageState(uint32_t(stage), D3DTSS_MIPFILTER, uint32_t(mip));
  g_dx8.dev->SetTextureStageState(uint32_t(stage), D3DTSS_MINFILTER, uint32_t(min));
  g_dx8.dev->SetTextureStageState(uint32_t(stage), D3DTSS_MAGFILTER, uint32_t(mag));
  if (mip == D3DTEXF_ANISOTROPIC || min == D3DTEXF_ANISOTROPIC || mag == D3DTEXF_ANISOTROPIC)
    g_dx8.dev->SetTextureStageState(uint32_t(stage), D3DTSS_MAXANISOTROPY, 7);
}

void DX8Engine::ClearToColor(float r, float g, float b) {
  if (!g_dx8.dev) return;
  g_dx8.dev->Clear(0, nullptr, D3DCLEAR_TARGET, PackColor(r, g, b, 1.0f) | 0xFF000000u, 1.0f, 0);
}

void RefreshFrameCaches() {
  if (!g_dx8.dev) return;
  D3DMATRIX m;
  g_dx8.dev->GetTransform(D3DTS_PROJECTION, &m);
  std::memcpy(g_dx8.frameProjection, m.m, sizeof m.m);
  g_dx8.dev->GetTransform(D3DTS_WORLD, &m);
  std::memcpy(g_dx8.frameWorld, m.m, sizeof m.m);
  // A matrix that can't be inverted yields null, and identity is stored instead.
  if (!D3DXMatrixInverse(g_dx8.frameWorldInverse, nullptr, g_dx8.frameWorld))
    D3DXMatrixIdentity(g_dx8.frameWorldInverse);
  UpdateBillboardAxes();
}

// Takes the first and second columns of the world matrix as right and up. Identity, also used
// without a device, gives (1, 0, 0) and (0, 1, 0).
void UpdateBillboardAxes() {
  D3DMATRIX m;
  D3DXMatrixIdentity(m.m);
  if (g_dx8.dev) g_dx8.dev->GetTransform(D3DTS_WORLD, &m);
  g_dx8.billboardRight[0] = m.m[0];
  g_dx8.billboardRight[1] = m.m[4];
  g_dx8.billboardRight[2] = m.m[8];
  g_dx8.billboardUp[0] = m.m[1];
  g_dx8.billboardUp[1] = m.m[5];
  g_dx8.billboardUp[2] = m.m[9];
}
