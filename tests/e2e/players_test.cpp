// The players and the saved game through the real program under a private X
// server: the first start plays the splash and asks for a name; a second
// player is created, renamed and deleted through the players screens, the
// files in _save following; a game is started, left with "save and quit",
// and after a new start "continue" brings back the same level and score.
// Leaves screenshots of each screen in build/e2e_shots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "ProgramWindow.h"
#include "SavedFields.h"

namespace {

// The middles of the controls on the 800 x 600 screen.
const Spot kStart{134, 178}, kPlayers{134, 236};
const Spot kPlayersCreate{240, 392}, kPlayersRename{400, 392}, kPlayersDelete{560, 392};
const Spot kQuestionYes{328, 368}, kContinue{370, 368};
const Spot kInGameLeave{400, 394};
const Spot kMapPlay{716, 560};

class PlayersTest : public ProgramWindowTest {
 protected:
  void Close() {
    CloseWindow(m_display.X(), m_window);
    EXPECT_EQ(m_run->WaitExit(20), 0) << m_run->Stderr();
    m_run.reset();
  }

  bool WaitForSave(const std::string& relative, const std::string& content, double seconds = 10) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (m_folder.Read(relative) == content) return true;
      usleep(50000);
    }
    return false;
  }
  bool WaitForPresence(const std::string& relative, bool present, double seconds = 10) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (m_folder.Exists(relative) == present) return true;
      usleep(50000);
    }
    return false;
  }
};

TEST_F(PlayersTest, FirstStartPlayersAndASavedGameThatContinues) {
  ASSERT_FALSE(m_folder.Exists("_save/players.cfg"));
  Launch();
  // The splash's developer page, then a click sends it on to the first
  // player's screen.
  usleep(1000000);
  Shot("players_splash.png");
  Click(Spot{700, 560});
  ASSERT_TRUE(ShowsPanelAt(400, 100)) << "the first player's screen";
  usleep(1500000);
  Shot("players_create_first.png");
  EXPECT_FALSE(m_folder.Exists("_save/players.cfg"));
  Type("ANN");
  Key("Return");
  EXPECT_TRUE(WaitForSave("_save/players.cfg", "ANN\n")) << m_folder.Read("_save/players.cfg");
  EXPECT_TRUE(WaitForPresence("_save/ANN.pla", true));
  ASSERT_TRUE(ShowsSceneAt(760, 300, 10)) << "the main menu";
  usleep(800000);
  Shot("players_main_menu_welcome.png");

  // A second player from the players screen.
  Click(kPlayers);
  ASSERT_TRUE(ShowsPanelAt(400, 100)) << "the players screen";
  Shot("players_select.png");
  Click(kPlayersCreate);
  usleep(800000);
  Shot("players_create_second.png");
  Type("BEA");
  Key("Return");
  EXPECT_TRUE(WaitForSave("_save/players.cfg", "ANN\nBEA\n")) << m_folder.Read("_save/players.cfg");
  EXPECT_TRUE(WaitForPresence("_save/BEA.pla", true));
  ASSERT_TRUE(ShowsSceneAt(760, 300, 10)) << "the main menu";

  // Renamed: the new profile stands where the old one stood.
  Click(kPlayers);
  ASSERT_TRUE(ShowsPanelAt(400, 100));
  Click(kPlayersRename);
  usleep(800000);
  Shot("players_rename.png");
  Key("End BackSpace BackSpace BackSpace BackSpace BackSpace");
  Type("CLEO");
  Key("Return");
  EXPECT_TRUE(WaitForPresence("_save/CLEO.pla", true));
  EXPECT_TRUE(WaitForPresence("_save/BEA.pla", false));
  EXPECT_NE(m_folder.Read("_save/players.cfg").find("CLEO\n"), std::string::npos) << m_folder.Read("_save/players.cfg");
  EXPECT_EQ(m_folder.Read("_save/players.cfg").find("BEA"), std::string::npos) << m_folder.Read("_save/players.cfg");

  // Deleted after its question: Ann is the only one left.
  Click(kPlayersDelete);
  usleep(800000);
  Shot("players_delete_question.png");
  Click(kQuestionYes);
  EXPECT_TRUE(WaitForSave("_save/players.cfg", "ANN\n")) << m_folder.Read("_save/players.cfg");
  EXPECT_TRUE(WaitForPresence("_save/CLEO.pla", false));
  EXPECT_TRUE(m_folder.Exists("_save/ANN.pla"));
  usleep(800000);
  Shot("players_after_delete.png");
  Key("Return");
  ASSERT_TRUE(ShowsSceneAt(760, 300, 10)) << "the main menu";
  EXPECT_TRUE(WaitForSave("_save/game.cfg", "ANN\n")) << m_folder.Read("_save/game.cfg");

  // A game, left with "save and quit".
  Click(kStart);
  usleep(1500000);
  Shot("players_stage_map.png");
  Click(kMapPlay);
  ASSERT_TRUE(WaitForLine(m_folder.Join("_save/GAME_LOG.txt"),
                          "Player ANN had STARTED the game from LEVEL 1-1  (MONEY=$0 , SCORE=0)", 10))
      << Log();
  usleep(2500000);
  Shot("players_level.png");
  Key("Escape");
  ASSERT_TRUE(ShowsPanelAt(400, 450)) << "the in-game menu";
  Click(kInGameLeave);
  Click(kQuestionYes);
  EXPECT_TRUE(WaitForPresence("_save/ANN.sav", true));
  ASSERT_TRUE(ShowsSceneAt(760, 300, 10)) << "the main menu";
  const std::string saved = m_folder.Read("_save/ANN.sav");
  EXPECT_GE(saved.size(), 616u);
  Close();

  // A new start: "start" asks, "continue" loads level 1-1 with its score.
  Launch();
  usleep(1000000);
  Click(Spot{700, 560});
  ASSERT_TRUE(WaitForColour(40, 330, [](const int* c) { return c[2] > c[0] + 20 && c[2] > c[1] + 20; }, 30))
      << m_run->Stderr();
  usleep(1500000);
  Click(kStart);
  usleep(800000);
  Shot("players_continue_question.png");
  Click(kContinue);
  EXPECT_TRUE(WaitForLine(m_folder.Join("_save/GAME_LOG.txt"),
                          "Player ANN had LOADED the game from LEVEL 1-1  (MONEY=$0 , SCORE=0)", 10))
      << Log();
  usleep(1500000);
  Shot("players_continued_level.png");
  // Left again: the game saved now holds what the first one held.
  Key("Escape");
  ASSERT_TRUE(ShowsPanelAt(400, 450)) << "the in-game menu";
  Click(kInGameLeave);
  Click(kQuestionYes);
  ASSERT_TRUE(ShowsSceneAt(760, 300, 10)) << "the main menu";
  const std::string again = m_folder.Read("_save/ANN.sav");
  for (const char* field : {"level", "stage", "levelInStage", "totalScore", "lives"}) {
    EXPECT_NE(SavedFieldOffset(field), 0u) << field;
    EXPECT_EQ(SavedInt(again, field), SavedInt(saved, field)) << field;
  }
  EXPECT_EQ(SavedInt(saved, "stage"), 1);
  EXPECT_EQ(SavedInt(saved, "levelInStage"), 1);
  EXPECT_GT(SavedInt(saved, "lives"), 0);
  EXPECT_EQ(again.substr(0, 4), saved.substr(0, 4)) << "the level number";
  EXPECT_EQ(again.substr(SavedProfileOffset(), 64), saved.substr(SavedProfileOffset(), 64)) << "the profile";
  Close();
}

}  // namespace
