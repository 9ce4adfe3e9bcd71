#include "engine/ui/UiPicture.h"

#include "engine/framework/FileUtil.h"
#include "engine/framework/String.h"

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
