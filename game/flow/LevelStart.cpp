// The common level start and the skill values it applies: everything of the
// previous level cleared, the creature and the gates reset, the intro rush,
// the level's (or the challenge's) skill values with the difficulty offset,
// the intro lines, the timed power-up, the skin powers, the camera fly-in and
// the saved game.
#include <cmath>

#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/render/Engine.h"
#include "game/app/GameApp.h"
#include "game/app/GameMusic.h"
#include "game/chain/ChainController.h"
#include "game/chain/Gem.h"
#include "game/effects/EffectList.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterLink.h"
#include "game/world/CameraMotion.h"

const FlyInOffset kFlyInOffsets[kFlyInCount] = {
    {30, 10, -2}, {0, 30, -2}, {0, 30, -3}, {0, 60, -3}, {50, 20, -5}, {10, 30, 0}, {30, 40, 1.2f},
};
int g_flyInIndex = 0;

namespace {

// An offset may slow a level down, never stop or reverse its chain: a value
// it would take to zero or below keeps a tenth of the table's value.
float Offset(float value, float change) {
  const float result = value + change;
  if (value > 0.0f && result < value * 0.1f) return value * 0.1f;
  return result;
}

void AddIntroLines(GameSession& s) {
  s.m_introLines = 80;
  s.SetMessageColor(0.5f, 0.99f, 0.5f);
  s.AddMessage(3, 30, "Level %d-%d", s.m_stage, s.m_levelInStage);
  s.AddMessage(4, 40, "Lives %d", s.m_lives);
  s.SetMessageColor(0.6f, 0.6f, 1.0f);
  s.AddMessage(4, 25, "Bonus Goal:");
  const LevelGoals& g = s.m_goals;
  if (g.maxCombo) s.AddMessage(4, 22, "Max Combo: %d", g.maxCombo);
  if (g.numCombos) s.AddMessage(4, 22, "Combos: %d", g.numCombos);
  if (g.maxChain) s.AddMessage(4, 22, "Max Chain: %d", g.maxChain);
  if (g.gapShots) s.AddMessage(4, 22, "Gap Shots: %d", g.gapShots);
  if (g.score) s.AddMessage(4, 22, "Level Score: %d", g.score);
  if (g.time) s.AddMessage(4, 22, "Time: %d", g.time);
  s.SetMessageColor(0.8f, 0.8f, 1.0f);
  s.AddMessage(4, 25, "Award: $1000 + 5 stars");
}

// The level of the worn skin's shop item (1 when the index points nowhere).
int EquippedSkinLevel(const Profile& p) {
  const int i = p.m_equippedIndex;
  if (i < 0 || i >= p.m_inventory.GetSize()) return 1;
  return p.m_inventory[i].m_level;
}

void StartFlyIn(const GameSession& s) {
  if (g_flyInIndex < 0 || g_flyInIndex >= kFlyInCount) g_flyInIndex = 0;
  const FlyInOffset& o = kFlyInOffsets[g_flyInIndex];
  g_flyInIndex = (g_flyInIndex + 1) % kFlyInCount;
  g_cameraMotion.StartFlight(s.m_cameraB + o.azimuth, s.m_cameraA + o.elevation, s.m_cameraC + o.distance,
                             s.m_cameraB, s.m_cameraA, s.m_cameraC, 2.0f);
}

}  // namespace

void GameApp::ClearLevelState() {
  g_shooter.m_projectiles.SetSize(0);
  if (g_pEngine) {
    if (g_pEngine->m_pEmitter3d) g_pEngine->m_pEmitter3d->KillAll();
    if (g_pEngine->m_pEmitter2d) g_pEngine->m_pEmitter2d->KillAll();
  }
  g_worldEffects.Clear();
  g_screenEffects.Clear();
  g_flyingGems.SetSize(0);
  // The creature must not keep aiming at a gem that is gone.
  ForgetAimedGem(nullptr);
  g_chain.clear();
  g_chainController.m_lastColor = 0;
  g_chainController.m_spawnedCount = 0;
  g_session.m_gateOpening = 1;
  g_session.m_gateTime = -1.0f;
}

