// Matching: layers of one top colour among touching neighbours, the
// explosion of three or more with its effects, debris and bonuses, and the
// score with its pop-ups and sounds. Gems that already died this frame (an
// earlier match, a weapon, the end of the track) take no part: they would
// otherwise score and explode a second time before they are removed.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "engine/framework/SoundId.h"
#include "engine/render/Engine.h"
#include "game/chain/ChainController.h"
#include "game/effects/DebrisExplosion.h"
#include "game/effects/EffectList.h"
#include "game/effects/FloatingText.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/chain/GemResources.h"

float g_popupX = 0.0f, g_popupY = 0.0f;
float g_popupColor[3] = {0.0f, 0.0f, 0.0f};

namespace {

// Does q join the run that has reached p?
bool Joins(const Gem& p, const Gem& q) {
  // Each gem is compared with the last one that joined, not with the gem the search began at, so a
  // rainbow gem links whatever colours lie on its two sides.
  const bool colour = q.m_colors[0] == p.m_colors[0] || p.m_rainbow || q.m_rainbow;
  // Settled gems stand 0.24 apart and pass the 0.36 limit; a place left by one missing gem makes
  // 0.48 and ends the run.
  return colour && std::fabs(q.m_distance - p.m_distance) < kMatchReach;
}

// Without an engine the anchor falls back to the screen origin, and the texts are still created.
void SetAnchor(const Vec3& pos, float r, float g, float b) {
  float screen[2] = {0.0f, 0.0f};
  if (g_pEngine) g_pEngine->ProjectToScreen(pos, screen);
  g_popupX = screen[0];
  g_popupY = screen[1];
  g_popupColor[0] = r;
  g_popupColor[1] = g;
  g_popupColor[2] = b;
}

}  // namespace

// Marks the run around the current gem in both directions, then either explodes it or takes the
// marks back. n starts at 1 for the gem itself and is also handed to CountTopRun, so matching
// layers inside a gem can count towards the three as well as neighbours.
void ChainController::CheckMatch(ChainIter current, int afterCollapse) {
  if (current == g_chain.end() || !current->m_alive) return;
  Gem& k = *current;
  k.m_matched = 1;
  int n = 1;
  k.CountTopRun(&n);

  // Towards the rear.
  ChainIter p = current;
  for (ChainIter q = std::next(current); q != g_chain.end(); ++q) {
    // A dead gem is passed over without moving p, so the reach is still measured from the last
    // live gem that joined.
    if (!q->m_alive) continue;
    if (!Joins(*p, *q)) break;
    q->m_matched = 1;
    ++n;
    q->CountTopRun(&n);
    p = q;
  }
  // Towards the front.
  p = current;
  for (ChainIter q = current; q != g_chain.begin();) {
    --q;
    if (!q->m_alive) continue;
    if (!Joins(*p, *q)) break;
    q->m_matched = 1;
    ++n;
    q->CountTopRun(&n);
    p = q;
  }

  if (n >= 3) {
    // The gap bonus needs a gem that still has a passed gap to its name; the length is that of the
    // gap stored last.
    const int gapBonus = k.m_gapsPassed >= 1 ? GapShotBonus(k.m_gapLength) : 0;
    ExplodeMatch(afterCollapse, gapBonus);
    return;
  }
  k.m_gapsPassed = 0;
  // Only a shot that fails to match ends the chain of matches; a collapse without a match leaves
  // it alone. The count restarts at 1, so three matching shots bring it to 4 and the miss records
  // 4 - 1 = 3.
  if (!afterCollapse) {
    GameSession& s = g_session;
    s.m_levelMaxChain = std::max(s.m_levelMaxChain, s.m_chainCount - 1);
    s.m_chainCount = 1;
  }
  ClearMatchMarks();
}

// Goes through the marked live gems once, firing bonuses, effects and debris, and removes the
// matched layers. Scoring waits until the walk is over because it needs the gem count, the mean
// position and the full list of triggered bonuses.
void ChainController::ExplodeMatch(int afterCollapse, int gapBonus) {
  GameSession& s = g_session;
  DebrisExplosion* debris = new DebrisExplosion();
  for (int& b : m_bonusTriggered) b = 0;
  m_explosionCentre = Vec3{0, 0, 0};
  int gems = 0;
  float last[3] = {0, 0, 0};

  for (ChainIter it = g_chain.begin(); it != g_chain.end(); ++it) {
    Gem& g = *it;
    if (g.m_matched <= 0 || !g.m_alive) continue;
    if (std::next(it) == g_chain.end()) {  // the rearmost gem: the chain halts
      s.m_haltTime += 0.7f;
      s.m_halted = 1;
      s.m_speedRamp = 0.0f;
    }
    if (g.m_bonus != BK_NONE) TriggerBonus(g.m_bonus);
    // m_matched serves as the number of layers to burst; the limit keeps j below kGemMaxLayers
    // when it indexes the layer colours.
    const int layers = std::min(g.m_matched, kGemMaxLayers);
    for (int j = 0; j < layers; ++j) {
      if (g_pEngine)
        g_pEngine->m_efCursor = Vec3{g.m_pos.x, g.m_height + j * g_gemTopHeight + 0.02f, g.m_pos.z};
      RunEffect3("EF_BallExplosion", g.m_red[j], g.m_green[j], g.m_blue[j]);
      last[0] = g.m_red[j];
      last[1] = g.m_green[j];
      last[2] = g.m_blue[j];
      // Position, debris and the gem count are taken once per gem, on its top layer, so a gem
      // losing three layers still counts as one.
      if (j == 0) {
        const Vec3 at = {g.m_pos.x, g.m_height, g.m_pos.z};
        m_explosionCentre.Add(at);
        debris->AddPiece(at, g.m_red[0], g.m_green[0], g.m_blue[0]);
        ++gems;
      }
    }
    // A gem of 3 layers with 1 matched survives and loses its top; with all 3 matched it is only
    // marked dead here, and Update erases it later.
    if (g.m_layers > g.m_matched) {
      g.PopTopLayers();
    } else {
      g.m_alive = 0;
      s.m_lastExplodedDistance = g.m_distance;
    }
  }

  // The centre has been a sum so far and becomes a mean here. The debris object goes to
  // g_worldEffects only if it has pieces; otherwise it is deleted below.
  if (gems > 0) {
    m_explosionCentre.x /= gems;
    m_explosionCentre.y /= gems;
    m_explosionCentre.z /= gems;
    g_worldEffects.Add(debris);
    ScoreMatch(afterCollapse, gems, gapBonus, last[0], last[1], last[2]);
  } else {
    delete debris;
  }
}

