/*
 * Models a Direct3D 8 device in memory and passes its work to DeviceGL when there is a window to
 * draw in. Set calls check their arguments, store the value and mark a dirty group; draws are
 * validated and counted against that model first and reach GL only while the cooperative level is
 * OK. Construction is followed by InitGL, which makes the surfaces; frames then run BeginScene,
 * draws, EndScene, Present. After a loss, a successful Reset rebuilds the surfaces and returns the
 * state to its defaults. Vertex buffers hold their bytes in memory with one range of pending
 * changes, which SyncGL uploads when a draw reads into it.
 */
#include "platform/d3d/Direct3DDevice8.h"

#include <algorithm>
#include <cstring>

#include "platform/PlatformWindow.h"
#include "platform/Window.h"

#include "platform/d3d/DeviceGL.h"
#include "platform/d3d/D3DPixelFormats.h"
#include "platform/d3d/Direct3D8.h"
#include "platform/d3d/Direct3DTexture8.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Maps a render state to the dirty bit that SetRenderState raises. The numbers are those of the
// device's private DIRTY_ enum (4 DIRTY_LIGHTING, 8 DIRTY_TEXTURE, 1 DIRTY_RASTER), which this
// free function cannot name, so the two must change together. A state without a case here counts
// as raster.
uint32_t DirtyGroupOf(D3DRENDERSTATETYPE s) {
  switch (s) {
    case D3DRS_SPECULARENABLE:
    case D3DRS_LIGHTING:
    case D3DRS_AMBIENT:
    case D3DRS_COLORVERTEX:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
      return 4;  // lighting
    case D3DRS_TEXTUREFACTOR:
      return 8;  // texture
    default:
      return 1;  // raster
  }
}

void Identity(D3DMATRIX* m) { D3DXMatrixIdentity(m->m); }

}  // namespace

// Takes a reference on the Direct3D object, given back at the end of the destructor. The state is
// set to defaults here so that the model is readable before InitGL, although the viewport may
// still have a size of zero if the caller left the back buffer size open.
IDirect3DDevice8::IDirect3DDevice8(IDirect3D8* d3d, uint32_t adapter, D3DDEVTYPE type, HWND focus,
                                   uint32_t behaviour, const D3DPRESENT_PARAMETERS& params, const D3DCAPS8& caps)
    : m_d3d(d3d), m_params(params), m_caps(caps) {
  m_d3d->AddRef();
  m_creation.AdapterOrdinal = adapter;
  m_creation.DeviceType = type;
  m_creation.hFocusWindow = focus;
  m_creation.BehaviorFlags = behaviour;
  if (!m_params.hDeviceWindow) m_params.hDeviceWindow = focus;
  ResetStateToDefaults();
}

// The order matters: bindings and surfaces go first, while m_gl still exists for whatever their
// destructors need, then the GL side of the remaining buffers, then m_gl itself, and last the
// reference on the Direct3D object.
IDirect3DDevice8::~IDirect3DDevice8() {
  for (auto& t : m_textures)
    if (t) t->Release();
  // If this was the last reference, the buffer's destructor runs now and takes it off m_buffers,
  // so the loop below meets only buffers that someone else still holds.
  if (m_stream) m_stream->Release();
  m_stream = nullptr;
  ReleaseSurfaces();
  // Buffers still held elsewhere lose their GL side now, while the context lives.
  for (IDirect3DVertexBuffer8* vb : m_buffers) {
    if (vb->m_glBuffer && m_gl) m_gl->DeleteBuffer(vb->m_glBuffer);
    vb->m_glBuffer = 0;
    // A null device tells the buffer's own destructor, and a later SyncGL, that there is no device
    // to reach; without it they would follow a pointer to freed memory.
    vb->m_device = nullptr;
  }
  delete m_gl;
  m_d3d->Release();
}

// Second half of construction, split off because it can fail. On failure it returns before any
// surface is made, so the device is not usable for drawing.
HRESULT IDirect3DDevice8::InitGL() {
  HWND w = m_params.hDeviceWindow;
  int winW = 0, winH = 0;
  // A window without a screen (headless tests) gets a device without GL.
  if (w && w->sdl) {
    m_gl = DeviceGL::Create(this, w, &winW, &winH);
    if (!m_gl) return D3DERR_NOTAVAILABLE;
  }
  // A windowed back buffer with no size takes the window's.
  if (m_params.Windowed) {
    // With no window size known, as in headless tests, a windowed back buffer of 0 x 0 becomes 800
    // x 600. The sizes are set separately, so a caller may fix one and leave the other open.
    if (m_params.BackBufferWidth == 0) m_params.BackBufferWidth = winW > 0 ? winW : VIRTUAL_WIDTH;
    if (m_params.BackBufferHeight == 0) m_params.BackBufferHeight = winH > 0 ? winH : VIRTUAL_HEIGHT;
  }
  MakeSurfaces();
  // Run again after the constructor's call because the default viewport is taken from the back
  // buffer size, which may only just have been filled in.
  ResetStateToDefaults();
  return D3D_OK;
}

