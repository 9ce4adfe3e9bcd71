// Device creation and shut-down.
#include "engine/render/DX8Engine.h"

#include <cstring>

#include "engine/framework/Log.h"
#include "engine/render/DX8State.h"
#include "engine/render/MatrixStack.h"

// The single instance that DX8State.h declares extern. Its nested adapter, device and mode arrays
// are large, so it belongs in static storage and not on a stack.
DX8Globals g_dx8;

DX8Engine::DX8Engine() {
  // Only the batch index and the display mode switch are set here; the device and the other
  // settings wait for Init.
  g_dx8.currentBatch = 0;
  m_bSwitchDisplayMode = 0;
}

DX8Engine::~DX8Engine() {}

int DX8Engine::Init(HWND hWnd, int width, int height, int bpp, int fullscreen) {
  g_log.Printf("Init DX8 engine:\n");
  // These are assigned again although DX8Globals has defaults, so that an Init after a Shutdown
  // does not inherit values from the earlier run.
  g_dx8.useDepthBuffer = true;
  g_dx8.minDepthBits = 16;
  g_dx8.minStencilBits = 0;
  g_dx8.fieldOfView = 35.0f;
  g_dx8.texturing = true;
  g_dx8.savedTexture = nullptr;
  g_dx8.spriteFilling = false;
  g_dx8.light0On = true;
  g_dx8.currentTexture = nullptr;
  g_dx8.adapterCount = 0;
  g_dx8.currentAdapter = 0;
  g_dx8.restored = false;
  g_dx8.resetFailureLogged = false;
  g_dx8.textureFormat = D3DFMT_X8R8G8B8;
  g_dx8.alphaTextureFormat = D3DFMT_A8R8G8B8;

  g_dx8.hWnd = hWnd;
  g_dx8.d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!g_dx8.d3d) return ShowEngineError(0x82000001, 1);

  int code = BuildDeviceList();
  if (code != 0) {
    g_dx8.d3d->Release();
    // Cleared so that a later Shutdown does not release the interface a second time.
    g_dx8.d3d = nullptr;
    return ShowEngineError(code, 1);
  }

  AdapterRecord& adapter = g_dx8.adapters[g_dx8.currentAdapter];
  DeviceRecord& device = adapter.devices[adapter.currentDevice];
  DisplayModeRecord& mode = device.modes[device.currentMode];
  D3DPRESENT_PARAMETERS& pp = g_dx8.presentParams;
  // Fields not assigned below must be zero, not left over from an earlier device.
  std::memset(&pp, 0, sizeof pp);
  pp.Windowed = fullscreen == 0;
  pp.BackBufferCount = 1;
  pp.MultiSampleType = device.multisample;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.EnableAutoDepthStencil = g_dx8.useDepthBuffer;
  pp.AutoDepthStencilFormat = mode.depthStencilFormat;
  pp.hDeviceWindow = hWnd;
  if (m_bWindowed) {
    pp.BackBufferWidth = uint32_t(width);
    pp.BackBufferHeight = uint32_t(height);
    pp.BackBufferFormat = adapter.desktop.Format;
  } else {
    pp.BackBufferWidth = mode.width;
    pp.BackBufferHeight = mode.height;
    pp.BackBufferFormat = mode.format;
  }

  if (FAILED(g_dx8.d3d->CreateDevice(adapter.ordinal, device.type, hWnd, mode.behaviour, &pp, &g_dx8.dev))) {
    // The null pointer tells Shutdown that there is no device to release.
    g_dx8.dev = nullptr;
    return 1;
  }

  // Runs once the back buffer format is settled, since the check takes it as input, and before the
  // device objects are restored.
  CheckHardwareCaps(device, pp.BackBufferFormat);

  g_dx8.clearColor = 0;
  m_pCamera = CreateEngineCamera();
  m_pEmitter3d = NewEmitter3D();
  m_pEmitter2d = NewEmitter2D();
  g_dx8.vertexColor = 0xFFFFFFFF;
  m_width = width;
  m_height = height;

  // A failed restore is not the end: the frames retry it and draw once it works.
  RestoreDeviceObjects();
  return 0;
}

int DX8Engine::Shutdown() {
  ShutdownEmitterPools();
  // Device objects and the listed resources go first, while the device they were made on still
  // exists.
  InvalidateDeviceObjects();
  ReleaseListedTextures();
  ReleaseListedFonts();
  FreeListedMeshes();
  DestroyListedVertexBuffers();
  DestroyListedMeshes();
  DestroyListedFonts();
  DestroyListedTextures();
  if (m_pCamera) DestroyEngineCamera(m_pCamera);
  m_pCamera = nullptr;
  // The device is released before the Direct3D interface that created it, and each pointer is
  // nulled to prevent a second release.
  if (g_dx8.dev) g_dx8.dev->Release();
  g_dx8.dev = nullptr;
  if (g_dx8.d3d) g_dx8.d3d->Release();
  g_dx8.d3d = nullptr;
  g_dx8.restored = false;
  return 0;
}

void DX8Engine::Reserved16(int, int, int) {}
void DX8Engine::Reserved21(int, int, int, int, int) {}
void DX8Engine::Reserved36() {}
void DX8Engine::Reserved37(int) {}
