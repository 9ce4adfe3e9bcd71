// The game's application. For now it only starts the game log and lets the
// frames run; the game's own start-up and screens come in here.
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
