// The weapon rows of the in-level overlay: the bonus-shot stack, Eagle Eye,
// the power-up waiting to fire and the skin powers, from the bottom left up.
#include <cmath>

#include "engine/framework/TiledPicture.h"
#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/text/TextDraw.h"
#include "engine/render/Texture.h"
#include "game/chain/BonusKind.h"
#include "game/session/GameSession.h"
#include "game/chain/GemResources.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/SkinPowers.h"

extern TiledPicture g_itemBasePicture;

namespace {

const float kFirstRowY = 550.0f;
// Rows climb from the bottom: 550, 500, 450 and so on.
const float kRowStep = 50.0f;

// An unknown kind or a picture that is not loaded draws nothing. The icon takes the colour set by
// the caller.
void Icon(int kind, float x, float y) {
  if (kind < 0 || kind >= kBonusIconCount || !g_bonusIcons[kind]) return;
  g_bonusIcons[kind]->Bind();
  g_pEngine->DrawSprite(x, y, 32, 32, 0, 0, 1, 1);
}

// Both values are always passed on; a format with one number ignores v2. The text colour stays set
// afterwards, so later drawing must set its own.
void Text(int font, float r, float g, float b, float a, float x, float y, const char* fmt, int v1, int v2 = 0) {
  Font* f = FontOrDefault(font);
  if (!f) return;
  f->Select();
  g_pEngine->SetColor4f(r, g, b, a);
  DrawString(x, y, fmt, v1, v2);
}

// A waiting row: the backdrop faint, then filled up to `fill` (0..1), with
// the icon on it.
void FillRow(float y, float fill, int kind, float iconY) {
  Engine* e = g_pEngine;
  e->SetColor4f(1, 1, 1, 0.3f);
  g_itemBasePicture.Draw(7, y - 5);
  e->SetColor4f(1, 1, 1, 1);
  // Clipping keeps the picture's scale: at a fill of 0.5 the left half shows at full strength over
  // the faint one.
  g_itemBasePicture.DrawClippedX(7, y - 5, g_itemBasePicture.m_nWidth * fill);
  Icon(kind, 10, iconY);
}

void Bar(float y, float fill) {
  Engine* e = g_pEngine;
  // Texturing is off for a plain coloured strip and must come back on for the pictures and text
  // that follow.
  e->SetState(ES_TEXTURE, 0);
  e->SetColor4f(0.5f, 1.0f, 0.5f, 0.9f);
  e->DrawSprite(7, y + 37, g_itemBasePicture.m_nWidth * fill, 2, 0, 0, 1, 1);
  e->SetState(ES_TEXTURE, 1);
}

// A zero or negative whole gives an empty bar instead of a division by zero.
float Ratio(float part, float whole) { return whole > 0.0f ? part / whole : 0.0f; }

}  // namespace

// y is the next free row. Each block moves it up only after drawing a row, so absent entries leave
// no gaps.
void Shooter::DrawHud() {
  Engine* e = g_pEngine;
  if (!e) return;
  float y = kFirstRowY;
  float dx = 0, dy = 0;
  if (m_hintOn) {
    const float t = m_hintTimer;
    // The hint shakes the stack rows on a circle whose radius in pixels is the time left: 2 px
    // with 2 s to go, shrinking to nothing as the timer runs out.
    dx = std::cos(100.0f * t) * t;
    dy = std::sin(100.0f * t) * t;
  }

  const int count = m_bonusStackCount < kBonusStackSize ? m_bonusStackCount : kBonusStackSize;
  for (int i = 0; i < count; ++i) {
    e->SetColor4f(1, 1, 1, 1);
    g_itemBasePicture.Draw(static_cast<int>(7 + dx), static_cast<int>(y - 5 + dy));
    Icon(m_bonusStack[i].bonus, 10 + dx, y + dy);
    Text(3, 0.7f, 1.0f, 0.7f, 1.0f, 43 + dx, y + dy, "x%d", m_bonusStack[i].shots);
    y -= kRowStep;
  }

  if (g_session.m_eagleEyeOn) {
    int seconds = static_cast<int>(g_session.m_eagleEyeTime);
    // Keeps the number to three digits.
    if (seconds > 999) seconds = 999;
    e->SetColor4f(1, 1, 1, 1);
    g_itemBasePicture.Draw(7, y - 5);
    Icon(BK_EAGLE_EYE, 10, y);
    Text(3, 0.7f, 1.0f, 0.7f, 1.0f, 43, y, "%d", seconds);
    y -= kRowStep;
  }

  if (g_session.m_timedItem != -1) {
    const float fill = Ratio(g_session.m_timedItemTime, g_session.m_timedItemDelay);
    FillRow(y, fill, g_session.m_timedItem, y);
    Bar(y, fill);
    y -= kRowStep;
  }

  // ApplySkinPowers adds one second to the power time, so at level 2 the rows show for 120 of the
  // 121 seconds.
  if (g_session.m_skinPowerTime > 1.0f) {
    const float fill = Ratio(g_session.m_skinBonusTimer, g_session.m_skinBonusInterval);
    int seconds = static_cast<int>(g_session.m_skinPowerTime);
    const int kinds = g_session.m_skinBonusKindCount < 8 ? g_session.m_skinBonusKindCount : 8;
    for (int i = 0; i < kinds; ++i) {
      const int kind = g_session.m_skinBonusKinds[i];
      // Eagle Eye already has its own row above. Skipping before the row step leaves no hole.
      if (kind == BK_EAGLE_EYE || kind == 10) continue;
      FillRow(y, fill, kind, y - 4);
      // These two show the seconds left of the whole power time; the other kinds get the bar
      // towards their next bonus and the time as minutes.
      if (kind == 11 || kind == 12) {
        Text(3, 0.7f, 1.0f, 0.7f, 1.0f, 43 + dx, y + dy, "%d", seconds > 999 ? 999 : seconds);
      } else {
        Bar(y, fill);
        int minutes = seconds / 60;
        // 125 seconds read as 2:05. From 100 minutes on, the minutes stay at 99 while the seconds
        // keep running.
        if (minutes > 99) minutes = 99;
        Text(0, 1.0f, 1.0f, 1.0f, 0.8f, 13, y + 22, "Time %d:%02d", minutes, seconds % 60);
      }
      y -= kRowStep;
    }
  }
  // Back to white, so that the last text colour does not tint what is drawn next.
  e->SetColor4f(1, 1, 1, 1);
}
