// A screen picture as the widgets use it: loaded from a file, drawn at a
// point, given back when its screen goes. It is the engine's TiledPicture
// where that is built; until then a picture of the right size drawn as one
// sprite.
#pragma once

#if __has_include("engine/framework/TiledPicture.h")
#include "engine/framework/TiledPicture.h"
#define QV_UI_TILED_PICTURE 1
#endif

class UiPicture {
 public:
  UiPicture() = default;
  UiPicture(const UiPicture&) = delete;
  UiPicture& operator=(const UiPicture&) = delete;

  // Gives back what it held first, so loading twice never leaks.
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
#ifdef QV_UI_TILED_PICTURE
  TiledPicture m_picture;
#endif
};
