// A screen file (.ui): loaded by the UI manager on the real engine, then
// updated, drawn, hovered, clicked and typed into.
#include "FuzzSupport.h"
#include "engine/render/DX8Engine.h"
#include "engine/framework/MouseEvent.h"
#include "engine/ui/UiManager.h"
#include "game/app/GameFonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DX8Engine* e = fuzz::HeadlessEngine();
  static bool ready = false;
  if (!ready) {
    // The game's fonts and button pictures, loaded once as at start-up.
    fuzz::UseGameFiles("ui");
    fuzz::UseGameFiles("fonts");
    fuzz::UseGameFiles("gfx");
    LoadGameFonts(e);
    g_uiManager.LoadButtonImages();
    fuzz::KeepLoaded();
    ready = true;
  }
  fuzz::WriteFile("ui/s.ui", data, size);
  if (g_uiManager.LoadScreen("ui\\s.ui") == 1) {
    g_uiManager.Update(0.02f);
    g_uiManager.DrawScreen();
    for (int y = 50; y < 600; y += 110)
      for (int x = 40; x < 800; x += 130) {
        g_uiManager.OnMouse(MOUSE_MOVE, x, y);
        g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, x, y);
        g_uiManager.OnMouse(MOUSE_LBUTTON_UP, x, y);
      }
    g_uiManager.OnKey('A');
    g_uiManager.OnKey(0x08);
    g_uiManager.OnKey(0x0D);
    g_uiManager.Update(0.5f);
    g_uiManager.DrawScreen();
  }
  g_uiManager.Clear();
  fuzz::EndEngineRun();
  return 0;
}
