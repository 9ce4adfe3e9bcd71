// Which texture formats the chosen device offers, with the log lines of the check.
#include <cstdio>

#include "engine/framework/Log.h"
#include "engine/render/DX8State.h"
#include "engine/render/Engine.h"

namespace {

// Logs each candidate, then asks the device; the index of the first one taken, or -1.
int FirstSupported(const DeviceRecord& device, D3DFORMAT backBufferFormat, const D3DFORMAT* candidates, int n,
                   uint32_t usage) {
  // The ordinal of the current adapter is paired with the type of the given device, so the device
  // must belong to that adapter.
  const AdapterRecord& a = g_dx8.adapters[g_dx8.currentAdapter];
  for (int i = 0; i < n; ++i) {
    g_log.Printf("... %s \n", GetFormatName(candidates[i]));
    if (SUCCEEDED(g_dx8.d3d->CheckDeviceFormat(a.ordinal, device.type, backBufferFormat, usage, D3DRTYPE_TEXTURE,
                                               candidates[i])))
      return i;
  }
  return -1;
}

}  // namespace

// The array order is the preference, since the search stops at the first format taken. If X8R8G8B8
// is refused and A8R8G8B8 taken, i is 1 and candidates[1] is stored. On failure only the flag is
// cleared and renderTargetFormat keeps its old value, so read the flag first.
void CheckRenderTargetFormats(const DeviceRecord& device, D3DFORMAT backBufferFormat) {
  const D3DFORMAT candidates[8] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R8G8B8,   D3DFMT_R5G6B5,
                                   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4};
  g_log.Printf("CHECKING %d FORMATS FOR RENDER TARGET SUPPORT...\n", 8);
  int i = FirstSupported(device, backBufferFormat, candidates, 8, D3DUSAGE_RENDERTARGET);
  if (i >= 0) {
    g_dx8.renderTargetFormat = candidates[i];
    g_pEngine->m_bRenderTargets = 1;
    g_log.Printf("OK HARDWARE SUPPORTS RENDER TARGET\n");
  } else {
    g_pEngine->m_bRenderTargets = 0;
    g_log.Printf("HARDWARE NOT SUPPORTS RENDER TARGET\n");
  }
}

void CheckTextureFormats(const DeviceRecord& device, D3DFORMAT backBufferFormat) {
  const D3DFORMAT candidates[8] = {D3DFMT_X8R8G8B8, D3DFMT_R8G8B8,   D3DFMT_R5G6B5,   D3DFMT_A8R8G8B8,
                                   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4};
  g_log.Printf("CHECKING %d FORMATS FOR SIMPLE TREXTURE SUPPORT...\n", 8);
  // Usage 0 asks for plain texture use. With no match the result is -1 and textureFormat stays as
  // it was.
  int i = FirstSupported(device, backBufferFormat, candidates, 8, 0);
  if (i >= 0) {
    g_dx8.textureFormat = candidates[i];
    g_log.Printf("..OK HARDWARE SUPPORTS THIS TEXTURE FORMAT\n");
  }
}

void CheckAlphaTextureFormats(const DeviceRecord& device, D3DFORMAT backBufferFormat) {
  // Formats with an alpha channel fill indices 0 to 2 and those without follow; the test i < 3
  // below relies on this split, so keep both in step when reordering.
  const D3DFORMAT candidates[8] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_X8R8G8B8,
                                   D3DFMT_X1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_R5G6B5,   D3DFMT_R8G8B8};
  g_log.Printf("CHECKING %d FORMATS FOR ALPHA TEXTURE SUPPORT...\n", 8);
  int i = FirstSupported(device, backBufferFormat, candidates, 8, 0);
  if (i >= 0) {
    g_dx8.alphaTextureFormat = candidates[i];
    // A match at index 3, X8R8G8B8, is still stored but logs the warning, as it has no alpha
    // channel.
    if (i < 3)
      g_log.Printf("..OK HARDWARE SUPPORTS THIS TEXTURE FORMAT\n");
    else
      g_log.Printf("..WARNING! HARDWARE DOES NOT SUPPORT ALPHA TEXTURES, USING ANOTHER TEXTURE FORMAT\n");
  }
}

void CheckHardwareCaps(const DeviceRecord& device, D3DFORMAT backBufferFormat) {
  g_log.Printf("\n-------- CHECKING HARDWARE CAPABILITIES ---\n");
  CheckRenderTargetFormats(device, backBufferFormat);
  CheckTextureFormats(device, backBufferFormat);
  CheckAlphaTextureFormats(device, backBufferFormat);
  g_log.Printf("\n--------------------------------------------\n");
}

const char* GetFormatName(int format) {
  static const char* const kNames[12] = {
      "D3DFMT_R8G8B8",   "D3DFMT_A8R8G8B8", "D3DFMT_X8R8G8B8", "D3DFMT_R5G6B5",
      "D3DFMT_X1R5G5B5", "D3DFMT_A1R5G5B5", "D3DFMT_A4R4G4B4", "D3DFMT_R3G3B2",
      "D3DFMT_A8",       "D3DFMT_A8R3G3B2", "D3DFMT_X4R4G4B4", "D3DFMT_A2B10G10R10"};
  // The table follows the numeric order of D3DFORMAT from 20 to 31, so 22 reads kNames[2],
  // D3DFMT_X8R8G8B8.
  if (format >= 20 && format <= 31) return kNames[format - 20];
  // Other values share one static buffer: 50 gives FMT#_50, and the next such call overwrites it,
  // so use or copy the text at once.
  static char buffer[32];
  std::snprintf(buffer, sizeof buffer, "FMT#_%d", format);
  return buffer;
}
