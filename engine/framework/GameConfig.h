// The player's settings, kept in "_save\Cfg.state".
#pragma once

#include "engine/framework/ConfigFile.h"

class GameConfig : public ConfigFile {
 public:
  GameConfig();
  void RegisterVariables() override;

  int w = 800;
  int h = 600;
  int bpp = 32;
  int bFullscreen = 0;
  int bFullscreenAtStart = 0;  // set by the application at start, not stored
  int graphicsSettings = 3;    // 1 low .. 3 high
  int gem_shine = 1;
  int gem_shadows = 1;
  float soundVolume = 0.8f;
  float musicVolume = 1.0f;
};
