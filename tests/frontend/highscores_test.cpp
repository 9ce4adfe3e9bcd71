/*
 * Drives the highscore screen's callbacks with recording functions in place of the real menus. The
 * hooks log each call in g_calls and keep the yes and no callbacks, so a test can answer the
 * question itself. The fixture resets the log, hooks and records before each test, since all of
 * them are globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempGameFolder.h"
#include "frontend/HighScores.h"
#include "frontend/Records.h"
#include "game/session/GameSession.h"

namespace {

std::vector<std::string> g_calls;
void (*g_yes)() = nullptr;
void (*g_no)() = nullptr;

void RecordMainMenu() { g_calls.push_back("main menu"); }
void RecordClose() { g_calls.push_back("close"); }
// Stores the two answers without running either, so nothing may change until the test calls one.
void RecordAsk(const char* title, const char* text, void (*onYes)(), void (*onNo)()) {
  g_calls.push_back(std::string("ask ") + title + " | " + text);
  g_yes = onYes;
  g_no = onNo;
}

}  // namespace

class HighscoreScreen : public TempGameFolder {
 protected:
  void SetUp() override {
    TempGameFolder::SetUp();
    g_calls.clear();
    g_yes = g_no = nullptr;
    g_highscoreScreenUi = {RecordMainMenu, RecordAsk, RecordClose};
    g_records.SetDefaults();
  }
  void TearDown() override { g_highscoreScreenUi = {nullptr, nullptr, nullptr}; }
};

TEST_F(HighscoreScreen, QuitHidesTheOverlayForTwentySeconds) {
  g_session.m_highscorePhase = 1;
  g_session.m_highscoreTimer = 3.0f;
  OnHighscoresQuit();
  EXPECT_EQ(g_session.m_highscorePhase, 0);
  EXPECT_FLOAT_EQ(g_session.m_highscoreTimer, 20.0f);
  EXPECT_EQ(g_calls, std::vector<std::string>{"main menu"});
}

TEST_F(HighscoreScreen, ClearAsksFirstAndYesClearsAndSaves) {
  // Beats the default top score of 1000000, so the name and score checks below can tell a cleared
  // table from a filled one.
  g_records.SubmitHighscore(5000000, "Ann", 0);
  g_records.SubmitLevelTime(4, 30, "Ann");
  AskClearHighscores();
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "ask Clear Highscores | Are you sure you want to clear the Highscores list?");
  ASSERT_NE(g_no, nullptr);

  g_no();  // "no" changes nothing
  EXPECT_STREQ(g_records.m_highscores[0].m_name, "Ann");
  EXPECT_FALSE(Exists("_save/records_0.rec"));

  g_calls.clear();
  ASSERT_NE(g_yes, nullptr);
  g_yes();
  EXPECT_EQ(g_calls, std::vector<std::string>{"close"});
  EXPECT_EQ(g_records.m_highscores[0].m_score, 1000000);
  // An empty best time holds the largest 32-bit signed value, not zero.
  EXPECT_EQ(g_records.m_levels[4].m_bestTimes[0].m_score, 0x7FFFFFFF);
  EXPECT_EQ(g_records.m_defaultsOnly, 0);  // left as it was
  std::vector<unsigned char> file = ReadAll("_save/records_0.rec");
  // Comparing the whole file with a fresh serialization shows that the save came after the
  // clearing.
  std::vector<unsigned char> block(kRecordsFileSize);
  g_records.ToBytes(block.data());
  EXPECT_EQ(file, block);
}

// Null hooks must be skipped, not called.
TEST(HighscoreScreenWithoutUi, CallbacksRunWithNoHooks) {
  g_highscoreScreenUi = {nullptr, nullptr, nullptr};
  OnHighscoresQuit();
  AskClearHighscores();
  EXPECT_EQ(g_session.m_highscorePhase, 0);
}