// Builds the back buffer and the optional depth buffer from m_params, whose sizes must be settled
// by then. A surface ends up with two references, one from its creation and one as the current
// target, matching the two pointers ReleaseSurfaces lets go of. Reset relies on this count to
// notice references held outside.
void IDirect3DDevice8::MakeSurfaces() {
  ReleaseSurfaces();
  D3DSURFACE_DESC d = {};
  d.Format = m_params.BackBufferFormat;
  d.Type = D3DRTYPE_SURFACE;
  d.Usage = D3DUSAGE_RENDERTARGET;
  d.Pool = D3DPOOL_DEFAULT;
  d.Width = m_params.BackBufferWidth;
  d.Height = m_params.BackBufferHeight;
  m_backBuffer = new IDirect3DSurface8(this, IDirect3DSurface8::BACK_BUFFER, d);
  if (m_gl) {
    // Frames are drawn at the back buffer's own size and scaled into the
    // window only when presented, so the window tells the mouse the same fit.
    bool offscreen = m_gl->MakeBackBuffer(int(d.Width), int(d.Height), D3DFormatHasAlpha(d.Format));
    // A size of 0 x 0 is passed when frames go straight into the window and there is no scaled
    // picture to fit.
    PlatformSetPictureSize(m_params.hDeviceWindow, offscreen ? int(d.Width) : 0, offscreen ? int(d.Height) : 0);
  }
  if (m_params.EnableAutoDepthStencil) {
    // The descriptor is reused, so the depth buffer has the same size and pool as the back buffer;
    // only format and usage differ.
    d.Format = m_params.AutoDepthStencilFormat;
    d.Usage = D3DUSAGE_DEPTHSTENCIL;
    m_depthStencil = new IDirect3DSurface8(this, IDirect3DSurface8::DEPTH_STENCIL, d);
  }
  m_renderTarget = m_backBuffer;
  m_renderTarget->AddRef();
  m_depthTarget = m_depthStencil;
  if (m_depthTarget) m_depthTarget->AddRef();
  m_dirty |= DIRTY_TARGET | DIRTY_MATRICES | DIRTY_RASTER;
}

// Drops one reference per pointer, so a surface that is both back buffer and render target is
// released twice, as it was counted. The pointers are nulled, which lets MakeSurfaces and the
// destructor call this whatever exists at that moment.
void IDirect3DDevice8::ReleaseSurfaces() {
  for (IDirect3DSurface8** s : {&m_renderTarget, &m_depthTarget, &m_backBuffer, &m_depthStencil}) {
    if (*s) (*s)->Release();
    *s = nullptr;
  }
}

