/*
 * Runs one frame of the rolling chain held in g_chain and stores its state for saved games. Update
 * measures progress, moves the end that drives the chain, closes gaps, then visits the gems for
 * their own update, the gap rebuild and the slide of inserted shots. Matches found on the way only
 * mark gems dead; one sweep near the end erases them, which keeps the iterators of the earlier
 * steps valid. Spawning and spacing come last, on the cleaned list. Results go to g_session, where
 * the speed and danger code read them.
 */
#include "game/chain/ChainController.h"

#include <cstring>
#include <iterator>

#include "engine/framework/GameRandom.h"
#include "frontend/BinaryFields.h"
#include "game/session/GameSession.h"
#include "game/chain/GemColors.h"
#include "game/track/Path.h"
#include "game/shooter/ShooterLink.h"

ChainController g_chainController;

ChainController::ChainController()
    : m_lastColor(0),
      m_spawnedCount(0),
      m_insertSeen(0),
      m_rollbackSeen(0),
      m_stirTimer(0.0f),
      m_explosionCentre{0, 0, 0},
      m_bonusTriggered{},
      m_gapTimer(0.0f) {}

ChainController::~ChainController() {
  m_gaps.SetSize(0);
  m_gapPoints.SetSize(0);
}

void ChainController::Reset() {
  m_stirTimer = 0.0f;
  m_spawnedCount = 0;
  m_lastColor = 0;
  m_gaps.SetSize(0, 128);
  // The chain of the last level is gone or about to be replaced.
  ForgetAimedGem(nullptr);
}

// Walks from the rear towards the front and stops at the first break wider than kPartSeparation.
// With distances 5.0, 4.76, 1.0 and 0.76 from the front, the step from 1.0 to 4.76 is 3.76, so the
// gem at 1.0 is returned.
ChainIter FindPushedFront() {
  if (g_chain.empty()) return g_chain.end();
  auto it = std::prev(g_chain.end());
  while (it != g_chain.begin()) {
    auto front = std::prev(it);
    if (front->m_distance - it->m_distance > kPartSeparation) return it;
    it = front;
  }
  return g_chain.begin();
}

// If every gem is dead the first one is returned, so a caller that has checked for an empty chain
// can dereference the result.
ChainIter FindFront() {
  for (auto it = g_chain.begin(); it != g_chain.end(); ++it)
    if (it->m_alive) return it;
  return g_chain.begin();
}

void ChainController::Update(float dt) {
  GameSession& s = g_session;

  m_stirTimer += dt;
  if (m_stirTimer > 0.5f) {
    m_stirTimer = 0.0f;
    if (!g_chain.empty()) GameRand();  // stirs the decision stream
  }

  if (g_chain.empty()) {
    s.m_progressPercent = s.m_dangerPercent = s.m_frontDistance = s.m_pushedFrontDistance = 0.0f;
  } else {
    s.m_pushedFrontDistance = FindPushedFront()->m_distance;
    s.m_frontDistance = FindFront()->m_distance;
    const float length = g_levelPath.m_length;
    if (length > 0.0f) {
      s.m_progressPercent = s.m_pushedFrontDistance / length * 100.0f;
      s.m_dangerPercent = s.m_frontDistance / length * 100.0f;
    } else {
      s.m_progressPercent = s.m_dangerPercent = 0.0f;
    }
    if (s.m_dangerPercent > s.m_maxDangerPercent) s.m_maxDangerPercent = s.m_dangerPercent;
  }

  if (!g_chain.empty()) {
    // Only one end is driven: the rearmost gem when rolling forward, the leading gem otherwise.
    // KeepSpacing passes the movement on to the others.
    if (s.m_chainSpeed > 0.0f)
      g_chain.back().MoveAlongPath(dt);
    else
      g_chain.front().MoveAlongPath(dt);
  }

  if (g_chain.size() >= 2 && !s.m_losing) CloseGaps(dt);

  for (int& c : s.m_colorGemCount) c = 0;
  s.m_chainGemCount = 0;
  // Both flags are cleared before the walk over the gems and read after it, so they describe this
  // frame alone.
  m_insertSeen = 0;
  m_rollbackSeen = 0;

  bool rebuild = false;
  m_gapTimer += dt;
  if (m_gapTimer > 0.05f) {
    m_gapTimer = 0.0f;
    // Gap indices stored in the gems point into these arrays, so arrays and indices are renewed
    // together, in the single walk below that visits each gem.
    m_gaps.SetSize(0);
    m_gapPoints.SetSize(0);
    rebuild = true;
  }

  for (auto it = g_chain.begin(); it != g_chain.end(); ++it) {
    it->Update(dt);
    if (it->m_rollingBack) m_rollbackSeen = 1;
    if (rebuild) UpdateGaps(it);
    if (it->m_inserting) UpdateInsertion(it, dt);
  }

  if (!m_insertSeen) s.m_shotInserting = 0;
  if (s.m_pullBackPending && !m_rollbackSeen) s.m_pullBackPending = 0;

  // A combo of 2 or more is closed only after half a second in which no gem is pulling, because a
  // pull still under way may collapse into another match.
  if (s.m_comboCount < 2) {
    s.m_comboTimer = 0.0f;
  } else {
    bool pulling = false;
    for (const Gem& g : g_chain) pulling = pulling || g.m_pulling;
    if (pulling) {
      s.m_comboTimer = 0.0f;
    } else {
      s.m_comboTimer += dt;
      if (s.m_comboTimer > 0.5f) {
        s.m_levelCombos += 1;
        if (s.m_comboCount > s.m_levelMaxCombo) s.m_levelMaxCombo = s.m_comboCount;
        s.m_comboCount = 0;
      }
    }
  }

  for (auto it = g_chain.begin(); it != g_chain.end();) {
    if (it->m_alive) {
      ++it;
      continue;
    }
    // The aimed gem is forgotten while its address is still valid; erase would leave that pointer
    // dangling.
    ForgetAimedGem(&*it);
    it = g_chain.erase(it);
  }

  if (g_levelPath.GetCount() < 2) return;
  SpawnGem();
  // Taken before KeepSpacing, so the next frame's comparison in UpdateInsertion also sees the
  // distance a gem was pushed here.
  for (Gem& g : g_chain) g.m_prevDistance = g.m_distance;
  KeepSpacing();
}

void ChainController::ToBytes(unsigned char out[kRecordSize]) const { WriteFields(*this, out); }

bool ChainController::FromBytes(const unsigned char in[kRecordSize]) {
  // A spare reads the record first: the list also fills the pop-up anchor,
  // which must stay as it was when the record is refused.
  float color[3] = {g_popupColor[0], g_popupColor[1], g_popupColor[2]};
  const float x = g_popupX, y = g_popupY;
  ChainController spare;
  ReadFields(spare, in);
  for (int i = 0; i < 3; ++i) g_popupColor[i] = color[i];
  g_popupX = x;
  g_popupY = y;
  // The last colour becomes a spawned gem's colour index.
  if (spare.m_lastColor < 0 || spare.m_lastColor >= kGemColorRows) return false;
  ReadFields(*this, in);
  return true;
}

bool ChainController::Save(FILE* f) const {
  unsigned char bytes[kRecordSize];
  ToBytes(bytes);
  return std::fwrite(bytes, kRecordSize, 1, f) == 1;
}

bool ChainController::Load(FILE* f) {
  unsigned char bytes[kRecordSize];
  // A short read returns before any field is touched.
  if (std::fread(bytes, kRecordSize, 1, f) != 1) return false;
  return FromBytes(bytes);
}
