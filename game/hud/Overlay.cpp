// GameApp::Draw2D: everything drawn in screen space over the level, in one
// sprite batch: pause dimming, the play overlay (screen effects, creature
// HUD, top bar, bonus goals, UI screen, the lose-life, level-complete and
// game-over panels, shop panels, dialog) or the editor's lines, then debug
// lines, messages and the 2D particles.
#include "engine/framework/TimedMessageList.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/UiManager.h"
#include "game/app/GameApp.h"
#include "game/app/LevelFrame.h"
#include "game/app/GameState.h"
#include "game/effects/EffectList.h"
#include "game/hud/OverlayState.h"
#include "game/hud/OverlayText.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"

using namespace overlay;

namespace {

const float kGoalX = 590.0f;
const float kGoalBottomY = 570.0f;
const float kGoalLineStep = 18.0f;

// Texturing is switched off so the full-screen sprite comes out as a flat colour, with g_pauseDim
// as its alpha. It must be switched on again because the later sprites are textured.
void DrawPauseDim() {
  Engine* e = g_pEngine;
  e->SetState(ES_TEXTURE, 0);
  Colour(0.05f, 0.05f, 0.1f, g_pauseDim);
  e->DrawSprite(0, 0, 800, 600, 0, 0, 1, 1);
  e->SetState(ES_TEXTURE, 1);
}

// Goals set to 0 are skipped without leaving a gap, because y advances only after a drawn line.
// With only a combo goal and a chain goal set, the lines stand at 287 and 311.
void DrawLoseLifePanel(const GameSession& s) {
  UseFont(3);
  Colour(0.9f, 0.7f, 0.3f);
  DrawStringCentered(180, "Level %d-%d", s.m_stage, s.m_levelInStage);
  Colour(0.9f, 0.8f, 0.5f);
  DrawString(240, 225, "Lives left:  %d", s.m_lives);
  DrawString(240, 254, "Bonus Goal:");
  UseFont(1);
  const LevelGoals& g = s.m_goals;
  // Each format must hold exactly one %d, since the loop passes each of them a single int.
  const struct {
    const char* format;
    int value;
  } lines[] = {{"Max Combo: %d", g.maxCombo}, {"Combos: %d", g.numCombos}, {"Max Chain: %d", g.maxChain},
               {"Gap Shots: %d", g.gapShots}, {"Level Score: %d", g.score}, {"Time: %d", g.time}};
  float y = 287;
  for (const auto& line : lines) {
    if (line.value == 0) continue;
    DrawString(240, y, line.format, line.value);
    y += 24;
  }
}

// Lengths and speeds are multiplied by 50 for display, so a m_curDelta of 0.3 reads as 15. The
// byte counts are shifted right by 10 to give whole kilobytes.
void DrawDebugLines(const GameApp& app, const GameSession& s) {
  Engine* e = g_pEngine;
  Colour(0, 0, 0, 0.5f);
  e->SetState(ES_TEXTURE, 0);
  e->DrawSprite(110, 555, 450, 40, 0, 0, 1, 1);
  e->SetState(ES_TEXTURE, 1);
  UseFont(0);
  Colour(0.3f, 0.9f, 0.3f);
  DrawString(115, 580, "FPS %.1f (%d,%d) %s MEMORY: TEX(%d KB) MESH(%d KB)", app.m_fFps, s.m_mouseX, s.m_mouseY,
             app.m_nFrameLimiter ? "[O]" : "", e->m_textureBytes >> 10, e->m_vertexBufferBytes >> 10);
  DrawString(115, 560, "curDelta %.0f ( min %.0f, max %.0f/%.0f)  speed=%.1f  , dificulty=%d", s.m_curDelta * 50,
             s.m_minDelta * 50, s.m_deltaCeiling * 50, s.m_maxDelta * 50, s.m_chainSpeed * 50, s.m_difficulty);
}

// Selects neither font nor colour, so it relies on Draw2D having chosen font 0. The stored angles
// are passed as B, A, C to match the azimuth, elevation, distance order of the live camera values.
void DrawEditorLevelLines(const GameSession& s) {
  DrawString(700, 580, "LEVEL %d", s.m_level);
  Camera* cam = g_pEngine->m_pCamera;
  if (!cam) return;
  DrawString(200, 580, "CAM: CUR (%.0f %.0f %.1f) LEV (%.0f %.0f %.1f) ", cam->GetAzimuth(), cam->GetElevation(),
             cam->GetDistance(), s.m_cameraB, s.m_cameraA, s.m_cameraC);
}

void DrawMessages() {
  UseFont(0);
  Colour(1, 1, 1);
  const Array<String>& m = g_messages.m_messages;
  // The row comes from the index, so an entry with a null string leaves its row blank and the
  // others do not move up.
  for (int i = 0; i < m.GetSize(); ++i)
    if (m[i].c_str()) DrawPlainString(10, 100.0f + 20.0f * i, m[i].c_str());
}

}  // namespace

