// The main menu's frame: the swaying menu scene with its snow, the menu's
// widgets, the welcome line, the timed high-score overlay or the full
// high-score page, the version text and the splash on top.
#include "engine/framework/TextTemplate.h"
#include "engine/fx/EffectScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/render/SpriteScope.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/UiManager.h"
#include "game/app/GameApp.h"
#include "game/app/InputState.h"
#include "game/flow/MenuFlowLink.h"
#include "game/session/GameSession.h"
#include "game/world/CameraMotion.h"

float g_snowTimer = 0.0f;

namespace {
// Seconds of the overlay's shown and hidden phases.
const float kOverlayShown = 20.0f;
const float kOverlayHidden = 10.0f;

// Flips between 20 seconds shown and 10 hidden. The timer is set afresh at each flip, so any
// overshoot is dropped.
void StepOverlayTimer(float dt) {
  GameSession& s = g_session;
  s.m_highscoreTimer -= dt;
  if (s.m_highscoreTimer < 0.0f) {
    s.m_highscorePhase = 1 - s.m_highscorePhase;
    s.m_highscoreTimer = s.m_highscorePhase ? kOverlayShown : kOverlayHidden;
  }
}

void DrawWelcome() {
  const GameSession& s = g_session;
  // No player yet: no one to welcome.
  if (s.m_playerName.IsEmpty()) return;
  Font* font = FontOrDefault(3);
  if (!font) return;
  font->Select();
  g_pEngine->SetColor4f(1.0f, 0.7f, 0.3f, 1.0f);
  const String line = FillTemplate("Welcome, %s !", {s.m_playerName.c_str()});
  int x = 400 - CurrentTextWidth(line.c_str()) / 2;
  // Text wider than 320 would start left of 240, so it is held there and runs further to the
  // right: a width of 200 starts at 300, a width of 400 at 240 instead of 200.
  if (x < 240) x = 240;
  DrawPlainString(static_cast<float>(x), 120.0f, line.c_str());
}
}  // namespace

void GameApp::UpdateMainMenu(float dt) {
  Engine* e = m_pEngine;
  GameSession& s = g_session;
  // The overlay's clock waits while the splash is up, so no phase is used up behind it.
  if (!SplashActive()) StepOverlayTimer(dt);
  g_uiManager.Update(dt);
  if (e->m_pCamera) e->m_pCamera->Update();
  m_arena.Update(dt);
  g_cameraMotion.Update(dt);
  if (s.m_level == kMenuSceneLevel) {
    g_snowTimer -= dt;
    if (g_snowTimer < 0.0f) {
      // Set rather than added to, so a long frame gives one burst and not several.
      g_snowTimer = 0.1f;
      // The script works from the engine's effect cursor, so this has to come before the call.
      e->m_efCursor.Set(0.0f, 2.8f, 0.0f);
      CallScript("EF_Snow");
    }
  }
  e->UpdateEmitters3D(dt);
  e->UpdateEmitters2D(dt);
  // The scene has already advanced by now; a failed begin loses only this frame's drawing,
  // including the splash step.
  if (e->BeginFrame() != 1) return;

  e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  m_background.Draw();
  m_arena.Draw();
  m_arena.DrawObjects();
  e->SetState(ES_LIGHT0, 0);
  e->SetState(ES_TEXTURE, 1);
  e->SetRenderMode(ES_ADDITIVE);
  e->RenderEmitters3D();
  e->SetRenderMode(ES_ADDITIVE);
  e->RenderEmitters2D();

  e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  {
    // The inner block ends this scope before EndFrame is called.
    SpriteScope sprites(e);
    e->SetSpriteDepth(0.0f);
    g_uiManager.DrawScreen();
    if (s.m_menuWelcome) {
      DrawWelcome();
      if (s.m_highscorePhase) {
        // Fades out over the last second: 0.4 seconds left gives a strength of 0.4.
        DrawHighscoreOverlay(s.m_highscoreTimer < 1.0f ? s.m_highscoreTimer : 1.0f);
      } else if (s.m_highscoreTimer < 1.0f) {
        // Fades in during the last second of the hidden phase: 0.3 seconds left gives 0.7,
        // reaching full strength as the shown phase begins.
        DrawHighscoreOverlay(1.0f - s.m_highscoreTimer);
      }
    }
    if (s.m_highscorePage) DrawHighscores();
    e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Drawn after the screen and the high scores so that a dialog covers them.
    g_uiManager.DrawDialog();
    if (Font* f = FontOrDefault(0)) {
      f->Select();
      e->SetColor4f(0.0f, 0.0f, 0.0f, 0.5f);
      DrawPlainString(10.0f, 580.0f, s.m_versionText.c_str());
    }
    if (g_pfnSplashPlay) g_pfnSplashPlay(dt);
  }
  e->EndFrame();
}
