// Players and their files: the list, the current player, adding, deleting and
// renaming, names that share files, names that must never reach a path, and
// lists written half-way.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "TempGameFolder.h"
#include "frontend/PlayerList.h"
#include "frontend/ProfileFile.h"
#include "frontend/Records.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGame.h"
#include "support/ResetModules.h"

namespace {

class Players : public TempGameFolder {
 protected:
  void SetUp() override {
    TempGameFolder::SetUp();
    RenewModuleObject(g_session);
    RenewModuleObject(g_records);
    g_records.SetDefaults();
  }
  void TearDown() override {
    RenewModuleObject(g_session);
    RenewModuleObject(g_records);
  }

  static std::string Text(const std::string& path) {
    const std::vector<unsigned char> b = ReadAll(path);
    return std::string(b.begin(), b.end());
  }
  void WriteText(const std::string& path, const std::string& text) { m_dir.WriteFile(path, text); }

  // A player with money in the profile and a saved game on disk.
  void AddWithFiles(const char* name, int money) {
    ASSERT_TRUE(g_session.AddPlayer(name));
    g_session.m_profile.m_money = money;
    g_session.SaveProfile();
    std::string sav = GetSaveGamePath(name).c_str();
    for (char& c : sav)
      if (c == '\\') c = '/';
    WriteText(sav, "saved game of " + std::string(name));
  }
};

TEST_F(Players, AddingWritesTheListTheCurrentNameAndAFreshProfile) {
  EXPECT_EQ(PlayerCount(), 0);
  WriteText("_save/Anna.sav", "stale");
  ASSERT_TRUE(g_session.AddPlayer("Anna"));
  ASSERT_TRUE(g_session.AddPlayer("Bert Ode"));
  EXPECT_EQ(Text("_save/players.cfg"), "Anna\nBert Ode\n");
  EXPECT_EQ(Text("_save/game.cfg"), "Bert Ode\n");
  EXPECT_TRUE(Exists("_save/Bert_Ode.pla"));
  EXPECT_FALSE(Exists("_save/Anna.sav"));  // an earlier Anna's saved game goes
  EXPECT_EQ(PlayerCount(), 2);
  EXPECT_EQ(PlayerExists("Anna"), 1);
  EXPECT_EQ(PlayerExists("Carl"), 0);
  EXPECT_TRUE(SaveFilesStartingWith("players.cfg.").empty());

  // The current player comes back at the next start.
  RenewModuleObject(g_session);
  EXPECT_EQ(g_session.LoadCurrentPlayer(), 1);
  EXPECT_STREQ(g_session.m_playerName.c_str(), "Bert Ode");
}

TEST_F(Players, NamesThatShareFilesAreOnePlayerAndNeverWipeTheOther) {
  // An older list spelled the player with an underscore; the files are hers.
  WriteText("_save/players.cfg", "A_B\n");
  WriteText("_save/A_B.pla", "profile of A_B");
  WriteText("_save/A_B.sav", "saved game of A_B");
  EXPECT_EQ(PlayerCount(), 0);  // no valid name, so no player to choose
  EXPECT_EQ(PlayerExists("A B"), 1);
  EXPECT_FALSE(g_session.AddPlayer("A B"));
  EXPECT_EQ(Text("_save/A_B.pla"), "profile of A_B");
  EXPECT_EQ(Text("_save/A_B.sav"), "saved game of A_B");
  EXPECT_EQ(Text("_save/players.cfg"), "A_B\n");

  // Letters in another case find the same files here, so they are one too.
  AddWithFiles("Bob", 500);
  EXPECT_FALSE(g_session.AddPlayer("bob"));
  EXPECT_FALSE(g_session.AddPlayer("Bob"));
  g_session.m_playerName = "Bob";
  g_session.LoadProfile();
  EXPECT_EQ(g_session.m_profile.m_money, 500);
  // The kept line stays in the rewritten list and is still no player.
  EXPECT_EQ(Text("_save/players.cfg"), "Bob\nA_B\n");
  EXPECT_EQ(PlayerCount(), 1);
}

TEST_F(Players, RenameMovesProfileSavedGameAndProvisionalRows) {
  AddWithFiles("Old Name", 1234);
  AddWithFiles("Other", 5);
  const std::string save = Text("_save/Old_Name.sav");
  g_records.m_highscores[0].SetName("Old Name");
  g_records.m_highscores[0].m_inGame = 1;
  g_records.m_highscores[1].SetName("Old Name");
  g_records.m_highscores[1].m_inGame = 0;
  ASSERT_TRUE(g_session.RenamePlayer("Old Name", "New Name"));
  EXPECT_STREQ(g_session.m_playerName.c_str(), "New Name");
  EXPECT_EQ(Text("_save/players.cfg"), "New Name\nOther\n");
  EXPECT_FALSE(Exists("_save/Old_Name.pla"));
  EXPECT_FALSE(Exists("_save/Old_Name.sav"));
  EXPECT_EQ(Text("_save/New_Name.sav"), save);
  g_session.m_profile.SetDefaults();
  g_session.LoadProfile();
  EXPECT_EQ(g_session.m_profile.m_money, 1234);
  int provisional = 0, final = 0;
  for (const RecordEntry& r : g_records.m_highscores) {
    if (r.m_inGame && r.HasName("New Name")) ++provisional;
    if (!r.m_inGame && r.HasName("Old Name")) ++final;
  }
  EXPECT_EQ(provisional, 1);
  EXPECT_EQ(final, 1);

  // Another player's name is refused and nothing moves.
  EXPECT_FALSE(g_session.RenamePlayer("New Name", "Other"));
  EXPECT_FALSE(g_session.RenamePlayer("Nobody", "Carl"));
  EXPECT_EQ(Text("_save/players.cfg"), "New Name\nOther\n");
}

TEST_F(Players, RenameToTheSameFileNameMovesNothing) {
  AddWithFiles("Ann Lee", 77);
  const std::string profile = Text("_save/Ann_Lee.pla"), save = Text("_save/Ann_Lee.sav");
  ASSERT_TRUE(g_session.RenamePlayer("Ann Lee", "Ann lee"));
  EXPECT_EQ(Text("_save/players.cfg"), "Ann lee\n");
  EXPECT_EQ(Text("_save/Ann_Lee.pla"), profile);
  EXPECT_EQ(Text("_save/Ann_Lee.sav"), save);
  EXPECT_EQ(g_session.m_profile.m_money, 77);
  EXPECT_EQ(m_dir.List("_save").size(), 5u);  // list, game.cfg, profile, saved game, records
}

TEST_F(Players, RenameWhoseCopyFailsKeepsTheOldFiles) {
  AddWithFiles("Old Name", 42);
  const std::string profile = Text("_save/Old_Name.pla"), save = Text("_save/Old_Name.sav");
  // Nothing can be written where the new saved game would go.
  m_dir.MakeDir("_save/New_Name.sav");
  EXPECT_FALSE(g_session.RenamePlayer("Old Name", "New Name"));
  EXPECT_STREQ(g_session.m_playerName.c_str(), "Old Name");
  EXPECT_EQ(Text("_save/players.cfg"), "Old Name\n");
  EXPECT_EQ(Text("_save/Old_Name.pla"), profile);
  EXPECT_EQ(Text("_save/Old_Name.sav"), save);
  EXPECT_FALSE(Exists("_save/New_Name.pla"));
}

TEST_F(Players, DeleteRemovesTheFilesAndPicksTheNextCurrentPlayer) {
  AddWithFiles("Anna", 1);
  AddWithFiles("Bert", 2);
  AddWithFiles("Carl", 3);
  // Deleting someone else leaves the current player and his saved game.
  ASSERT_TRUE(g_session.DeletePlayer("Anna"));
  EXPECT_STREQ(g_session.m_playerName.c_str(), "Carl");
  EXPECT_TRUE(Exists("_save/Carl.sav"));
  EXPECT_FALSE(Exists("_save/Anna.pla"));
  EXPECT_FALSE(Exists("_save/Anna.sav"));
  // Deleting the current one makes the first remaining current.
  ASSERT_TRUE(g_session.DeletePlayer("Carl"));
  EXPECT_STREQ(g_session.m_playerName.c_str(), "Bert");
  EXPECT_EQ(g_session.m_profile.m_money, 2);
  EXPECT_EQ(Text("_save/players.cfg"), "Bert\n");
  EXPECT_EQ(Text("_save/game.cfg"), "Carl\n");  // rewritten only with the next choice
  ASSERT_TRUE(g_session.DeletePlayer("Bert"));
  EXPECT_STREQ(g_session.m_playerName.c_str(), "empty");
  EXPECT_EQ(Text("_save/players.cfg"), "");
  EXPECT_FALSE(g_session.DeletePlayer("Bert"));
}

TEST_F(Players, BadNamesInTheFilesNeverReachAPathOrARecordRow) {
  const char* bad[] = {"../x", "ABCDEFGHIJKLMNOP", "%n%n", "a/b", "x", "Tab\tName"};
  std::string list;
  for (const char* b : bad) list += std::string(b) + "\n";
  WriteText("_save/players.cfg", list + "Good\n");
  EXPECT_EQ(PlayerCount(), 1);
  EXPECT_EQ(ReadPlayerList(), std::vector<std::string>{"Good"});
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    WriteText("_save/game.cfg", std::string(b) + "\n");
    g_session.m_playerName = "Good";
    EXPECT_EQ(g_session.LoadCurrentPlayer(), 0);
    EXPECT_STREQ(g_session.m_playerName.c_str(), "Good");
    EXPECT_FALSE(g_session.AddPlayer(b));
    EXPECT_FALSE(g_session.DeletePlayer(b));
    EXPECT_FALSE(g_session.RenamePlayer(b, "Fresh"));
    EXPECT_FALSE(g_session.RenamePlayer("Good", b));
    g_session.m_playerName = b;
    g_session.SaveCurrentPlayer();
    EXPECT_FALSE(g_session.SaveGame());
  }
  EXPECT_FALSE(Exists("x.sav"));
  EXPECT_FALSE(Exists("x.pla"));
  // Only the files the test wrote, and no profile or saved game of any bad name.
  std::vector<std::string> files;
  for (const std::string& f : m_dir.List("_save"))
    if (f != "log.txt") files.push_back(f);
  EXPECT_EQ(files, (std::vector<std::string>{"game.cfg", "players.cfg"}));
  for (const RecordEntry& r : g_records.m_highscores)
    for (const char* b : bad) EXPECT_FALSE(r.HasName(b));
}

TEST_F(Players, ListAndCurrentNameWrittenHalfWayLeaveThePreviousFiles) {
  ASSERT_TRUE(g_session.AddPlayer("Anna Long Name"));
  ASSERT_TRUE(g_session.AddPlayer("Bert Long Name"));
  const std::string list = Text("_save/players.cfg"), current = Text("_save/game.cfg");
  for (long limit : {0L, 5L, 20L}) {
    EXPECT_EQ(RunKilledMidWrite(limit, [] { g_session.AddPlayer("Carl Long Name"); }), SIGXFSZ) << limit;
    EXPECT_EQ(Text("_save/players.cfg"), list) << limit;
    if (limit >= 15) continue;  // the whole name fits
    EXPECT_EQ(RunKilledMidWrite(limit, [] {
                g_session.m_playerName = "Anna Long Name";
                g_session.SaveCurrentPlayer();
              }),
              SIGXFSZ)
        << limit;
    EXPECT_EQ(Text("_save/game.cfg"), current) << limit;
  }
}

}  // namespace
