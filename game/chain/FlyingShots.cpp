// Shots in flight: a straight line until the shot leaves the arena or
// touches the chain, counting the gaps it passes; on contact it becomes a new
// chain gem beside the gem it touched.
#include "game/chain/FlyingShots.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/framework/HitTests.h"
#include "engine/framework/SoundId.h"
#include "engine/render/Engine.h"
#include "game/chain/ChainController.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/GemColors.h"
#include "game/chain/GemResources.h"
#include "game/track/Path.h"

namespace {
const float kShotRadius = 0.108f;
const float kChainGemRadius = 0.12f;
const float kGapShotRadius = 0.12f;
const float kGapPointRadius = 0.012f;

// Index into the arena's 360 radii for a floor point.
int ArenaAngle(float x, float z) {
  // Turns the direction from the arena's centre into whole degrees. For x 0 and z -1 the arc
  // tangent gives -180, plus 90 is -90, and the wrap below makes it 270.
  int a = static_cast<int>(std::floor(std::atan2(-x, z) * 57.29578f + 90.0f));
  a %= 360;
  if (a < 0) a += 360;
  return a;
}

// Gems on hidden track points cannot be hit, so shots fly over them. A segment outside the path
// counts as not hidden.
bool OnHiddenPoint(const Gem& g) {
  const int n = g_levelPath.GetCount();
  return g.m_segment >= 0 && g.m_segment < n && g_levelPath[g.m_segment].type == PT_HIDDEN;
}
}  // namespace

bool Gem::HasTouchedGap(int index) const {
  if (index < 0) return false;
  // The count is clamped to the array's size before it is used as a loop limit.
  const int n = std::min(std::max(m_touchedCount, 0), kGemMaxTouchedGaps);
  for (int k = 0; k < n; ++k)
    if (m_touchedGaps[k] == static_cast<unsigned char>(index)) return true;
  return false;
}

void Gem::AddTouchedGap(int index) {
  if (m_touchedCount < 0 || m_touchedCount >= kGemMaxTouchedGaps) return;
  m_touchedGaps[m_touchedCount++] = static_cast<unsigned char>(index);
}

void Gem::RemoveTouchedGap(int index) {
  // Gems without a gap on one side carry -1 there, and callers pass that value straight in.
  if (index < 0) return;
  const int n = std::min(std::max(m_touchedCount, 0), kGemMaxTouchedGaps);
  for (int k = 0; k < n; ++k) {
    if (m_touchedGaps[k] != static_cast<unsigned char>(index)) continue;
    for (int j = k; j + 1 < n; ++j) m_touchedGaps[j] = m_touchedGaps[j + 1];
    m_touchedCount = n - 1;
    // The number of passed gaps falls together with the list entry, so a gap taken back no longer
    // earns a bonus.
    if (m_gapsPassed > 0) m_gapsPassed -= 1;
    return;
  }
}

// Reports at most one new gap per call. Once a gap is listed as touched its other points are
// skipped, so a gap covered by many points counts once. The length is written only when 1 is
// returned.
int Gem::HitGapPoint(float* gapLength, const float move[2]) {
  const ChainController& c = g_chainController;
  const float pos[2] = {m_pathX, m_pathZ};
  for (int i = 0; i < c.m_gapPoints.GetSize(); ++i) {
    const GapPoint& p = c.m_gapPoints[i];
    if (HasTouchedGap(p.gap)) continue;
    const float at[2] = {p.x, p.z};
    float allowed[2];
    if (!SweptCircleHit(pos, kGapShotRadius, at, kGapPointRadius, move, allowed)) continue;
    AddTouchedGap(p.gap);
    *gapLength = p.gap >= 0 && p.gap < c.m_gaps.GetSize() ? c.m_gaps[p.gap].length : 0.0f;
    return 1;
  }
  return 0;
}

