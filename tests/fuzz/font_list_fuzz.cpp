// The font list "fonts\fonts.txt": each named font loaded by the engine from
// its table and picture, with its spacing, then text drawn in every font.
// The game's fonts are in the folder; a name the input makes up gets a small
// picture of its own first (a missing font picture ends the game at start-up,
// which is not what this target looks for).
#include <cctype>
#include <string>

#include "FuzzSupport.h"
#include "engine/framework/FileUtil.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/Fonts.h"
#include "game/app/GameFonts.h"
#include "game/session/GameSession.h"
#include "platform/Paths.h"

namespace {

void GivePicturesTo(const uint8_t* data, size_t size) {
  static const uint8_t kTinyTga[18 + 4] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0x20, 1, 2, 3, 4};
  std::string word;
  int words = 0;
  for (size_t i = 0; i <= size && words < 2 * kGameFontCount; ++i) {
    const bool blank = i == size || std::isspace(data[i]) || data[i] == 0;
    if (!blank) {
      word += static_cast<char>(data[i]);
      continue;
    }
    if (word.empty()) continue;
    ++words;
    const std::string path = "Fonts\\" + word;
    const size_t dot = word.rfind('.');
    const std::string base = dot == std::string::npos ? word : word.substr(0, dot);
    const std::string jpeg = "Fonts\\" + base + ".jpg";
    if (word.size() < 200 && IsSafeDataPath(path.c_str()) && !FileExists(path.c_str()) && !FileExists(jpeg.c_str())) {
      const std::string target = ResolvePath((dot == std::string::npos ? jpeg : path).c_str());
      if (target.find("fonts/") == 0 && target.find('/', 6) == std::string::npos)
        fuzz::WriteFile(target, kTinyTga, sizeof kTinyTga);
    }
    word.clear();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DX8Engine* e = fuzz::HeadlessEngine();
  fuzz::UseGameFiles("fonts");
  GivePicturesTo(data, size);
  fuzz::WriteFile("fonts/fonts.txt", data, size);
  LoadGameFonts(e);
  for (Font* f : g_fonts)
    if (f) f->DrawString(5, 5, 0, "%s", "Level 12  Score 004500");
  g_session.m_pFont = nullptr;
  fuzz::EndEngineRun();
  return 0;
}
