#include "engine/ui/UiPicture.h"

#include "engine/framework/FileUtil.h"
#include "engine/framework/Image.h"
#include "engine/framework/String.h"
#include "engine/render/Engine.h"

namespace {
// A picture may also stand as a JPEG of the same name (with an optional mask).
bool PictureExists(const char* path) {
  if (!path || !*path) return false;
  if (FileExists(path)) return true;
  String jpeg(path);
  jpeg.ReplaceExtension("jpg");
  return FileExists(jpeg);
}
}  // namespace

#ifdef QV_UI_TILED_PICTURE

void UiPicture::Load(const char* path) {
  Release();
  m_width = m_height = 0;
  // A missing picture leaves the widget 0 x 0, as the screen files expect.
  if (!PictureExists(path)) return;
  m_picture.Load(path);
  m_loaded = true;
  m_width = m_picture.m_nWidth;
  m_height = m_picture.m_nHeight;
}
void UiPicture::Draw(float x, float y) {
  if (m_loaded) m_picture.Draw(x, y);
}
void UiPicture::Release() {
  if (m_loaded) m_picture.Release();
  m_loaded = false;
}

#else

void UiPicture::Load(const char* path) {
  Release();
  m_width = m_height = 0;
  if (!PictureExists(path) || !FileExists(path)) return;
  Image image;
  if (image.Load(path)) {
    m_width = image.m_nWidth;
    m_height = image.m_nHeight;
    m_loaded = true;
  }
}
void UiPicture::Draw(float x, float y) {
  if (m_loaded && g_pEngine)
    g_pEngine->DrawSprite(x, y, static_cast<float>(m_width), static_cast<float>(m_height), 0, 0, 1, 1);
}
void UiPicture::Release() { m_loaded = false; }

#endif