// Order matters here: leaving the arena is tested first, then gaps, then contact with the chain,
// and only a shot that met nothing moves the full step. A gap crossed in the same frame as the hit
// therefore still counts.
void Gem::UpdateFlying(float dt) {
  GameSession& s = g_session;
  const float move[2] = {dt * m_velocity.x, dt * m_velocity.z};
  m_pathX = m_pos.x;
  m_pathZ = m_pos.z;
  const float x = m_pathX, z = m_pathZ;

  // Beyond the arena the shot dies, with a burst while it is still in sight.
  const float r = std::sqrt(x * x + z * z);
  if (r > s.m_arenaRadius[ArenaAngle(x, z)]) {
    if (r < s.m_arenaOuterRadius - 1.0f) {
      if (g_pEngine) g_pEngine->m_efCursor = Vec3{x, m_pos.y + g_gemTopHeight + 0.02f, z};
      const int c = m_colors[0] >= 0 && m_colors[0] < kGemColorRows ? m_colors[0] : 0;
      RunEffect3("EF_BallExplosion", g_gemColors[c][0], g_gemColors[c][1], g_gemColors[c][2]);
    }
    m_alive = 0;
    // A shot that leaves the arena ends the chain of matches, just as a shot without a match does
    // in CheckMatch.
    s.m_levelMaxChain = std::max(s.m_levelMaxChain, s.m_chainCount - 1);
    s.m_chainCount = 1;
    return;
  }

  float gapLength = 0.0f;
  if (HitGapPoint(&gapLength, move)) {
    m_gapsPassed += 1;
    m_gapLength = gapLength;
  }

  const float pos[2] = {m_pathX, m_pathZ};
  // Gems are tested from the front of the chain, and the first one touched takes the shot even if
  // a later one is touched too.
  for (ChainIter it = g_chain.begin(); it != g_chain.end(); ++it) {
    Gem& g = *it;
    if (!g.m_alive || OnHiddenPoint(g)) continue;
    const float at[2] = {g.m_pathX, g.m_pathZ};
    float allowed[2];
    if (!SweptCircleHit(pos, kShotRadius, at, kChainGemRadius, move, allowed)) continue;

    PlayGameSound(SND_COLLIDE_FLY);
    // The shot advances only by the part of its step that the hit test allows, so the new gem
    // starts at the point of contact.
    m_pos.x += allowed[0];
    m_pos.z += allowed[1];
    m_velocity = Vec3{0, 0, 0};
    // The shot itself ends here; a separate gem takes over its colour, rainbow flag and gap data
    // and enters the chain.
    m_alive = 0;
    m_pathX = m_pos.x;
    m_pathZ = m_pos.z;
    s.m_lastHitX = m_pos.x;
    s.m_lastHitZ = m_pos.z;

    Gem n;
    n.Init();
    n.m_colors[0] = m_colors[0];
    n.SetLayerColor(0);
    n.m_pos = m_pos;
    n.m_height = m_pos.y;
    n.m_insertX = m_pos.x;
    n.m_insertZ = m_pos.z;
    n.m_inserting = 1;
    n.m_rainbow = m_rainbow;
    n.m_segment = g.m_segment;
    n.m_fraction = g.m_fraction;
    n.m_distance = g.m_distance;
    n.m_pathX = g.m_pathX;
    n.m_pathZ = g.m_pathZ;
    n.m_gapLength = m_gapLength;
    // These values start the slide in UpdateInsertion: no spacing yet, -1 for a distance still to
    // be measured and 100 for a direction still to be chosen.
    n.m_spacing = 0.0f;
    n.m_insertDist = -1.0f;
    n.m_insertDir = 100;
    n.m_insertReserve = 1.8f;
    s.m_shotInserting = 1;

    // A gap beside the gem that was hit is no gap shot.
    if (m_gapsPassed > 0 && (g.m_gapBehind != -1 || g.m_gapAhead != -1)) {
      RemoveTouchedGap(g.m_gapBehind);
      RemoveTouchedGap(g.m_gapAhead);
    }
    n.m_gapsPassed = m_gapsPassed;
    // A shot that lands in a rolling part must roll at the same speed, or it would fall out of
    // step with its neighbours.
    if (g.m_rollingBack) {
      n.m_rollingBack = 1;
      n.m_rollbackSpeed = g.m_rollbackSpeed;
    }

    // Level with or ahead of the gem along the track: in front of it.
    const int segs = g_levelPath.GetCount();
    float dirX = 0.0f, dirZ = 0.0f;
    if (g.m_segment >= 0 && g.m_segment < segs) {
      dirX = g_levelPath[g.m_segment].dirX;
      dirZ = g_levelPath[g.m_segment].dirZ;
    }
    // Projects the line from shot to gem onto the track's direction. With direction (1, 0), the
    // gem at x 2.0 and the shot at 2.1, the result is -0.1: the shot is ahead.
    const float side = (g.m_pathX - m_pos.x) * dirX + (g.m_pathZ - m_pos.z) * dirZ;
    if (side <= 0.0f) {
      n.Move(g_levelPath, g.m_spacing / 2.0f);
      // The list runs from front to rear, so inserting before the hit gem puts the new one ahead
      // of it on the track.
      g_chain.insert(it, n);
    } else {
      const bool rearmost = std::next(it) == g_chain.end();
      // Behind the last gem the new one steps back a full spacing, in line with KeepSpacing, which
      // claims the full 0.24 for a rearmost gem that is inserting.
      n.Move(g_levelPath, -(rearmost ? g.m_spacing : g.m_spacing / 2.0f));
      g_chain.insert(std::next(it), n);
    }
    return;
  }

  m_pos.x += dt * m_velocity.x;
  m_pos.y += dt * m_velocity.y;
  m_pos.z += dt * m_velocity.z;
}

// All shots move first; removal follows in a second pass, so the indices stay stable during the
// updates. At most one dead shot leaves the array per call.
void UpdateFlyingGems(Array<Gem>& shots, float dt) {
  for (int i = 0; i < shots.GetSize(); ++i) shots[i].Update(dt);
  for (int i = 0; i < shots.GetSize(); ++i) {
    if (!shots[i].m_alive) {
      shots.RemoveAt(i, 1);
      break;
    }
  }
}
