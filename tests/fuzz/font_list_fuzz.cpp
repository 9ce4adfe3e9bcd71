// The font list "fonts\fonts.txt": each named font loaded by the engine from
// its table and picture, with its spacing, then text drawn in every font.
// The game's fonts are in the folder; a name the input makes up gets a small
// picture first (a missing font picture ends the game at start-up, which is
// not what this target looks for).
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "engine/framework/FileUtil.h"
#include "engine/render/DX8Engine.h"
#include "engine/text/Fonts.h"
#include "game/app/GameFonts.h"
#include "game/session/GameSession.h"
#include "platform/Paths.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

// Walks the list as the loader does and gives every named font whose
// picture could not be found the JPEG the engine falls back on. False when
// one cannot be made (a file stands where its folder would be): the game
// would stop for the missing picture.
bool GivePicturesTo(const uint8_t* data, size_t size) {
  bool given = true;
  FILE* list = fuzz::OpenBytes(data, size);
  for (int i = 0; i < kGameFontCount; ++i) {
    char name[256];
    int spacing = 0;
    if (!ReadWord(list, name, sizeof name) || std::fscanf(list, "%d", &spacing) != 1) break;
    std::string path = std::string("Fonts\\") + name;
    if (!IsSafeDataPath(path.c_str())) continue;
    // The fallback: the folder, the file name up to its first dot, ".jpg".
    const size_t slash = path.find_last_of("\\/");
    const std::string folder = path.substr(0, slash), file = path.substr(slash + 1);
    const std::string jpeg = folder + "\\" + file.substr(0, file.find('.')) + ".jpg";
    if (FileExists(jpeg.c_str())) continue;
    const std::string target = ResolvePath(jpeg.c_str());
    if (target.empty() || target[0] == '/' || target.back() == '/' || !fuzz::WriteFile(target, "") ||
        !picgen::WriteJpeg(picgen::Picture(2, 2, picgen::MakeRgba(9, 9, 9)), target))
      given = false;
  }
  std::fclose(list);
  return given;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DX8Engine* e = fuzz::HeadlessEngine();
  fuzz::UseGameFiles("fonts");
  if (!GivePicturesTo(data, size)) return 0;
  fuzz::WriteFile("fonts/fonts.txt", data, size);
  LoadGameFonts(e);
  for (Font* f : g_fonts)
    if (f) f->DrawString(5, 5, 0, "%s", "Level 12  Score 004500");
  g_session.m_pFont = nullptr;
  fuzz::EndEngineRun();
  return 0;
}
