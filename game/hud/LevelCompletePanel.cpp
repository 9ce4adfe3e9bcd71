// The level-complete panel over "ui\Stats.ui": stars, the level's numbers,
// the money counting up with the level score, times and the best time, and
// the stage-progress bar; and its per-frame update (money-arrow pulse, the
// shine over the shop button while a skin is affordable).
#include <cmath>
#include <cstdio>

#include "engine/fx/EffectScript.h"
#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"
#include "frontend/Records.h"
#include "frontend/ShopItem.h"
#include "game/app/GameApp.h"
#include "game/app/GameHooks.h"
#include "game/hud/OverlayState.h"
#include "game/hud/OverlayText.h"
#include "game/hud/StageProgress.h"
#include "game/session/GameSession.h"

using namespace overlay;

namespace {

const int kMaxShownMinutes = 99;

// "m:ss" of a time in seconds, the minutes held at 99.
void DrawTime(float x, float y, float seconds) {
  const int minutes = static_cast<int>(seconds * 0.016666668f);
  const int rest = static_cast<int>(seconds - 60.0f * static_cast<float>(minutes));
  DrawString(x, y, "%d:%02d", minutes < kMaxShownMinutes ? minutes : kMaxShownMinutes, rest);
}

// Measures in the current font, so the font must be chosen before the call.
int TextWidthOf(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return CurrentTextWidth(text);
}

void DrawStars(int halfStars) {
  for (int k = 0; k < 5; ++k) {
    // Each star takes two halves: a rating of 7 leaves r at 7, 5, 3, 1 and -1, which picks
    // pictures 2, 2, 2, 1 and 0.
    const int r = halfStars - 2 * k;
    const int picture = r >= 2 ? 2 : r == 1 ? 1 : 0;
    g_starPictures[picture].Draw(280.0f + 50.0f * k, 120);
  }
}

void DrawLeftColumn(const GameSession& s) {
  const struct {
    float y;
    const char* label;
    int value;
  } rows[] = {{170, "Combos:", s.m_levelCombos},
              {192, "Gap Shots:", s.m_levelGapShots},
              {214, "Max Combo:", s.m_levelMaxCombo},
              {236, "Max Chain:", s.m_levelMaxChain}};
  for (const auto& row : rows) {
    LabelColour();
    DrawString(210, row.y, "%s", row.label);
    ValueColour();
    DrawString(360, row.y, "%d", row.value);
  }

  LabelColour();
  DrawString(210, 278, "Level Score:");
  ValueColour();
  DrawString(370, 278, "%d", s.m_shownLevelScore);
  // Placed after the width of the running number, so it moves right as the count gains digits.
  if (s.m_halfStars == 10) DrawString(380.0f + TextWidthOf("%d", s.m_shownLevelScore), 278, "(+30%% bonus!)");

  // The same division as in OnLevelCompleted, so the count ends exactly on m_levelMoney.
  const int m = s.m_shownLevelScore / 10;
  LabelColour();
  DrawString(210, 300, "Level Money: ");
  ValueColour();
  DrawString(370, 300, "$%d", m);
  // The offset is measured from the final amount, not the running one, so this text stays still
  // while the number grows.
  if (s.m_moneyBonusPercent > 0.1f)
    DrawString(380.0f + TextWidthOf("$%d", s.m_levelMoney), 300, "+ $%d (%.0f%%)",
               static_cast<int>(m * s.m_moneyBonusPercent * 0.01f), s.m_moneyBonusPercent);

  LabelColour();
  DrawString(210, 322, "Overall Money: ");
  ValueColour();
  // The profile has already been paid, so the level money is taken out and the counted part put
  // back: with 5000 in the profile and 900 earned, a count at 450 shows 4550 and ends at 5000.
  DrawString(370, 322, "$%d", s.m_profile.m_money - s.m_levelMoney + m);
}

void DrawRightColumn(const GameSession& s) {
  LabelColour();
  DrawString(410, 170, "Level Time:");
  ValueColour();
  DrawTime(545, 170, s.m_levelTime);

  LabelColour();
  DrawString(410, 192, "Goal Time:");
  ValueColour();
  DrawTime(545, 192, static_cast<float>(s.m_goalTime));

  LabelColour();
  DrawString(410, 214, "Time Bonus:");
  // Repeats the formula of TimeBonus; the two must change together, or the panel shows a sum that
  // was not paid. Zero or less reads "none".
  const int bonus = static_cast<int>((static_cast<float>(s.m_goalTime) - s.m_levelTime + 1.0f) * 25.0f);
  if (bonus > 0) {
    ValueColour();
    DrawString(545, 214, "$%d", bonus);
  } else {
    Colour(0.95f, 0.6f, 0.6f);
    DrawString(545, 214, "none");
  }

  LabelColour();
  DrawString(410, 236, "Best Time:");
  // The level number is used directly as the index, so 0 and numbers past the table leave the
  // value blank.
  if (s.m_level < 1 || s.m_level >= kRecordLevels) return;
  // OnLevelCompleted submits this run's time before it opens the screen, so the best time shown
  // may be the one just made.
  const RecordEntry& best = g_records.m_levels[s.m_level].m_bestTimes[0];
  ValueColour();
  DrawTime(545, 236, static_cast<float>(best.m_score));
  char name[kRecordNameSize];
  std::snprintf(name, sizeof name, "%.*s", kRecordNameSize - 1, best.m_name);
  DrawStringInBox(465, 253, 0, "(by %s)", name);
}

void DrawStageBar(const GameSession& s) {
  const int w = StageBarWidth(StageLevelCount(s.m_stage));
  // Centres the bar on x = 407: a width of 200 starts at 306 and, with the 2 extra pixels, ends at
  // 508.
  const int x0 = 407 - (w + 2) / 2;
  g_stageProgressSilver.DrawClippedX(static_cast<float>(x0), 372, static_cast<float>(w + 2));
  // The current level counts only once the dot flash has set its flag: on level 3 the gold covers
  // 2 levels, then 3.
  int done = s.m_levelInStage - (s.m_stageDotDone ? 0 : 1);
  const int n = StageLevelCount(s.m_stage);
  if (done > n) done = n;
  if (done > 0)
    g_stageProgressGold.DrawClippedX(static_cast<float>(x0 + 7), 378, static_cast<float>(StageBarWidth(done) - 4));
}

}  // namespace

