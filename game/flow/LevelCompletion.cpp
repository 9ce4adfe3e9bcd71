/*
 * Settles a won level and turns chain gems into bonus gems. OnLevelCompleted works on g_session in
 * a fixed order: the rating first, then the score bonus that depends on it, then money, records,
 * statistics and profile, and last the screen. The two effects it queues keep pointers into the
 * session, which is how the panel sees the score count up and the stage dot finish after this code
 * has returned. The gem half works in two steps over g_chain: a marking call sets flags and
 * returns their count, then MakeBonusGem takes an index below that count.
 */
#include "game/flow/LevelCompletion.h"

#include <cmath>
#include <list>

#include "engine/framework/Log.h"
#include "engine/framework/SoundId.h"
#include "frontend/Records.h"
#include "frontend/ShopItem.h"
#include "game/app/GameApp.h"
#include "game/app/GameScreens.h"
#include "game/chain/Gem.h"
#include "game/effects/CountUpEffect.h"
#include "game/effects/EffectList.h"
#include "game/effects/PathFlashEffect.h"
#include "game/flow/CompletionLink.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlow.h"
#include "game/hud/StageProgress.h"
#include "game/session/GameSession.h"

namespace {

const int kRecordsFileNumber = 0;
const int kGoalAward = 1000;

const char* PlayerName() {
  const char* name = g_session.m_playerName.c_str();
  return name ? name : "";
}

// A failed write is only logged; the completion goes on with the tables in memory.
void SaveRecords() {
  if (g_records.Save(kRecordsFileNumber)) return;
  char path[64];
  Records::FilePath(kRecordsFileNumber, path, sizeof path);
  g_log.Printf("Can't write the records file %s\n", path);
}

// The player's provisional row of the main table follows the game's score;
// a player without one gets a row where the score ranks.
void UpdateMainTable(int totalScore) {
  // The last argument is 1 for the provisional row; OnGameCompleted submits the final score with
  // 0.
  g_records.SubmitScore(totalScore, PlayerName(), g_records.m_highscores, g_records.m_highscoreCount, 1);
}

void AddCountUp(GameSession& s) {
  s.m_shownLevelScore = 0;
  CountUpEffect* up = new CountUpEffect;
  up->m_target = &s.m_shownLevelScore;
  up->m_limit = s.m_levelScore;
  // Half the score by integer division, so a bigger score counts faster: 9001 gives 4500.
  up->m_rate = static_cast<float>(s.m_levelScore / 2);
  g_screenEffects.Add(up);
}

void AddDotFlash(GameSession& s) {
  PathFlashEffect* flash = new PathFlashEffect;
  flash->m_effectName = "EF_LevelDotFlash_2d";
  flash->m_interval = 0.3f;
  flash->m_intervalChange = -0.03f;
  flash->m_sound = SND_LEVEL_DOT_FLASH;
  StageDotPoints(s.m_stage, s.m_levelInStage, flash->m_points);
  // Cleared before the effect gets its address: while it is 0, DrawStageBar leaves this level out
  // of the gold bar.
  s.m_stageDotDone = 0;
  flash->m_doneFlag = &s.m_stageDotDone;
  g_screenEffects.Add(flash);
}

}  // namespace

// The sum is averaged over the level time and scaled: 18 over 60 s gives 0.3 * 0.4 = 0.12, which
// rates 8. A negative average rates 6 and exactly zero rates 7.
int RateLevel(float adaptiveSum, float levelTime) {
  // A level won in its first frame has no time to divide by: it rates as
  // an even game.
  float x = 0.0f;
  if (levelTime > 0.0f && std::isfinite(levelTime) && std::isfinite(adaptiveSum)) x = adaptiveSum / levelTime * 0.4f;
  // A tiny level time can still overflow the quotient, so the result is tested as well as the
  // inputs.
  if (!std::isfinite(x)) x = 0.0f;
  if (x < 0.0f) return 6;
  if (x < 0.1f) return 7;
  if (x < 0.2f) return 8;
  if (x < 0.3f) return 9;
  return 10;
}

int TimeBonus(int goalTime, float levelTime) {
  // The added second keeps a small bonus just past the goal: goal 60 and time 60.5 pay 12, time 61
  // pays 0, and time 50.5 pays 262.
  const int b = static_cast<int>((static_cast<float>(goalTime) - levelTime + 1.0f) * 25.0f);
  return b > 0 ? b : 0;
}

