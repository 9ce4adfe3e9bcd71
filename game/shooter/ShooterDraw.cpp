// Drawing the creature: the ball in its mouth or its weapon, the rock guns,
// the projectiles, the gem on its back, body, base and eyes, and the eye beams
// or the aim guide.
#include "engine/fx/RandFloat.h"
#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/GemColors.h"
#include "game/shooter/Shooter.h"

namespace {

const float kUnit = 0.02f;
// Half the width of a beam where it leaves the eye. One unit made a beam a
// pixel or two wide at the level camera's distance; two and a half read as
// a beam from the eye to the gem.
const float kBeamHalfWidth = 2.5f * kUnit;
const float kHeldBallAhead = 14 * kUnit;
const float kWeaponBallHeight = 0.124f;

Vec3 Add(const Vec3& a, const Vec3& b, float s) { return Vec3{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s}; }

void Bind(Texture* t) {
  if (t) t->Bind();
}

void DrawRotated(Mesh* m, const Vec3& pos, const Vec3& rot) {
  if (m) m->DrawRotated(pos, rot);
}

bool ValidColor(int c) { return c >= 0 && c < kGemColorRows; }

}  // namespace

void Shooter::Render() {
  Engine* e = g_pEngine;
  if (!e) return;
  UpdateDirections();
  e->SetState(ES_TEXTURE, 1);

  const Vec3 held = {m_pos.x + m_aimDir.x * kHeldBallAhead, kWeaponBallHeight, m_pos.z + m_aimDir.z * kHeldBallAhead};
  switch (m_mode) {
    case WM_NORMAL:
    case WM_RAINBOW: {
      // After a shot the new ball slides out of the creature.
      Vec3 at = m_launchPoint;
      if (m_reloadTimer >= 0.01f && m_reloadTime > 0.0f)
        at = Add(m_launchPoint, m_aimDir, -12 * kUnit * (m_reloadTimer / m_reloadTime));
      int color = m_mode == WM_RAINBOW ? -1 : m_ballColor;
      if (color == -1 || ValidColor(color)) DrawGemPreview(color, at, m_ballRot, m_ballFrame);
      break;
    }
    case WM_FIREBALL:
      DrawFireballBall();
      break;
    case WM_ICE:
      e->SetColor4f(1, 1, 1, 1);
      e->SetState(ES_LIGHT0, 0);
      e->SetState(ES_TEXTURE, 0);
      e->SetRenderMode(ES_ADDITIVE);
      if (m_pProjectileMesh) m_pProjectileMesh->DrawScaledRotated(held, 0.5f, m_heldBallRot);
      e->SetRenderMode(ES_ALPHA_BLEND);
      e->SetState(ES_LIGHT0, 1);
      e->SetState(ES_TEXTURE, 1);
      break;
    default:
      break;  // burning eyes and the rock gun hold no ball
  }

  if (m_mode == WM_ROCK_GUN) DrawRockGuns();
  for (int i = 0; i < m_projectiles.GetSize(); ++i) m_projectiles[i].Render();

  // The gem on its back shows the next colour.
  e->SetState(ES_TEXTURE, 0);
  if (ValidColor(m_nextColor)) SetGemColour(m_nextColor);
  DrawRotated(g_shooterResources.backGem, m_pos, m_rot);

  const float ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
  const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  e->SetMaterialColors(ambient, diffuse);
  e->SetState(ES_LIGHT0, 1);
  e->SetState(ES_TEXTURE, 1);
  const ShooterResources& r = g_shooterResources;
  Bind(r.skin);
  DrawRotated(r.body, m_pos, m_rot);
  Bind(r.baseTexture);
  DrawRotated(r.base, m_pos, m_rot);
  Bind(r.eyes[m_eyeFrame >= 0 && m_eyeFrame < 3 ? m_eyeFrame : 0]);
  DrawRotated(r.eyesMesh, m_pos, m_rot);

  if (m_mode == WM_BURNING_EYES)
    DrawEyeBeams(m_side);
  else if (g_session.m_eagleEyeOn)
    DrawAimGuide(m_side);
}