void ChainController::ScoreMatch(int afterCollapse, int gems, int gapBonus, float r, float g, float b) {
  GameSession& s = g_session;
  // The anchor has to be set before the first text, since each AddFloatingText call moves it down
  // for the next.
  SetAnchor(m_explosionCentre, r, g, b);

  // The score is taken before the chain and combo counts advance, so it rests on the values left
  // by the previous match.
  const int points = s.AddMatchScore(gems, gapBonus);
  AddFloatingText("+%d", points);
  AddFloatingText("$%d", points / 10);

  if (!afterCollapse) {
    // The count is read before it is raised: starting from 1, the fifth shot match in a row is the
    // first to be announced, as "Chain x5".
    if (s.m_chainCount >= 5) {
      PlayGameSound(SND_CHAIN);
      AddFloatingText("Chain x%d", s.m_chainCount);
      s.m_goalPanelTime = 3.0f;
    }
    s.m_chainCount += 1;
    // A shot match starts the combo count at 1; it ends only once a
    // collapse has taken it to 2 or more, so later shot matches keep
    // scoring the combo bonus for 1 until then.
    if (s.m_comboCount == 0) s.m_comboCount = 1;
  } else {
    // A shot match leaves the count at 1, so the first collapse after it shows "Combo x2" and then
    // raises the count to 2.
    if (s.m_comboCount > 0) {
      AddFloatingText("Combo x%d", s.m_comboCount + 1);
      s.m_goalPanelTime = 3.0f;
    }
    s.m_comboCount += 1;
  }

  if (gapBonus != 0) {
    PlayGameSound(SND_GAP_SHOT);
    AddFloatingText("Gap Shot");
    s.m_levelGapShots += 1;
  }
  for (int i = 0; i < kGemBonusKinds; ++i)
    if (m_bonusTriggered[i]) AddFloatingText("%s", g_bonusNames[i]);

  const int c = s.m_comboCount;
  // Both values grow with the combo up to a cap: a count of 1 gives 0 and 0, 2 gives 25 and 7, 4
  // gives 75 and 20 (21 before the cap), and from 5 on it stays at 100 and 20.
  PlayGameSoundEx(SND_EXPLODE, static_cast<float>(std::min(25 * c - 25, 100)),
                  static_cast<float>(std::min(7 * c - 7, 20)));
}

void ChainController::ClearMatchMarks() {
  for (Gem& g : g_chain) g.m_matched = 0;
}

// Spreads one rollback speed, at most 3, from the current gem to both sides until a neighbour is
// 0.36 or more away. The pending flag makes KeepSpacing hand the roll to gems hit later; Update
// clears it once no gem rolls back.
void ChainController::BounceGroup(ChainIter current) {
  if (current == g_chain.end()) return;
  g_session.m_pullBackPending = 1;
  const float v = std::min(current->m_pullSpeed, 3.0f);
  current->StartRollback(v);
  for (ChainIter p = current, q = std::next(current); q != g_chain.end(); p = q, ++q) {
    if (!(std::fabs(p->m_distance - q->m_distance) < kMatchReach)) break;
    q->StartRollback(v);
  }
  for (ChainIter p = current; p != g_chain.begin();) {
    ChainIter q = std::prev(p);
    if (!(std::fabs(p->m_distance - q->m_distance) < kMatchReach)) break;
    q->StartRollback(v);
    p = q;
  }
}

void ChainController::TriggerBonus(int kind) {
  // The flag only selects the bonus name that ScoreMatch shows. The range test protects the array,
  // while ActivateBonus gets the kind either way.
  if (kind >= 0 && kind < kGemBonusKinds) m_bonusTriggered[kind] = 1;
  ActivateBonus(kind);
}

void AddFloatingText(const char* format, ...) {
  if (!format) return;
  char text[256];
  va_list args;
  va_start(args, format);
  // Text beyond 255 characters is cut off, still with its terminator.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  FloatingText* t = new FloatingText(g_popupX, g_popupY, -45.0f, 4, 1.0f, text);
  t->SetColor(g_popupColor[0], g_popupColor[1], g_popupColor[2], 1.0f);
  g_screenEffects.Add(t);
  g_popupY += 17.0f;
}

void AddScorePopup(const Vec3& pos, int points, float r, float g, float b) {
  SetAnchor(pos, r, g, b);
  AddFloatingText("+%d", points);
  AddFloatingText("+%d$", points / 10);
}
