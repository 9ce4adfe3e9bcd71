// Firing the bonus weapons, the rock gun's automatic fire and the weapons'
// part of the creature's frame.
#include <cmath>

#include "engine/framework/SoundId.h"
#include "engine/render/Engine.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/shooter/Shooter.h"

namespace {

const float kUnit = 0.02f;
// 0.28 units. The held ball's trail and the launch use the same offset, so a shot leaves from
// where the ball was carried.
const float kHeldBallAhead = 14 * kUnit;
const float kWeaponBallHeight = 0.124f;
const float kFireballSpeed = 150 * kUnit;  // 3 units per second
const float kRockSpeed = 300 * kUnit;      // 6 units per second
const float kRockFirstInterval = 0.3f;
const float kRockShortestInterval = 0.12f;
const int kBurningEyesPoints = 60;

Vec3 Scaled(const Vec3& v, float s) { return Vec3{v.x * s, v.y * s, v.z * s}; }

}  // namespace

// Each shot spends one bonus shot through ConsumeBonusShot, directly or inside the launch. Burning
// Eyes without a living target leaves before that, so a miss costs nothing.
void Shooter::FireWeapon() {
  switch (m_mode) {
    case WM_RAINBOW:
      if (m_reloadTimer <= 0.0f) ShootGem(1);
      // Used up even when the reload kept the gem back.
      ConsumeBonusShot();
      break;
    case WM_FIREBALL:
      LaunchProjectile(PT_FIREBALL, SND_LAUNCH_FIREBALL);
      break;
    case WM_ICE:
      LaunchProjectile(PT_ICE, SND_LAUNCH_ICE);
      break;
    case WM_BURNING_EYES:
      // A gem already destroyed this frame is no target (it would score twice).
      if (!m_pAimedGem || !m_pAimedGem->m_alive) break;
      // UpdateWeapons takes 10 per second off this, so the flash lasts about 0.1 s.
      m_beamFlash = 1.0f;
      m_pAimedGem->Explode(m_pAimedGem->m_pos, GX_BURNING_EYES);
      g_session.AddScore(kBurningEyesPoints);
      PlayGameSound(SND_BURNING_EYES_FIRE);
      ConsumeBonusShot();
      break;
    case WM_ROCK_GUN:
      // Each press starts the quickening over at 0.3 s and fires its first pair at once;
      // UpdateWeapons does the repeats.
      m_rockInterval = kRockFirstInterval;
      m_rockTimer = kRockFirstInterval;
      FireRocks();
      break;
    default:
      break;
  }
}

// Fireballs and ice balls leave from the mouth with no reload test.
void Shooter::LaunchProjectile(int type, int sound) {
  Projectile p;
  p.m_type = type;
  p.m_pMesh = m_pProjectileMesh;
  p.m_pTexture = m_pFireballTexture;
  p.m_pos = Vec3{m_pos.x + m_aimDir.x * kHeldBallAhead, kWeaponBallHeight, m_pos.z + m_aimDir.z * kHeldBallAhead};
  p.m_vel = Scaled(m_aimDir, kFireballSpeed);
  // Only ice sets its own radii; a fireball keeps those a new Projectile starts with.
  if (type == PT_ICE) {
    p.m_radius = kIceRadius;
    p.m_hitRadius = kIceRadius;
  }
  // A running reload does not hold this shot back, but the shot starts a new one, which a
  // following rainbow gem has to wait for.
  m_reloadTimer = m_reloadTime;
  PlayGameSound(sound);
  m_projectiles.Add(p);
  ConsumeBonusShot();
}

void Shooter::FireRocks() {
  // Falls by 0.1 per second in UpdateWeapons, so the recoil is gone after half a second.
  m_recoil = 0.05f;
  ConsumeBonusShot();
  // Tested after ConsumeBonusShot, so the mode it leaves decides: rocks start no reload unless the
  // creature is back in normal mode by then.
  if (m_mode == WM_NORMAL) m_reloadTimer = m_reloadTime;
  for (int side = 0; side < 2; ++side) {
    Projectile p;
    p.m_type = PT_ROCK;
    p.m_pMesh = g_shooterResources.rockBall;
    p.m_pTexture = m_pFireballTexture;
    GunMuzzle(&p.m_pos, side);
    p.m_vel = Scaled(m_aimDir, kRockSpeed);
    p.m_radius = kRockRadius;
    p.m_hitRadius = kRockRadius;
    m_projectiles.Add(p);
  }
  PlayGameSound(SND_LAUNCH_ROCK);
}

// The muzzles lie 0.2 ahead and 0.18 to either side. From the origin, with aim (0, 0, 1) and
// m_side (1, 0, 0), side 0 gives (-0.18, 0.124, 0.2).
void Shooter::GunMuzzle(Vec3* out, int side) const {
  const float across = (side == 0 ? -9.0f : 9.0f) * kUnit;
  out->x = m_pos.x + m_aimDir.x * 10 * kUnit + m_side.x * across;
  out->y = kWeaponBallHeight;
  out->z = m_pos.z + m_aimDir.z * 10 * kUnit + m_side.z * across;
}

void Shooter::UpdateWeapons(float dt) {
  if (m_mode == WM_ROCK_GUN) m_rockGunFade -= dt;

  if (m_recoil > 0.0f) {
    m_recoil -= 0.1f * dt;
    if (m_recoil < 0.0f) m_recoil = 0.0f;
  }

  // Holding the button fires after 0.3 s, then 0.2 s, then every 0.12 s.
  if (m_fireHeld && m_mode == WM_ROCK_GUN) {
    m_rockTimer -= dt;
    if (m_rockTimer < 0.0f) {
      // Shortened before the timer is set again: 0.3 becomes 0.2, then 0.1, which is raised to
      // 0.12 and stays there.
      m_rockInterval -= 0.1f;
      if (m_rockInterval < kRockShortestInterval) m_rockInterval = kRockShortestInterval;
      // Set afresh, not added to, so a long frame fires one pair and drops the time it ran over.
      m_rockTimer = m_rockInterval;
      FireRocks();
    }
  }

  if (m_beamFlash > 0.0f) m_beamFlash -= 10.0f * dt;

  const Vec3 held = {m_pos.x + m_aimDir.x * kHeldBallAhead, kWeaponBallHeight, m_pos.z + m_aimDir.z * kHeldBallAhead};
  if (m_mode == WM_FIREBALL) {
    m_fireTrailTimer -= dt;
    if (m_fireTrailTimer < 0.0f) {
      m_fireTrailTimer = 0.05f;
      // RunEffect takes no position, so the held ball's place goes into the engine's cursor just
      // before the call.
      if (g_pEngine) g_pEngine->m_efCursor = held;
      RunEffect("EF_FireballRun");
    }
    m_heldBallRot.x += 100.0f * dt;
  } else if (m_mode == WM_ICE) {
    m_iceTrailTimer -= dt;
    if (m_iceTrailTimer < 0.0f) {
      m_iceTrailTimer = 0.02f;
      if (g_pEngine) g_pEngine->m_efCursor = held;
      RunEffect("EF_IceRun");
    }
  }
}
