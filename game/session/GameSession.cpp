/*
 * Keeps the score, stage and goal state of the running game in one global object. Matches are
 * priced by AddMatchScore, which passes the points to AddScore; that updates the totals, extra
 * lives and fill ratio and fires the full-bar reward. StartLevel clears the per-level part and
 * derives the stage from m_level, so m_level must be set first. Effects and sounds go out through
 * calls, while weapon reset and message text use hooks that may be null.
 */
#include "game/session/GameSession.h"

#include <cstdarg>
#include <cstdio>

#include "engine/framework/GameRandom.h"
#include "engine/fx/RandFloat.h"
#include "engine/framework/SoundId.h"
#include "engine/render/Engine.h"
#include "game/app/GameHooks.h"

GameSession g_session;

namespace {
// The difference between neighbours is a stage's level count, so this table must agree with
// g_stageLevelCounts. The last entry, 106, is one past the final stage level.
const int kStageFirstLevels[16] = {1, 6, 11, 16, 22, 28, 34, 41, 48, 55, 63, 71, 79, 88, 97, 106};
}

// Everything not set here is zero: the object has static storage.
GameSession::GameSession() {
  m_arenaOuterRadius = 10.0f;
  m_slowMotion = 0;
  m_colorCount = 7;
  m_baseSpeed = 0.6f;
  m_level = 1;
  m_editorOn = 0;
  m_freezeChain = 0;
  m_shotInserting = 0;
  m_reserved1 = 1;
  m_gemBobbing = 0;
  m_editorShowRoad = 0;
  m_pullBackPending = 0;
  m_keyPaused = 0;
  m_editorMode = 1;
  m_arenaTexture = m_roadTexture = m_reserved3 = m_reserved4 = 0;
  m_playerX = m_playerZ = 0.0f;
  m_gemShine = 0.7f;
  m_gemLightY = 0.0f;
  m_stage = 1;
  m_lastShotX = m_lastShotZ = m_lastHitX = m_lastHitZ = 0.0f;
  for (int i = 0; i < 16; ++i) m_stageFirstLevel[i] = kStageFirstLevels[i];
}

GameSession::~GameSession() {}

// Challenge points do not count towards extra lives. Otherwise the remainder carries over: 399000
// plus 2500 gives one life and leaves 1500.
void GameSession::AddScore(int points) {
  m_levelScore += points;
  m_totalScore += points;
  if (!m_challengeMode) {
    m_extraLifeScore += points;
    if (m_extraLifeScore >= kExtraLifePoints) {
      m_lives += 1;
      m_extraLifeScore -= kExtraLifePoints;
    }
  }
  // A level without a target counts as full (no 0 / 0).
  m_fillRatio = m_targetScore > 0 ? static_cast<float>(m_levelScore) / static_cast<float>(m_targetScore)
                                  : 1.0f;
  // m_fillBarFull makes this happen once per level, until StartLevel clears it. With a target of 0
  // the first score already triggers it.
  if (!m_fillBarFull && m_levelScore >= m_targetScore) {
    for (int x = 320; x <= 480; x += 20) {
      if (g_pEngine) {
        // The 2D effect cursor must be set before each RunEffect, giving nine flashes along the
        // bar from x = 320 to 480.
        g_pEngine->m_efCursor2d[0] = static_cast<float>(x);
        g_pEngine->m_efCursor2d[1] = 10.0f;
      }
      RunEffect("EF_FillbarFlash_2d");
    }
    PlayGameSound(SND_FILLBAR);
    m_fillBarFull = 1;
    if (m_progressPercent > 50.0f) {
      m_rollbackOn = 1;
      m_rollbackTime = 4.0f;
      m_speedRamp = 0.0f;
      PlayGameSound(SND_ROLLBACK);
    }
  }
  if (m_fillRatio > 1.0f) m_fillRatio = 1.0f;
}

// Returns the points actually added, bonuses included. Four gems at chain 5 give 30 * 9 + 50 =
// 320, one combo makes it 620, and a m_curDelta of 0.25 adds a quarter, for 775. The integer
// divisions round down.
int GameSession::AddMatchScore(int gems, int gapBonus) {
  int p = 30 * gems;
  if (m_chainCount >= 5) p = 30 * (gems + m_chainCount) + 50;
  if (m_comboCount > 0) p += 300 * m_comboCount;
  p += gapBonus;
  // The thresholds are the single-precision values just below 0.3, 0.2, 0.1.
  if (m_curDelta > 0.29999998f)
    p += p / 2;
  else if (m_curDelta > 0.19999999f)
    p += p / 4;
  else if (m_curDelta > 0.099999994f)
    p += p / 8;
  AddScore(p);
  return p;
}

