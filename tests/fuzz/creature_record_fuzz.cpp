// The saved creature record (44 words): read into the creature, which then
// aims, fires what it holds and is drawn for a second of play over a chain.
#include "ChainWorld.h"
#include "FuzzSupport.h"
#include "engine/framework/MouseEvent.h"
#include "game/shooter/Shooter.h"
#include "support/ResetModules.h"
#include "support/StraightTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ChainWorld world;
  RenewModuleObject(g_shooter);
  g_shooterResources = ShooterResources{};
  g_shooter.Init();
  for (int i = 0; i < 12; ++i) track::Add(12.0f - 0.24f * i, i % 3);
  FILE* f = fuzz::OpenBytes(data, size);
  const bool read = g_shooter.Load(f);
  std::fclose(f);
  if (read) {
    for (int i = 0; i < 60; ++i) {
      if (i % 15 == 0) g_shooter.OnMouse(MOUSE_LBUTTON_DOWN, 400, 200);
      if (i % 15 == 5) g_shooter.OnMouse(MOUSE_LBUTTON_UP, 400, 200);
      g_shooter.Update(1.0f / 60.0f);
      if (i % 10 == 9) g_shooter.Render();
      world.Run(1);
    }
  }
  RenewModuleObject(g_shooter);
  return 0;
}
