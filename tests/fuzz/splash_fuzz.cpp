// The publisher's "_Title\<folder>\splash.txt": its line names the page's
// picture. Read as the start-up does on the real engine, the page checked to
// come from inside _Title, then the whole sequence played and drawn.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/DX8Engine.h"
#include "frontend/Splash.h"
#include "game/app/GameFonts.h"
#include "platform/Paths.h"
#include "support/ResetModules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DX8Engine* e = fuzz::HeadlessEngine();
  static std::string title;
  if (title.empty()) {
    fuzz::UseGameFiles("fonts");
    // Small pictures of the game stand in for the pages: what is fuzzed is
    // the line, and big pages would only slow every input down.
    fuzz::UseGameFiles("ui/towers");
    fuzz::UseGameFiles("skins");
    if (std::system("mkdir -p _title _Title/Pub && cp skins/shop_fireball.jpg _title/harnskelSplashWhite.jpg && "
                    "cp skins/shop_rockgun.jpg ui/towers/*.png _Title/Pub/") != 0)
      std::abort();
    LoadGameFonts(e);
    fuzz::KeepLoaded();
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) std::abort();
    title = std::string(here) + "/_Title/";
  }
  fuzz::WriteFile("_Title/Pub/splash.txt", data, size);
  RenewModuleObject(g_splash);
  g_splash.Load();
  if (!g_splash.m_noPublisher) {
    // The page the line chose is a file of the publisher's folder tree.
    String line;
    FILE* f = std::fopen("_Title/Pub/splash.txt", "rb");
    line.ReadLine(f);
    std::fclose(f);
    if (!line.IsEmpty() && line.c_str()[line.GetLength() - 1] == '\r') line.DropLast(1);
    const String picture = Splash::PublisherPicturePath(line);
    char* real = realpath(ResolvePath(picture.c_str()).c_str(), nullptr);
    if (!real || std::string(real).compare(0, title.size(), title) != 0) std::abort();
    std::free(real);
  }
  for (int i = 0; i < 40 && g_splash.Play(0.4f) == 1; ++i) {
  }
  g_splash.Stop();
  RenewModuleObject(g_splash);
  fuzz::EndEngineRun();
  return 0;
}
