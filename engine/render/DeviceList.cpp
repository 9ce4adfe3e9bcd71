// Choosing the adapter, the device type and the 800 x 600 display mode.
#include <algorithm>
#include <cstring>

#include "engine/render/DX8State.h"

namespace {

// Adapter formats and modes gathered before they are checked per device.
struct AdapterScan {
  // Slot 0 is the desktop format, because ScanAdapterModes stores it before any mode; FillDevice
  // relies on that when it tests confirmed[0] for windowed use.
  D3DFORMAT formats[MAX_ADAPTER_FORMATS];
  uint32_t formatCount = 0;
  DisplayModeRecord modes[MAX_ADAPTER_MODES];
  uint32_t modeCount = 0;
};

void ScanAdapterModes(uint32_t ordinal, const D3DDISPLAYMODE& desktop, AdapterScan* scan) {
  scan->formats[scan->formatCount++] = desktop.Format;
  uint32_t n = g_dx8.d3d->GetAdapterModeCount(ordinal);
  for (uint32_t i = 0; i < n; ++i) {
    D3DDISPLAYMODE m;
    if (FAILED(g_dx8.d3d->EnumAdapterModes(ordinal, i, &m))) continue;
    if (m.Width != 800 || m.Height != 600) continue;
    bool known = false;
    // The size is fixed by now, so the format alone tells modes apart: X8R8G8B8 at 60, 75 and 85
    // Hz leaves a single record, the first one found.
    for (uint32_t k = 0; k < scan->modeCount && !known; ++k) known = scan->modes[k].format == m.Format;
    if (known) continue;
    // The tables bound what is kept.
    if (scan->modeCount >= MAX_ADAPTER_MODES) break;
    DisplayModeRecord& r = scan->modes[scan->modeCount++];
    r = DisplayModeRecord{800, 600, m.Format, 0, D3DFMT_UNKNOWN};
    bool listed = false;
    for (uint32_t k = 0; k < scan->formatCount && !listed; ++k) listed = scan->formats[k] == m.Format;
    if (!listed && scan->formatCount < MAX_ADAPTER_FORMATS) scan->formats[scan->formatCount++] = m.Format;
  }
  std::stable_sort(scan->modes, scan->modes + scan->modeCount,
                   [](const DisplayModeRecord& a, const DisplayModeRecord& b) {
                     return CompareDisplayModes(a, b) < 0;
                   });
}

// Fills one device record from the adapter's formats; false when it has no mode.
bool FillDevice(uint32_t ordinal, D3DDEVTYPE type, const AdapterScan& scan, DeviceRecord* dev) {
  // BuildDeviceList passes the same slot again after a refused device, so whatever that attempt
  // left must be wiped first.
  std::memset(dev, 0, sizeof *dev);
  dev->type = type;
  if (FAILED(g_dx8.d3d->GetDeviceCaps(ordinal, type, &dev->caps))) return false;
  dev->description = type == D3DDEVTYPE_HAL ? "HAL" : "REF";
  dev->multisample = D3DMULTISAMPLE_NONE;

  bool confirmed[MAX_ADAPTER_FORMATS] = {};
  uint32_t behaviour[MAX_ADAPTER_FORMATS] = {};
  D3DFORMAT depth[MAX_ADAPTER_FORMATS] = {};
  for (uint32_t k = 0; k < scan.formatCount; ++k) {
    D3DFORMAT f = scan.formats[k];
    if (FAILED(g_dx8.d3d->CheckDeviceType(ordinal, type, f, f, 0))) continue;
    if (dev->caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
      // Each later choice is tried only while the earlier ones are refused. ConfirmDevice turns
      // down a pure device, so such hardware goes on to plain hardware vertex processing.
      if (dev->caps.DevCaps & D3DDEVCAPS_PUREDEVICE) {
        behaviour[k] = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
        confirmed[k] = SUCCEEDED(ConfirmDevice(dev->caps, behaviour[k], f));
      }
      if (!confirmed[k]) {
        behaviour[k] = D3DCREATE_HARDWARE_VERTEXPROCESSING;
        confirmed[k] = SUCCEEDED(ConfirmDevice(dev->caps, behaviour[k], f));
      }
      if (!confirmed[k]) {
        behaviour[k] = D3DCREATE_MIXED_VERTEXPROCESSING;
        confirmed[k] = SUCCEEDED(ConfirmDevice(dev->caps, behaviour[k], f));
      }
    }
    if (!confirmed[k]) {
      behaviour[k] = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
      confirmed[k] = SUCCEEDED(ConfirmDevice(dev->caps, behaviour[k], f));
    }
    // A format with no matching depth buffer is dropped, but only when one is wanted; otherwise
    // depth[k] stays 0, which is D3DFMT_UNKNOWN.
    if (confirmed[k] && g_dx8.useDepthBuffer && !ChooseDepthStencilFormat(ordinal, type, f, &depth[k]))
      confirmed[k] = false;
  }

  for (uint32_t m = 0; m < scan.modeCount && dev->modeCount < MAX_DEVICE_MODES; ++m) {
    for (uint32_t k = 0; k < scan.formatCount; ++k) {
      // Formats are listed once, so the first match is the only one. Modes of an unconfirmed
      // format find none and are left out.
      if (!confirmed[k] || scan.formats[k] != scan.modes[m].format) continue;
      DisplayModeRecord& r = dev->modes[dev->modeCount++];
      r = scan.modes[m];
      r.behaviour = behaviour[k];
      r.depthStencilFormat = depth[k];
      break;
    }
  }

  // The first 32-bit mode, or else the last one.
  for (uint32_t m = 0; m < dev->modeCount; ++m) {
    if (dev->modes[m].width == 800 && dev->modes[m].height == 600) {
      // Set on every pass, so the last mode remains if no 32-bit one stops the loop. With R5G6B5
      // (23) at 0 and X8R8G8B8 (22) at 1, it becomes 0, then 1, and stops.
      dev->currentMode = m;
      if (dev->modes[m].format == D3DFMT_A8R8G8B8 || dev->modes[m].format == D3DFMT_X8R8G8B8) break;
    }
  }

  // A window shares the desktop's format, so slot 0 must have passed the checks.
  if (confirmed[0] && (dev->caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED)) {
    dev->canRenderWindowed = true;
    dev->windowed = true;
  }
  return dev->modeCount > 0;
}

}  // namespace

