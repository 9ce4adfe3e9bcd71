#include "game/GameApp.h"
#include "game/MinimalEngine.h"
#include "platform/FileSystem.h"

// The program takes no options: argc and argv are not looked at.
int QuorvishMain(int, char**) {
  SetCurrentFolder(GetProgramFolder().c_str());
  MinimalEngine engine;  // lives until the run is over
  g_gameApp.Create("Quorvish  by Harnskel Entertainment", &engine);
  int result = g_gameApp.Run();
  return result;
}
