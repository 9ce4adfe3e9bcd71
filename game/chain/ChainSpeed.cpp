#include "game/chain/ChainSpeed.h"

#include <algorithm>

#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/Losing.h"

namespace {

// A sum this small would all but stop the chain; the term then lifts it to
// a full unit instead.
const float kStallSpeed = 0.02f;
const float kStallLift = 1.0f;

void UpdateAdaptiveTerm(GameSession& s, float dt) {
  const float p = s.m_progressPercent;

  s.m_adaptiveTimer -= dt;
  if (s.m_adaptiveTimer < 0.0f) {
    s.m_adaptiveTimer = 1.0f;
    if (s.m_deltaCeiling >= 0.02f || s.m_deltaCeiling <= -0.02f) s.m_adaptiveSum += s.m_curDelta / s.m_deltaCeiling;
  }

  if (p < s.m_maxDeltaIncPt) {
    s.m_deltaCeilingTimer += dt;
    if (s.m_deltaCeilingTimer > s.m_maxDeltaIncTime) {
      s.m_deltaCeilingTimer = 0.0f;
      s.m_deltaCeiling = std::min(s.m_deltaCeiling + 0.02f, s.m_maxDelta);
    }
  }

  const float base = s.m_speedFactor * s.m_baseSpeed;
  if (p < 60.0f) {
    s.m_curDeltaTimer2 += dt;
    s.m_curDeltaTimer = 0.0f;
    if (s.m_curDeltaTimer2 > 2.0f) {
      s.m_curDeltaTimer2 = 0.0f;
      s.m_curDelta = std::min(s.m_curDelta + 0.04f, s.m_deltaCeiling);
    }
  } else {
    s.m_curDeltaTimer += dt;
    s.m_curDeltaTimer2 = 0.0f;
    if (s.m_curDeltaTimer > 2.0f) {
      s.m_curDeltaTimer = 0.0f;
      s.m_curDelta = std::max(s.m_curDelta - 0.04f, s.m_minDelta);
    }
    // A chain ahead and slowed to a crawl jumps to a full unit: the
    // game's own surprise, kept as it plays.
    if (base + s.m_curDelta <= kStallSpeed) s.m_curDelta = kStallLift - base;
  }
}

}  // namespace

void UpdateChainSpeed(float dt) {
  GameSession& s = g_session;
  UpdateAdaptiveTerm(s, dt);

  if (s.m_losing) {
    s.m_chainSpeed = std::min(s.m_chainSpeed + 2.0f * dt, 10.0f);
    if (g_chain.empty()) EndLostLevel();
    return;
  }

  if (s.m_stopOn) {
    s.m_stopTime -= dt;
    if (s.m_stopTime < 0.0f) {
      s.m_stopOn = 0;
      s.m_speedRamp = 0.0f;
    }
    s.m_chainSpeed = 0.02f;
    return;
  }

  if (s.m_rollbackOn) {
    if (s.m_chainSpeed > -0.9999f) s.m_chainSpeed = std::max(s.m_chainSpeed - 2.0f * dt, -1.0f);
    s.m_rollbackTime -= dt;
    const float t = s.m_rollbackTime;
    if (t > 0.0f && t < 1.0f) s.m_chainSpeed *= t;  // the backward roll dies away
    if (t < 0.0f) {
      s.m_rollbackOn = 0;
      s.m_halted = 1;
      s.m_haltTime += 0.5f;
      s.m_speedRamp = 0.0f;
    }
    return;
  }

  if (s.m_halted) {
    s.m_haltTime -= dt;
    if (s.m_haltTime >= 0.0f) {
      s.m_chainSpeed = 0.0f;
      return;
    }
    s.m_halted = 0;
    s.m_haltTime = 0.0f;
  }

  const float p = s.m_progressPercent;
  const float f = s.m_speedFactor, b = s.m_baseSpeed;
  if (s.m_rushActive) {
    const float top = s.m_rushTopSpeed;
    if (p >= s.m_rushDistance) {
      s.m_rushActive = 0;
      s.m_chainSpeed = f * b;
    } else if (p >= s.m_rushDistance - 10.0f) {
      s.m_chainSpeed = top - (top - f * b) * (p - (s.m_rushDistance - 10.0f)) / 10.0f;
    } else if (s.m_chainSpeed < top) {
      s.m_chainSpeed = std::min(s.m_chainSpeed + s.m_rushRate * dt, top);
    }
  } else {
    const float s0 = s.m_slowStart, s1 = s.m_slowEnd, k = s.m_slowKf;
    if (p >= s1) {
      s.m_chainSpeed = f * b * k;
    } else if (p >= s0) {
      // The first term carries no factor and the second carries it twice,
      // as the game always played: with a factor below 1 the zone steps at
      // its edges.
      const float r = (p - s0) / (s1 - s0);
      s.m_chainSpeed = b - r * (1.0f - k) * f * f * b;
    } else if (s.m_chainGemCount < kLateRushGems && p < 10.0f) {
      s.m_rushActive = 1;
      s.m_rushDistance = 30.0f;
      s.m_rushTopSpeed = 1.8f;
      s.m_rushRate = 1.0f;
      s.m_speedRamp = 1.0f;
      return;
    } else {
      s.m_chainSpeed = f * b + s.m_curDelta;
    }
  }

  if (s.m_speedRamp < 1.0f) {
    s.m_chainSpeed *= s.m_speedRamp;
    s.m_speedRamp += 1.2f * dt;
  }
}
