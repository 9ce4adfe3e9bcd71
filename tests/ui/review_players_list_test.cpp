// The players list shows only lines that are valid player names, so its rows
// match the players the front end knows and a picked name is safe in a path.
#include "UiFixture.h"
#include "engine/framework/PlayerName.h"
#include "engine/ui/UiPlayersList.h"

TEST(PlayerNameTest, TwoToFifteenLettersDigitsAndBlanks) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"Ann", true},          {"Al", true},     {"Cid 2", true},  {"ABCDEFGHIJKLMNO", true},
      {"ABCDEFGHIJKLMNOP", false}, {"X", false}, {"", false},    {"..", false},
      {"a/b", false},         {"a\\b", false},  {"Bo_b", false}, {"Ann\t", false},
      {"\xC3\xA9ric", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidPlayerName(c.name), c.valid) << c.name;
  EXPECT_FALSE(IsValidPlayerName(nullptr));
}

using ReviewPlayersListTest = UiTest;

TEST_F(ReviewPlayersListTest, LinesThatAreNoPlayerNameGetNoRow) {
  Picture("ui/row.png", 200, 23);
  m_dir.WriteFile("_save/players.cfg",
                  "Ann\n..\\..\\etc\\passwd\nBob\nA name far too long\nCid 2\n_save/x\n");
  const std::string path = Screen("p.ui", "playersList 1 100 100 row.png row.png\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  UiPlayersList* list = As<UiPlayersList>("playersList");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->m_names.GetSize(), 3);
  EXPECT_STREQ(list->m_names[0], "Ann");
  EXPECT_STREQ(list->m_names[1], "Bob");
  EXPECT_STREQ(list->m_names[2], "Cid 2");
  // The rows follow the names kept: the third row is Cid's.
  ASSERT_EQ(list->m_rows.GetSize(), 3);
  const int rowY = 100 + 5 + 23 * 2 + 10;
  g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 150, rowY);
  EXPECT_STREQ(g_uiManager.GetSelectedPlayerName(), "Cid 2");
  g_uiManager.SelectPlayer("..\\..\\etc\\passwd");
  EXPECT_STREQ(g_uiManager.GetSelectedPlayerName(), "Cid 2");
}
