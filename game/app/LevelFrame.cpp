// One frame of level play: every level subsystem advanced in its fixed order,
// then the level drawn. A paused level keeps its camera, UI, gate and 2D
// particles going; the world stands still.
#include "game/app/LevelFrame.h"

#include <cmath>

#include "engine/framework/HitTests.h"

#include "engine/fx/RandFloat.h"
#include "engine/render/Camera.h"
#include "engine/render/Engine.h"
#include "engine/ui/UiManager.h"
#include "frontend/ShopItem.h"
#include "game/app/GameApp.h"
#include "game/app/GameMusic.h"
#include "game/app/GameState.h"
#include "game/chain/ChainController.h"
#include "game/chain/ChainSpeed.h"
#include "game/chain/Danger.h"
#include "game/chain/FlyingShots.h"
#include "game/chain/Gem.h"
#include "game/effects/EffectList.h"
#include "game/effects/LevelCompleteEffect.h"
#include "game/flow/CompletionLink.h"
#include "game/flow/FrontEndLink.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterLink.h"
#include "game/shooter/SkinPowers.h"
#include "game/track/Path.h"
#include "game/world/CameraMotion.h"
#include "engine/framework/GameRandom.h"

Vec3 g_mouseFloorPoint = {0.0f, 0.0f, 0.0f};
int g_mouseMoved = 0;
float g_pauseDim = 0.0f;
float g_scoreCountTimer = 0.0f;
int g_debugLines = 0;

namespace {

const float kGemHeight = 0.14f;

// Follows the mouse ray to the height of the gems, or to height 0 in the editor. With the origin
// at y 5.14 and a direction y of -0.5, t is (0.14 - 5.14) / -0.5 = 10.
void UpdateFloorPoint(Engine* e, int editorOn) {
  if (!e) return;
  // During a camera motion the ray is recomputed only after a mouse move; otherwise it is
  // recomputed every frame.
  if (!g_cameraMotion.m_active || g_mouseMoved) e->ComputeMouseRay();
  g_mouseMoved = 0;
  const Vec3& o = e->m_rayOrigin;
  const Vec3& d = e->m_rayDir;
  const float surface = editorOn ? 0.0f : kGemHeight;
  // A level ray never meets the plane and would divide by zero, so the ray's origin stands in.
  if (d.y == 0.0f) {
    g_mouseFloorPoint = o;
    return;
  }
  const float t = (surface - o.y) / d.y;
  g_mouseFloorPoint = Vec3{o.x + d.x * t, o.y + d.y * t, o.z + d.z * t};
}

// The shop's second place offers another power-up, never twice the same in a row.
void RestockShop(Profile& p) {
  int r = GameRand() % 4;
  // If place 1 already holds kind 5 and r is 1, r moves on to 2 and kind 4 is offered; the modulo
  // wraps 3 round to 0.
  if (p.m_shopItems.GetSize() >= 2 && p.m_shopItems[1].m_subType == kRestockKinds[r]) r = (r + 1) % 4;
  ShopItem item;
  item.Set(IT_BONUS, kRestockKinds[r], kRestockPrices[r]);
  if (p.m_shopItems.GetSize() >= 1)
    p.m_shopItems.InsertAt(1, item);
  else
    p.m_shopItems.Add(item);
}

// Counts down the armed power-up, fires it, takes one bonus out of the inventory and arms the
// next. A timed item of -1 means none is armed.
void UpdateTimedItem(GameSession& s, float dt) {
  if (s.m_timedItem == -1) return;
  s.m_timedItemTime += dt;
  if (s.m_timedItemTime < s.m_timedItemDelay) return;
  s.m_timedItemTime = 0.0f;
  ActivateBonus(s.m_timedItem);
  s.m_timedItem = -1;
  Profile& p = s.m_profile;
  for (int i = 0; i < p.m_inventory.GetSize(); ++i) {
    if (p.m_inventory[i].m_type != IT_BONUS) continue;
    p.m_inventory.RemoveAt(i);
    // Removal shifts later items down by one, so an equipped index of 3 becomes 2 when item 1
    // goes.
    if (p.m_equippedIndex > i) p.m_equippedIndex -= 1;
    break;
  }
  RunShopUpdateScrollLimits();
  // Has to follow the removal, or the power-up just spent would be armed again.
  g_gameApp.ArmTimedItem();
  RestockShop(p);
}

// Takes the level end in stages over many frames: the target score is reached, the chain empties,
// 0.1 seconds pass, the completion effect runs, and OnLevelCompleted is called once both effect
// lists are empty. A challenge skips all this and goes straight to its next wave. The level and
// danger clocks run only below the target score.
void UpdateLevelEnd(GameSession& s, float dt) {
  if (s.m_completionWalk) {
    if (g_worldEffects.GetCount() == 0 && g_screenEffects.GetCount() == 0) g_gameApp.OnLevelCompleted();
    return;
  }
  if (s.m_levelScore >= s.m_targetScore) {
    if (s.m_challengeMode) {
      StartNextChallengeWave();
      return;
    }
    if (!g_chain.empty()) return;
    ForgetAimedGem(nullptr);
    s.m_levelCompleteTime += dt;
    if (s.m_levelCompleteTime > 0.1f) {
      SwitchGameMusic(63);
      g_worldEffects.Add(
          new LevelCompleteEffect(s.m_lastExplodedDistance, g_levelPath.m_length, 8.4f, 0.24f));
      // Keeps the effect from being added again next frame; from then on only the effect lists are
      // watched.
      s.m_completionWalk = 1;
    }
    return;
  }
  s.m_levelTime += dt;
  if (s.m_dangerState) s.m_dangerTime += dt;
}

// One attempt at a bonus gem: inner candidates first, then any single-layer
// gem; two candidates at least.
bool TryBonusGem() {
  if (g_chain.size() < 2) return false;
  // The index given to MakeBonusGem runs from 0 to n - 1 over the latest marking, so each marking
  // is used before another is made.
  int n = MarkInnerBonusCandidates();
  if (n > 1) {
    MakeBonusGem(GameRand() % n);
    return true;
  }
  n = MarkBonusCandidates();
  if (n > 1) {
    MakeBonusGem(GameRand() % n);
    return true;
  }
  return false;
}

// Runs a round of attempts whenever the timer drops below zero. A round that makes no gem is tried
// again after one second instead of a full interval.
void UpdateBonusGems(GameSession& s, float dt) {
  s.m_bonusGemTimer -= dt;
  if (!(s.m_bonusGemTimer < 0.0f)) return;
  bool made = false;
  for (int i = 0; i < s.m_bonusGemsPerInterval; ++i) made = TryBonusGem();
  s.m_bonusGemTimer = made ? s.m_bonusGemInterval + s.m_bonusGemSpread * RandFloat() : 1.0f;
}

}  // namespace

