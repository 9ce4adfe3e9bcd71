// The settings file "_save\Cfg.state": read into the settings, then saved
// back as the game does at shut-down.
#include "FuzzSupport.h"
#include "engine/framework/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  fuzz::WriteFile("_save/Cfg.state", data, size);
  GameConfig cfg;
  cfg.Load();
  cfg.Save();
  return 0;
}
