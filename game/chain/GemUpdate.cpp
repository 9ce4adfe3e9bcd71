// The per-frame life of a gem: rainbow flicker, glint, bonus timer and
// blinking, the drop after lost layers, pulling, rolling back and height
// gliding; and the layer and bonus changes the chain makes to it.
#include <cmath>

#include "engine/framework/GameRandom.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/Engine.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/GemColors.h"
#include "game/chain/GemResources.h"
#include "game/track/Path.h"

namespace {
const int kCountedColors = 10;  // entries of GameSession::m_colorGemCount
}

void Gem::Update(float dt) {
  if (!m_alive) return;

  if (m_rainbow) {
    m_red[0] = (RandFloat() + 1.0f) * 0.5f;
    m_green[0] = (RandFloat() + 1.0f) * 0.5f;
    m_blue[0] = (RandFloat() + 1.0f) * 0.5f;
  }
  if (m_flying) {
    UpdateFlying(dt);
    return;
  }

  m_time += dt;
  m_sparkle.Update(dt);

  if (m_bonus != BK_NONE) {
    m_bonusFxTimer -= dt;
    if (m_bonusFxTimer < 0.0f) {
      m_bonusFxTimer = 0.05f;
      if (g_pEngine) g_pEngine->m_efCursor = m_pos;
      RunEffect("EF_BonusGem");
    }
    m_bonusTime -= dt;
    if (!m_blinking && m_bonusTime < 3.0f) {
      m_blinking = 1;
      m_blinkPhase = 0.0f;
      m_blinkOn = m_blinkOff = 0.07f;
      m_blinkTime = 4.0f;
    }
    if (m_blinking) {
      m_blinkTime -= dt;
      if (m_blinkTime > 0.0f) {
        m_blinkPhase += dt;
        if (!m_iconVisible && m_blinkPhase >= m_blinkOff) {
          m_iconVisible = 1;
          m_blinkPhase = 0.0f;
        } else if (m_iconVisible && m_blinkPhase >= m_blinkOn) {
          m_iconVisible = 0;
          m_blinkPhase = 0.0f;
        }
      } else {
        m_blinking = 0;
        m_iconVisible = 1;
      }
    }
    if (m_bonusTime < 0.0f) {
      m_bonus = BK_NONE;
      g_session.m_bonusGemsAlive -= 1;
    }
  }

  // The creature offers only colours on the chain; a colour index past the
  // counted ones (a loaded gem) is simply not counted.
  if (m_colors[0] >= 0 && m_colors[0] < kCountedColors) g_session.m_colorGemCount[m_colors[0]] += 1;
  g_session.m_chainGemCount += 1;

  if (m_bumping) {
    m_bumpSpeed += 3.6f * dt;
    m_bumpOffset -= m_bumpSpeed * dt;
    if (m_bumpOffset <= 0.0f) {
      m_bumping = 0;
      m_bumpOffset = 0.0f;
    }
  }
  if (m_pulling) m_pullSpeed += 4.2f * dt;
  if (m_rollingBack) {
    Move(g_levelPath, -dt * m_rollbackSpeed);
    m_rollbackSpeed -= 4.6f * dt;
    if (m_rollbackSpeed <= 0.0f) m_rollingBack = 0;
  }

  if (m_height < m_targetHeight - 0.002f) {
    m_height += 0.38f * dt;
    if (m_height > m_targetHeight) m_height = m_targetHeight;
  } else if (m_height > m_targetHeight + 0.002f) {
    m_height -= 0.38f * dt;
    if (m_height < m_targetHeight) m_height = m_targetHeight;
  }
  m_pulse = (std::cos(9.0f * m_time) + 1.0f) * 0.5f;
}

void Gem::CountTopRun(int* count) {
  if (m_layers <= 1) return;
  const int layers = m_layers > kGemMaxLayers ? kGemMaxLayers : m_layers;
  for (int i = 1; i < layers && m_colors[i] == m_colors[0]; ++i) {
    m_matched += 1;
    *count += 1;
  }
}

void Gem::PopTopLayers() {
  int k = m_matched;
  if (k < 0) k = 0;
  if (k > m_layers) k = m_layers;
  m_bumping = 1;
  m_bumpSpeed = -0.1f;  // rises a little first, then falls into place
  m_bumpOffset = static_cast<float>(k) * g_gemTopHeight;
  for (int i = 0; i + k < m_layers && i + k < kGemMaxLayers; ++i) {
    m_colors[i] = m_colors[i + k];
    m_red[i] = m_red[i + k];
    m_green[i] = m_green[i + k];
    m_blue[i] = m_blue[i + k];
  }
  m_layers -= k;
  m_matched = 0;
}

void Gem::StartPull() {
  m_pulling = 1;
  m_pullSpeed = 0.4f;
}

void Gem::StartRollback(float speed) {
  if (m_rollingBack) {
    if (speed > m_rollbackSpeed) m_rollbackSpeed = speed;
    return;
  }
  m_rollingBack = 1;
  m_rollbackSpeed = speed;
}

void Gem::MakeBonus() {
  m_bonus = GameRand() % kGemBonusKinds;
  if (m_bonus == BK_EAGLE_EYE && g_session.m_eagleEyeOn) m_bonus = BK_FIREBALL;
  m_bonusTime = 25.0f;
  // A new bonus gem blinks fast for a second before its icon shows steadily.
  m_blinking = 1;
  m_iconVisible = 0;
  m_blinkPhase = 0.0f;
  m_blinkOn = m_blinkOff = 0.05f;
  m_blinkTime = 1.0f;
}
