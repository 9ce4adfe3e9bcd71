// The game-over panel over "ui\EndGameStats.ui": the whole game's totals and
// three rows of the main high-score table around the row just entered.
#include <cstdio>

#include "engine/render/Engine.h"
#include "engine/text/TextDraw.h"
#include "frontend/Records.h"
#include "game/hud/OverlayState.h"
#include "game/hud/OverlayText.h"
#include "game/session/GameSession.h"

using namespace overlay;

namespace {
const int kExcerptRows = 3;
}  // namespace

// Hours are stored first because the later lines read them back through the pointer, so the three
// targets must be different variables. 3725 gives 1 hour, 2 minutes and 5 seconds.
void SplitSeconds(int total, int* seconds, int* minutes, int* hours) {
  *hours = total / 3600;
  *minutes = (total - 3600 * *hours) / 60;
  *seconds = total - 3600 * *hours - 60 * *minutes;
}

// Puts the new row in the middle where the table allows it. With 10 rows, new row 4 starts the
// excerpt at 3, new row 9 is pulled back from 8 to 7, and -1 also gives 7.
int HighscoreExcerptFirstRow(int newRow, int rowCount) {
  int first;
  if (newRow > 0)
    first = newRow - 1;
  else if (newRow == 0)
    first = 0;
  else
    first = rowCount - kExcerptRows;  // no new row: the table's foot
  if (first + kExcerptRows > rowCount) first = rowCount - kExcerptRows;
  // A table shorter than the excerpt makes the start negative: 2 rows give -1, held at 0.
  return first < 0 ? 0 : first;
}

void DrawGameOverPanel() {
  const GameSession& s = g_session;
  LabelColour();
  UseFont(3);
  DrawStringCentered(80, "Game Over");
  UseFont(1);

  const int* stats = s.m_gameStats;
  int seconds, minutes, hours;
  SplitSeconds(stats[0], &seconds, &minutes, &hours);
  LabelColour();
  DrawString(220, 140, "Total Time:");
  ValueColour();
  if (hours > 0)
    DrawString(390, 140, "%d:%d:%02d", hours, minutes, seconds);
  else
    DrawString(390, 140, "%d:%02d", minutes, seconds);

  // The indices follow the order in which OnLevelCompleted fills the statistics.
  const struct {
    float y;
    const char* label;
    const char* format;
    int value;
  } rows[] = {{162, "Score:", "%d", s.m_totalScore}, {184, "Total Money:", "$%d", stats[5]},
              {206, "Combos:", "%d", stats[1]},      {228, "Gap Shots:", "%d", stats[2]},
              {250, "Max Combo:", "%d", stats[3]},   {272, "Max Chain:", "%d", stats[4]}};
  for (const auto& row : rows) {
    LabelColour();
    DrawString(220, row.y, "%s", row.label);
    ValueColour();
    DrawString(390, row.y, row.format, row.value);
  }

  g_pEngine->SetState(ES_TEXTURE, 1);
  UseFont(1);
  Colour(0.99f, 0.7f, 0.7f);
  DrawString(215, 316, "#");
  DrawString(255, 316, "NAME");
  DrawString(495, 316, "SCORE");

  int count = g_records.m_highscoreCount;
  // Keeps the row indices below inside the table, whatever count was stored.
  if (count > kRecordTableRows) count = kRecordTableRows;
  const int first = HighscoreExcerptFirstRow(s.m_newRecordRow, count);
  // The second condition ends the excerpt early when the table has fewer than three rows.
  for (int i = 0; i < kExcerptRows && first + i < count; ++i) {
    const int row = first + i;
    const RecordEntry& e = g_records.m_highscores[row];
    // A negative new row matches nothing, so the whole excerpt stays white.
    if (row == s.m_newRecordRow)
      Colour(0.5f, 0.5f, 1);
    else
      Colour(1, 1, 1);
    const float y = 340.0f + 21.0f * i;
    DrawString(215, y, "%d.", row + 1);
    // A row read back from a file may fill all its bytes.
    char name[kRecordNameSize];
    // The precision stops the read inside the field even when it has no terminating zero.
    std::snprintf(name, sizeof name, "%.*s", kRecordNameSize - 1, e.m_name);
    DrawPlainString(255, y, name);
    DrawString(495, y, "%d", e.m_score);
  }
}
