// Our Direct3D-8-like device over OpenGL 2.1 (fixed function).
//
// Every Set call only writes a CPU model of the device state, which tests can
// read back; the model is given to GL when something is drawn or cleared.
// Mapping points: the 0..1 depth range is remapped onto GL's -1..1; D3D's
// left-handed camera space is mirrored in z so GL's viewer direction matches;
// colours are BGRA bytes; transformed (XYZRHW) vertices go through an ortho
// projection of the 800 x 600 virtual screen with a half-pixel shift; parts a
// vertex format lacks take Direct3D's defaults; specular is added after
// texturing. The back buffer is an offscreen framebuffer of its own size;
// Present scales it into the window with the aspect kept (black bars) and
// linear filtering, so what is drawn stays texel-exact whatever the window.
// A device made without a window has no GL at all and only keeps the model
// (headless tests).
//
// Tests can script the cooperative level (lost, ready to reset), refuse resets
// and refuse vertex-buffer creation.
#pragma once

#include <vector>

#include "platform/d3d/D3D8Types.h"
#include "platform/d3d/D3DResource.h"
#include "platform/d3d/Direct3DBaseTexture8.h"
#include "platform/d3d/Direct3DSurface8.h"
#include "platform/d3d/Direct3DVertexBuffer8.h"

class IDirect3D8;
class IDirect3DTexture8;
struct DeviceGL;

struct D3DDEVICE_CREATION_PARAMETERS {
  uint32_t AdapterOrdinal;
  D3DDEVTYPE DeviceType;
  HWND hFocusWindow;
  uint32_t BehaviorFlags;
};

// One recorded draw (kept only while recording is on).
struct D3DDrawRecord {
  D3DPRIMITIVETYPE type;
  uint32_t primitives;
  uint32_t vertices;
  uint32_t fvf;
  bool fromMemory;  // DrawPrimitiveUP
  IDirect3DBaseTexture8* texture;
};

class IDirect3DDevice8 : public D3DUnknown {
 public:
  enum { MAX_STAGES = 2 };

  // Frame.
  HRESULT TestCooperativeLevel();
  HRESULT Reset(D3DPRESENT_PARAMETERS* params);
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT Present(const void* srcRect, const void* dstRect, HWND dstWindow, const void* dirty);
  // Clears the viewport (or nothing when `count` rectangles are given: unused).
  HRESULT Clear(uint32_t count, const void* rects, uint32_t flags, D3DCOLOR color, float z, uint32_t stencil);