int GapShotBonus(float gapLength) {
  // Multiples of the gem spacing, computed in single precision.
  const float spacing = 0.24f;
  const float w12 = 12.0f * spacing, w10 = 10.0f * spacing, w8 = 8.0f * spacing;
  const float w6 = 6.0f * spacing, w4 = 4.0f * spacing;
  // The tests must run from widest to narrowest, as the first match wins. A gap of 1.5 fails 1.92
  // but passes 1.44, so it earns 2000.
  if (gapLength > w12) return 300;
  if (gapLength > w10) return 500;
  if (gapLength > w8) return 1000;
  if (gapLength > w6) return 2000;
  if (gapLength > w4) return 3000;
  if (gapLength > 0.504f) return 4000;
  return 5000;
}

// Must run before StartLevel, which copies m_totalScore into the shown score.
void GameSession::ResetLevelCounters() {
  m_lives = m_profile.m_initialLives;
  m_totalScore = 0;
  m_extraLifeScore = 0;
  for (int& stat : m_gameStats) stat = 0;
  m_difficulty = 0;
}

// Finds the last stage whose first level is not above the given level. Level 20 passes 16 but not
// 22, so it is stage 4, level 5. The search stops at stage 15, so level 106 comes out as 15-10.
void GameSession::StageOfLevel(int level, int* stage, int* levelInStage) const {
  int s = 1;
  while (s < 15 && m_stageFirstLevel[s] <= level) ++s;
  *stage = s;
  *levelInStage = level - m_stageFirstLevel[s - 1] + 1;
}

void GameSession::StartLevel() {
  m_losing = 0;
  m_chainSpeed = m_baseSpeed;
  m_rushActive = 0;
  m_halted = 0;
  m_speedRamp = 1.1f;
  m_haltTime = 0.0f;
  m_reserved2 = 0.0f;
  m_fillBarShown = 0.0f;
  m_fillRatio = 0.0f;
  m_paused = 0;

  // 1 means no chain yet; Draw2D subtracts it again.
  m_chainCount = 1;
  m_comboCount = 0;

  m_bonusGemTimer = 30.0f + 5.0f * RandFloat();

  m_bonusGemsAlive = 0;
  m_rollbackOn = 0;
  m_stopOn = 0;
  m_levelScore = 0;
  m_levelComplete = 0;
  m_levelCompleteTime = 0.0f;

  StageOfLevel(m_level, &m_stage, &m_levelInStage);

  m_lastShotX = m_lastShotZ = m_lastHitX = m_lastHitZ = 0.0f;
  m_levelTime = 0.0f;
  m_goalTime = 30;
  m_levelCombos = m_levelGapShots = m_levelMaxCombo = m_levelMaxChain = 0;
  m_shownScore = m_totalScore;

  m_goalPanelTime = -1.0f;
  m_eagleEyeOn = 0;
  if (g_pfnResetWeaponMode) g_pfnResetWeaponMode();
  m_fillBarFull = 0;
  m_gameOver = 0;
  m_completionWalk = 0;
  m_dangerState = 0;
  m_warningTimer = 0.0f;
  m_warningWalkOn = 0;
  m_maxDangerPercent = 0.0f;
  m_dangerTime = 0.0f;
  m_adaptiveSum = 0.0f;
  m_adaptiveTimer = 0.0f;
  m_lifeLostShown = 0;
}

int GameSession::GoalsReached() const {
  const LevelGoals& g = m_goals;
  if (m_levelMaxCombo < g.maxCombo || m_levelCombos < g.numCombos || m_levelMaxChain < g.maxChain ||
      m_levelGapShots < g.gapShots || m_levelScore < g.score)
    return 0;
  // Time is an upper limit, so 0 has to be handled apart as no limit. The other goals are
  // minimums, which a counter at 0 meets when the goal is 0.
  if (g.time == 0) return 1;
  return m_levelTime <= static_cast<float>(g.time) ? 1 : 0;
}

void GameSession::SetMessageColor(float r, float g, float b) {
  m_messageColor[0] = r;
  m_messageColor[1] = g;
  m_messageColor[2] = b;
}

// Text beyond 127 characters is cut off. m_introLines holds the y of the next line and grows by
// lineStep, even without a hook, so successive calls stack downwards. A line at y = 100 starts at
// x = -430.
void GameSession::AddMessage(int font, int lineStep, const char* format, ...) {
  if (!format) return;
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);

  MessageLineDesc line;
  line.text = text;
  line.y = static_cast<float>(m_introLines);
  line.startX = -30.0f - 4.0f * line.y;  // lower lines start further left
  line.speedX = 800.0f;
  line.targetX = 50.0f;
  line.color[0] = m_messageColor[0];
  line.color[1] = m_messageColor[1];
  line.color[2] = m_messageColor[2];
  line.color[3] = 1.0f;
  line.font = font;
  line.life = 7.0f;
  if (g_pfnAddMessageText) g_pfnAddMessageText(line);
  m_introLines += lineStep;
}
