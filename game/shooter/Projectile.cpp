/*
 * Flies the fireball, ice and rock shots, lets them act on the chain and draws them. Update leaves
 * a trail, moves the shot, ends it outside the arena and otherwise passes the first gem touched to
 * OnHit. A rock ends there and ice flies on, while a fireball stops and becomes a blast:
 * StartBlast scores it once, and UpdateBlast widens it over the following frames until it reaches
 * full size.
 */
#include "game/shooter/Projectile.h"

#include <cmath>
#include <cstring>

#include "engine/framework/HitTests.h"
#include "engine/framework/SoundId.h"
#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/chain/ChainController.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/track/Path.h"
#include "game/shooter/WeaponShake.h"

namespace {

const float kChainGemRadius = 0.12f;
const float kBlastGrowth = 4.0f;  // units per second: full size in 0.35 s
const float kMeshRadius = 0.104f;
const float kDegPerRad = 57.29578f;

bool OnHiddenPoint(const Gem& g) {
  const int s = g.m_segment;
  return s >= 0 && s < g_levelPath.GetCount() && g_levelPath[s].type == PT_HIDDEN;
}

// Measured on the floor plane from the gem's place on the path; height plays no part.
float FloorDistance(const Gem& g, const Vec3& p) {
  const float dx = g.m_pathX - p.x, dz = g.m_pathZ - p.z;
  return std::sqrt(dx * dx + dz * dz);
}

bool Targetable(const Gem& g) { return g.m_alive && !g.m_hidden; }

// Starts the effect at most once a call. With every = 0.02 and frames of 0.016 s, a timer at 0
// falls to -0.016 and fires, then goes 0.02, 0.004, -0.012 and fires again, so every second frame.
void Trail(float& timer, float dt, float every, const Vec3& at, const char* effect) {
  timer -= dt;
  if (timer >= 0.0f) return;
  timer = every;
  if (g_pEngine) g_pEngine->m_efCursor = at;
  RunEffect(effect);
}

void Bind(Texture* t) {
  if (t) t->Bind();
}

}  // namespace

// The arena's edge is a table of radii, one per whole degree. A point at x = 0, z = 1 gives angle
// 90; a raw angle of -45.5 is floored to -46 and wraps to 314.
bool OutsideArena(float x, float z) {
  int angle = static_cast<int>(std::floor(std::atan2(-x, z) * kDegPerRad + 90.0f));
  if (angle < 0) angle += 360;
  if (angle > 359) angle -= 360;
  if (angle < 0 || angle > 359) angle = 0;
  return std::sqrt(x * x + z * z) > g_session.m_arenaRadius[angle];
}

Projectile::Projectile() {
  // Clears every member at once, so the assignments have to follow it. A member with its own
  // constructor or a virtual function could not be added without replacing this.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  m_alive = 1;
  m_rot = Vec3{0, 0, 0};
  m_trailTimer = 0.0f;
  m_maxRadius = kFireballBlastRadius;
  m_exploding = 0;
  m_hitRadius = kFireballHitRadius;
}

void Projectile::Update(float dt) {
  if (!m_alive) return;
  switch (m_type) {
    case PT_FIREBALL:
      if (m_exploding) {
        UpdateBlast(dt);
        return;
      }
      Trail(m_trailTimer, dt, 0.02f, m_pos, "EF_FireballFly");
      m_rot.x += 100.0f * dt;
      break;
    case PT_ICE:
      Trail(m_trailTimer, dt, 0.02f, m_pos, "EF_IceRun");
      break;
    case PT_ROCK:
      Trail(m_trailTimer, dt, 0.02f, m_pos, "EF_RockFly");
      break;
    default:
      break;
  }

  m_pos.x += m_vel.x * dt;
  m_pos.y += m_vel.y * dt;
  m_pos.z += m_vel.z * dt;

  if (OutsideArena(m_pos.x, m_pos.z)) {
    m_alive = 0;
    return;
  }

  const float pos[2] = {m_pos.x, m_pos.z};
  const float move[2] = {m_vel.x * dt, m_vel.z * dt};
  // Chain order decides, not distance: the first gem that the sweep touches is handled and the
  // loop ends, so OnHit runs at most once a frame.
  for (Gem& g : g_chain) {
    if (!g.m_alive || OnHiddenPoint(g)) continue;
    const float at[2] = {g.m_pathX, g.m_pathZ};
    float allowed[2];
    if (!SweptCircleHit(pos, m_hitRadius, at, kChainGemRadius, move, allowed)) continue;
    OnHit(g);
    break;
  }
}

