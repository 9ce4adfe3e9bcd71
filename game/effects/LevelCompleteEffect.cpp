/*
 * Advances a distance along the level's path, running a script effect and saving up points at each
 * step, then pays the whole sum into the session's score with one pop-up.
 */
#include "game/effects/LevelCompleteEffect.h"

#include "engine/render/Engine.h"
#include "game/chain/ChainController.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"

LevelCompleteEffect::LevelCompleteEffect(float startDistance, float endDistance, float speed, float stepLength)
    : m_distance(startDistance),
      m_endDistance(endDistance),
      m_speed(speed),
      m_stepAcc(0.0f),
      m_stepLength(stepLength),
      m_points(0.0f) {}

void LevelCompleteEffect::Update(float dt) {
  if (!m_alive) return;
  const float s = dt * m_speed;
  m_distance += s;
  // Tested before the step below, so the update that passes the end earns no more points.
  if (m_distance > m_endDistance) {
    const int points = static_cast<int>(m_points);
    g_session.AddScore(points);
    const Vec3 at = g_pEngine ? g_pEngine->m_efCursor : Vec3{0, 0, 0};
    AddScorePopup(at, points, 0.5f, 1.0f, 0.5f);
    m_alive = 0;
    return;
  }
  m_stepAcc += s;
  // At most one step is made per update. With a step of 0.5 and 0.2 travelled per update, every
  // third update steps, 0.6 apart.
  if (m_stepAcc >= m_stepLength) {
    m_stepAcc = 0.0f;  // the rest of this frame's distance is not carried
    m_points += 300.0f;
    float x = 0.0f, z = 0.0f;
    g_levelPath.PositionAt(m_distance, &x, &z);
    if (g_pEngine) g_pEngine->m_efCursor = Vec3{x, 0.1f, z};
    RunEffect("EF_LevelComplete");
  }
}