void Shooter::DrawFireballBall() {
  Engine* e = g_pEngine;
  e->SetColor4f(1, 1, 1, 1);
  e->SetState(ES_LIGHT0, 0);
  Bind(m_pFireballTexture);
  const Vec3 held = {m_pos.x + m_aimDir.x * kHeldBallAhead, kWeaponBallHeight, m_pos.z + m_aimDir.z * kHeldBallAhead};
  DrawRotated(m_pProjectileMesh, held, m_heldBallRot);
  e->SetState(ES_LIGHT0, 1);
}

void Shooter::DrawRockGuns() {
  Engine* e = g_pEngine;
  e->SetState(ES_TEXTURE, 1);
  // The guns fade in over 0.7 s.
  float alpha = 1.0f;
  if (m_rockGunFade > 0.0f) {
    alpha = 1.0f - m_rockGunFade / 0.7f;
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
  }
  e->SetColor4f(0.2f, 0.2f, 0.7f, alpha);
  const ShooterResources& r = g_shooterResources;
  Bind(r.gunTexture);
  DrawRotated(r.gunFixed, m_pos, m_rot);
  DrawRotated(r.gunMoving, Add(m_pos, m_aimDir, -m_recoil), m_rot);
  e->SetColor4f(1, 1, 1, 1);
}

void Shooter::DrawEyeBeams(const Vec3& s) {
  Engine* e = g_pEngine;
  e->SetRenderMode(ES_ADDITIVE);
  e->SetState(ES_DEPTH_WRITE, 0);
  e->SetState(ES_TEXTURE, 0);
  const float r1 = RandFloat();
  const float r2 = RandFloat();
  const float g = 0.1f + 0.3f * r1;
  e->SetColor4f(1.0f, g, g, 0.9f + 0.1f * r2);
  // The quads draw in the free-quad colour, not the material's: without this
  // they would take whatever colour the last quad drawn left there.
  e->SetQuadColor(1.0f, g, g, 0.5f);

  Vec3 centre = Add(m_pos, m_aimDir, 8 * kUnit);
  centre.y = 0.24f;
  const Vec3 eyes[2] = {Add(centre, s, 5 * kUnit), Add(centre, s, -5 * kUnit)};
  const Vec3 target = Add(m_launchPoint, m_aimDir, m_aimDistance + 0.02f);
  for (const Vec3& eye : eyes) e->DrawLine(eye, target, 1.0f);
  e->SetAlpha(0.5f);
  const float w = m_beamFlash > 0.0f ? (2.0f - m_beamFlash) * kBeamHalfWidth : kBeamHalfWidth;
  for (const Vec3& eye : eyes) e->DrawQuad(Add(eye, s, w), Add(eye, s, -w), target, target);
  e->SetRenderMode(ES_ALPHA_BLEND);
  e->SetState(ES_DEPTH_WRITE, 1);
}

void Shooter::DrawAimGuide(const Vec3& s) {
  Engine* e = g_pEngine;
  e->SetQuadColor(1, 1, 1, 0.2f);
  e->SetState(ES_LIGHT0, 0);
  if (m_mode == WM_NORMAL && ValidColor(m_ballColor))
    SetGemColour(m_ballColor);
  else
    e->SetColor4f(1, 1, 1, 0.3f);
  e->SetState(ES_TEXTURE, 0);

  Vec3 p = m_launchPoint;
  p.y = 0.16f;
  const Vec3& a = m_aimDir;
  const float d = m_aimDistance;
  // The band up to the aimed gem, then a two-piece arrow tip.
  const Vec3 end = Add(p, a, d), tip1 = Add(p, a, d + 0.05f), tip2 = Add(p, a, d + 0.074f);
  e->DrawQuad(Add(p, s, 0.12f), Add(p, s, -0.12f), Add(end, s, 0.12f), Add(end, s, -0.12f));
  e->DrawQuad(Add(end, s, 0.12f), Add(end, s, -0.12f), Add(tip1, s, 0.084f), Add(tip1, s, -0.084f));
  e->DrawQuad(Add(tip1, s, 0.084f), Add(tip1, s, -0.084f), Add(tip2, s, 0.042f), Add(tip2, s, -0.042f));
  e->SetState(ES_LIGHT0, 1);
}