int Projectile::OnHit(Gem& touched) {
  switch (m_type) {
    case PT_FIREBALL:
      StartBlast();
      return 1;
    case PT_ICE:
      // The ice ball flies on, smashing every gem near its path. Points come
      // only while the camera is still, so one flight normally scores once.
      for (Gem& g : g_chain) {
        // For ice m_radius is the smashing reach, separate from the m_hitRadius that set off the
        // hit; for a fireball the same field is the current blast size.
        if (!Targetable(g) || FloorDistance(g, m_pos) >= m_radius) continue;
        g.Explode(m_pos, GX_ICE);
        PlayGameSound(SND_EXPLODE_ICE);
        if (!CameraMotionRunning()) {
          StartWeaponShake(0.3f, 1);
          int points = g_session.AddMatchScore(4, 10);
          AddScorePopup(g.m_pos, points, 0.8f, 0.8f, 1.0f);
        }
      }
      return 1;
    case PT_ROCK:
      PlayGameSound(SND_EXPLODE_ICE);
      touched.Explode(m_pos, GX_ICE);
      m_alive = 0;
      g_session.AddScore(55);
      return 1;
    default:
      return 0;
  }
}

void Projectile::StartBlast() {
  m_exploding = 1;
  m_radius = 0.0f;
  if (g_pEngine) g_pEngine->m_efCursor = m_pos;
  RunEffect("EF_FireballFlash");
  PlayGameSound(SND_EXPLODE_FIREBALL);
  // Every gem the blast will reach is counted now; later arrivals only burn.
  int count = 0;
  for (const Gem& g : g_chain)
    if (Targetable(g) && FloorDistance(g, m_pos) < m_maxRadius) ++count;
  int points = g_session.AddMatchScore(count, 100);
  AddScorePopup(m_pos, points, 1.0f, 1.0f, 1.0f);
  StartWeaponShake(0.9f, 0);
}

void Projectile::UpdateBlast(float dt) {
  m_radius += kBlastGrowth * dt;
  // The last frame still burns: the radius is held at the maximum and the loop below runs once
  // more with it, and from then on Update returns at once.
  if (m_radius > m_maxRadius) {
    m_alive = 0;
    m_radius = m_maxRadius;
  }
  for (Gem& g : g_chain)
    if (Targetable(g) && FloorDistance(g, m_pos) < m_radius) g.Explode(m_pos, GX_FIREBALL);
}

void Projectile::Render() {
  if (!m_alive || !m_pMesh) return;
  Engine* e = g_pEngine;
  switch (m_type) {
    case PT_FIREBALL:
      if (!m_exploding) {
        e->SetColor4f(1, 1, 1, 1);
        e->SetState(ES_LIGHT0, 0);
        Bind(m_pTexture);
        m_pMesh->DrawRotated(m_pos, m_rot);
        e->SetState(ES_LIGHT0, 1);
      } else {
        // Depth writing is off while the see-through ball is drawn, so that it does not hide what
        // is drawn behind it later; both states are put back afterwards.
        e->SetState(ES_DEPTH_WRITE, 0);
        // Opacity falls from 0.5 at the start to 0 at full size; halfway it is (1 - 0.5) * 0.5 =
        // 0.25.
        e->SetColor4f(1, 1, 1, (1.0f - m_radius / m_maxRadius) * 0.5f);
        e->SetState(ES_LIGHT0, 0);
        Bind(m_pTexture);
        // Dividing by the mesh's own radius makes the drawn ball match the burning one: a blast
        // radius of 1.04 gives a scale of 10.
        m_pMesh->DrawScaledRotated(m_pos, m_radius / kMeshRadius, m_rot);
        e->SetState(ES_LIGHT0, 1);
        e->SetState(ES_DEPTH_WRITE, 1);
      }
      break;
    case PT_ICE:
      e->SetColor4f(1, 1, 1, 1);
      e->SetState(ES_LIGHT0, 0);
      e->SetState(ES_TEXTURE, 0);
      e->SetRenderMode(ES_ADDITIVE);
      m_pMesh->DrawScaledRotated(m_pos, 0.5f, m_rot);
      // Blending, light and texture are set back here, since later drawing would otherwise inherit
      // the additive, untextured look.
      e->SetRenderMode(ES_ALPHA_BLEND);
      e->SetState(ES_LIGHT0, 1);
      e->SetState(ES_TEXTURE, 1);
      break;
    case PT_ROCK:
      e->SetColor4f(0.1f, 0.0f, 0.3f, 1.0f);
      e->SetRenderMode(ES_ALPHA_BLEND);
      e->SetState(ES_TEXTURE, 1);
      Bind(m_pTexture);
      m_pMesh->DrawRotated(m_pos, m_rot);
      break;
    default:
      break;
  }
}
