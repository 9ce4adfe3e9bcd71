// The frames of the help pages, the credits, the congratulations and the
// challenge results, and the main menu's two high-score tables.
#include "frontend/QuietScreens.h"

#include "engine/framework/TextTemplate.h"
#include "game/app/GameHooks.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/render/SpriteScope.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/UiManager.h"
#include "frontend/Records.h"
#include "game/app/GameApp.h"
#include "game/effects/EffectList.h"
#include "game/hud/OverlayState.h"
#include "game/session/GameSession.h"

// Filled elsewhere and only read here; its size decides how far the credits scroll before
// MoveCredits starts them again.
Array<String> g_creditsLines;
float g_creditsY = 600.0f;
float g_congratsTime = 0.0f;
float g_borderSmokeTimer = 0.0f;

namespace {
const float kCreditsSpeed = 25.0f;
const float kCreditsLineStep = 35.0f;

// If no font comes back, the one selected before stays in use. Text widths are measured without
// naming a font, so select it before measuring.
void UseFont(int index) {
  if (Font* f = FontOrDefault(index)) f->Select();
}

void Colour(float r, float g, float b, float a = 1.0f) { g_pEngine->SetColor4f(r, g, b, a); }

// RunEffect gets no position here, so the cursor fields have to be set first.
void SmokeAt(float x, float y) {
  g_pEngine->m_efCursor2d[0] = x;
  g_pEngine->m_efCursor2d[1] = y;
  RunEffect("EF_ShopSmoke_2d");
}

// Never below 40 as long as RandFloat is not negative. The loops in SpawnBorderSmoke end only
// because this step is positive.
int SmokeStep() { return 40 + static_cast<int>(20.0f * RandFloat()); }

// The timer starts at 0, so the first frame smokes at once. It is set back to 1 rather than
// increased by 1, so a long frame gives one round of smoke, not several to catch up.
void SpawnBorderSmoke(float dt) {
  g_borderSmokeTimer -= dt;
  if (g_borderSmokeTimer > 0.0f) return;
  g_borderSmokeTimer = 1.0f;
  // The step is drawn anew after each pair, so opposite edges smoke at the same x while the gaps
  // along an edge vary.
  for (int x = 0; x < 795; x += SmokeStep()) {
    SmokeAt(static_cast<float>(x), 10.0f);
    SmokeAt(static_cast<float>(x), 590.0f);
  }
  for (int y = 0; y < 600; y += SmokeStep()) {
    SmokeAt(10.0f, static_cast<float>(y));
    SmokeAt(790.0f, static_cast<float>(y));
  }
}

// The frame every quiet screen shares, with the screen's own drawing between
// its widgets and the dialog.
void QuietFrame(float dt, void (*drawOwn)()) {
  // Without an engine nothing advances, not even the smoke timer. The updates come before
  // BeginFrame, so widgets and effects keep their time even when the frame is not drawn.
  Engine* e = g_pEngine;
  if (!e) return;
  SpawnBorderSmoke(dt);
  e->UpdateEmitters2D(dt);
  g_uiManager.Update(dt);
  g_screenEffects.Update(dt);
  if (e->BeginFrame() != 1) return;
  {
    // The inner block ends the sprite scope before the emitters are rendered below; keep the
    // additive pass outside it.
    SpriteScope sprites(e);
    e->SetSpriteDepth(0.9f);
    // With texturing off the full-screen sprite is a flat dark colour. It must be switched on
    // again before the widgets are drawn.
    e->SetState(ES_TEXTURE, 0);
    Colour(0.05f, 0.05f, 0.1f);
    e->DrawSprite(0, 0, 800, 600, 0, 0, 1, 1);
    e->SetState(ES_TEXTURE, 1);
    Colour(1, 1, 1);
    e->SetSpriteDepth(0.2f);
    g_uiManager.DrawScreen();
    if (drawOwn) {
      // 0.8 lies between the background's 0.9 and the widgets' 0.2.
      e->SetSpriteDepth(0.8f);
      drawOwn();
    }
    e->SetSpriteDepth(0.0f);
    // The screen's own drawing leaves its last colour set, perhaps a nearly faded credits line, so
    // white is restored for the dialog.
    Colour(1, 1, 1);
    g_uiManager.DrawDialog();
  }
  e->SetRenderMode(ES_ADDITIVE);
  e->RenderEmitters2D();
  e->EndFrame();
}

void DrawCreditsLines() {
  UseFont(3);
  for (int i = 0; i < g_creditsLines.GetSize(); ++i) {
    const float y = g_creditsY + kCreditsLineStep * static_cast<float>(i);
    // This also keeps the alpha within 0..1, since CreditsLineAlpha does not clamp: y = -20 would
    // give -0.1.
    if (y < 0.0f || y > 600.0f) continue;
    Colour(1, 1, 1, CreditsLineAlpha(y));
    const char* text = g_creditsLines[i].c_str();
    if (!text || !*text) continue;
    DrawPlainString(static_cast<float>(400 - CurrentTextWidth(text) / 2), y, text);
  }
}

void DrawCentred(float y, const char* text) {
  DrawPlainString(static_cast<float>(400 - CurrentTextWidth(text) / 2), y, text);
}

void DrawCongratulations() {
  // From a start at 600 the credits need at least 605 / 25 = 24.2 seconds to wrap. Stopping the
  // message 20 seconds after they start to move keeps it from coming back with them.
  if (g_congratsTime > -20.0f) {
    UseFont(3);
    // Fades in while the time falls from 7 to 6: at 6.5 the alpha is 0.5.
    const float alpha = g_congratsTime > 6.0f ? 7.0f - g_congratsTime : 1.0f;
    Colour(1, 1, 1, alpha);
    // Tied to the credits' scroll, so the message stands still until they move and then rises with
    // them.
    const float y = g_creditsY - 600.0f;
    DrawCentred(y, FillTemplate("Congratulations, %s !", {g_session.m_playerName.c_str()}).c_str());
    DrawCentred(y + 40.0f, "You have completed the last stage!");
    DrawCentred(y + 80.0f, FillTemplate("Your final score is: %d.", {g_session.m_totalScore}).c_str());
  }
  DrawCreditsLines();
}

// QuietFrame takes a plain function pointer, which a member function cannot be, hence this
// wrapper.
void DrawResults() { g_gameApp.DrawChallengeResults(); }

void Text(float x, float y, const char* text) { DrawPlainString(x, y, text); }

// A row's name as text, whatever its 32 bytes hold.
String RowName(const RecordEntry& row) {
  char name[kRecordNameSize + 1];
  for (int i = 0; i < kRecordNameSize; ++i) name[i] = row.m_name[i];
  name[kRecordNameSize] = '\0';
  return String(name);
}
}  // namespace

