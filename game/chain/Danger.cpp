/*
 * Switches the music and runs a warning effect along the track as the chain nears its end.
 * UpdateDanger drives both from percentages and distances that ChainController::Update leaves in
 * g_session, and keeps its own timers and flags there too. Losing or completing the level freezes
 * both parts where they stand.
 */
#include "game/chain/Danger.h"

#include "engine/framework/GameRandom.h"
#include "engine/framework/SoundId.h"
#include "engine/render/Engine.h"
#include "game/app/GameHooks.h"
#include "game/app/GameMusic.h"
#include "game/session/GameSession.h"
#include "game/track/Path.h"

namespace {

bool OddLevel() { return g_session.m_level % 2 != 0; }

void UpdateDangerMusic(GameSession& s) {
  if (s.m_dangerState && s.m_dangerPercent < kDangerOffPercent) {
    if (OddLevel())
      SwitchGameMusic(GameRand() % 2 ? 77 : 78);
    else
      SwitchGameMusic(89);
    s.m_dangerState = 0;
  } else if (!s.m_dangerState && s.m_dangerPercent > kDangerOnPercent) {
    // The state flag makes each switch happen once per crossing; between the two limits neither
    // branch applies.
    SwitchGameMusic(OddLevel() ? 50 : 123);
    s.m_dangerState = 1;
  }
}

void UpdateWarningWalk(GameSession& s, float dt) {
  if (!s.m_warningWalkOn && s.m_progressPercent > 87.0f && s.m_progressPercent <= 100.0f) {
    // The delay runs only while no walk is under way, so it separates the end of one walk from the
    // start of the next.
    s.m_warningTimer -= dt;
    if (s.m_warningTimer <= 0.0f) {
      s.m_warningTimer = 0.45f;
      PlayGameSound(SND_DANGER);
      s.m_warningWalkOn = 1;
      s.m_warningDistance = s.m_frontDistance;
      s.m_warningWalkTimer = 0.0f;
    }
  }
  if (!s.m_warningWalkOn) return;
  s.m_warningWalkTimer += dt;
  if (s.m_warningWalkTimer <= 0.02f) return;
  // The timer returns to zero without carrying a remainder, so a long frame still advances the
  // walk by a single step of 0.12.
  s.m_warningWalkTimer = 0.0f;
  s.m_warningDistance += 0.12f;
  if (s.m_warningDistance > g_levelPath.m_length) {
    s.m_warningWalkOn = 0;
    return;
  }
  float x = 0.0f, z = 0.0f;
  g_levelPath.PositionAt(s.m_warningDistance + 0.12f, &x, &z);
  if (g_pEngine) g_pEngine->m_efCursor = Vec3{x, 0.14f, z};
  RunEffect("EF_Warning");
}

}  // namespace

void UpdateDanger(float dt) {
  GameSession& s = g_session;
  if (s.m_losing || s.m_levelComplete) return;
  UpdateDangerMusic(s);
  UpdateWarningWalk(s, dt);
}
