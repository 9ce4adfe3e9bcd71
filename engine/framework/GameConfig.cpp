/*
 * Fixes the settings file's path, then binds each stored name to a member with its type and
 * description text.
 */
#include "engine/framework/GameConfig.h"

GameConfig::GameConfig() {
  m_strPath = "_save\\Cfg.state";
  RegisterVariables();
}

// Emptying the list first lets this run again without doubling entries. Fields not added here,
// such as bpp, stay out of the list.
void GameConfig::RegisterVariables() {
  // The order here is the order of the lines in the file.
  m_vars.SetSize(0);
  AddVariable("bFullscreen", &bFullscreen, CV_INT, "fullscreen");
  AddVariable("graphicsSettings", &graphicsSettings, CV_INT, "graphics (1-low,3-high)");
  AddVariable("soundVolume", &soundVolume, CV_FLOAT, "");
  AddVariable("musicVolume", &musicVolume, CV_FLOAT, "");
  AddVariable("gem_shine", &gem_shine, CV_INT, "");
  AddVariable("gem_shadows", &gem_shadows, CV_INT, "");
  AddVariable("w", &w, CV_INT, "screen resolution x");
  AddVariable("h", &h, CV_INT, "screen resolution y");
}
