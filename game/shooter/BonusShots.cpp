// The bonus-shot stack: a new weapon is used first, and the older one comes
// back when it is spent.
#include "engine/render/Engine.h"
#include "game/chain/BonusKind.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"

namespace {
const int kLastHintLevel = 10;
}

void Shooter::AddBonusShots(int bonus, int shots) {
  if (m_bonusStackCount > 0 && m_bonusStack[m_bonusStackCount - 1].bonus == bonus) {
    int& top = m_bonusStack[m_bonusStackCount - 1].shots;
    // Stacking never wraps, however long a run goes on.
    top = top > kMaxBonusShots - shots ? kMaxBonusShots : top + shots;
    return;
  }
  // A full stack: the new weapon takes the top entry's place.
  if (m_bonusStackCount >= kBonusStackSize) m_bonusStackCount = kBonusStackSize - 1;
  if (m_bonusStackCount < 0) m_bonusStackCount = 0;
  m_bonusStack[m_bonusStackCount].bonus = bonus;
  m_bonusStack[m_bonusStackCount].shots = shots;
  ++m_bonusStackCount;
  SetModeForBonus(bonus);
  if (bonus == BK_ROCK_GUN) m_rockGunFade = 0.7f;

  if (g_session.m_level <= kLastHintLevel) {
    m_hintTimer = 3.0f;
    m_hintOn = 1;
    if (g_pEngine) {
      g_pEngine->m_efCursor2d[0] = 50.0f;
      g_pEngine->m_efCursor2d[1] = 550.0f;
    }
    RunEffect("EF_Fireworks_2d");
  }
}

void Shooter::ConsumeBonusShot() {
  if (m_bonusStackCount <= 0) {
    m_mode = WM_NORMAL;
    return;
  }
  BonusShots& top = m_bonusStack[m_bonusStackCount - 1];
  top.shots -= 1;
  if (top.shots > 0) return;
  --m_bonusStackCount;
  if (m_bonusStackCount > 0)
    SetModeForBonus(m_bonusStack[m_bonusStackCount - 1].bonus);
  else
    m_mode = WM_NORMAL;
}

void Shooter::SetModeForBonus(int bonus) {
  switch (bonus) {
    case BK_FIREBALL:
      m_mode = WM_FIREBALL;
      break;
    case BK_ICE_BLAST:
      m_mode = WM_ICE;
      break;
    case BK_BURNING_EYES:
      m_mode = WM_BURNING_EYES;
      break;
    case BK_ROCK_GUN:
      m_mode = WM_ROCK_GUN;
      break;
    case BK_RAINBOW_GEMS:
      m_mode = WM_RAINBOW;
      break;
    default:
      break;  // other kinds leave the mode as it is
  }
}
