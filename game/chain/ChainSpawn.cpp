// New gems at the start of the track, the slide of an inserted shot into its
// place, and the spacing that lets the pushed end move the rest.
#include <cmath>
#include <iterator>

#include "engine/framework/GameRandom.h"
#include "game/chain/ChainController.h"
#include "game/session/GameSession.h"
#include "game/chain/GemColors.h"
#include "game/track/Path.h"

namespace {
// A settled gem's spacing, and 1 / 0.24 as the slide uses it.
const float kSpacing = 0.24f;
const float kInvSpacing = 4.166667f;
}  // namespace

// A gem exactly 0.24 away still blocks the point, so a new gem needs slightly more than one full
// spacing of free floor.
bool IsSpawnPointClear(float x, float z) {
  for (const Gem& g : g_chain) {
    const float dx = g.m_pathX - x, dz = g.m_pathZ - z;
    if (std::sqrt(dx * dx + dz * dz) <= kSpacing) return false;
  }
  return true;
}

// New gems start on segment 1, so a gem on segment 0 has been rolled back behind the spawn point.
// SpawnGem waits until it has come out again.
bool AnyGemOffPath() {
  for (const Gem& g : g_chain)
    if (g.m_segment == 0) return true;
  return false;
}

// Adds at most one gem per call, and none once the target score is reached, so from then on the
// chain can only be used up.
void ChainController::SpawnGem() {
  GameSession& s = g_session;
  const Path& path = g_levelPath;
  if (s.m_losing || path.GetCount() < 2) return;
  const float x = path[1].x, z = path[1].z;
  if (!IsSpawnPointClear(x, z) || AnyGemOffPath() || s.m_levelScore >= s.m_targetScore) return;

  Gem g;
  g.Init();
  g.m_pathX = g.m_pos.x = x;
  g.m_pathZ = g.m_pos.z = z;
  // With m_single at 30, rolls of 31 to 99 draw one to three layers and the rest give a single
  // layer. The draw can itself yield 1, so single gems are more frequent than the setting alone
  // suggests.
  g.m_layers = GameRand() % 100 > s.m_single ? GameRand() % 3 + 1 : 1;
  int colours = s.m_colorCount;
  if (colours > kGemColorRows) colours = kGemColorRows;
  for (int i = 0; i < g.m_layers; ++i) {
    int c = colours > 0 ? GameRand() % colours : 0;
    if (i == 0) {
      // Only the top layer may repeat the previous gem's top colour. With m_norepeat at 40, rolls
      // of 41 to 99 repeat it; otherwise the fresh colour is kept and remembered.
      if (GameRand() % 100 > s.m_norepeat)
        c = m_lastColor;
      else
        m_lastColor = c;
    }
    g.m_colors[i] = c;
    g.SetLayerColor(i);
  }
  g.m_segment = 1;
  g.m_fraction = 0.0f;
  g.m_distance = 0.0f;
  g_chain.push_back(g);
  // The list holds its own copy of the gem, so the placement on the path is done on that copy.
  g_chain.back().UpdateFromPath(path);
  m_spawnedCount += 1;
}

void ChainController::UpdateInsertion(ChainIter current, float dt) {
  if (current == g_chain.end() || !current->m_alive) return;
  Gem& n = *current;
  m_insertSeen = 1;

  // 100 means not yet chosen, as set when the shot hit. The direction is fixed once, and the later
  // tests override the earlier ones: rollback wins over being rearmost, which wins over the
  // direction of movement.
  if (n.m_insertDir == 100) {
    n.m_insertDir = n.m_prevDistance <= n.m_distance ? 1 : 0;
    if (std::next(current) == g_chain.end()) n.m_insertDir = 0;
    if (g_session.m_rollbackOn) n.m_insertDir = -1;
  }

  // Where the gem will stand when fully grown.
  float tx = 0.0f, tz = 0.0f;
  n.PredictPosition(&tx, &tz, g_levelPath, (kSpacing - n.m_spacing) * static_cast<float>(n.m_insertDir));
  const float dx = tx - n.m_insertX, dz = tz - n.m_insertZ;
  const float d = std::sqrt(dx * dx + dz * dz);
  // A negative value marks the first frame; the starting distance is then kept as the scale for
  // the whole slide.
  if (n.m_insertDist < 0.0f) n.m_insertDist = d;
  // The remaining distance shrinks in step with the spacing's growth.
  const float step = d - (1.0f - n.m_spacing * kInvSpacing) * n.m_insertDist;
  if (d > 0.0f) {
    n.m_insertX += dx / d * step;
    n.m_insertZ += dz / d * step;
  }

  if (n.m_spacing < kSpacing) {
    n.m_spacing += 1.2f * dt;
    if (n.m_spacing < kSpacing) return;
  }
  n.m_inserting = 0;
  if (n.m_spacing > kSpacing) n.m_spacing = kSpacing;
  CheckMatch(current, 0);
}

// Restores the minimum distance between neighbours after all other movement. The sign of the speed
// decides the walking order, since each gem must be corrected before it pushes the next.
void ChainController::KeepSpacing() {
  if (g_chain.size() < 2) return;
  GameSession& s = g_session;
  const Path& path = g_levelPath;

  if (s.m_chainSpeed > 0.0f) {
    // The rear pushes the gems in front of it.
    for (auto g = std::prev(g_chain.end()); g != g_chain.begin(); --g) {
      Gem& f = *std::prev(g);
      const bool rearmost = std::next(g) == g_chain.end();
      // A rearmost gem still growing already claims the full 0.24. With half spacings, one at 0.06
      // behind a settled gem would claim only 0.15.
      const float need = rearmost && g->m_inserting ? kSpacing : (f.m_spacing + g->m_spacing) / 2.0f;
      if (g->m_distance + need > f.m_distance) {
        // A gem that is rolling back is not pushed forward, and the push ends there for everything
        // ahead of it.
        if (f.m_rollingBack) break;
        f.Move(path, g->m_distance + need - f.m_distance);
      }
    }
  } else {
    // The front leads backwards and pushes the gems behind it.
    for (auto g = g_chain.begin(); std::next(g) != g_chain.end(); ++g) {
      Gem& b = *std::next(g);
      const bool rearmost = std::next(g, 2) == g_chain.end();
      const float need = rearmost ? kSpacing : (b.m_spacing + g->m_spacing) / 2.0f;
      if (b.m_distance > g->m_distance - need) b.Move(path, g->m_distance - need - b.m_distance);
    }
  }

  if (s.m_pullBackPending) {
    for (auto g = g_chain.begin(); std::next(g) != g_chain.end(); ++g) {
      if (!g->m_rollingBack) continue;
      auto bi = std::next(g);
      Gem& b = *bi;
      const float need = (b.m_spacing + g->m_spacing) / 2.0f;
      if (b.m_distance > g->m_distance - need) {
        // The gem behind takes over the roll and its speed, so the next step of this loop finds it
        // rolling and can pass it on. If the roll reaches the rearmost gem, the whole chain halts
        // for 0.4 seconds.
        b.m_rollingBack = 1;
        b.m_rollbackSpeed = g->m_rollbackSpeed;
        b.Move(path, g->m_distance - need - b.m_distance);
        if (std::next(bi) == g_chain.end()) {
          s.m_halted = 1;
          s.m_haltTime = 0.4f;
          s.m_speedRamp = 0.0f;
        }
      }
    }
  }
}
