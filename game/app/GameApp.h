// The game's application: the one-time start-up of every loader in its
// fixed order, the frames (the test card until the menus draw them), the
// window's focus and the shut-down.
#pragma once

#include "engine/framework/GameAppBase.h"

class GameApp : public GameAppBase {
 public:
  GameApp();
  ~GameApp() override;

  int Init() override;
  int Update(float dt) override;
  int Shutdown() override;
  void OnActivate(bool active) override;
};

extern GameApp g_gameApp;
