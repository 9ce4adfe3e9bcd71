/*
 * Draws gems in passes: a Begin method sets the engine state that a whole pass shares, then the
 * matching Draw method runs for each gem and relies on that state. SetDrawPosition has to come
 * first, since it fills the m_pos that most of the passes use. Draw raises m_pos.y as it stacks
 * layers, so code needing the base again must call SetDrawPosition once more. Shots and previews
 * set up their own state and finish with the scene light restored. The engine must exist before
 * any of this is called.
 */
#include "game/chain/Gem.h"

#include <cmath>

#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/session/GameSession.h"
#include "game/chain/GemColors.h"
#include "game/chain/GemResources.h"
#include "game/track/Path.h"

namespace {
const float kRadPerDeg = 0.01745329f;

// With a null texture the previously bound one stays in use.
void Bind(Texture* t) {
  if (t) t->Bind();
}

int LayersToDraw(int layers) { return layers < 0 ? 0 : (layers > kGemMaxLayers ? kGemMaxLayers : layers); }

bool ValidColor(int c) { return c >= 0 && c < kGemColorRows; }

// Light 0's colours in the gem passes and outside them. The scene's light
// (ambient 0.9 over the render state's 0.25, diffuse 1 on faces turned to the
// camera) lifts a colour to about twice its value, and a lit colour is held
// at full scale before the picture darkens it: lilac would burn out to white,
// purple to magenta, light blue to cyan. In the gem passes the light's
// ambient is lower so that every colour of the table stays itself.
const float kLightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kLightSpecular[4] = {0.8f, 0.8f, 0.8f, 1.0f};
const float kSceneAmbient[4] = {0.9f, 0.9f, 0.9f, 1.0f};
const float kGemAmbient[4] = {0.15f, 0.15f, 0.15f, 1.0f};
}  // namespace

// A gem being inserted is drawn at its own insertion point, as it is not yet at its place on the
// track. The bump offset lifts the gem and is ignored once m_bumping is clear.
void Gem::SetDrawPosition() {
  if (m_inserting) {
    m_pos.x = m_insertX;
    m_pos.z = m_insertZ;
  } else {
    m_pos.x = m_pathX;
    m_pos.z = m_pathZ;
  }
  m_pos.y = m_height + (m_bumping ? m_bumpOffset : 0.0f);
}

// Leaves the lower gem ambient in force, so SetLight must follow the pass or the rest of the scene
// is lit by it.
void Gem::BeginDraw() {
  Engine* e = g_pEngine;
  e->SetState(ES_LIGHT0, 1);
  e->SetState(ES_DEPTH_WRITE, 1);
  Bind(g_gemTexture);
  e->SetState(ES_SPECULAR, 1);
  const float dir[3] = {0.5f, g_session.m_gemLightY, 0.9f};
  e->SetLightDirection(dir);
  const float shine = g_session.m_gemShine;
  const float specular[4] = {shine, shine, shine, 1.0f};
  e->SetMaterialSpecular(7.0f, specular);
  e->SetLightColors(kLightDiffuse, kGemAmbient, kLightSpecular);
}

void Gem::SetLight() {
  Engine* e = g_pEngine;
  const float dir[3] = {0.5f, -0.5f, 0.9f};
  e->SetLightDirection(dir);
  const float specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  e->SetMaterialSpecular(7.0f, specular);
  e->SetLightColors(kLightDiffuse, kSceneAmbient, kLightSpecular);
}

