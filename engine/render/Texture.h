// A picture on the graphics device, as the engine hands it out. The engine
// creates every texture, keeps it in its list and destroys it; callers hold
// plain pointers and give them back through Engine::DeleteTexture.
#pragma once

#include <cstdint>

class Texture {
 public:
  // The operations in their fixed order.
  virtual int Load(const char* path, int flags, int param) = 0;
  // Makes this the current texture; reaches the device unless a sprite batch
  // is being filled.
  virtual void Bind() = 0;
  virtual int Reload() = 0;
  virtual void Release() = 0;
  virtual void CreateFromPixels(const uint8_t* pixels, int w, int h, int bytesPerPixel, int flags, int param) = 0;
  virtual void BlendFrom(const Texture* other, float t) = 0;
  virtual void Reserved6() = 0;
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;

 protected:
  // The engine destroys textures itself; the destructor comes after the
  // operations so their order stays as it is.
  virtual ~Texture() = default;
};