void MoveCredits(float dt) {
  g_creditsY -= kCreditsSpeed * dt;
  // With 10 lines the jump comes once g_creditsY is below -355; the last line is then already
  // above -40.
  if (static_cast<float>(g_creditsLines.GetSize()) * kCreditsLineStep + g_creditsY < -5.0f) g_creditsY = 600.0f;
}

// Examples: y = 100 gives 0.5, 300 gives 1, 500 gives 0.5. Both edges, 0 and 600, give 0.
float CreditsLineAlpha(float y) {
  if (y < 200.0f) return y / 200.0f;
  if (y <= 400.0f) return 1.0f;
  return 1.0f - (y - 400.0f) / 200.0f;
}

void GameApp::UpdateHelp(float dt) { QuietFrame(dt, nullptr); }

void GameApp::UpdateCredits(float dt) {
  MoveCredits(dt);
  QuietFrame(dt, DrawCreditsLines);
}

void GameApp::UpdateCongratulations(float dt) {
  g_congratsTime -= dt;
  // The time keeps falling below 0, because DrawCongratulations still needs it to end its message.
  if (g_congratsTime < 0.0f) MoveCredits(dt);
  QuietFrame(dt, DrawCongratulations);
}

void GameApp::UpdateChallengeResults(float dt) { QuietFrame(dt, DrawResults); }

