// The mouse and keys of level play: the camera sees every click first, Ctrl
// keeps clicks for the camera alone, then the UI and the creature. While a
// level-end panel is up (lose-life, level complete, game over) only its
// buttons act: no key pauses, resumes or opens the in-game menu under it.
#include "engine/framework/MouseEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "engine/ui/UiManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/app/LevelFrame.h"
#include "game/flow/FrontEndLink.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "platform/Input.h"
#include "platform/VirtualKeys.h"

namespace {

const int kKeyEscape = 0x1B;
const int kKeyP = 0x50;
const int kKeySpace = 0x20;
const int kKeyPause = 0x13;
const int kKeyF = 0x46;

bool CtrlHeld() { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

bool EndPanelShown(const GameSession& s) { return s.m_lifeLostShown || s.m_levelComplete || s.m_gameOver; }

}  // namespace

void GameApp::OnLevelMouse(int event, int x, int y) {
  GameSession& s = g_session;
  Engine* e = m_pEngine ? m_pEngine : g_pEngine;
  if (e && e->m_pCamera) e->m_pCamera->OnMouse(event, x, y);
  if (CtrlHeld()) return;
  // The editor's clicks belong to the editor.
  if (s.m_editorOn) {
    OnEditorMouse(event, x, y);
    return;
  }
  if (event == MOUSE_LBUTTON_DOWN && s.m_gameState == GS_LEVEL && s.m_keyPaused && !s.m_lifeLostShown) {
    RunResumeGame();
    return;
  }
  if (g_uiManager.OnMouse(event, x, y) || s.m_paused) return;
  if (g_shooter.m_mode == WM_BURNING_EYES && event == MOUSE_LBUTTON_DOWN) {
    if (e) e->ComputeMouseRay();
    UpdateAimTarget();
  }
  g_shooter.OnMouse(event, x, y);
}

int GameApp::OnLevelKey(int vk) {
  GameSession& s = g_session;
  // With the editor on the dispatch hands keys to OnEditorKey instead.
  if (s.m_editorOn) return 0;
  const bool panel = EndPanelShown(s);
  if (vk == kKeyEscape) {
    if (s.m_gameState != GS_LEVEL || panel) return 0;
    if (!s.m_paused) {
      RunShowInGameMenu();
    } else {
      RunShowGameScreen();
      s.m_keyPaused = 0;
    }
    return 1;
  }
  if (vk == kKeyP || vk == kKeySpace || vk == kKeyPause) {
    if (s.m_gameState == GS_LEVEL && s.m_lifeLostShown) return 0;
    if (s.m_keyPaused)
      RunResumeGame();
    else if (!s.m_paused)
      RunPauseGame(1);
    return 1;
  }
  if (vk == kKeyF) {
    g_debugLines = 1 - g_debugLines;
    return 1;
  }
  return 0;
}
