#include "engine/render/DX8Engine.h"
#include "game/app/GameApp.h"
#include "platform/FileSystem.h"

// The program takes no options: argc and argv are not looked at.
int QuorvishMain(int, char**) {
  SetCurrentFolder(GetProgramFolder().c_str());
  DX8Engine engine;  // lives until the run is over
  g_gameApp.Create("Quorvish  by Harnskel Entertainment", &engine);
  int result = g_gameApp.Run();
  return result;
}
