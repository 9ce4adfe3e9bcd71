// The engine-wide device state behind DX8Engine: one instance for the
// program, shared by the engine's render modules (device set-up, frames,
// matrices, lights, sprites, textures). DX8Engine itself adds no members.
#pragma once

#include <cstdint>

#include "engine/framework/Array.h"
#include "platform/d3d/Direct3D8.h"
#include "platform/d3d/Direct3DDevice8.h"

class Texture;
class Font;
class Mesh;
class VertexBuffer;

struct DisplayModeRecord {
  uint32_t width;
  uint32_t height;
  D3DFORMAT format;
  uint32_t behaviour;         // vertex-processing flags for device creation
  D3DFORMAT depthStencilFormat;
};

enum { MAX_DEVICE_MODES = 150, MAX_ADAPTER_DEVICES = 5, MAX_ADAPTERS = 10 };
enum { MAX_ADAPTER_FORMATS = 20, MAX_ADAPTER_MODES = 100 };

struct DeviceRecord {
  D3DDEVTYPE type;
  D3DCAPS8 caps;
  const char* description;  // "HAL" or "REF"
  bool canRenderWindowed;
  uint32_t modeCount;
  DisplayModeRecord modes[MAX_DEVICE_MODES];
  uint32_t currentMode;
  bool windowed;
  D3DMULTISAMPLE_TYPE multisample;
};

struct AdapterRecord {
  D3DADAPTER_IDENTIFIER8 identifier;
  D3DDISPLAYMODE desktop;
  uint32_t ordinal;  // the adapter this record was filled from
  uint32_t deviceCount;
  DeviceRecord devices[MAX_ADAPTER_DEVICES];
  uint32_t currentDevice;
};

struct DX8Globals {
  // Fixed settings, made at the start of Init.
  bool useDepthBuffer = true;
  uint32_t minDepthBits = 16;
  uint32_t minStencilBits = 0;

  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* dev = nullptr;  // m_pDev
  HWND hWnd = nullptr;
  D3DPRESENT_PARAMETERS presentParams = {};

  AdapterRecord adapters[MAX_ADAPTERS] = {};
  uint32_t adapterCount = 0;
  uint32_t currentAdapter = 0;

  // Texture formats chosen by the hardware check.
  D3DFORMAT renderTargetFormat = D3DFMT_X8R8G8B8;
  D3DFORMAT textureFormat = D3DFMT_X8R8G8B8;
  D3DFORMAT alphaTextureFormat = D3DFMT_A8R8G8B8;

  // Device objects (made by RestoreDeviceObjects, released by InvalidateDeviceObjects).
  IDirect3DVertexBuffer8* spriteVB[2] = {};
  IDirect3DVertexBuffer8* quadVB = nullptr;
  IDirect3DSurface8* backBuffer = nullptr;
  IDirect3DSurface8* depthSurface = nullptr;
  // Whether the device objects are all there; a frame is drawn only then.
  bool restored = false;
  // A failure being retried is logged once, not at every frame.
  bool resetFailureLogged = false;

  // Engine-owned lists.
  Array<Texture*> textures;
  Array<Mesh*> meshes;
  Array<Font*> fonts;
  Array<VertexBuffer*> vertexBuffers;

  // Colours, material and light 0.
  D3DCOLOR vertexColor = 0xFFFFFFFF;
  D3DCOLOR clearColor = 0;
  D3DMATERIAL8 material = {};
  D3DLIGHT8 light0 = {};
  bool light0On = true;  // remembered state of ES_LIGHT0

  // Texturing (shared with sprites and textures).
  bool texturing = true;
  Texture* savedTexture = nullptr;
  Texture* currentTexture = nullptr;
  bool spriteFilling = false;
  int currentBatch = 0;

  // Projection.
  float fieldOfView = 35.0f;

  // Frame caches, filled by BeginFrame.
  float frameProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float frameWorld[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float frameWorldInverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float billboardRight[3] = {1, 0, 0};
  float billboardUp[3] = {0, 1, 0};
};

extern DX8Globals g_dx8;

// --- Device set-up and the reset cycle -------------------------------------
int BuildDeviceList();
int CompareDisplayModes(const DisplayModeRecord& a, const DisplayModeRecord& b);
int ChooseDepthStencilFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT* out);
HRESULT ConfirmDevice(const D3DCAPS8& caps, uint32_t behaviour, D3DFORMAT format);
void CheckHardwareCaps(const DeviceRecord& device, D3DFORMAT backBufferFormat);
void CheckRenderTargetFormats(const DeviceRecord& device, D3DFORMAT backBufferFormat);
void CheckTextureFormats(const DeviceRecord& device, D3DFORMAT backBufferFormat);
void CheckAlphaTextureFormats(const DeviceRecord& device, D3DFORMAT backBufferFormat);
int ShowEngineError(int code, int kind);
const char* GetHResultName(int hr);
const char* GetFormatName(int format);
HRESULT RestoreDeviceObjects();
HRESULT InvalidateDeviceObjects();
HRESULT Resize3DEnvironment();
void CreateQuadBuffer();
void ReleaseQuadBuffer();

// --- Frames ---------------------------------------------------------------
// Reads the device's projection and world transforms into the frame caches,
// with the inverse world and the billboard axes (the end of BeginFrame).
void RefreshFrameCaches();
void UpdateBillboardAxes();

// --- Packed colours: each channel the integer part of value x 255, mod 256 --
uint32_t PackColor(float r, float g, float b, float a);
// Gives the material and light 0 to the device.
void ApplyMaterial();
void ApplyLight0();

// --- Hooks of the modules that come later (see their files) ---------------
// Camera (EngineCamera.cpp).
class Camera;
Camera* CreateEngineCamera();
void ApplyEngineCamera(Camera* camera);
void DestroyEngineCamera(Camera* camera);
// Particles (EngineParticles.cpp): the pools' particles freed, all inactive.
void ShutdownEmitterPools();
// Textures (EngineTextures.cpp), fonts (EngineFonts.cpp), meshes (EngineMeshes.cpp):
// the first step releases device resources, the second destroys and unlists.
// Texture::Bind of a texture (records it as the current texture; reaches the
// device unless a sprite batch is being filled).
void BindEngineTexture(Texture* t);
void ReleaseListedTextures();
void DestroyListedTextures();
void ReleaseListedFonts();
void DestroyListedFonts();
void FreeListedMeshes();
void DestroyListedMeshes();
// Vertex buffers (EngineVertexBuffers.cpp): listed dynamic buffers lose
// their device buffer across a reset and get a new one after it.
void DestroyListedVertexBuffers();
void InvalidateListedVertexBuffers();
void RestoreListedVertexBuffers();
