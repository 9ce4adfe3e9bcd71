// A screen picture as the widgets use it: a TiledPicture that knows whether
// it holds anything, so closing a screen twice or loading over an old picture
// never leaks or frees twice, and a missing file leaves a 0 x 0 picture.
#pragma once

#include "engine/framework/TiledPicture.h"

class UiPicture {
 public:
  UiPicture() = default;
  UiPicture(const UiPicture&) = delete;
  UiPicture& operator=(const UiPicture&) = delete;

  // Gives back what it held first.
  void Load(const char* path);
  void Draw(float x, float y);
  // Gives the picture's textures back to the engine; the size is kept.
  void Release();
  // 0 x 0 when the picture is missing.
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Loaded() const { return m_loaded; }

 private:
  bool m_loaded = false;
  int m_width = 0;
  int m_height = 0;
  TiledPicture m_picture;
};
