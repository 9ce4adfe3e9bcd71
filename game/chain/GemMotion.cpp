// Chain gems walking the track: forward and back by distances, the floor
// point, tunnel visibility, heading and glide height that follow from the
// path position, and predictions that leave the gem where it was.
#include <cmath>

#include "engine/framework/Log.h"
#include "engine/framework/SoundId.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/track/Path.h"

namespace {

// Keeps a walk on the segments that exist (a loaded gem may carry any index).
bool ClampSegment(const Path& path, int* segment) {
  const int n = path.GetCount();
  if (n < 2) return false;
  if (*segment < 0) *segment = 0;
  if (*segment > n - 2) *segment = n - 2;
  return true;
}

// The forward walk; true when it ran off the end of the track.
bool WalkForward(const Path& path, float d, int* segment, float* fraction, float* distance) {
  if (!ClampSegment(path, segment)) return false;
  const int n = path.GetCount();
  for (;;) {
    const float len = path[*segment].length;
    const float ahead = (1.0f - *fraction) * len;
    if (d < ahead) {
      *distance += d;
      *fraction += d / len;
      return false;
    }
    *distance += ahead;
    d -= ahead;
    *segment += 1;
    if (*segment >= n - 1) break;
    *fraction = 0.0f;
  }
  *segment -= 1;  // back onto the last segment; the fraction stays
  return true;
}

// The backward walk; true when it ran off the start of the track.
bool WalkBack(const Path& path, float d, int* segment, float* fraction, float* distance) {
  if (!ClampSegment(path, segment)) return false;
  for (;;) {
    const float len = path[*segment].length;
    const float behind = *fraction * len;
    if (d < behind) {
      *distance -= d;
      *fraction -= d / len;
      return false;
    }
    *distance -= behind;
    d -= behind;
    *segment -= 1;
    if (*segment < 0) break;
    *fraction = 1.0f;
  }
  *segment = 0;
  return true;
}

}  // namespace

void Gem::Advance(const Path& path, float d) {
  if (!m_alive) return;
  if (!WalkForward(path, d, &m_segment, &m_fraction, &m_distance)) return;
  m_alive = 0;
  if (!g_session.m_losing) {
    PlayGameSound(SND_LOSE_FALLING);
    g_log.Printf("LOSE FALLING \n");
    g_session.m_losing = 1;
  }
}

void Gem::Retreat(const Path& path, float d) {
  if (WalkBack(path, d, &m_segment, &m_fraction, &m_distance)) m_alive = 0;
}

void Gem::AdvanceQuiet(const Path& path, float d) { WalkForward(path, d, &m_segment, &m_fraction, &m_distance); }

void Gem::RetreatQuiet(const Path& path, float d) { WalkBack(path, d, &m_segment, &m_fraction, &m_distance); }

void Gem::Move(const Path& path, float d) {
  if (d > 0.0f)
    Advance(path, d);
  else
    Retreat(path, -d);
  UpdateFromPath(path);
}

void Gem::MoveAlongPath(float dt) {
  if (m_alive) Move(g_levelPath, g_session.m_chainSpeed * dt);
}

void Gem::UpdateFromPath(const Path& path) {
  const int n = path.GetCount();
  if (n < 2 || m_segment < 0 || m_segment > n - 2) return;
  const PathPoint& p = path[m_segment];
  const PathPoint& next = path[m_segment + 1];
  m_pathX = p.x + p.dirX * p.length * m_fraction;
  m_pathZ = p.z + p.dirZ * p.length * m_fraction;

  switch (p.type) {
    case PT_HIDDEN:
      m_hidden = 1;
      m_fading = 0;
      break;
    case PT_TUNNEL_EXIT:
      m_hidden = 0;
      m_fading = 1;
      m_alpha = m_fraction;
      break;
    case PT_TUNNEL_ENTRY:
      m_hidden = 0;
      m_fading = 1;
      m_alpha = 1.0f - m_fraction;
      break;
    default:
      m_hidden = 0;
      m_fading = 0;
      break;
  }
  if (m_segment == 1) {  // gems fade in on the first segment
    m_hidden = 0;
    m_fading = 1;
    m_alpha = m_fraction;
  }
  if (m_segment >= n - 2) return;  // the hole: the drawing takes over

  // Folded at 90 degrees (not 180): a turn of 120 runs as -240.
  float turn = next.angle - p.angle;
  if (turn > 90.0f)
    turn -= 360.0f;
  else if (turn < -90.0f)
    turn += 360.0f;
  m_rot.y = turn * m_fraction + p.angle + m_yawOffset;
  m_targetHeight = p.height + (next.height - p.height) * m_fraction;
}

void Gem::SavePosition() {
  m_savedX = m_pathX;
  m_savedZ = m_pathZ;
  m_savedSegment = m_segment;
  m_savedFraction = m_fraction;
  m_savedDistance = m_distance;
}

void Gem::RestorePosition() {
  m_pathX = m_savedX;
  m_pathZ = m_savedZ;
  m_segment = m_savedSegment;
  m_fraction = m_savedFraction;
  m_distance = m_savedDistance;
}

void Gem::PredictPosition(float* x, float* z, const Path& path, float d) {
  SavePosition();
  if (d <= 0.0f)
    RetreatQuiet(path, -d);
  else
    AdvanceQuiet(path, d);
  const int n = path.GetCount();
  if (n >= 2 && m_segment >= 0 && m_segment <= n - 2) {
    const PathPoint& p = path[m_segment];
    *x = p.x + p.dirX * p.length * m_fraction;
    *z = p.z + p.dirZ * p.length * m_fraction;
  } else {
    *x = m_pathX;
    *z = m_pathZ;
  }
  RestorePosition();
}