void GameApp::DrawLevelComplete() {
  const GameSession& s = g_session;
  Colour(1, 1, 1);
  DrawStars(s.m_halfStars);
  // The title stays in the stars' white.
  UseFont(3);
  DrawStringCentered(80, "Level Complete!");

  UseFont(1);
  DrawLeftColumn(s);
  DrawRightColumn(s);

  LabelColour();
  DrawStringInBox(400, 350, 0, "Stage Progress:");

  const float p = g_moneyArrowPulse;
  // At a pulse of 1 the arrow is white; lower values take out blue faster than green and turn it
  // yellow.
  Colour(1, 0.8f + 0.2f * p, p);
  g_moneyArrow.Draw(344, 285);

  // Drops the arrow's tint, which would otherwise carry over to the bar.
  Colour(1, 1, 1);
  DrawStageBar(s);
}

void GameApp::UpdateLevelCompletePanel(float dt) {
  GameSession& s = g_session;
  // The pulse follows the counted score, not the clock, and rests at 1 once the count reaches the
  // level score.
  g_moneyArrowPulse =
      s.m_shownLevelScore == s.m_levelScore ? 1.0f : std::cos(static_cast<float>(s.m_shownLevelScore) * 0.1f);

  const Array<ShopItem>& offer = s.m_profile.m_shopItems;
  bool affordable = false;
  for (int i = 0; i < offer.GetSize() && !affordable; ++i)
    affordable = offer[i].m_type == IT_SKIN && !offer[i].m_closed && offer[i].m_price <= s.m_profile.m_money;
  // Leaving here also holds the shine timer, which runs only while a skin is affordable.
  if (!affordable) return;

  g_shopShineTimer -= dt;
  if (g_shopShineTimer > 0.0f || !g_pEngine) return;
  // Set afresh instead of added to, so a long frame gives one burst and no backlog.
  g_shopShineTimer = 0.1f;
  // The cursor sets where the effects appear, so it is placed before the loop; the five start at x
  // = 270, 290, 310, 330 and 350.
  g_pEngine->m_efCursor2d[0] = 270;
  g_pEngine->m_efCursor2d[1] = 451;
  for (int i = 0; i < 5; ++i) {
    RunEffect("EF_ShopButtonShine_2d");
    g_pEngine->m_efCursor2d[0] += 20;
  }
}
