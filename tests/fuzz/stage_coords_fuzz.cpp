// The stage map's "ui\stageCoords.txt", the places of the stage pictures:
// read into the map open on the real engine (its pictures loaded once, as
// they stay while the map shows), then every picture drawn where it says
// and the pointer moved over the map.
#include "FuzzSupport.h"
#include "engine/framework/MouseEvent.h"
#include "engine/render/DX8Engine.h"
#include "engine/ui/UiManager.h"
#include "frontend/map/StageMap.h"
#include "frontend/map/StageMapStartup.h"
#include "game/app/GameFonts.h"
#include "game/session/GameSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DX8Engine* e = fuzz::HeadlessEngine();
  static bool ready = false;
  if (!ready) {
    fuzz::UseGameFiles("ui");
    fuzz::UseGameFiles("fonts");
    fuzz::UseGameFiles("gfx");
    fuzz::UseGameFiles("effects");
    LoadGameFonts(e);
    g_uiManager.LoadButtonImages();
    LoadStageMap();
    // Every stage reached, so every picture is drawn, the newest fading in.
    GameSession& s = g_session;
    s.m_profile.m_reachedStage = 15;
    s.m_stage = 4;
    s.m_mapMode = 0;
    SetStageMapNewStage(4, 1);
    ShowStageMap();
    fuzz::KeepLoaded();
    ready = true;
  }
  fuzz::WriteFile("ui/stageCoords.txt", data, size);
  for (auto& p : g_stageMap.m_stagePos) p.x = p.y = 0.0f;
  ReadStageCoords(g_stageMap);
  g_session.m_newDotFade = 1.5f;
  StageMapUpdate(0.02f);  // a frame draws the map
  for (int i = 0; i < 3; ++i) StageMapMouse(MOUSE_MOVE, 100 + 250 * i, 120 + 150 * i);
  return 0;
}
