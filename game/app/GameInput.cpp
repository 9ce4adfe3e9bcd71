// Mouse events and keys by game state: the UI sees them first, then the
// screen or the level they belong to.
#include "engine/framework/MouseEvent.h"
#include "engine/ui/UiManager.h"
#include "frontend/QuietScreens.h"
#include "frontend/ScreenFlow.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/app/LevelFrame.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/MenuFlowLink.h"
#include "game/session/GameSession.h"

namespace {
void MainMenuMouse(int event, int x, int y) {
  GameSession& s = g_session;
  if (SplashActive()) {
    if (event == MOUSE_LBUTTON_DOWN && g_pfnSplashSkip) g_pfnSplashSkip();
    return;
  }
  if (g_uiManager.OnMouse(event, x, y)) return;
  // A click beside the menu hurries the overlay to its last, fading second.
  if (s.m_menuWelcome && event == MOUSE_LBUTTON_DOWN && s.m_highscoreTimer > 1.1f) s.m_highscoreTimer = 1.0f;
}
}  // namespace

void GameApp::OnMouse(int event, int x, int y) {
  GameSession& s = g_session;
  if (event == MOUSE_MOVE) {
    g_mouseMoved = 1;
    s.m_mouseX = x;
    s.m_mouseY = y;
  }
  switch (s.m_gameState) {
    case GS_HELP:
    case GS_CHALLENGE_RESULTS: g_uiManager.OnMouse(event, x, y); break;
    case GS_CREDITS:
      if (event == MOUSE_LBUTTON_DOWN) LeaveCredits();
      break;
    case GS_CONGRATULATIONS:
      if (event == MOUSE_LBUTTON_DOWN) {
        s.m_mapMode = 1;
        RunShowStageMap();
      }
      break;
    case GS_STAGE_MAP:
      if (g_pfnStageMapMouse)
        g_pfnStageMapMouse(event, x, y);
      else
        g_uiManager.OnMouse(event, x, y);
      break;
    case GS_MAIN_MENU: MainMenuMouse(event, x, y); break;
    case GS_SHOP:
      if (g_pfnShopMouse) g_pfnShopMouse(event, x, y);
      break;
    default: OnLevelMouse(event, x, y); break;
  }
}

void GameApp::OnKeyDown(int vk) {
  if (g_uiManager.OnKey(vk)) return;
  const int state = g_session.m_gameState;
  if (state == GS_HELP || state == GS_CREDITS || state == GS_CONGRATULATIONS || state == GS_CHALLENGE_RESULTS) return;
  // A level being edited takes every key for the editor.
  if (g_session.m_editorOn && state == GS_LEVEL) {
    OnEditorKey(vk);
    return;
  }
  // Escape, the pause keys and the debug switch.
  OnLevelKey(vk);
}
