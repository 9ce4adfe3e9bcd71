// The Direct3D object: adapters, display modes, capabilities and format
// checks, and device creation. What it reports comes from a hardware
// description: by default one adapter with a hardware device that offers the
// usual modes and formats (our GL layer can draw any of them at any size);
// tests install their own description to script the enumeration.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d/D3D8Types.h"
#include "platform/d3d/D3DResource.h"

class IDirect3DDevice8;

// One device type of a scripted adapter.
struct D3DScriptDevice {
  bool present = true;
  D3DCAPS8 caps = {};
  // Formats refused as display/back-buffer pairs in full screen (CheckDeviceType).
  std::vector<D3DFORMAT> refusedDisplayFormats;
  // Depth-stencil formats offered.
  std::vector<D3DFORMAT> depthFormats;
  // Formats refused as textures and as render-target textures.
  std::vector<D3DFORMAT> refusedTextureFormats;
  std::vector<D3DFORMAT> refusedRenderTargetFormats;
};

struct D3DScriptAdapter {
  std::string description = "Quorvish GL adapter";
  std::string driver = "opengl";
  D3DDISPLAYMODE desktop = {800, 600, 60, D3DFMT_X8R8G8B8};
  std::vector<D3DDISPLAYMODE> modes;
  D3DScriptDevice hal;
  D3DScriptDevice ref;
};

struct D3DHardwareScript {
  bool failCreate = false;               // Direct3DCreate8 gives null
  HRESULT createDeviceResult = D3D_OK;   // a failure refuses every CreateDevice
  int vertexBufferFailures = 0;          // a new device refuses this many vertex buffers
  std::vector<D3DScriptAdapter> adapters;
};

// The description a machine without a script gets: one adapter whose HAL
// device has hardware transform and lighting (also pure), windowed rendering,
// alpha textures, the depth formats D16, D24X8, D24S8 and D32, and the modes
// 640 x 480, 800 x 600 and 1024 x 768 in X8R8G8B8 and R5G6B5; its REF device
// offers the same.
D3DHardwareScript D3DDefaultHardware();

// Installs the description the next Direct3D objects report (null: default).
// The script is copied.
void D3DSetHardwareScript(const D3DHardwareScript* script);

class IDirect3D8 : public D3DUnknown {
 public:
  uint32_t GetAdapterCount() const;
  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* out) const;
  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) const;
  uint32_t GetAdapterModeCount(uint32_t adapter) const;
  HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out) const;
  HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) const;
  HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                          BOOL windowed) const;
  HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) const;
  HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) const;
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t behaviour,
                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** out);

 private:
  friend IDirect3D8* Direct3DCreate8(uint32_t sdkVersion);
  explicit IDirect3D8(const D3DHardwareScript& script) : m_hw(script) {}
  const D3DScriptDevice* Device(uint32_t adapter, D3DDEVTYPE type) const;

  D3DHardwareScript m_hw;
};

// Null when the SDK version is not ours or the script says so.
IDirect3D8* Direct3DCreate8(uint32_t sdkVersion);