  // State.
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* value) const;
  HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture);
  HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture8** texture);
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX* m);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE which, D3DMATRIX* m) const;
  HRESULT SetViewport(const D3DVIEWPORT8* vp);
  HRESULT GetViewport(D3DVIEWPORT8* vp) const;
  HRESULT SetLight(uint32_t index, const D3DLIGHT8* light);
  HRESULT GetLight(uint32_t index, D3DLIGHT8* light) const;
  HRESULT LightEnable(uint32_t index, BOOL enable);
  HRESULT GetLightEnable(uint32_t index, BOOL* enable) const;
  HRESULT SetMaterial(const D3DMATERIAL8* m);
  HRESULT GetMaterial(D3DMATERIAL8* m) const;

  // Vertices.
  HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** out);
  HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* vb, uint32_t stride);
  HRESULT GetStreamSource(uint32_t stream, IDirect3DVertexBuffer8** vb, uint32_t* stride);
  // The flexible vertex format of the draws that follow.
  HRESULT SetVertexShader(uint32_t fvf);
  HRESULT GetVertexShader(uint32_t* fvf) const;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primCount);
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primCount, const void* data, uint32_t stride);

  // Surfaces.
  HRESULT GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** out);
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** out);
  HRESULT GetRenderTarget(IDirect3DSurface8** out);
  HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth);

  // Textures and lockable surfaces (Direct3DTexture8.cpp). `levels` 0 makes
  // the full mip chain; render targets have one level in the default pool.
  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture8** out);
  HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format, IDirect3DSurface8** out);
  // Copies rectangles between surfaces of one format into a lockable surface.
  // Render targets and the back buffer (while it is the target) are read from
  // GL, top row first. Null rectangles copy the whole source to (0, 0).
  HRESULT CopyRects(IDirect3DSurface8* src, const RECT* srcRects, uint32_t count, IDirect3DSurface8* dst,
                    const POINT* dstPoints);

  // Information.
  HRESULT GetDeviceCaps(D3DCAPS8* caps) const;
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* out) const;
  HRESULT GetDirect3D(IDirect3D8** out);
  const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_params; }

  // --- Our own additions ---

  // True when the device draws through GL (it was made on a window).
  bool HasGL() const { return m_gl != nullptr; }
  // Makes the device's GL context current (several devices in one test).
  void MakeCurrent();
  // Code that made GL calls of its own on the device's context: the device
  // assumes nothing about GL's state and sends all of it before the next draw.
  void ForgetGLState();
  // Reads the back buffer's pixels: `w` x `h` from (x, y), top row first, RGBA
  // bytes, in back-buffer pixels, whatever the current render target. Pixels
  // outside the back buffer read as zero. False without GL.
  bool ReadBackBuffer(int x, int y, int w, int h, uint8_t* rgba);
  // True when frames go into an offscreen back buffer of their own size that
  // Present scales into the window; false when they go straight into it.
  bool DrawsOffscreen() const;
  // The size of the virtual screen that transformed (XYZRHW) vertices address.
  static const int VIRTUAL_WIDTH = 800;
  static const int VIRTUAL_HEIGHT = 600;

  // Scripting for tests.
  void ScriptLost();               // cooperative level: device lost
  void ScriptReadyToReset();       // cooperative level: not reset
  void ScriptResetFailures(int count, HRESULT hr);
  void ScriptVertexBufferFailures(int count, HRESULT hr);
  // Statistics and recorded draws.
  struct Stats {
    int draws = 0;
    int primitives = 0;
    int clears = 0;
    int presents = 0;
    int resets = 0;
    uint64_t uploadedBytes = 0;  // vertex-buffer bytes sent to GL
    uint32_t lastClearFlags = 0;  // what the last clear asked for
    D3DCOLOR lastClearColor = 0;
    float lastClearZ = 0.0f;
  };
  const Stats& GetStats() const { return m_stats; }
  void SetDrawRecording(bool on) { m_recording = on; }
  const std::vector<D3DDrawRecord>& DrawRecords() const { return m_records; }
  void ClearDrawRecords() { m_records.clear(); }
  // How many default-pool resources are alive (a reset needs none).
  int DefaultPoolResources() const { return m_defaultPoolResources; }

 private:
  friend class IDirect3D8;
  friend class IDirect3DVertexBuffer8;
  friend class IDirect3DTexture8;
  friend struct DeviceGL;

  IDirect3DDevice8(IDirect3D8* d3d, uint32_t adapter, D3DDEVTYPE type, HWND focus, uint32_t behaviour,
                   const D3DPRESENT_PARAMETERS& params, const D3DCAPS8& caps);
  ~IDirect3DDevice8() override;
  HRESULT InitGL();
  void ResetStateToDefaults();
  void MakeSurfaces();
  void ReleaseSurfaces();
  HRESULT Draw(D3DPRIMITIVETYPE type, uint32_t primCount, const uint8_t* data, uint32_t stride,
               IDirect3DVertexBuffer8* vb, uint32_t startVertex, bool fromMemory);

  IDirect3D8* m_d3d;
  D3DDEVICE_CREATION_PARAMETERS m_creation;
  D3DPRESENT_PARAMETERS m_params;
  D3DCAPS8 m_caps;

  // The state model.
  uint32_t m_rs[D3DRS_COUNT];
  uint32_t m_tss[MAX_STAGES][D3DTSS_COUNT];
  IDirect3DBaseTexture8* m_textures[MAX_STAGES] = {};
  D3DMATRIX m_world, m_view, m_projection, m_texture0;
  D3DVIEWPORT8 m_viewport;
  D3DLIGHT8 m_light0;
  BOOL m_light0Enabled = 0;
  D3DMATERIAL8 m_material;
  IDirect3DVertexBuffer8* m_stream = nullptr;
  uint32_t m_streamStride = 0;
  uint32_t m_fvf = 0;
  bool m_inScene = false;

  IDirect3DSurface8* m_backBuffer = nullptr;
  IDirect3DSurface8* m_depthStencil = nullptr;
  IDirect3DSurface8* m_renderTarget = nullptr;  // the current one (a reference held)
  IDirect3DSurface8* m_depthTarget = nullptr;

  // Scripted behaviour.
  enum Coop { COOP_OK, COOP_LOST, COOP_NOTRESET } m_coop = COOP_OK;
  int m_resetFailures = 0;
  HRESULT m_resetFailureResult = D3DERR_INVALIDCALL;
  int m_vbFailures = 0;
  HRESULT m_vbFailureResult = D3DERR_OUTOFVIDEOMEMORY;

  int m_defaultPoolResources = 0;
  // Buffers made by this device; they forget it when it goes, rather than
  // keeping it alive (a buffer bound to stream 0 would make a cycle).
  std::vector<IDirect3DVertexBuffer8*> m_buffers;
  Stats m_stats;
  bool m_recording = false;
  std::vector<D3DDrawRecord> m_records;

  // What changed since GL last saw the model.
  enum : uint32_t {
    DIRTY_RASTER = 1,     // render states of the rasteriser and blending
    DIRTY_MATRICES = 2,   // transforms and the viewport
    DIRTY_LIGHTING = 4,   // light, material, lighting states
    DIRTY_TEXTURE = 8,    // textures and stage states
    DIRTY_TARGET = 16,    // render target
    DIRTY_ALL = 31,
  };
  uint32_t m_dirty = DIRTY_ALL;

  DeviceGL* m_gl = nullptr;  // null for a headless device
};