void GameApp::OnLevelCompleted() {
  GameSession& s = g_session;
  // The counter runs one ahead of the chain, so 4 means a chain of 3. A chain still open at the
  // win is taken in here, before the reset and before stats[4] reads the maximum.
  if (s.m_chainCount - 1 > s.m_levelMaxChain) s.m_levelMaxChain = s.m_chainCount - 1;
  s.m_chainCount = 1;
  s.m_levelComplete = 1;
  s.m_paused = 1;

  s.m_halfStars = RateLevel(s.m_adaptiveSum, s.m_levelTime);
  if (s.GoalsReached()) {
    s.m_halfStars = 10;
    s.m_profile.m_money += kGoalAward;
  }
  // Needs the final rating, since reached goals can lift it to 10. A level score of 9000 passes
  // 3000 to AddScore.
  if (s.m_halfStars == 10) s.AddScore(s.m_levelScore / 3);
  s.m_shownScore = s.m_totalScore;

  // A level score of 9050 gives 905; at 10 percent the skin-independent sum adds 90, and a time
  // bonus of 262 makes 1257 in all.
  s.m_levelMoney = s.m_levelScore / 10;
  s.m_levelResult1 = TimeBonus(s.m_goalTime, s.m_levelTime);
  s.m_levelResult2 = static_cast<int>(s.m_levelMoney * s.m_moneyBonusPercent * 0.01f);
  const int money = s.m_levelMoney + s.m_levelResult1 + s.m_levelResult2;
  s.m_profile.m_money += money;

  // Best times count whole seconds, cut down: 59.9 s is 59.
  g_records.SubmitLevelTime(s.m_level, static_cast<int>(s.m_levelTime), PlayerName());
  g_records.SubmitLevelScore(s.m_level, s.m_levelScore, PlayerName());
  UpdateMainTable(s.m_totalScore);
  // One write covers the three submissions above.
  SaveRecords();

  // DrawGameOverPanel reads these slots by index, so both places must agree: 0, 1, 2 and 5 are
  // sums, 3 and 4 are maxima.
  int* stats = s.m_gameStats;
  stats[0] = static_cast<int>(stats[0] + s.m_levelTime);
  stats[1] += s.m_levelCombos;
  stats[2] += s.m_levelGapShots;
  if (s.m_levelMaxCombo > stats[3]) stats[3] = s.m_levelMaxCombo;
  if (s.m_levelMaxChain > stats[4]) stats[4] = s.m_levelMaxChain;
  stats[5] += money;

  // Comes after the payout, so that the saved profile holds the new money.
  s.SaveProfile();

  OpenScreen("ui\\Stats.ui");
  BindControl("play", &OnStatsContinue);
  BindControl("shop", &RunEnterShop);

  AddCountUp(s);
  AddDotFlash(s);

  // Very short times give 0 instead of a division by almost nothing; 12 s of danger in 60 s is 20.
  const float danger =
      s.m_dangerTime > 0.1f && s.m_levelTime > 0.1f ? s.m_dangerTime / s.m_levelTime * 100.0f : 0.0f;
  g_gameLog.PrintfRaw("LEVEL %d-%d had COMPLETED at %.0f secs(TOTAL %d secs), $%d ,%d pts, LIVES=%d, MAXP=%.1f, DANGER=%.0f%%",
                      s.m_stage, s.m_levelInStage, s.m_levelTime, stats[0], s.m_profile.m_money, s.m_totalScore,
                      s.m_lives, s.m_maxDangerPercent, danger);
}

void ClearBonusCandidates() {
  for (Gem& g : g_chain) g.m_bonusCandidate = 0;
}

namespace {
bool IsPlain(const Gem& g) { return g.m_layers == 1; }
bool IsCandidate(const Gem& g) { return IsPlain(g) && g.m_bonus == -1; }
}  // namespace

int MarkBonusCandidates() {
  ClearBonusCandidates();
  int n = 0;
  for (Gem& g : g_chain)
    if (IsCandidate(g)) {
      g.m_bonusCandidate = 1;
      ++n;
    }
  return n;
}

// A missing neighbour at either end counts as plain, and a neighbour that has a bonus still
// qualifies. With no bonuses, layers 1,1,2,1,1 mark only the first and the last gem.
int MarkInnerBonusCandidates() {
  ClearBonusCandidates();
  int n = 0;
  for (auto it = g_chain.begin(); it != g_chain.end(); ++it) {
    if (!IsCandidate(*it)) continue;
    // The test for the front must come first, because std::prev may not step before begin().
    if (it != g_chain.begin() && !IsPlain(*std::prev(it))) continue;
    auto next = std::next(it);
    if (next != g_chain.end() && !IsPlain(*next)) continue;
    it->m_bonusCandidate = 1;
    ++n;
  }
  return n;
}

void MakeBonusGem(int k) {
  if (k < 0) return;
  for (Gem& g : g_chain) {
    if (!g.m_bonusCandidate) continue;
    // k counts down on marked gems only, so k = 2 passes two of them and converts the third.
    if (k-- == 0) {
      g.MakeBonus();
      return;
    }
  }
}
