// Mouse events and keys by game state: the UI sees them first, then the
// screen or the level they belong to.
#include "engine/framework/MouseEvent.h"
#include "engine/ui/UiManager.h"
#include "frontend/QuietScreens.h"
#include "frontend/ScreenFlow.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/app/InputState.h"
#include "game/flow/MenuFlowLink.h"
#include "game/hud/OverlayState.h"
#include "game/session/GameSession.h"

namespace {
enum : int { VK_PAUSE_KEY = 0x13, VK_ESCAPE_KEY = 0x1B, VK_SPACE_KEY = 0x20, VK_P_KEY = 0x50, VK_F_KEY = 0x46 };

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
    default:
      if (g_pfnLevelMouse) {
        g_pfnLevelMouse(event, x, y);
      } else if (event == MOUSE_LBUTTON_DOWN && s.m_keyPaused) {
        ResumeGame();
      } else {
        g_uiManager.OnMouse(event, x, y);
      }
      break;
  }
}

void GameApp::OnKeyDown(int vk) {
  GameSession& s = g_session;
  if (g_uiManager.OnKey(vk)) return;
  const int state = s.m_gameState;
  if (state == GS_HELP || state == GS_CREDITS || state == GS_CONGRATULATIONS || state == GS_CHALLENGE_RESULTS) return;
  // The editor's keys come with the editor.
  if (s.m_editorOn) return;
  if (vk == VK_ESCAPE_KEY) {
    if (state == GS_LEVEL && !s.m_levelComplete && !s.m_gameOver) {
      if (s.m_paused == 0) {
        ShowInGameMenu();
      } else {
        ShowGameScreen();
        s.m_keyPaused = 0;
      }
    }
  } else if (vk == VK_P_KEY || vk == VK_SPACE_KEY || vk == VK_PAUSE_KEY) {
    if (s.m_keyPaused)
      ResumeGame();
    else if (s.m_paused == 0)
      PauseGame(1);
  } else if (vk == VK_F_KEY) {
    g_debugLines = 1 - g_debugLines;
  }
}
