/*
 * Answers Direct3D 8 adapter, mode and format queries from a hardware script, a plain data
 * description, instead of asking the machine. Direct3DCreate8 hands a copy of the installed
 * script, or of the default one, to the object it creates, so a script has to be installed before
 * that call to count. Device queries and CreateDevice go through Device(), which turns an adapter
 * number and type into a script entry or null. CreateDevice checks the caller's parameters against
 * that entry, builds the device, starts its GL side and writes the final parameters back.
 */
#include "platform/d3d/Direct3D8.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/d3d/Direct3DDevice8.h"

namespace {

// A function-local static is built on first use, so this works even when called from another
// file's static initialiser. Null means that the default hardware applies.
std::unique_ptr<D3DHardwareScript>& InstalledScript() {
  static std::unique_ptr<D3DHardwareScript> script;
  return script;
}

bool Contains(const std::vector<D3DFORMAT>& list, D3DFORMAT f) {
  return std::find(list.begin(), list.end(), f) != list.end();
}

bool IsDepthFormat(D3DFORMAT f) {
  return f == D3DFMT_D16 || f == D3DFMT_D16_LOCKABLE || f == D3DFMT_D15S1 || f == D3DFMT_D24X8 ||
         f == D3DFMT_D24S8 || f == D3DFMT_D24X4S4 || f == D3DFMT_D32;
}

bool IsDisplayFormat(D3DFORMAT f) {
  return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 ||
         f == D3DFMT_A1R5G5B5 || f == D3DFMT_R8G8B8;
}

// Relies on the numeric order of the enum: a format passes if its value lies between the two ends,
// both included.
bool IsColourFormat(D3DFORMAT f) { return f >= D3DFMT_R8G8B8 && f <= D3DFMT_A2B10G10R10; }

}  // namespace

D3DHardwareScript D3DDefaultHardware() {
  D3DHardwareScript hw;
  D3DScriptAdapter a;
  const uint32_t sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
  for (auto& s : sizes) {
    // The push order fixes the mode numbers: 0 is 640x480 X8R8G8B8, 1 is 640x480 R5G6B5, and 5 is
    // 1024x768 R5G6B5.
    a.modes.push_back({s[0], s[1], 60, D3DFMT_X8R8G8B8});
    a.modes.push_back({s[0], s[1], 60, D3DFMT_R5G6B5});
  }
  // Zeroed first, so a capability not set below reads as 0.
  D3DCAPS8 caps = {};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
  caps.TextureCaps = D3DPTEXTURECAPS_ALPHA;
  caps.MaxTextureWidth = 2048;
  caps.MaxTextureHeight = 2048;
  caps.MaxAnisotropy = 8;
  caps.MaxActiveLights = 8;
  a.hal.caps = caps;
  a.hal.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
  // Copied only once hal is filled in, so both devices share caps and depth formats and differ
  // just in DeviceType.
  a.ref = a.hal;
  a.ref.caps.DeviceType = D3DDEVTYPE_REF;
  hw.adapters.push_back(a);
  return hw;
}

// Keeps its own copy, so the caller may change or free its script afterwards. Null goes back to
// the default hardware.
void D3DSetHardwareScript(const D3DHardwareScript* script) {
  if (script)
    InstalledScript().reset(new D3DHardwareScript(*script));
  else
    InstalledScript().reset();
}

IDirect3D8* Direct3DCreate8(uint32_t sdkVersion) {
  const D3DHardwareScript* installed = InstalledScript().get();
  D3DHardwareScript hw = installed ? *installed : D3DDefaultHardware();
  if (sdkVersion != D3D_SDK_VERSION || hw.failCreate) return nullptr;
  return new IDirect3D8(hw);
}

// Null for an adapter out of range, a type other than HAL or REF, or a device the script marks as
// not present. The result points into m_hw, so it must not outlive this object.
const D3DScriptDevice* IDirect3D8::Device(uint32_t adapter, D3DDEVTYPE type) const {
  if (adapter >= m_hw.adapters.size()) return nullptr;
  const D3DScriptAdapter& a = m_hw.adapters[adapter];
  const D3DScriptDevice* d = type == D3DDEVTYPE_HAL ? &a.hal : type == D3DDEVTYPE_REF ? &a.ref : nullptr;
  return d && d->present ? d : nullptr;
}

uint32_t IDirect3D8::GetAdapterCount() const { return static_cast<uint32_t>(m_hw.adapters.size()); }

HRESULT IDirect3D8::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER8* out) const {
  if (adapter >= m_hw.adapters.size() || !out) return D3DERR_INVALIDCALL;
  // strncpy adds no terminator when it cuts a long string. Copying at most size - 1 characters
  // into zeroed memory leaves the last byte 0.
  std::memset(out, 0, sizeof *out);
  const D3DScriptAdapter& a = m_hw.adapters[adapter];
  std::strncpy(out->Driver, a.driver.c_str(), sizeof out->Driver - 1);
  std::strncpy(out->Description, a.description.c_str(), sizeof out->Description - 1);
  return D3D_OK;
}

HRESULT IDirect3D8::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) const {
  if (adapter >= m_hw.adapters.size() || !out) return D3DERR_INVALIDCALL;
  *out = m_hw.adapters[adapter].desktop;
  return D3D_OK;
}

uint32_t IDirect3D8::GetAdapterModeCount(uint32_t adapter) const {
  if (adapter >= m_hw.adapters.size()) return 0;
  return static_cast<uint32_t>(m_hw.adapters[adapter].modes.size());
}

