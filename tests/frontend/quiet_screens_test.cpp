// What the quiet screens and the main menu's tables draw, read back from the
// glyph runs of a recording engine (every glyph 10 pixels wide): the credits
// lines on the screen only, the congratulation lines over the credits, the
// high-score overlay with "(in game)" after unfinished games and the full
// page without it, the challenge results' row just entered, and the border
// smoke once a second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/BitmapFont.h"
#include "engine/text/TextDraw.h"
#include "frontend/QuietScreens.h"
#include "frontend/Records.h"
#include "game/app/GameApp.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "support/RecordingEngine.h"
#include "support/RecordingSprites.h"
#include "support/ResetModules.h"
#include "support/TempDir.h"

namespace {

int g_smoke = 0;
void CountSmoke(const char* name) {
  if (std::string(name) == "EF_ShopSmoke_2d") ++g_smoke;
}

class QuietScreens : public TempDirTest {
 protected:
  QuietScreens() : m_sprites(m_engine) {
    ResetModules();
    RenewModuleObject(g_gameApp);
    for (int i = 0; i < 7; ++i) {
      m_fonts[i].reset(new BitmapFont);
      FontGlyphTable t;
      t.Clear();
      t.first = 32;
      t.count = 96;
      for (int c = 0; c < t.count; ++c) {
        t.x[c] = static_cast<uint16_t>(c * 10);
        t.w[c] = 10;
        t.h[c] = 20;
      }
      m_fonts[i]->SetGlyphs(t, 1024, 32);
      g_fonts[i] = m_fonts[i].get();
    }
    g_pfnCallScript = CountSmoke;
    g_smoke = 0;
    g_records.SetDefaults();
    g_creditsLines.SetSize(0);
  }
  ~QuietScreens() override {
    for (Font*& f : g_fonts) f = nullptr;
    SetCurrentFont(nullptr);
    g_creditsLines.SetSize(0);
    ResetModules();
  }
  std::vector<RecordedRun> Runs() const { return GlyphRuns(m_engine); }
  std::vector<float> RunTops() const {
    std::vector<float> ys;
    for (const RecordedRun& r : Runs())
      if (!r.y.empty()) ys.push_back(r.y.front());
    return ys;
  }

  RecordingEngine m_engine;
  RecordingSprites m_sprites;
  std::unique_ptr<BitmapFont> m_fonts[7];
};

TEST_F(QuietScreens, CreditsLinesAreDrawnOnlyOnTheScreenAndEmptyOnesNot) {
  for (int i = 0; i < 30; ++i) g_creditsLines.Add(String(i == 5 ? "" : "line"));
  g_creditsY = -100.0f;
  g_gameApp.UpdateCredits(0.0f);
  // Lines 3 (y 5) to 20 (y 600), without the empty line 5.
  std::vector<float> want;
  for (int i = 3; i <= 20; ++i)
    if (i != 5) want.push_back(-100.0f + 35.0f * i);
  EXPECT_EQ(RunTops(), want);
  // Centred: "line" is 40 pixels wide.
  ASSERT_FALSE(Runs().empty());
  EXPECT_FLOAT_EQ(Runs()[0].x.front(), 380.0f);
}

TEST_F(QuietScreens, TheCongratulationsStandStillThenScrollWithTheCredits) {
  g_creditsLines.Add(String("THE END"));
  g_session.m_playerName = "Ann";
  g_session.m_totalScore = 123;
  g_creditsY = 800.0f;
  g_congratsTime = 7.0f;
  g_gameApp.UpdateCongratulations(3.0f);
  EXPECT_FLOAT_EQ(g_creditsY, 800.0f) << "the credits wait for the congratulations";
  EXPECT_EQ(RunTops(), (std::vector<float>{200.0f, 240.0f, 280.0f}));
  // "Congratulations, Ann !" is 22 glyphs: centred at 400.
  EXPECT_FLOAT_EQ(Runs()[0].x.front(), 290.0f);
  EXPECT_EQ(Runs()[2].x.size(), std::string("Your final score is: 123.").size());

  g_gameApp.UpdateCongratulations(4.5f);  // the timer passes 0
  EXPECT_FLOAT_EQ(g_creditsY, 800.0f - 25.0f * 4.5f);
}

TEST_F(QuietScreens, TheOverlayMarksUnfinishedGamesAndThePageDoesNot) {
  g_records.m_highscores[2].m_inGame = 1;
  const size_t rows = static_cast<size_t>(g_records.m_highscoreCount);
  m_engine.calls.clear();
  g_gameApp.DrawHighscoreOverlay(1.0f);
  const std::vector<RecordedRun> overlay = Runs();
  // Title, three headers, three texts a row, and one "(in game)".
  ASSERT_EQ(overlay.size(), 4 + 3 * rows + 1);
  const RecordedRun& inGame = overlay[4 + 3 * 3];  // after row 2's score
  EXPECT_EQ(inGame.x.size(), std::string("(in game)").size());
  EXPECT_FLOAT_EQ(inGame.y.front(), 240.0f + 22.0f * 2 + 4.0f);
  const RecordedRun& score = overlay[4 + 3 * 2 + 2];
  EXPECT_FLOAT_EQ(inGame.x.front(), 605.0f + 10.0f * score.x.size());

  m_engine.calls.clear();
  g_gameApp.DrawHighscores();
  EXPECT_EQ(Runs().size(), 4 + 3 * rows);
}

TEST_F(QuietScreens, BorderSmokeBurstsOncePerSecondAllRound) {
  g_gameApp.UpdateHelp(0.5f);
  const int first = g_smoke;
  // Along 795 pixels twice and 600 pixels twice, 40 to 60 pixels apart.
  EXPECT_GE(first, 2 * (795 / 60) + 2 * (600 / 60));
  EXPECT_LE(first, 2 * (795 / 40 + 1) + 2 * (600 / 40 + 1));
  g_gameApp.UpdateHelp(0.5f);
  EXPECT_EQ(g_smoke, first) << "not again within the second";
  g_gameApp.UpdateHelp(0.6f);
  EXPECT_GT(g_smoke, first);
}

}  // namespace
