// The GL side of the device: its context on the window, and the translation
// of the state model into fixed-function GL at draw and clear time. Only the
// device's own files use it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d/D3D8Types.h"
#include "platform/d3d/GLStateShadow.h"

class IDirect3DDevice8;
class IDirect3DVertexBuffer8;

struct DeviceGL {
  // Null when the window has no SDL window or no GL 2.1 context can be made.
  // Writes the window's drawable size.
  static DeviceGL* Create(IDirect3DDevice8* device, HWND window, int* width, int* height);
  ~DeviceGL();

  void MakeCurrent();
  // GL's state is unknown (someone else drew): everything is sent again.
  void ForgetState();
  void WindowSize(int* w, int* h) const;
  // (Re)makes the offscreen framebuffer that stands for the back buffer: a
  // colour buffer of the back buffer's size with depth and stencil. Without
  // framebuffer objects the device draws straight into the window instead,
  // stretched over it; false then.
  bool MakeBackBuffer(int width, int height, bool alpha);
  bool HasOffscreenBackBuffer() const { return m_offscreen != 0; }
  // Shows the back buffer in the window, scaled to fit with its aspect kept
  // and black bars around it, and swaps.
  void Present();
  void Clear(uint32_t flags, D3DCOLOR color, float z);
  void Draw(D3DPRIMITIVETYPE type, uint32_t vertices, const uint8_t* data, uint32_t stride,
            IDirect3DVertexBuffer8* vb, uint32_t startVertex);
  // Back-buffer pixels, whatever the current render target.
  bool Read(int x, int y, int w, int h, uint8_t* rgba);

  unsigned NewBuffer();
  // New storage of `size` bytes with undefined contents.
  void AllocateBuffer(unsigned name, uint32_t size, bool dynamic);
  // Bytes [offset, offset + length) of `data` into the same range of the buffer.
  void UploadBuffer(unsigned name, const uint8_t* data, uint32_t offset, uint32_t length);
  void DeleteBuffer(unsigned name);

 private:
  DeviceGL() = default;
  void Apply();
  void ApplyTarget();
  void ApplyRaster();
  void ApplyTransformsAndLighting(uint32_t dirty);
  void ApplyTexture();
  // The scale from back-buffer pixels to drawable pixels, and the target size.
  void TargetGeometry(int* targetW, int* targetH, float* sx, float* sy, bool* flipY) const;
  void SetScissorToViewport(bool on);
  void FreeBackBuffer();
  void BindBackBuffer();

  IDirect3DDevice8* m_dev = nullptr;
  void* m_window = nullptr;   // SDL_Window*
  void* m_context = nullptr;  // SDL_GLContext
  bool m_bgraColours = false;
  bool m_anisotropy = false;
  bool m_lastRhw = false;
  bool m_lastFlip = false;
  unsigned m_boundTexture = 0;  // GL name last bound on stage 0
  std::vector<uint8_t> m_scratch;
  GLStateShadow m_shadow;  // what GL was last given  // colours converted to RGBA without BGRA support

  // The offscreen back buffer (GL names; 0 without one) and its size.
  unsigned m_offscreen = 0;
  unsigned m_offColour = 0;
  unsigned m_offDepth = 0;
  int m_offWidth = 0;
  int m_offHeight = 0;
};
