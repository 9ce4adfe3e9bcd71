// A picture as the game loads one: the first byte picks the file's kind
// (PNG, JPEG, BMP, or TGA by our own reader), the rest is the file, loaded
// as a texture by the engine and drawn as a sprite.
#include "FuzzSupport.h"
#include "engine/framework/Image.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/Texture.h"
#include "tools/picgen/lib/PictureFiles.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DX8Engine* e = fuzz::HeadlessEngine();
  if (size < 1) return 0;
  static const char* const kNames[] = {"p.png", "p.jpg", "p.bmp", "p.tga", "p.TGA"};
  const char* name = kNames[data[0] % 5];
  // A picture the engine cannot read falls back on its JPEG twin, and a
  // missing twin ends the game: give every input a sound twin.
  unlink("p.jpg");
  if (name[2] != 'j') picgen::WriteJpeg(picgen::Picture(4, 4, picgen::MakeRgba(1, 2, 3)), "p.jpg");
  fuzz::WriteFile(name, data + 1, size - 1);
  Image image;
  if (image.Load(name)) {
    unsigned char corner[4 * 4 * 4];
    image.CopyRect(-2, -2, 4, 4, corner);
  }
  Texture* t = e->LoadTexture(name, 5, 0);
  if (t) {
    t->GetWidth();
    t->Bind();
  }
  fuzz::EndEngineRun();
  return 0;
}
