// Gaps in the chain: the records and points that shots can pass, the pull
// that draws a front part back when the gem ends on both sides of a gap
// match, and the collision that bounces the parts and may match again.
#include <iterator>

#include "engine/framework/SoundId.h"
#include "game/chain/ChainController.h"
#include "game/app/GameHooks.h"
#include "game/track/Path.h"

#include <cmath>

namespace {
bool PullsAcross(const Gem& rear, const Gem& front) {
  return front.m_colors[0] == rear.m_colors[0] || front.m_rainbow || rear.m_rainbow;
}
}  // namespace

void ChainController::UpdateGaps(ChainIter current) {
  if (g_chain.size() < 2 || current == g_chain.end()) return;
  // The ends have no neighbour on their outer side. (Their inner sides are
  // set by the pair visits, so the leading gem keeps the gap behind it.)
  g_chain.front().m_gapAhead = -1;
  g_chain.back().m_gapBehind = -1;
  if (current == g_chain.begin()) return;

  Gem& g = *current;
  Gem& f = *std::prev(current);
  if (f.m_distance - g.m_distance <= kGapThreshold) {
    g.m_gapAhead = -1;
    f.m_gapBehind = -1;
    return;
  }
  GapRecord rec;
  rec.x1 = g.m_pathX;
  rec.z1 = g.m_pathZ;
  rec.x2 = f.m_pathX;
  rec.z2 = f.m_pathZ;
  const float dx = rec.x2 - rec.x1, dz = rec.z2 - rec.z1;
  rec.length = std::sqrt(dx * dx + dz * dz);
  const int i = m_gaps.Add(rec);
  AddGapPoints(i, g.m_distance, f.m_distance);
  g.m_gapAhead = i;
  f.m_gapBehind = i;
  if (PullsAcross(g, f) && !f.m_pulling) f.StartPull();
}

void ChainController::AddGapPoints(int gap, float rearDistance, float frontDistance) {
  const float end = g_levelPath.m_length;
  for (float d = rearDistance + 0.12f; d < frontDistance && d < end; d += 0.24f) {
    GapPoint p;
    p.gap = gap;
    g_levelPath.PositionAt(d, &p.x, &p.z);
    m_gapPoints.Add(p);
  }
}

void ChainController::CloseGaps(float dt) {
  if (g_chain.size() < 2) return;
  g_chain.back().m_pulling = 0;
  ChainIter it = std::prev(g_chain.end());
  while (it != g_chain.begin()) {
    --it;  // the rearmost gem never pulls
    Gem& m = *it;
    if (!m.m_pulling) continue;

    float s = dt * m.m_pullSpeed;
    m.Move(g_levelPath, -s);

    Gem& b = *std::next(it);
    const float need = (b.m_spacing + m.m_spacing) / 2.0f;
    bool touched = false;
    if (m.m_distance - b.m_distance < need) {
      touched = true;
      const float e = need - (m.m_distance - b.m_distance);
      if (e > 0.001f) {
        m.Move(g_levelPath, e);
        s -= e;
      }
      m.m_pulling = 0;
    }

    // The part in front follows while it still touches.
    ChainIter g = it;
    while (g != g_chain.begin()) {
      ChainIter f = std::prev(g);
      if (f->m_distance - g->m_distance > (f->m_spacing + g->m_spacing) / 2.0f + s + 0.04f) break;
      f->Move(g_levelPath, -s);
      g = f;
    }

    if (touched) {
      PlayGameSound(SND_COLLIDE_ROLLBACK);
      BounceGroup(it);
      CheckMatch(it, 1);
      return;
    }
  }
}