void GameApp::DrawChallengeResults() {
  const GameSession& s = g_session;
  UseFont(3);
  Colour(0.9f, 0.7f, 0.3f);
  DrawCentred(80.0f, "Challenge Results");
  UseFont(1);
  const float labelX = 210.0f, valueX = 370.0f;
  Colour(0.9f, 0.7f, 0.3f);
  Text(labelX, 130.0f, "Level:");
  Text(labelX, 152.0f, "Score:");
  Text(labelX, 174.0f, "Money: ");
  Text(labelX, 196.0f, "Overall Money: ");
  Colour(0.6f, 0.95f, 0.6f);
  Text(valueX, 130.0f, FillTemplate("%d", {s.m_challengeWave}).c_str());
  Text(valueX, 152.0f, FillTemplate("%d", {s.m_totalScore}).c_str());
  const String money = FillTemplate("$%d", {s.m_challengeMoney});
  Text(valueX, 174.0f, money.c_str());
  // Adding 0.5 before the cast rounds the percentage: 12.6 is shown as 13%.
  if (s.m_moneyBonusPercent > 0.1f) {
    const String bonus = FillTemplate("+ $%d (%d%%)", {s.m_challengeBonusMoney,
                                                        static_cast<int>(s.m_moneyBonusPercent + 0.5f)});
    // Starts 10 pixels after the money text, whose width is measured while font 1 is still
    // selected.
    Text(380.0f + static_cast<float>(CurrentTextWidth(money.c_str())), 174.0f, bonus.c_str());
  }
  Text(valueX, 196.0f, FillTemplate("$%d", {s.m_profile.m_money}).c_str());
  Colour(1, 1, 1);
  g_moneyArrow.Draw(345.0f, 159.0f);

  UseFont(6);
  Colour(0.7f, 1.0f, 0.7f);
  DrawCentred(238.0f, "CHALLENGE HIGH SCORES");
  Colour(0.99f, 0.7f, 0.7f);
  Text(210.0f, 268.0f, "#");
  Text(235.0f, 268.0f, "NAME");
  Text(420.0f, 268.0f, "SCORE");
  Text(530.0f, 268.0f, "LEVEL");
  // Any other tower number shows table 0, which keeps the index inside m_challenge.
  int tower = s.m_challengeTower;
  if (tower < 0 || tower > 3) tower = 0;
  for (int i = 0; i < kChallengeRows; ++i) {
    const RecordEntry& row = g_records.m_challenge[tower][i];
    const float y = 291.0f + 20.0f * static_cast<float>(i);
    // A row number outside the five drawn rows highlights nothing.
    if (i == s.m_newRecordRow)
      Colour(0.5f, 0.5f, 1.0f);
    else
      Colour(1, 1, 1);
    Text(210.0f, y, FillTemplate("%d.", {i + 1}).c_str());
    Text(235.0f, y, RowName(row).c_str());
    Text(420.0f, y, FillTemplate("%d", {row.m_score}).c_str());
    Text(550.0f, y, FillTemplate("%d", {static_cast<int>(row.m_level)}).c_str());
  }
}

// The alpha goes into every colour, the panel's included, so the whole table fades together.
void GameApp::DrawHighscoreOverlay(float alpha) {
  Engine* e = g_pEngine;
  e->SetState(ES_TEXTURE, 0);
  Colour(0, 0, 0, 0.4f * alpha);
  e->DrawSprite(270, 190, 480, 325, 0, 0, 1, 1);
  e->SetState(ES_TEXTURE, 1);
  UseFont(1);
  Colour(0.7f, 1.0f, 0.7f, alpha);
  Text(430.0f, 190.0f, "HIGH SCORES");
  Colour(0.99f, 0.7f, 0.7f, alpha);
  Text(310.0f, 215.0f, "#");
  Text(350.0f, 215.0f, "NAME");
  Text(600.0f, 215.0f, "SCORE");
  for (int i = 0; i < g_records.m_highscoreCount; ++i) {
    const RecordEntry& row = g_records.m_highscores[i];
    const float y = 240.0f + 22.0f * static_cast<float>(i);
    // Selected again for each row, because the "(in game)" note below switches to font 0.
    UseFont(1);
    if (row.m_inGame)
      Colour(0.5f, 0.5f, 1.0f, alpha);
    else
      Colour(1, 1, 1, alpha);
    Text(310.0f, y, FillTemplate("%d.", {i + 1}).c_str());
    Text(350.0f, y, RowName(row).c_str());
    const String score = FillTemplate("%d", {row.m_score});
    Text(600.0f, y, score.c_str());
    if (row.m_inGame) {
      // Measured before the switch to font 0, since the score was drawn in font 1.
      const float after = 605.0f + static_cast<float>(CurrentTextWidth(score.c_str()));
      UseFont(0);
      Colour(0.2f, 0.2f, 0.6f, alpha);
      Text(after, y + 4.0f, "(in game)");
    }
  }
}

// Draws only the rows in use; provisional ones are marked by colour alone, without the overlay's
// note.
void GameApp::DrawHighscores() {
  UseFont(1);
  Colour(0.7f, 1.0f, 0.7f);
  Text(330.0f, 90.0f, "HIGH SCORES");
  Colour(0.99f, 0.7f, 0.7f);
  Text(210.0f, 115.0f, "#");
  Text(250.0f, 115.0f, "NAME");
  Text(500.0f, 115.0f, "SCORE");
  for (int i = 0; i < g_records.m_highscoreCount; ++i) {
    const RecordEntry& row = g_records.m_highscores[i];
    const float y = 140.0f + 22.0f * static_cast<float>(i);
    if (row.m_inGame)
      Colour(0.5f, 0.5f, 1.0f);
    else
      Colour(1, 1, 1);
    Text(210.0f, y, FillTemplate("%d.", {i + 1}).c_str());
    Text(250.0f, y, RowName(row).c_str());
    Text(500.0f, y, FillTemplate("%d", {row.m_score}).c_str());
  }
}