// Puts the whole model back to its starting values and unbinds textures and stream 0, releasing
// their references. It reads m_params for the depth test and the viewport, so those must be up to
// date. States not listed below are left at zero by the memset.
void IDirect3DDevice8::ResetStateToDefaults() {
  std::memset(m_rs, 0, sizeof m_rs);
  // Depth testing starts on only when the device made its own depth buffer.
  m_rs[D3DRS_ZENABLE] = m_params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  m_rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  m_rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  m_rs[D3DRS_ZWRITEENABLE] = 1;
  m_rs[D3DRS_ALPHATESTENABLE] = 0;
  m_rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  m_rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  m_rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  m_rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  m_rs[D3DRS_ALPHAREF] = 0;
  m_rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  m_rs[D3DRS_ALPHABLENDENABLE] = 0;
  m_rs[D3DRS_SPECULARENABLE] = 0;
  m_rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  m_rs[D3DRS_LIGHTING] = 1;
  m_rs[D3DRS_AMBIENT] = 0;
  m_rs[D3DRS_COLORVERTEX] = 1;
  m_rs[D3DRS_LOCALVIEWER] = 1;
  m_rs[D3DRS_NORMALIZENORMALS] = 0;
  m_rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  m_rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  m_rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  m_rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  m_rs[D3DRS_CLIPPING] = 1;

  for (uint32_t s = 0; s < MAX_STAGES; ++s) {
    uint32_t* t = m_tss[s];
    std::memset(t, 0, sizeof m_tss[s]);
    // Stage 0 starts by multiplying the texture with the current colour and taking alpha from the
    // texture; stage 1 starts switched off.
    t[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage starts with the texture coordinate set of its own number.
    t[D3DTSS_TEXCOORDINDEX] = s;
    t[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    t[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    t[D3DTSS_MAXANISOTROPY] = 1;
    t[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    if (m_textures[s]) m_textures[s]->Release();
    m_textures[s] = nullptr;
  }
  Identity(&m_world);
  Identity(&m_view);
  Identity(&m_projection);
  Identity(&m_texture0);
  m_viewport = {0, 0, m_params.BackBufferWidth, m_params.BackBufferHeight, 0.0f, 1.0f};
  std::memset(&m_light0, 0, sizeof m_light0);
  m_light0.Type = D3DLIGHT_DIRECTIONAL;
  m_light0.Diffuse = {1, 1, 1, 0};
  m_light0.Direction = {0, 0, 1};
  m_light0Enabled = 0;
  std::memset(&m_material, 0, sizeof m_material);
  if (m_stream) m_stream->Release();
  m_stream = nullptr;
  m_streamStride = 0;
  m_fvf = 0;
  // Assigned rather than added to: whatever GL was last given is out of date as a whole.
  m_dirty = DIRTY_ALL;
}

// --- Frame -------------------------------------------------------------------

HRESULT IDirect3DDevice8::TestCooperativeLevel() {
  switch (m_coop) {
    case COOP_LOST: return D3DERR_DEVICELOST;
    case COOP_NOTRESET: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
  }
}

// Refused while the level is still lost; ScriptReadyToReset has to move it on first. A refusal
// after that leaves the level at not reset, so Present keeps failing until a Reset succeeds. The
// surface test allows one reference for the device's own pointer and one more if the surface is
// the current target: a back buffer bound as target may count 2, and a caller still holding it
// makes 3 and stops the reset.
HRESULT IDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params) return D3DERR_INVALIDCALL;
  if (m_coop == COOP_LOST) return D3DERR_DEVICELOST;
  // Like Direct3D: every default-pool resource and every extra reference to
  // the back buffer or the depth buffer must be gone first.
  bool surfacesHeld = (m_backBuffer && m_backBuffer->RefCount() > 1 + (m_renderTarget == m_backBuffer)) ||
                      (m_depthStencil && m_depthStencil->RefCount() > 1 + (m_depthTarget == m_depthStencil));
  // The device's own bindings end with the reset: a default-pool object that
  // only they keep alive goes with them and does not stand in the way (the
  // sprite batches leave their buffer bound to stream 0 after every frame).
  int heldByBindings = 0;
  // A count of 1 means the binding is the sole owner, and ResetStateToDefaults will free the
  // object below.
  if (m_stream && m_stream->Pool() == D3DPOOL_DEFAULT && m_stream->RefCount() == 1) ++heldByBindings;
  for (IDirect3DBaseTexture8* t : m_textures) {
    // Pool and reference count are asked of the concrete texture class; an empty stage gives null
    // here and is passed over.
    IDirect3DTexture8* tex = dynamic_cast<IDirect3DTexture8*>(t);
    if (tex && tex->Pool() == D3DPOOL_DEFAULT && tex->RefCount() == 1) ++heldByBindings;
  }
  // With two default-pool resources alive and one of them kept only by stream 0, 2 > 1 refuses the
  // reset; once the other is released, 1 > 1 is false and it goes on. A render target other than
  // the back buffer also blocks it.
  if (m_defaultPoolResources > heldByBindings || surfacesHeld || m_renderTarget != m_backBuffer) {
    m_coop = COOP_NOTRESET;
    return D3DERR_INVALIDCALL;
  }
  // Scripted failures are used up only by resets that would otherwise have gone through. m_params
  // is still untouched here, so a failed reset keeps the old parameters.
  if (m_resetFailures > 0) {
    --m_resetFailures;
    m_coop = COOP_NOTRESET;
    return m_resetFailureResult;
  }
  // Saved before m_params is overwritten, so a caller may leave the window null and keep the
  // present one.
  HWND keepWindow = m_params.hDeviceWindow;
  m_params = *params;
  if (!m_params.hDeviceWindow) m_params.hDeviceWindow = keepWindow;
  if (m_params.BackBufferCount == 0) m_params.BackBufferCount = 1;
  if (m_params.Windowed && m_gl) {
    int w = 0, h = 0;
    m_gl->WindowSize(&w, &h);
    if (m_params.BackBufferWidth == 0) m_params.BackBufferWidth = w;
    if (m_params.BackBufferHeight == 0) m_params.BackBufferHeight = h;
  }
  // Catches sizes still at zero, as without GL or in full screen. The completed parameters are
  // then written back to the caller.
  if (m_params.BackBufferWidth == 0) m_params.BackBufferWidth = VIRTUAL_WIDTH;
  if (m_params.BackBufferHeight == 0) m_params.BackBufferHeight = VIRTUAL_HEIGHT;
  *params = m_params;
  m_inScene = false;
  // Surfaces first, then state: the state reset also drops the stream and texture bindings that
  // were counted as harmless above, and marks everything for sending to GL.
  MakeSurfaces();
  ResetStateToDefaults();
  m_coop = COOP_OK;
  ++m_stats.resets;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::BeginScene() {
  if (m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::EndScene() {
  if (!m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = false;
  return D3D_OK;
}

// Lost and not reset both report a lost device; TestCooperativeLevel tells them apart. The scene
// must have been ended. The rectangle, window and region arguments are ignored.
HRESULT IDirect3DDevice8::Present(const void*, const void*, HWND, const void*) {
  if (m_coop != COOP_OK) return D3DERR_DEVICELOST;
  if (m_inScene) return D3DERR_INVALIDCALL;
  ++m_stats.presents;
  if (m_gl) m_gl->Present();
  return D3D_OK;
}

// Depth and stencil clears need a depth target bound. The statistics are updated even when nothing
// reaches GL, so headless tests and tests of a lost device can see what was asked for.
HRESULT IDirect3DDevice8::Clear(uint32_t count, const void* rects, uint32_t flags, D3DCOLOR color, float z,
                                uint32_t stencil) {
  if ((flags & D3DCLEAR_ZBUFFER) && !m_depthTarget) return D3DERR_INVALIDCALL;
  if ((flags & D3DCLEAR_STENCIL) && !m_depthTarget) return D3DERR_INVALIDCALL;
  if (count > 0 && !rects) return D3DERR_INVALIDCALL;
  ++m_stats.clears;
  m_stats.lastClearFlags = flags;
  m_stats.lastClearColor = color;
  m_stats.lastClearZ = z;
  if (m_gl && m_coop == COOP_OK) m_gl->Clear(flags, color, z);
  return D3D_OK;
}

// --- State -------------------------------------------------------------------

HRESULT IDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  if (state >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
  // Setting a value that is already there raises no dirty bit and so costs no GL work at the next
  // draw.
  if (m_rs[state] != value) {
    m_rs[state] = value;
    m_dirty |= DirtyGroupOf(state);
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const {
  if (state >= D3DRS_COUNT || !value) return D3DERR_INVALIDCALL;
  *value = m_rs[state];
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
  if (stage >= MAX_STAGES || type >= D3DTSS_COUNT) return D3DERR_INVALIDCALL;
  if (m_tss[stage][type] != value) {
    m_tss[stage][type] = value;
    m_dirty |= DIRTY_TEXTURE;
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                               uint32_t* value) const {
  if (stage >= MAX_STAGES || type >= D3DTSS_COUNT || !value) return D3DERR_INVALIDCALL;
  *value = m_tss[stage][type];
  return D3D_OK;
}

// The new texture is referenced before the old one is released, and rebinding the same one returns
// early. Null unbinds the stage.
HRESULT IDirect3DDevice8::SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture) {
  if (stage >= MAX_STAGES) return D3DERR_INVALIDCALL;
  if (texture == m_textures[stage]) return D3D_OK;
  if (texture) texture->AddRef();
  if (m_textures[stage]) m_textures[stage]->Release();
  m_textures[stage] = texture;
  m_dirty |= DIRTY_TEXTURE;
  return D3D_OK;
}

// The caller receives a reference of its own and must release it; an empty stage gives null with
// success.
HRESULT IDirect3DDevice8::GetTexture(uint32_t stage, IDirect3DBaseTexture8** texture) {
  if (stage >= MAX_STAGES || !texture) return D3DERR_INVALIDCALL;
  *texture = m_textures[stage];
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX* m) {
  if (!m) return D3DERR_INVALIDCALL;
  switch (which) {
    case D3DTS_WORLD: m_world = *m; return D3D_OK;  // the modelview is made at every draw
    case D3DTS_VIEW: m_view = *m; break;
    case D3DTS_PROJECTION: m_projection = *m; break;
    // Returns before the matrix bit is raised, since this transform is sent with the texture
    // group.
    case D3DTS_TEXTURE0: m_texture0 = *m; m_dirty |= DIRTY_TEXTURE; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
  }
  m_dirty |= DIRTY_MATRICES;
  if (which == D3DTS_VIEW) m_dirty |= DIRTY_LIGHTING;  // lights are placed through the view
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE which, D3DMATRIX* m) const {
  if (!m) return D3DERR_INVALIDCALL;
  switch (which) {
    case D3DTS_WORLD: *m = m_world; break;
    case D3DTS_VIEW: *m = m_view; break;
    case D3DTS_PROJECTION: *m = m_projection; break;
    case D3DTS_TEXTURE0: *m = m_texture0; break;
    default: return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetViewport(const D3DVIEWPORT8* vp) {
  if (!vp) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC rt;
  // The limit is the current render target, which may be a texture smaller than the back buffer.
  // The sums below are made in 64 bits: X = 4294967295 with Width = 2 would wrap to 1 in 32 bits
  // and pass.
  m_renderTarget->GetDesc(&rt);
  // Direct3D refuses a viewport that leaves the render target.
  if (uint64_t(vp->X) + vp->Width > rt.Width || uint64_t(vp->Y) + vp->Height > rt.Height) return D3DERR_INVALIDCALL;
  if (vp->MinZ < 0.0f || vp->MaxZ > 1.0f || vp->MinZ > vp->MaxZ) return D3DERR_INVALIDCALL;
  m_viewport = *vp;
  m_dirty |= DIRTY_MATRICES;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetViewport(D3DVIEWPORT8* vp) const {
  if (!vp) return D3DERR_INVALIDCALL;
  *vp = m_viewport;
  return D3D_OK;
}

// Lights other than 0 are accepted and dropped, so code that sets several still runs, but GetLight
// refuses to read them back.
HRESULT IDirect3DDevice8::SetLight(uint32_t index, const D3DLIGHT8* light) {
  if (!light) return D3DERR_INVALIDCALL;
  if (index != 0) return D3D_OK;  // only light 0 is drawn with
  if (light->Type != D3DLIGHT_POINT && light->Type != D3DLIGHT_SPOT && light->Type != D3DLIGHT_DIRECTIONAL)
    return D3DERR_INVALIDCALL;
  m_light0 = *light;
  m_dirty |= DIRTY_LIGHTING;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetLight(uint32_t index, D3DLIGHT8* light) const {
  if (!light || index != 0) return D3DERR_INVALIDCALL;
  *light = m_light0;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::LightEnable(uint32_t index, BOOL enable) {
  if (index != 0) return D3D_OK;
  // Stored as exactly 0 or 1, so GetLightEnable does not return whatever nonzero value was passed
  // in.
  m_light0Enabled = enable ? 1 : 0;
  m_dirty |= DIRTY_LIGHTING;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetLightEnable(uint32_t index, BOOL* enable) const {
  if (!enable || index != 0) return D3DERR_INVALIDCALL;
  *enable = m_light0Enabled;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetMaterial(const D3DMATERIAL8* m) {
  if (!m) return D3DERR_INVALIDCALL;
  m_material = *m;
  m_dirty |= DIRTY_LIGHTING;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetMaterial(D3DMATERIAL8* m) const {
  if (!m) return D3DERR_INVALIDCALL;
  *m = m_material;
  return D3D_OK;
}

// --- Vertices ----------------------------------------------------------------

HRESULT IDirect3DDevice8::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  // A format of 0 skips the size check; otherwise the buffer must hold at least one whole vertex.
  if (length == 0 || (fvf && length < D3DFvfStride(fvf))) return D3DERR_INVALIDCALL;
  if (pool == D3DPOOL_MANAGED && (usage & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
  // Counted down only by calls whose arguments were valid, so a script of 2 refuses the next two
  // proper requests and lets the third through.
  if (m_vbFailures > 0) {
    --m_vbFailures;
    return m_vbFailureResult;
  }
  *out = new IDirect3DVertexBuffer8(this, length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* vb, uint32_t stride) {
  if (stream != 0) return D3DERR_INVALIDCALL;
  // Referenced before the old buffer is released, so binding the same buffer again cannot free it.
  // No dirty bit is needed because the buffer and stride are handed to GL with each draw.
  if (vb) vb->AddRef();
  if (m_stream) m_stream->Release();
  m_stream = vb;
  m_streamStride = stride;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetStreamSource(uint32_t stream, IDirect3DVertexBuffer8** vb, uint32_t* stride) {
  if (stream != 0 || !vb || !stride) return D3DERR_INVALIDCALL;
  *vb = m_stream;
  if (m_stream) m_stream->AddRef();
  *stride = m_streamStride;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetVertexShader(uint32_t fvf) {
  if (D3DFvfStride(fvf) == 0) return D3DERR_INVALIDCALL;
  if (fvf != m_fvf) {
    m_fvf = fvf;
    // Whether vertices are already transformed, and which parts they carry, affects the
    // projection, lighting and texturing sent to GL, so all three groups are renewed.
    m_dirty |= DIRTY_MATRICES | DIRTY_LIGHTING | DIRTY_TEXTURE;
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetVertexShader(uint32_t* fvf) const {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = m_fvf;
  return D3D_OK;
}

// Checks that the vertices lie inside the buffer before handing over to Draw. A triangle list of 2
// triangles from vertex 4 with a stride of 24 ends at (4 + 6) * 24 = 240, so the buffer needs at
// least 240 bytes.
HRESULT IDirect3DDevice8::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primCount) {
  if (!m_stream || m_streamStride == 0) return D3DERR_INVALIDCALL;
  if (m_stream->IsLocked()) return D3DERR_INVALIDCALL;
  uint64_t end = (uint64_t(startVertex) + D3DVertexCount(type, primCount)) * m_streamStride;
  if (end > m_stream->Size()) return D3DERR_INVALIDCALL;
  return Draw(type, primCount, m_stream->Data() + uint64_t(startVertex) * m_streamStride, m_streamStride, m_stream,
              startVertex, false);
}

// Stream 0 is unbound even if Draw then refuses the call, so a later DrawPrimitive needs
// SetStreamSource again.
HRESULT IDirect3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primCount, const void* data,
                                          uint32_t stride) {
  if (!data || stride == 0) return D3DERR_INVALIDCALL;
  // Like Direct3D, drawing from memory unsets stream 0.
  SetStreamSource(0, nullptr, 0);
  return Draw(type, primCount, static_cast<const uint8_t*>(data), stride, nullptr, 0, true);
}

// Common end of both draw calls. The checks come before any test for GL, so a headless device
// refuses the same calls as one with a window. The stride may exceed what the vertex format needs,
// but not fall short of it.
HRESULT IDirect3DDevice8::Draw(D3DPRIMITIVETYPE type, uint32_t primCount, const uint8_t* data, uint32_t stride,
                               IDirect3DVertexBuffer8* vb, uint32_t startVertex, bool fromMemory) {
  if (!m_inScene) return D3DERR_INVALIDCALL;
  uint32_t vertices = D3DVertexCount(type, primCount);
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return D3DERR_INVALIDCALL;
  uint32_t fvfStride = D3DFvfStride(m_fvf);
  if (fvfStride == 0 || stride < fvfStride) return D3DERR_INVALIDCALL;
  // Nothing to draw is a success, but is neither counted nor recorded.
  if (vertices == 0) return D3D_OK;
  ++m_stats.draws;
  m_stats.primitives += static_cast<int>(primCount);
  // The record stores the texture pointer without taking a reference, so it serves to identify the
  // texture and does not keep it alive.
  if (m_recording) m_records.push_back({type, primCount, vertices, m_fvf, fromMemory, m_textures[0]});
  if (m_gl && m_coop == COOP_OK) m_gl->Draw(type, vertices, data, stride, vb, startVertex);
  return D3D_OK;
}

// --- Surfaces ----------------------------------------------------------------

HRESULT IDirect3DDevice8::GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** out) {
  if (!out || index != 0 || !m_backBuffer) return D3DERR_INVALIDCALL;
  *out = m_backBuffer;
  m_backBuffer->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetDepthStencilSurface(IDirect3DSurface8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = m_depthTarget;
  if (!m_depthTarget) return D3DERR_NOTFOUND;
  m_depthTarget->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderTarget(IDirect3DSurface8** out) {
  if (!out || !m_renderTarget) return D3DERR_INVALIDCALL;
  *out = m_renderTarget;
  m_renderTarget->AddRef();
  return D3D_OK;
}

// A null target keeps the current one, while a null depth surface leaves drawing without depth.
// The checks, including the GL binding of a texture level, come before the members change, so a
// refusal leaves the old targets in place.
HRESULT IDirect3DDevice8::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
  if (!target) target = m_renderTarget;
  D3DSURFACE_DESC d;
  target->GetDesc(&d);
  if (!(d.Usage & D3DUSAGE_RENDERTARGET)) return D3DERR_INVALIDCALL;
  if (depth) {
    D3DSURFACE_DESC dd;
    depth->GetDesc(&dd);
    // The depth surface may be larger than the target but not smaller: 800 x 600 serves a 256 x
    // 256 target, not one 1024 wide.
    if (!(dd.Usage & D3DUSAGE_DEPTHSTENCIL) || dd.Width < d.Width || dd.Height < d.Height) return D3DERR_INVALIDCALL;
  }
  if (m_gl && target->GetKind() == IDirect3DSurface8::TEXTURE_LEVEL && !target->BindAsGLRenderTarget())
    return D3DERR_INVALIDCALL;
  // New references are taken before old ones are dropped, because either surface may be the one
  // already bound.
  target->AddRef();
  if (depth) depth->AddRef();
  if (m_renderTarget) m_renderTarget->Release();
  if (m_depthTarget) m_depthTarget->Release();
  m_renderTarget = target;
  m_depthTarget = depth;
  // Like Direct3D, a new target resets the viewport to the whole of it.
  m_viewport = {0, 0, d.Width, d.Height, 0.0f, 1.0f};
  m_dirty |= DIRTY_TARGET | DIRTY_MATRICES | DIRTY_RASTER;
  return D3D_OK;
}

// --- Information -------------------------------------------------------------

HRESULT IDirect3DDevice8::GetDeviceCaps(D3DCAPS8* caps) const {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = m_caps;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* out) const {
  if (!out) return D3DERR_INVALIDCALL;
  *out = m_creation;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::GetDirect3D(IDirect3D8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = m_d3d;
  m_d3d->AddRef();
  return D3D_OK;
}

// --- Ours ----------------------------------------------------------------------

void IDirect3DDevice8::MakeCurrent() {
  if (m_gl) m_gl->MakeCurrent();
}

// Both sides must forget: the dirty bits make the model be sent again, and DeviceGL drops its own
// record of what GL holds.
void IDirect3DDevice8::ForgetGLState() {
  m_dirty = DIRTY_ALL;
  if (m_gl) m_gl->ForgetState();
}

bool IDirect3DDevice8::ReadBackBuffer(int x, int y, int w, int h, uint8_t* rgba) {
  if (!m_gl || !rgba || w <= 0 || h <= 0) return false;
  return m_gl->Read(x, y, w, h, rgba);
}

bool IDirect3DDevice8::DrawsOffscreen() const { return m_gl && m_gl->HasOffscreenBackBuffer(); }

// From here Reset is refused as well, until ScriptReadyToReset is called.
void IDirect3DDevice8::ScriptLost() { m_coop = COOP_LOST; }
void IDirect3DDevice8::ScriptReadyToReset() { m_coop = COOP_NOTRESET; }

void IDirect3DDevice8::ScriptResetFailures(int count, HRESULT hr) {
  m_resetFailures = count;
  m_resetFailureResult = hr;
}

void IDirect3DDevice8::ScriptVertexBufferFailures(int count, HRESULT hr) {
  m_vbFailures = count;
  m_vbFailureResult = hr;
}

// --- Vertex buffers ----------------------------------------------------------

IDirect3DVertexBuffer8::IDirect3DVertexBuffer8(IDirect3DDevice8* device, uint32_t length, uint32_t usage,
                                               uint32_t fvf, D3DPOOL pool)
    : m_device(device), m_data(length, 0), m_usage(usage), m_fvf(fvf), m_pool(pool) {
  // The device lists the buffer without owning it. A default-pool buffer is also counted, and that
  // count can block Reset.
  m_device->m_buffers.push_back(this);
  if (m_pool == D3DPOOL_DEFAULT) ++m_device->m_defaultPoolResources;
  // The whole buffer starts as pending, so its zero-filled bytes reach GL even if nobody locks it.
  m_dirtyBegin = 0;
  m_dirtyEnd = length;
}

IDirect3DVertexBuffer8::~IDirect3DVertexBuffer8() {
  // The device has already deleted the GL buffer, and its list and counter are gone with it.
  if (!m_device) return;  // the device went first
  if (m_glBuffer && m_device->m_gl) m_device->m_gl->DeleteBuffer(m_glBuffer);
  if (m_pool == D3DPOOL_DEFAULT) --m_device->m_defaultPoolResources;
  auto& list = m_device->m_buffers;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Gives a pointer into the memory copy and notes at once which bytes may change. A size of 0 means
// up to the end: offset 100 in a 400-byte buffer locks 300 bytes. One lock at a time; a refused
// one leaves *data null. Read-only locks leave the pending range alone, even together with the
// discard flag.
HRESULT IDirect3DVertexBuffer8::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  if (m_locked || offset > m_data.size()) return D3DERR_INVALIDCALL;
  if (size == 0) size = static_cast<uint32_t>(m_data.size()) - offset;
  if (uint64_t(offset) + size > m_data.size()) return D3DERR_INVALIDCALL;
  m_locked = true;
  m_lockOffset = offset;
  m_lockDiscards = (flags & D3DLOCK_DISCARD) && !(flags & D3DLOCK_READONLY);
  if (!(flags & D3DLOCK_READONLY)) {
    if (flags & D3DLOCK_DISCARD) {
      // The old contents are gone: the whole buffer is new, unless the
      // unlock tells how much was written.
      m_dirtyBegin = 0;
      m_dirtyEnd = static_cast<uint32_t>(m_data.size());
      m_discarded = true;
    } else if (m_dirtyBegin == m_dirtyEnd) {
      m_dirtyBegin = offset;
      m_dirtyEnd = offset + size;
    } else {
      // Grows the one range to cover both pieces: [0, 100) pending and a lock of 50 bytes at 300
      // give [0, 350). The bytes between are sent again unchanged, which is correct because the
      // memory copy is complete.
      if (offset < m_dirtyBegin) m_dirtyBegin = offset;
      if (offset + size > m_dirtyEnd) m_dirtyEnd = offset + size;
    }
  }
  *data = m_data.data() + offset;
  return D3D_OK;
}

// Uploads nothing; Lock has already noted the range, and SyncGL sends it when a draw needs it.
HRESULT IDirect3DVertexBuffer8::Unlock() {
  if (!m_locked) return D3DERR_INVALIDCALL;
  m_locked = false;
  return D3D_OK;
}

// Unlock for callers who know how much they wrote, counted from the lock's offset. Only a
// discarding lock is narrowed; after another lock the range may include earlier changes still
// waiting, so it stays.
HRESULT IDirect3DVertexBuffer8::UnlockWritten(uint32_t bytes) {
  if (!m_locked) return D3DERR_INVALIDCALL;
  if (m_lockDiscards) {
    // A sprite batch fills a few hundred bytes of its 300 kB.
    uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(m_lockOffset) + bytes, m_data.size()));
    m_dirtyBegin = m_lockOffset;
    m_dirtyEnd = end;
    // Writing 0 bytes leaves an empty range. The discard itself still stands, so SyncGL makes new
    // storage all the same.
    if (m_dirtyBegin >= m_dirtyEnd) m_dirtyBegin = m_dirtyEnd = 0;
  }
  return Unlock();
}

HRESULT IDirect3DVertexBuffer8::GetDesc(D3DVERTEXBUFFER_DESC* out) const {
  if (!out) return D3DERR_INVALIDCALL;
  out->Format = 0;
  out->Type = D3DRTYPE_VERTEXBUFFER;
  out->Usage = m_usage;
  out->Pool = m_pool;
  out->Size = static_cast<uint32_t>(m_data.size());
  out->FVF = m_fvf;
  return D3D_OK;
}

// Brings the GL buffer up to date for a draw that reads bytes [begin, end) and returns its name,
// or 0 without a device or GL. With [0, 350) pending, a draw reading [400, 500) uploads nothing
// and leaves the range waiting, while one reading [300, 400) sends all 350 bytes.
unsigned IDirect3DVertexBuffer8::SyncGL(uint32_t begin, uint32_t end) {
  DeviceGL* gl = m_device ? m_device->m_gl : nullptr;
  if (!gl) return 0;
  if (!m_glBuffer) m_glBuffer = gl->NewBuffer();
  uint32_t size = static_cast<uint32_t>(m_data.size());
  bool dynamic = (m_usage & D3DUSAGE_DYNAMIC) != 0;
  if (!m_glAllocated || m_discarded) {
    // Fresh storage with nothing in it: the bytes go up as draws need them.
    gl->AllocateBuffer(m_glBuffer, size, dynamic);
    m_glAllocated = true;
    m_discarded = false;
  }
  // All the changed bytes in one piece, once a draw reads any of them: many
  // small pieces would each cost the driver a copy of the buffer in use.
  if (m_dirtyEnd > m_dirtyBegin && begin < m_dirtyEnd && end > m_dirtyBegin) {
    gl->UploadBuffer(m_glBuffer, m_data.data(), m_dirtyBegin, m_dirtyEnd - m_dirtyBegin);
    m_device->m_stats.uploadedBytes += m_dirtyEnd - m_dirtyBegin;
    m_dirtyBegin = m_dirtyEnd = 0;
  }
  return m_glBuffer;
}