HRESULT IDirect3D8::EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out) const {
  if (adapter >= m_hw.adapters.size() || !out) return D3DERR_INVALIDCALL;
  const auto& modes = m_hw.adapters[adapter].modes;
  // Valid modes run from 0 to the count minus 1: with the six default modes, 5 is the last and 6
  // fails.
  if (mode >= modes.size()) return D3DERR_INVALIDCALL;
  *out = modes[mode];
  return D3D_OK;
}

HRESULT IDirect3D8::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) const {
  const D3DScriptDevice* d = Device(adapter, type);
  if (!d || !caps) return D3DERR_NOTAVAILABLE;
  *caps = d->caps;
  // Overwrites whatever the script holds, so the caps name the device that was asked about.
  caps->DeviceType = type;
  caps->AdapterOrdinal = adapter;
  return D3D_OK;
}

HRESULT IDirect3D8::CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                    D3DFORMAT backBufferFormat, BOOL windowed) const {
  const D3DScriptDevice* d = Device(adapter, type);
  if (!d) return D3DERR_NOTAVAILABLE;
  if (!IsDisplayFormat(displayFormat) || !IsDisplayFormat(backBufferFormat)) return D3DERR_NOTAVAILABLE;
  // The refused list matters only for full screen; a windowed device passes on the format checks
  // above.
  if (!windowed && Contains(d->refusedDisplayFormats, displayFormat)) return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT IDirect3D8::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) const {
  const D3DScriptDevice* d = Device(adapter, type);
  if (!d) return D3DERR_NOTAVAILABLE;
  // Depth requests are settled here, so the resource type and the refused lists play no part in
  // them.
  if (usage & D3DUSAGE_DEPTHSTENCIL) {
    if (!IsDepthFormat(checkFormat) || !Contains(d->depthFormats, checkFormat)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
  }
  if (!IsColourFormat(checkFormat)) return D3DERR_NOTAVAILABLE;
  if (resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_SURFACE) {
    if (Contains(d->refusedTextureFormats, checkFormat)) return D3DERR_NOTAVAILABLE;
    // A format refused as a render target can still pass as a plain texture, since this list is
    // read only when the usage asks for one.
    if ((usage & D3DUSAGE_RENDERTARGET) && Contains(d->refusedRenderTargetFormats, checkFormat))
      return D3DERR_NOTAVAILABLE;
  }
  return D3D_OK;
}

HRESULT IDirect3D8::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT,
                                           D3DFORMAT depthFormat) const {
  const D3DScriptDevice* d = Device(adapter, type);
  if (!d) return D3DERR_NOTAVAILABLE;
  return Contains(d->depthFormats, depthFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D8::CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t behaviour,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** out) {
  if (!out || !params) return D3DERR_INVALIDCALL;
  *out = nullptr;
  const D3DScriptDevice* d = Device(adapter, type);
  if (!d) return D3DERR_NOTAVAILABLE;
  // A scripted failure comes before the parameter checks, so it is returned even for parameters
  // that would be refused below.
  if (FAILED(m_hw.createDeviceResult)) return m_hw.createDeviceResult;
  // Exactly one way of processing vertices; a pure device needs hardware.
  uint32_t vp = behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                             D3DCREATE_MIXED_VERTEXPROCESSING);
  // No flag gives 0 and two flags give a combined value; neither equals a single flag, so both are
  // refused.
  if (vp != D3DCREATE_SOFTWARE_VERTEXPROCESSING && vp != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
      vp != D3DCREATE_MIXED_VERTEXPROCESSING)
    return D3DERR_INVALIDCALL;
  if ((behaviour & D3DCREATE_PUREDEVICE) &&
      (vp != D3DCREATE_HARDWARE_VERTEXPROCESSING || !(d->caps.DevCaps & D3DDEVCAPS_PUREDEVICE)))
    return D3DERR_INVALIDCALL;
  // Mixed processing needs hardware transform and lighting too, not just the hardware mode.
  if (vp != D3DCREATE_SOFTWARE_VERTEXPROCESSING && !(d->caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
    return D3DERR_INVALIDCALL;
  if (params->EnableAutoDepthStencil && !Contains(d->depthFormats, params->AutoDepthStencilFormat))
    return D3DERR_INVALIDCALL;
  if (!params->Windowed && (params->BackBufferWidth == 0 || params->BackBufferHeight == 0))
    return D3DERR_INVALIDCALL;
  // Written to the caller's structure before the device copies its parameters, so the caller sees
  // 1 even if InitGL then fails.
  if (params->BackBufferCount == 0) params->BackBufferCount = 1;

  D3DCAPS8 caps;
  // The result can be ignored: Device() has already accepted this adapter and type, and the
  // pointer is not null, so caps is filled.
  GetDeviceCaps(adapter, type, &caps);
  IDirect3DDevice8* dev = new IDirect3DDevice8(this, adapter, type, focusWindow, behaviour, *params, caps);
  HRESULT hr = dev->InitGL();
  if (FAILED(hr)) {
    // *out is still null here, so the caller gets only the error code.
    dev->Release();
    return hr;
  }
  if (m_hw.vertexBufferFailures > 0) dev->ScriptVertexBufferFailures(m_hw.vertexBufferFailures, D3DERR_OUTOFVIDEOMEMORY);
  // A windowed back buffer of size 0 takes the window's size.
  *params = dev->PresentParameters();
  *out = dev;
  return D3D_OK;
}