void Gem::Draw() {
  // Segment 0 is never shown; UpdateFromPath fades gems in on segment 1.
  if (!m_alive || m_segment == 0) return;
  // A gem with no layers left is marked dead here, so drawing also changes the gem's state.
  if (m_layers == 0) {
    m_alive = 0;
    return;
  }
  Engine* e = g_pEngine;
  const int layers = LayersToDraw(m_layers);
  const int points = g_levelPath.GetCount();
  // The last segment is points - 2, because a segment needs a point at each end. UpdateFromPath
  // stops updating yaw and target height there.
  if (m_segment == points - 2 && m_segment >= 0) {
    // Falling into the hole: slide on, tip over, darken and fade.
    const PathPoint& p = g_levelPath[m_segment];
    // The slide covers only 70% of the segment: at fraction 0.5 on a length of 1 the gem is 0.35
    // along. This overwrites the floor point that UpdateFromPath stored.
    m_pathX = p.x + p.dirX * p.length * m_fraction * 0.7f;
    m_pathZ = p.z + p.dirZ * p.length * m_fraction * 0.7f;
    m_pos = Vec3{m_pathX, m_height, m_pathZ};
    // Falls from 1 to 0. At fraction 0.5 the colours are halved and alpha is 0.75; at the end the
    // gem is black at alpha 0.5.
    const float s = 1.0f - m_fraction;
    // Taken relative to the gem's yaw: when yaw and track angle agree, the axis is (1, 0, 0).
    const float a = (p.angle - m_rot.y) * kRadPerDeg;
    const Vec3 axis = {std::cos(a), 0.0f, std::sin(a)};
    for (int i = 0; i < layers; ++i) {
      e->SetColor4f(s * m_red[i], s * m_green[i], s * m_blue[i], (s + 1.0f) / 2.0f);
      if (g_gemLayerMeshes[i]) g_gemLayerMeshes[i]->DrawAxisRotated(m_pos, m_rot.y, axis, 50.0f * m_fraction);
      m_pos.y += g_gemLayerHeights[i];
    }
  } else if (m_fading) {
    // Alpha drives size and lift as well as transparency: at 0.25 a layer is drawn at scale 0.26
    // and 0.15 higher. The added 0.01 keeps the scale above zero when alpha is 0.
    for (int i = 0; i < layers; ++i) {
      e->SetColor4f(m_red[i], m_green[i], m_blue[i], m_alpha);
      const Vec3 at = {m_pos.x, m_pos.y + (1.0f - m_alpha) * 0.2f, m_pos.z};
      if (g_gemLayerMeshes[i]) g_gemLayerMeshes[i]->DrawScaledRotated(at, m_alpha + 0.01f, m_rot);
      m_pos.y += g_gemLayerHeights[i];
    }
  } else if (!m_hidden) {
    if (m_rainbow) {
      Bind(g_rainbowTexture);
      e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
      if (g_gemLayerMeshes[0]) g_gemLayerMeshes[0]->DrawRotY(m_pos, m_rot);
      // The next gem expects the texture that BeginDraw bound.
      Bind(g_gemTexture);
    } else {
      for (int i = 0; i < layers; ++i) {
        e->SetColor4f(m_red[i], m_green[i], m_blue[i], 1.0f);
        if (g_gemLayerMeshes[i]) g_gemLayerMeshes[i]->DrawRotY(m_pos, m_rot);
        m_pos.y += g_gemLayerHeights[i];
      }
    }
  }
}

void Gem::BeginShadows() {
  Engine* e = g_pEngine;
  e->SetState(ES_LIGHT0, 0);
  e->SetState(ES_DEPTH_WRITE, 0);
  e->SetRenderMode(ES_ALPHA_BLEND);
  e->SetState(ES_TEXTURE, 1);
  e->SetColor4f(0.0f, 0.0f, 0.0f, 0.85f);
  Bind(g_shadowTexture);
}

// A fading gem weakens the shadow colour, then puts back the shared one, which BeginShadows sets
// only once.
void Gem::DrawShadow() const {
  if (!m_alive || m_segment == 0 || m_hidden) return;
  Engine* e = g_pEngine;
  if (m_fading) e->SetColor4f(0.0f, 0.0f, 0.0f, 0.85f * m_alpha);
  // The offset is subtracted, so its negative x and y move the shadow towards positive x and y.
  const Vec3 at = {m_pos.x - g_shadowOffset.x, m_pos.y - g_shadowOffset.y, m_pos.z - g_shadowOffset.z};
  if (g_shadowMesh) g_shadowMesh->DrawAt(at);
  if (m_fading) e->SetColor4f(0.0f, 0.0f, 0.0f, 0.85f);
}