// Draws one goal line and moves y up a row for the next, which is why y is a reference. A goal of
// 0 means none is set: nothing is drawn and y stays put. With three goals set, the lines stand at
// 570, 552 and 534, and y ends at 516.
int GameApp::DrawGoalProgress(const char* label, int current, int goal, float& x, float& y, float alpha) {
  if (goal == 0) return 0;
  const int reached = current >= goal ? 1 : 0;
  if (reached)
    Colour(0.4f, 1.0f, 0.4f, alpha);
  else
    Colour(1.0f, 0.4f, 0.4f, alpha);
  UseFont(6);
  DrawString(x, y, "%s %d of %d", label, current, goal);
  if (reached) g_goalCheckPicture.Draw(x - 18, y + 1);
  y -= kGoalLineStep;
  return reached;
}

// Everything drawn from BeginSprites to FlushSprites belongs to one batch, so new 2D drawing has
// to go between them.
void GameApp::Draw2D() {
  Engine* e = g_pEngine;
  if (!e) return;
  GameSession& s = g_session;
  const bool shop = s.m_gameState == GS_SHOP;
  e->BeginSprites(0);
  e->SetSpriteDepth(0);
  Colour(1, 1, 1);
  // Drawn before everything else, so it darkens the level and not the overlay that follows.
  if (s.m_paused) DrawPauseDim();

  if (s.m_editorOn) {
    UseFont(0);
    Colour(0.8f, 1, 1);
    if (g_pfnDrawEditorInfo) g_pfnDrawEditorInfo();
  } else {
    g_screenEffects.Render();
    if (!shop) g_shooter.DrawHud();
    // The word depends on m_keyPaused while the dimming depends on m_paused, so the screen can be
    // dimmed without it.
    if (s.m_keyPaused) {
      Colour(1, 1, 1);
      UseFont(3);
      DrawStringCentered(200, "PAUSED");
    }

    Colour(1, 1, 1);
    m_topBar.Draw(0, 0);
    // The visible part is the picture's width times the shown fraction: a 200-wide bar at 0.5 is
    // cut at 100.
    m_fillBar.DrawClippedX(312, 1, m_fillBar.m_nWidth * s.m_fillBarShown);

    Colour(1, 0.84f, 0);
    UseFont(4);
    if (s.m_challengeMode) {
      DrawString(40, 1, " -");
      DrawString(190, 1, "%d", s.m_challengeWave);
    } else {
      DrawString(40, 1, "x%d", s.m_lives);
      DrawString(190, 1, "%d - %d", s.m_stage, s.m_levelInStage);
      if (!shop) {
        float x = kGoalX, y = kGoalBottomY;
        const float alpha = 1.0f;
        // m_chainCount starts a level at 1, so the running chain is one less. Taking the larger
        // value lets a chain count while it is still growing: a count of 6 with a best of 3 shows
        // 5.
        const int chain = s.m_chainCount - 1 > s.m_levelMaxChain ? s.m_chainCount - 1 : s.m_levelMaxChain;
        const LevelGoals& g = s.m_goals;
        DrawGoalProgress("Max Combo", s.m_levelMaxCombo, g.maxCombo, x, y, alpha);
        DrawGoalProgress("Combos", s.m_levelCombos, g.numCombos, x, y, alpha);
        DrawGoalProgress("Max Chain", chain, g.maxChain, x, y, alpha);
        DrawGoalProgress("Gap Shots", s.m_levelGapShots, g.gapShots, x, y, alpha);
        DrawGoalProgress("Level Score", s.m_levelScore, g.score, x, y, alpha);
        Colour(0.9f, 0.9f, 0.9f, alpha);
        UseFont(4);
        // Must follow the goal lines, since y now points at the row above the topmost one. With
        // all five goals set, y is 480 and the heading stands at 475.
        DrawString(kGoalX, y - 5, "Bonus Goal:");
      }
    }

    Colour(1, 0.84f, 0);
    UseFont(4);
    DrawNumber(695, 1, -1, 1, s.m_shownScore);

    e->SetState(ES_DEPTH_WRITE, 0);
    Colour(1, 1, 1);
    // In the shop the UI screen and shop panels get depth 0.1, and the dialog goes back to 0
    // below.
    e->SetSpriteDepth(shop ? 0.1f : 0.0f);
    g_uiManager.DrawScreen();
    if (s.m_lifeLostShown) DrawLoseLifePanel(s);
    if (s.m_levelComplete) DrawLevelComplete();
    if (s.m_gameOver) DrawGameOverPanel();
    if (shop && g_pfnDrawShopPanels) g_pfnDrawShopPanels();
    e->SetSpriteDepth(0);
    g_uiManager.DrawDialog();
    e->SetState(ES_DEPTH_WRITE, 1);
  }

  // Selected here for the editor's level lines, which choose no font themselves.
  UseFont(0);
  if (g_debugLines) DrawDebugLines(*this, s);
  if (s.m_editorOn) DrawEditorLevelLines(s);
  DrawMessages();

  e->SetState(ES_DEPTH_WRITE, 1);
  e->FlushSprites(0);
  e->SetState(ES_DEPTH_WRITE, 1);
  // The 2D particles are rendered outside the batch, after the flush.
  e->RenderEmitters2D();
}