void StartNextChallengeWave() {
  GameSession& s = g_session;
  s.m_challengeWave += 1;
  const int w = s.m_challengeWave;
  s.m_slowKf += 0.05f;
  // Wave 1 asks for (5 + 25) * 200 = 6000 points and wave 10 for 15000; each wave adds 1000.
  s.m_targetScore = (5 * w + 25) * 200;
  if (w < 10) {
    s.m_baseSpeed += 0.08f;
    s.m_colorCount = 4;
    s.m_maxDelta = 0.4f;
  } else if (w < 20) {
    s.m_baseSpeed += 0.06f;
    s.m_colorCount = 5;
    s.m_maxDelta = 0.3f;
  } else {
    s.m_baseSpeed += 0.04f;
    s.m_colorCount = 6;
    s.m_maxDelta = 0.1f;
  }
  s.m_minDelta = -0.1f;
  s.m_norepeat += 1;
  if (s.m_slowKf > 1.0f) s.m_slowKf = 1.0f;
  if (s.m_baseSpeed > 70.0f) s.m_baseSpeed = 70.0f;
  if (s.m_norepeat > 99) s.m_norepeat = 99;
  // Waves 10 and 20 bring in the fifth and sixth colour, so speed and repeat settings drop back to
  // an easier start. This comes after the steps and limits above and overrides them; wave 11 then
  // climbs from 0.5 to a base speed of 0.56.
  if (w == 10 || w == 20) {
    s.m_slowKf = 0.2f;
    s.m_baseSpeed = 0.5f;
    s.m_norepeat = 60;
  }
  // Without this the old score could still meet the new target and start another wave on the next
  // frame.
  s.m_levelScore = 0;
  s.m_fillBarShown = 0.0f;
  s.m_fillBarFull = 0;
  s.m_fillRatio = 0.0f;
}

// Arms the first bonus in the inventory with a full delay, so each call restarts the countdown.
// With no bonus owned, the -1 set at the start remains and UpdateTimedItem stays idle.
void GameApp::ArmTimedItem() {
  GameSession& s = g_session;
  s.m_timedItem = -1;
  const Profile& p = s.m_profile;
  for (int i = 0; i < p.m_inventory.GetSize(); ++i) {
    if (p.m_inventory[i].m_type != IT_BONUS) continue;
    s.m_timedItem = p.m_inventory[i].m_subType;
    s.m_timedItemDelay = kTimedItemDelay;
    s.m_timedItemTime = 0.0f;
    return;
  }
}