void GameApp::StartChainRush(float distancePercent, float topSpeed, float rate) {
  GameSession& s = g_session;
  s.m_rushActive = 1;
  s.m_rushDistance = distancePercent;
  s.m_rushTopSpeed = topSpeed;
  s.m_rushRate = rate;
  s.m_speedRamp = 1.0f;
}

void GameApp::ApplyLevelSkill() {
  GameSession& s = g_session;
  int index = s.m_level - 1;
  if (index < 0) index = 0;
  if (index >= kStageLevelCount) index = kStageLevelCount - 1;
  const SkillInfo& k = s.m_skillTable[index];
  s.m_slowStart = static_cast<float>(k.slowStart);
  s.m_slowEnd = static_cast<float>(k.slowEnd);
  s.m_slowKf = k.slowKf * 0.01f;
  s.m_colorCount = k.colors;
  s.m_baseSpeed = k.speed;
  s.m_norepeat = k.norepeat;
  s.m_single = k.single;
  s.m_targetScore = k.score;
  s.m_curDelta = s.m_curDeltaTimer = s.m_curDeltaTimer2 = 0.0f;
  s.m_goalTime = 45 + (k.score - 5000) / 420;
  s.m_maxDelta = k.maxDelta * 0.02f;
  s.m_minDelta = k.minDelta * 0.02f;
  s.m_maxDeltaIncPt = static_cast<float>(k.maxDeltaIncPt);
  s.m_deltaCeiling = 0.0f;
  s.m_deltaCeilingTimer = 0.0f;
  s.m_maxDeltaIncTime = static_cast<float>(k.maxDeltaIncTime);

  const int n = s.m_difficulty;
  s.m_norepeat = static_cast<int>(k.norepeat + 5 * n);
  s.m_baseSpeed = Offset(s.m_baseSpeed, 0.02f * n);
  s.m_slowKf = Offset(s.m_slowKf, 0.05f * n);
}

void GameApp::ApplyChallengeSkill() {
  GameSession& s = g_session;
  s.m_slowStart = 80.0f;
  s.m_slowEnd = 90.0f;
  s.m_slowKf = 0.2f;
  s.m_colorCount = 4;
  s.m_baseSpeed = 0.4f;
  s.m_norepeat = 55;
  s.m_single = 80;
  s.m_targetScore = 5000;
  s.m_curDelta = s.m_curDeltaTimer = s.m_curDeltaTimer2 = 0.0f;
  s.m_maxDelta = 0.14f;
  s.m_minDelta = -0.1f;
  s.m_maxDeltaIncPt = 95.0f;
  s.m_maxDeltaIncTime = 1.0f;
  s.m_deltaCeiling = 0.0f;
  s.m_deltaCeilingTimer = 0.0f;
}

void GameApp::BeginLevel() {
  GameSession& s = g_session;
  ClearLevelState();

  g_shooter.ResetLevelState();
  m_arena.Reset();
  s.StartLevel();

  const float rush = s.m_level >= 0 && s.m_level <= 14 ? static_cast<float>(s.m_level + 30) : 45.0f;
  StartChainRush(rush, 4.0f, 5.0f);

  g_shooter.SetSkin(s.m_profile.m_selectedSkin);
  RunShowGameScreen();

  if (s.m_level > kStageLevelCount || s.m_challengeMode) {
    s.m_challengeMode = 1;
    ApplyChallengeSkill();
    SwitchGameMusic(89);
  } else {
    ApplyLevelSkill();
    SwitchGameMusic(s.m_level % 2 != 0 ? 0 : 89);
    AddIntroLines(s);
  }

  ArmTimedItem();
  s.ApplySkinPowers(s.m_profile.m_selectedSkin, EquippedSkinLevel(s.m_profile));
  StartFlyIn(s);
  RunSaveGame();
}