// Negative puts a first. Larger format values come first, while widths and heights ascend.
int CompareDisplayModes(const DisplayModeRecord& a, const DisplayModeRecord& b) {
  if (a.format != b.format) return a.format > b.format ? -1 : 1;
  if (a.width != b.width) return a.width < b.width ? -1 : 1;
  if (a.height != b.height) return a.height < b.height ? -1 : 1;
  return 0;
}

HRESULT ConfirmDevice(const D3DCAPS8& caps, uint32_t behaviour, D3DFORMAT) {
  if (behaviour & D3DCREATE_PUREDEVICE) return E_FAIL;
  if (caps.TextureCaps & (D3DPTEXTURECAPS_ALPHAPALETTE | D3DPTEXTURECAPS_ALPHA)) return D3D_OK;
  return E_FAIL;
}

// Returns 1 with the first fitting format in *out, or 0 with *out untouched.
int ChooseDepthStencilFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT* out) {
  struct Candidate {
    D3DFORMAT format;
    uint32_t depth, stencil;
  };
  const Candidate candidates[] = {
      // D15S1 is tried with the 16-bit minimum too, right after D16.
      {D3DFMT_D16, 16, 0},    {D3DFMT_D15S1, 16, 1},  {D3DFMT_D24X8, 24, 0},
      {D3DFMT_D24S8, 24, 8},  {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0},
  };
  for (const Candidate& c : candidates) {
    // A candidate must reach both minimums: 16 and 0 start at D16, while 16 and 8 leave only
    // D24S8.
    if (g_dx8.minDepthBits > c.depth || g_dx8.minStencilBits > c.stencil) continue;
    if (c.stencil == 0 && g_dx8.minStencilBits > 0) continue;
    if (FAILED(g_dx8.d3d->CheckDeviceFormat(adapter, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                            c.format)))
      continue;
    // Being usable as a depth surface is not enough; the format must also pair with a colour
    // target of the adapter's format.
    if (FAILED(g_dx8.d3d->CheckDepthStencilMatch(adapter, type, adapterFormat, adapterFormat, c.format))) continue;
    *out = c.format;
    return 1;
  }
  return 0;
}

// Returns 0 once a device is chosen, 0x82000003 if no adapter has a usable device, and 0x82000004
// if only reference devices were found.
int BuildDeviceList() {
  g_dx8.adapterCount = 0;
  uint32_t count = g_dx8.d3d->GetAdapterCount();
  for (uint32_t ordinal = 0; ordinal < count && g_dx8.adapterCount < MAX_ADAPTERS; ++ordinal) {
    // The slot is claimed only when a device is found, so index and ordinal can differ: if ordinal
    // 0 has none, ordinal 1 lands in slot 0.
    AdapterRecord& a = g_dx8.adapters[g_dx8.adapterCount];
    std::memset(&a, 0, sizeof a);
    a.ordinal = ordinal;
    g_dx8.d3d->GetAdapterIdentifier(ordinal, D3DENUM_NO_WHQL_LEVEL, &a.identifier);
    g_dx8.d3d->GetAdapterDisplayMode(ordinal, &a.desktop);
    AdapterScan scan;
    ScanAdapterModes(ordinal, a.desktop, &scan);
    for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF}) {
      if (a.deviceCount >= MAX_ADAPTER_DEVICES) break;
      if (FillDevice(ordinal, type, scan, &a.devices[a.deviceCount])) ++a.deviceCount;
    }
    if (a.deviceCount > 0) ++g_dx8.adapterCount;
  }
  if (g_dx8.adapterCount == 0) return 0x82000003;

  // A windowed hardware device first, then any hardware device; never REF.
  for (int pass = 0; pass < 2; ++pass) {
    for (uint32_t i = 0; i < g_dx8.adapterCount; ++i) {
      AdapterRecord& a = g_dx8.adapters[i];
      for (uint32_t d = 0; d < a.deviceCount; ++d) {
        const DeviceRecord& dev = a.devices[d];
        if (dev.type == D3DDEVTYPE_REF) continue;
        // The first pass wants a windowed device, so a windowed one on adapter 1 beats a
        // fullscreen-only one on adapter 0.
        if (pass == 0 && !dev.windowed) continue;
        a.currentDevice = d;
        g_dx8.currentAdapter = i;
        return 0;
      }
    }
  }
  return 0x82000004;
}