// Finds the nearest living gem whose circle of radius 0.12 is hit by the aim line on the floor
// plane, starting 0.3 ahead of the shooter. If gems at distances 4 and 2.5 are both hit, the one
// at 2.5 is kept.
void GameApp::UpdateAimTarget() {
  Shooter& sh = g_shooter;
  const float ahead = 15.0f * 0.02f;
  sh.m_launchPoint = Vec3{sh.m_pos.x + sh.m_aimDir.x * ahead, sh.m_pos.y + sh.m_aimDir.y * ahead,
                          sh.m_pos.z + sh.m_aimDir.z * ahead};
  const float origin[2] = {sh.m_launchPoint.x, sh.m_launchPoint.z};
  float dir[2] = {g_mouseFloorPoint.x - sh.m_pos.x, g_mouseFloorPoint.z - sh.m_pos.z};
  const float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1]);
  // With the mouse exactly on the shooter the length is 0; the direction then stays zero instead
  // of being divided by it.
  if (len > 0.0f) {
    dir[0] /= len;
    dir[1] /= len;
  }
  // In WM_BURNING_EYES the last distance is kept when no gem is hit; other modes go back to 10.
  if (sh.m_mode != WM_BURNING_EYES) sh.m_aimDistance = 10.0f;
  sh.m_pAimedGem = nullptr;
  float best = 10.0f;
  for (Gem& g : g_chain) {
    if (!g.m_alive) continue;
    // Gems on a hidden stretch cannot be aimed at. The range check comes first because a gem's
    // segment may lie outside the path.
    if (g.m_segment >= 0 && g.m_segment < g_levelPath.GetCount() && g_levelPath[g.m_segment].type == PT_HIDDEN)
      continue;
    const float centre[2] = {g.m_pathX, g.m_pathZ};
    if (!RayCircleHit(origin, dir, centre, 0.12f)) continue;
    const float dx = g.m_pathX - origin[0], dz = g.m_pathZ - origin[1];
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d < best) {
      best = d;
      sh.m_aimDistance = d;
      sh.m_pAimedGem = &g;
    }
  }
}

void GameApp::UpdateLevel(float dt) {
  GameSession& s = g_session;
  Engine* e = m_pEngine ? m_pEngine : g_pEngine;
  // The updates below can change the state, so the old one is kept to recognise the frame in which
  // the shop opens.
  const int stateAtStart = s.m_gameState;

  if (s.m_paused) {
    // Darkens to the limit of 0.5 in about 0.42 seconds.
    g_pauseDim += 1.2f * dt;
    if (g_pauseDim > 0.5f) g_pauseDim = 0.5f;
  }
  if (s.m_goalPanelTime > 0.0f) s.m_goalPanelTime -= dt;
  if (e && e->m_pCamera) {
    e->m_pCamera->UpdateFromMouseDevice();
    e->m_pCamera->Update();
  }
  if (g_cameraMotion.m_active) g_cameraMotion.Update(dt);
  // Comes after the camera has moved, so the ray fits this frame's view, and before the shooter
  // turns towards the point.
  UpdateFloorPoint(e, s.m_editorOn);

  if (!s.m_paused) {
    if (s.m_eagleEyeOn) {
      s.m_eagleEyeTime -= dt;
      if (s.m_eagleEyeTime < 0.0f) s.m_eagleEyeOn = 0;
    }
    UpdateDanger(dt);
    UpdateSkinPowers(s, dt, &ActivateBonus);
    UpdateTimedItem(s, dt);
    UpdateLevelEnd(s, dt);
    // The bar grows by 0.9 a second and stops exactly at the real ratio, so it trails a sudden
    // gain without overshooting.
    if (s.m_fillBarShown < s.m_fillRatio) {
      s.m_fillBarShown += 0.9f * dt;
      if (s.m_fillBarShown > s.m_fillRatio) s.m_fillBarShown = s.m_fillRatio;
    }
    // The shown score climbs in steps, at most one each time the clock passes 0.03 seconds, and is
    // held to the real total.
    if (s.m_shownScore < s.m_totalScore) {
      g_scoreCountTimer += dt;
      if (g_scoreCountTimer > 0.03f) {
        g_scoreCountTimer = 0.0f;
        s.m_shownScore = static_cast<int>(s.m_shownScore + 5000.0f * dt);
        if (s.m_shownScore > s.m_totalScore) s.m_shownScore = s.m_totalScore;
      }
    }
    UpdateBonusGems(s, dt);
    g_shooter.Update(dt);
    UpdateFlyingGems(g_flyingGems, dt);
    if (!s.m_editorOn) {
      g_shooter.TurnTowards(g_mouseFloorPoint);
      if (s.m_eagleEyeOn || g_shooter.m_mode == WM_BURNING_EYES) UpdateAimTarget();
    }
    m_arena.Update(dt);
    UpdateChainSpeed(dt);
    if (!s.m_editorOn) g_chainController.Update(dt);
    g_worldEffects.Update(dt);
    g_screenEffects.Update(dt);
    if (e) e->UpdateEmitters3D(dt);
  }

  if (s.m_levelComplete) {
    UpdateLevelCompletePanel(dt);
    g_screenEffects.Update(dt);
  }
  if (e) g_uiManager.Update(dt);
  if (s.m_gateOpening) {
    // The gate takes two seconds to open, as its time runs from 0 to 1 at half speed.
    s.m_gateTime += 0.5f * dt;
    m_arena.SetGateOpening(s.m_gateTime);
    if (s.m_gateTime > 1.0f) s.m_gateOpening = 0;
  }
  if (e) e->UpdateEmitters2D(dt);
  // The frame that opens the shop shows the shop only: drawing the level as
  // well would present it for one frame under the shop.
  if (s.m_gameState == GS_SHOP && stateAtStart != GS_SHOP) {
    RunShopUpdate(dt);
    return;
  }
  RenderLevel();
}
