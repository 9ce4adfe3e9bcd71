// The level's picture: background, arena, the editor's lines or the chain's
// gem passes (shadows, gems, sparkles, bonus icons, shots), the placed
// objects, the creature and the world effects, the 3D particles, then the 2D
// overlay.
#include <list>

#include "engine/render/Engine.h"
#include "game/app/GameApp.h"
#include "game/chain/Gem.h"
#include "game/effects/EffectList.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "game/track/Path.h"

// Draws the gems only; the caller sets positions and calls Gem::BeginDraw first, as RenderLevel
// does.
void DrawChainGems() {
  for (Gem& g : g_chain) g.Draw();
}

void GameApp::RenderLevel() {
  Engine* e = m_pEngine ? m_pEngine : g_pEngine;
  // When the frame cannot begin, nothing is drawn and EndFrame is not called either.
  if (!e || e->BeginFrame() != 1) return;
  GameSession& s = g_session;

  e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  m_background.Draw();
  m_arena.Draw();

  e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  e->SetState(ES_LIGHT0, 1);
  // The editor's lines are drawn without a texture; texturing is switched on again for what
  // follows.
  e->SetState(ES_TEXTURE, 0);
  e->SetColor4f(0.5f, 1.0f, 1.0f, 1.0f);
  if (s.m_editorOn) DrawEditorLines();
  e->SetState(ES_TEXTURE, 1);

  if (!s.m_editorOn) {
    // Every position is set before the first pass and outside the shadow option, since the gems
    // need it with shadows off too.
    for (Gem& g : g_chain) g.SetDrawPosition();
    if (m_config.gem_shadows) {
      Gem::BeginShadows();
      for (Gem& g : g_chain) g.DrawShadow();
    }
    e->SetTextureFilter(0, 2, 2, 2);
    Gem::BeginDraw();
    DrawChainGems();
    e->SetTextureFilter(0, 0, 2, 2);
    Gem::SetLight();
    if (m_config.gem_shine) {
      Gem::BeginSparkles();
      for (const Gem& g : g_chain) g.DrawSparkle();
      e->SetState(ES_OVERLAY, 0);
    }
    e->SetRenderMode(ES_ALPHA_BLEND);
    e->SetState(ES_SPECULAR, 0);
    e->SetState(ES_LIGHT0, 1);
    // Bonus icons are drawn untextured, so texturing has to return before the shots.
    e->SetState(ES_TEXTURE, 0);
    for (Gem& g : g_chain) g.DrawBonusIcon();
    e->SetState(ES_TEXTURE, 1);
    for (int i = 0; i < g_flyingGems.GetSize(); ++i) g_flyingGems[i].DrawShot();
    e->SetState(ES_TEXTURE, 1);
  }

  m_arena.DrawObjects();
  g_shooter.Render();
  g_worldEffects.Render();

  // Particles come after the solid scene, unlit and additive, so they brighten what is already
  // drawn.
  e->SetState(ES_LIGHT0, 0);
  e->SetState(ES_TEXTURE, 1);
  e->SetRenderMode(ES_ADDITIVE);
  e->RenderEmitters3D();

  Draw2D();
  e->EndFrame();
}
