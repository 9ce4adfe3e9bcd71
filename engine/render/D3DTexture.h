// The engine's texture on our Direct3D-like device.
#pragma once

#include <cstdint>

#include "engine/framework/String.h"
#include "engine/render/Texture.h"

class IDirect3DTexture8;

class D3DTexture final : public Texture {
 public:
  D3DTexture();
  ~D3DTexture();
  D3DTexture(const D3DTexture&) = delete;
  D3DTexture& operator=(const D3DTexture&) = delete;

  // Flags 5 stands for the defaults (flags 3, param 0). Flags and param are
  // kept for Reload; they do not change how a picture loads.
  int Load(const char* path, int flags, int param) override;
  void Bind() override;
  int Reload() override;
  void Release() override;
  // h rows of w packed pixels, R, G, B (and A for 4 bytes per pixel). Nothing
  // is made when the pixels, size or depth are unusable or the device fails.
  void CreateFromPixels(const uint8_t* pixels, int w, int h, int bytesPerPixel, int flags, int param) override;
  // A multiply blend of strength t with a texture of the same size.
  void BlendFrom(const Texture* other, float t) override;
  void Reserved6() override;
  int GetWidth() override { return m_nWidth; }
  int GetHeight() override { return m_nHeight; }

  // The picture file, or when it is missing or cannot be read, its colour
  // JPEG and grey mask. 1 when a device texture was made.
  int LoadFile(const char* path);
  // A copy of the rectangle (x, y, w, h) of src's level 0; `mips` -1 asks for
  // the full chain, anything else for one level.
  void CreateFromPart(Texture* src, int x, int y, int w, int h, int mips);
  // A texture the device can draw into; failure turns render targets off.
  void CreateRenderTarget(int w, int h);

  IDirect3DTexture8* DeviceTexture() const { return m_pTexture; }

  int32_t m_byteCount;           // bytes counted in Engine::m_textureBytes
  IDirect3DTexture8* m_pTexture;  // null until made and after Release
  int32_t m_bHasAlpha;
  int32_t m_nWidth, m_nHeight;
  String m_name;
  String m_name2;  // not used
  int32_t m_nFlags, m_nParam;

 private:
  void CountBytes(int bytes);
};