void Gem::DrawBonusIcon() {
  if (!m_alive || m_segment == 0 || m_bonus == BK_NONE || m_inserting || m_hidden) return;
  if (m_blinking && !m_iconVisible) return;
  Engine* e = g_pEngine;
  // Built from the path point instead of m_pos, which Draw may have raised by the layer heights.
  const Vec3 at = {m_pathX, m_height + (m_bumping ? m_bumpOffset : 0.0f) + 0.08f, m_pathZ};
  e->SetState(ES_OVERLAY, 1);
  e->SetRenderMode(ES_ALPHA_BLEND);
  e->SetState(ES_TEXTURE, 1);
  // BK_NONE has already returned above. The clamp is stored in the gem, not just used for the
  // lookup.
  if (m_bonus < 0) m_bonus = 0;
  if (m_bonus > 7) m_bonus = 7;
  Bind(g_bonusIcons[m_bonus]);
  e->SetBillboardColor(1.0f, 1.0f, 1.0f, m_fading ? m_alpha : 1.0f);
  // The icon pulses with the glint: size 0 gives 0.1, size 10 gives 0.2.
  e->DrawBillboard(at, (0.5f * m_sparkle.m_size + 5.0f) * 0.02f);
  e->SetState(ES_OVERLAY, 0);
  e->SetRenderMode(ES_ALPHA_BLEND);
}

// Overlay stays on after this call, so the caller has to clear it when the glints are done.
void Gem::BeginSparkles() {
  Engine* e = g_pEngine;
  e->SetState(ES_OVERLAY, 1);
  Bind(g_starTexture);
  e->SetRenderMode(ES_RELOAD_MODELVIEW);
}

void Gem::DrawSparkle() const {
  if (m_hidden || m_sparkleOn != 1) return;
  if (m_fading)
    m_sparkle.DrawFaded(m_pos, m_alpha);
  else
    m_sparkle.Draw(m_pos);
}

void Gem::DrawShot() const {
  Engine* e = g_pEngine;
  BeginDraw();
  // An invalid colour falls back to row 0, which keeps the table lookups below in range.
  const int c = ValidColor(m_colors[0]) ? m_colors[0] : 0;
  if (m_rainbow) {
    e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Bind(g_rainbowTexture);
  } else {
    e->SetColor4fv(g_gemColors[c]);
    Bind(g_gemTexture);
  }
  if (g_gemMesh) g_gemMesh->DrawRotated(m_pos, m_rot);
  SetLight();
  DrawShotShadow(m_pos);
  // DrawShotShadow has just switched the light and depth writes back on, so the trail must turn
  // them off again.
  e->SetState(ES_LIGHT0, 0);
  e->SetState(ES_DEPTH_WRITE, 0);
  e->SetColor4f(g_gemColors[c][0], g_gemColors[c][1], g_gemColors[c][2], 0.65f);
  Bind(g_trailTexture);
  // The trail follows the flight heading, whatever rotation the ball has in m_rot.
  const Vec3 rot = {0.0f, m_heading, 0.0f};
  if (g_trailMesh) g_trailMesh->DrawRotated(m_pos, rot);
  e->SetState(ES_LIGHT0, 1);
  e->SetState(ES_DEPTH_WRITE, 1);
}

void DrawShotShadow(const Vec3& p) {
  Engine* e = g_pEngine;
  e->SetState(ES_LIGHT0, 0);
  e->SetState(ES_DEPTH_WRITE, 0);
  e->SetColor4f(0.0f, 0.0f, 0.0f, 0.85f);
  Bind(g_shadowTexture);
  // The height ignores p.y, so the shadow stays down however high the ball is.
  const Vec3 at = {p.x + 0.02f, 0.018f, p.z - 0.02f};  // on the floor
  if (g_shadowMesh) g_shadowMesh->DrawAt(at);
  e->SetState(ES_LIGHT0, 1);
  e->SetState(ES_DEPTH_WRITE, 1);
}

void DrawGemPreview(int color, const Vec3& p, const Vec3& rot, int frame) {
  (void)frame;
  Engine* e = g_pEngine;
  e->SetTextureFilter(0, 2, -1, -1);
  Gem::BeginDraw();
  Bind(g_gemTexture);
  // -1 asks for the rainbow ball. Any other index outside the table leaves the current colour, and
  // the ball is still drawn.
  if (color == -1) {
    Bind(g_rainbowTexture);
    e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  } else if (ValidColor(color)) {
    e->SetColor4f(g_gemColors[color][0], g_gemColors[color][1], g_gemColors[color][2], 1.0f);
  }
  if (g_gemMesh) g_gemMesh->DrawRotated(p, rot);
  e->SetTextureFilter(0, 0, 2, 2);
  Gem::SetLight();
  DrawShotShadow(p);
}

void SetGemColour(int color) {
  if (ValidColor(color)) g_pEngine->SetColor4fv(g_gemColors[color]);
}

