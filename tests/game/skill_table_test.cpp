// The skill file: blocks, inheritance with increments, comments, every error
// path, and the game's own table.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Harness.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"
#include "game/session/GameSession.h"
#include "game/session/SkillTable.h"
#include "platform/MessageQueue.h"
#include "support/MessageCapture.h"

namespace {

// Tests of the skill table reader, each feeding a text through Read and checking the records left
// in the session's table, or the message when the text is refused. A good text begins with a block
// for 1-1, and reading goes on until the block for 15-9 or until 105 records are full, so the
// small texts here end with an empty 15-9 block. The later tests call LoadSkillFile instead, which
// reads from disk and reports failure by a message box and a quit message.
class SkillTableTest : public GameRulesTest {
 protected:
  // Reads `text` as a skill file into the session's table.
  bool Read(const std::string& text) {
    m_text = text;
    // The stream reads straight from m_text's buffer without copying it, so the string must stay
    // untouched until fclose.
    FILE* f = fmemopen(&m_text[0], m_text.size(), "r");
    EXPECT_NE(f, nullptr);
    // Several tests call Read in a loop; without this, a message from an earlier text could pass
    // for the current one.
    error.clear();
    const bool ok = ReadSkillTable(f, g_session.m_skillTable, &error);
    std::fclose(f);
    return ok;
  }
  // Levels count from 1 and records from 0, so Level(105) is record 104. The result refers into
  // the live table: another Read changes what it shows, and n is not range checked.
  const SkillInfo& Level(int n) { return g_session.m_skillTable[n - 1]; }

  std::string error;
  TempDir m_dir;  // the engine log goes here

 private:
  std::string m_text;
};

// A second number after a key is its increment per level. Speeds are stored as a fiftieth of the
// number written: 25 becomes 0.5 and the increment 1 becomes 0.02.
const char kFirst[] =
    "level 1 - 1 {\n"
    "  speed 25 1\n"
    "  score 5000 100\n"
    "  norepeat 50 1\n"
    "  single 90 -1\n"
    "  colors 4\n"
    "  maxDelta 6\n"
    "  minDelta -3\n"
    "  maxDeltaIncTime 2\n"
    "  maxDeltaIncPt 80\n"
    "  slowKf 30\n"
    "  slowStart 70\n"
    "  slowEnd 85\n"
    "}\n";

TEST_F(SkillTableTest, LevelsWithoutABlockInheritWithIncrements) {
  ASSERT_TRUE(Read(std::string(kFirst) + "level 15 - 9 { colors 6 }\n")) << error;
  EXPECT_FLOAT_EQ(Level(1).speed, 0.5f);
  EXPECT_FLOAT_EQ(Level(1).speedInc, 0.02f);
  EXPECT_EQ(Level(1).maxDelta, 6);
  EXPECT_EQ(Level(1).minDelta, -3);
  EXPECT_EQ(Level(1).slowEnd, 85);
  // Increments are not held to a percentage: by level 104 there have been 103 of them, so norepeat
  // is 153 and single is -13.
  for (int n : {2, 50, 104}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Level(n).score, 5000 + 100 * (n - 1));
    EXPECT_EQ(Level(n).norepeat, 50 + (n - 1));
    EXPECT_EQ(Level(n).single, 90 - (n - 1));
    EXPECT_NEAR(Level(n).speed, 0.5f + 0.02f * (n - 1), 1e-4);
    EXPECT_EQ(Level(n).colors, 4);
    EXPECT_EQ(Level(n).slowKf, 30);
  }
  // Level 105 gets its 104 increments, then its own keys.
  EXPECT_EQ(Level(105).score, 5000 + 100 * 104);
  EXPECT_EQ(Level(105).colors, 6);
}

TEST_F(SkillTableTest, ABlockOverridesOnlyItsKeysAndKeysIgnoreCase) {
  ASSERT_TRUE(Read(std::string(kFirst) +
                   "level 3 - 2 {\n"
                   "  speed 30 0\n"
                   "  Colors 5\n"
                   "}\n"
                   "level 15 - 9 { }\n"))
      << error;
  const SkillInfo& l12 = Level(12);  // stage 3 starts at level 11
  EXPECT_FLOAT_EQ(l12.speed, 0.6f);
  EXPECT_FLOAT_EQ(l12.speedInc, 0.0f);
  EXPECT_EQ(l12.colors, 5);
  EXPECT_EQ(l12.score, 5000 + 11 * 100);  // inherited with its increments
  // The block's increment of 0 replaced the inherited 0.02, so the speed stays put from here on.
  EXPECT_FLOAT_EQ(Level(13).speed, 0.6f);
  EXPECT_EQ(Level(13).colors, 5);
  // Ten increments of 0.02 had brought the speed to 0.7; the block at level 12 then sets it to
  // 0.6, which shows that a key replaces the inherited value and does not add to it.
  EXPECT_NEAR(Level(11).speed, 0.5f + 0.2f, 1e-4);
}

TEST_F(SkillTableTest, CommentsSkipTheRestOfTheirLine) {
  ASSERT_TRUE(Read("level 1 - 1 {\n"
                   "  - a whole line: colors 9\n"
                   "  colors 3 -- and after a value: speed 99 99\n"
                   "  --speed 40 0\n"
                   "}\n"
                   "level 15 - 9 { }\n"))
      << error;
  // Had a comment been read as keys, colors could be 9 and speed 1.98 or 0.8. A key that the first
  // block leaves out stays 0.
  EXPECT_EQ(Level(1).colors, 3);
  EXPECT_FLOAT_EQ(Level(1).speed, 0.0f);
}

TEST_F(SkillTableTest, ErrorsNameTheirToken) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"level 1 - 1 {\n  // a comment of another language\n}\n", "LoadSkillInfo - Unknown var '//' at level 1-1"},
      {"level 1 - 1 {\n  speedy 3\n}\n", "LoadSkillInfo - Unknown var 'speedy' at level 1-1"},
      {"level 2 - 1 { }\n", "LoadSkillInfo - First level must be 1-1 , found 2-1"},
      {"stage 1 - 1 { }\n", "LoadSkillInfo - Unexpected token 'stage'"},
      {"Level 1 - 1 { }\n", "LoadSkillInfo - Unexpected token 'Level'"},
      {"level 1 - 1 { }\nLEVEL 15 - 9 { }\n", "LoadSkillInfo - Unexpected token 'LEVEL'"},
      {"level 1 : 1 { }\n", "LoadSkillInfo - Unexpected token ':'"},
      {"level 1 - 1 ( }\n", "LoadSkillInfo - Unexpected token '('"},
      {"level 1 - 1 { } level 4 - 2 { }\n", "LoadSkillInfo - Unexpected token '<end of file>'"},
      {"level 1 - 1 { colors 4\n", "LoadSkillInfo - Unexpected token '<end of file>'"},
      {"level 1 - 1 { speed 4", "LoadSkillInfo - Unexpected token '<end of file>'"},
      {"", "LoadSkillInfo - Unexpected token '<end of file>'"},
      // Fuzzing: increments this size wrapped the scores of later levels.
      {"level 1 - 1 { score 5000 2147483647 }\n", "LoadSkillInfo - Value '2147483647' is out of range"},
      {"level 1 - 1 { single 90 -99999999999 }\n", "LoadSkillInfo - Value '-99999999999' is out of range"},
      {"level 1 - 1 { }\nlevel 3 - 20000000000 { }\n", "LoadSkillInfo - Value '20000000000' is out of range"},
  };
  // Messages are compared whole. Key names ignore case but the word level does not, and 2147483647
  // is refused although it fits an int, because later levels add it up again and again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Read(c.text));
    EXPECT_EQ(error, c.message);
  }
}

TEST_F(SkillTableTest, LevelsThatDoNotExistAreRefusedWithTheirLine) {
  struct Case {
    const char* header;
    const char* message;
  } cases[] = {
      {"level 16 - 1 { }", "LoadSkillInfo - There is no level 16-1 (line 3)"},
      {"level 0 - 1 { }", "LoadSkillInfo - There is no level 0-1 (line 3)"},
      {"level 1 - 6 { }", "LoadSkillInfo - There is no level 1-6 (line 3)"},  // stage 1 has 5 levels
      {"level 15 - 10 { }", "LoadSkillInfo - There is no level 15-10 (line 3)"},
      {"level 4 - 0 { }", "LoadSkillInfo - There is no level 4-0 (line 3)"},
      {"level -2 - 3 { }", "LoadSkillInfo - There is no level -2-3 (line 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_FALSE(Read(std::string("level 1 - 1 {\n}\n") + c.header + "\n"));
    EXPECT_EQ(error, c.message);
  }
}

TEST_F(SkillTableTest, ColoursAreHeldToThePlayableTable) {
  ASSERT_TRUE(Read("level 1 - 1 { colors 12 }\nlevel 1 - 2 { colors -1 }\nlevel 15 - 9 { colors 7 }\n"));
  // A colour count out of range is clamped, not refused: 12 drops to the limit and -1 rises to 0.
  EXPECT_EQ(Level(1).colors, kMaxPlayColors);
  EXPECT_EQ(Level(2).colors, 0);
  EXPECT_EQ(Level(105).colors, 7);
}

TEST_F(SkillTableTest, ValuesAreLeadingSignAndDigits) {
  ASSERT_TRUE(Read("level 1 - 1 { score 12abc x slowKf +7 maxDelta -3q }\nlevel 15 - 9 { }\n")) << error;
  EXPECT_EQ(Level(1).score, 12);
  // The "x" is still consumed as the increment of score; otherwise it would be taken for an
  // unknown key and the read would fail.
  EXPECT_EQ(Level(1).scoreInc, 0);  // "x" has no digits
  EXPECT_EQ(Level(1).slowKf, 7);
  EXPECT_EQ(Level(1).maxDelta, -3);
}

TEST_F(SkillTableTest, TheLargestValuesAddUpOverEveryLevelWithoutWrapping) {
  const std::string big = std::to_string(kMaxSkillValue);
  ASSERT_TRUE(Read("level 1 - 1 { score " + big + " " + big + " norepeat -" + big + " -" + big +
                   " }\nlevel 15 - 9 { }\n"))
      << error;
  // Level 105 holds the starting value plus 104 increments, 105 times the limit in all. For that
  // to fit a 32-bit int, kMaxSkillValue can be at most 20452225.
  EXPECT_EQ(Level(105).score, kMaxSkillValue * 105);
  EXPECT_EQ(Level(105).norepeat, -kMaxSkillValue * 105);
}

TEST_F(SkillTableTest, ALongTokenIsCutNotSplit) {
  const std::string longKey(2000, 'k');
  EXPECT_FALSE(Read("level 1 - 1 { " + longKey + " 3 }\n"));
  // The 2000-character key is reported by its first 64 characters.
  EXPECT_EQ(error, "LoadSkillInfo - Unknown var '" + std::string(64, 'k') + "' at level 1-1");
}

TEST_F(SkillTableTest, RepeatedBlocksFillTheNextRecordAndStopAtTheTableEnd) {
  // Every block for an earlier level fills the next free record; 200 of them
  // must not run past the 105 records.
  std::string text = "level 1 - 1 { score 100 1 }\n";
  for (int i = 0; i < 200; ++i) text += "level 1 - 2 { }\n";
  ASSERT_TRUE(Read(text)) << error;
  // The first 104 repeats fill records 2 to 105, each adding the increment of 1, which gives 204.
  // A full table ends the read successfully even without a 15-9 block.
  EXPECT_EQ(Level(105).score, 100 + 104);
}

TEST_F(SkillTableTest, EachRecordIsLogged) {
  // The log is written into this folder, so it has to exist before the read.
  m_dir.MakeDir("_save");
  ASSERT_TRUE(Read(std::string(kFirst) + "level 15 - 9 { }\n"));
  const std::string log = m_dir.ReadFile("_save/log.txt");
  // The log shows speed in the file's own units, 25 and not 0.5.
  EXPECT_NE(log.find("1 LEVEL 1-1  speed=25  score=5000 colors=4 \n"), std::string::npos);
  EXPECT_NE(log.find("105 LEVEL 15-9  speed="), std::string::npos);
  // Reading also moves the session's current stage and level, leaving them at the last record.
  EXPECT_EQ(g_session.m_stage, 15);
  EXPECT_EQ(g_session.m_levelInStage, 9);
}

// A fault ends the run through the quit message (code 1): the start-up stops
// after this step and the program shuts down in order.
int QuitCode() {
  MSG msg;
  // Takes messages off the queue up to the first quit message, so a caller must clear out old ones
  // beforehand. With no quit message the result is -1.
  while (PeekMessage(&msg))
    if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
  return -1;
}

TEST_F(SkillTableTest, MissingFileEndsTheRunWithItsMessage) {
  ClearMessageQueue();
  // Must exist before LoadSkillFile runs, so that the box is recorded.
  MessageCapture boxes;
  LoadSkillFile();
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Could not open file with skill information.");
  EXPECT_EQ(QuitCode(), 1);
}

TEST_F(SkillTableTest, StartUpReadsTheFileFromTheGameFolder) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/content/levels/skill/skill.txt");
  std::stringstream text;
  text << in.rdbuf();
  // LoadSkillFile opens this relative path, so the real table is copied to the same place under
  // the temporary folder.
  m_dir.WriteFile("levels/skill/skill.txt", text.str());
  LoadSkillFile();
  EXPECT_EQ(Level(1).colors, 4);
  EXPECT_GT(Level(105).score, 0);
}

TEST_F(SkillTableTest, ADamagedFileEndsTheRunWithItsMessage) {
  m_dir.WriteFile("levels/skill/skill.txt", "level 1 - 1 { speed 20 0 }\nlevel 3 - 9 { }\n");
  ClearMessageQueue();
  MessageCapture boxes;
  LoadSkillFile();
  ASSERT_EQ(boxes.Count(), 1u);
  // Looks for the reader's message inside the box text, which may hold more around it.
  EXPECT_NE(boxes.Boxes()[0].text.find("There is no level 3-9 (line 2)"), std::string::npos) << boxes.Boxes()[0].text;
  EXPECT_EQ(QuitCode(), 1);
}

// Our table: 105 records and a difficulty that never eases from one level
// to the next. The curve is printed for whoever tunes it.
TEST_F(SkillTableTest, TheGamesTableLoadsAsARisingCurve) {
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/content/levels/skill/skill.txt");
  // Stops here if the table is missing, before an empty text could be reported as a parse error.
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(Read(text.str())) << error;

  std::printf("level  stage  speed  score  colors norepeat single maxD minD slowKf slowStart slowEnd\n");
  for (int n = 1; n <= 105; ++n) {
    const SkillInfo& r = Level(n);
    int stage = 0, inStage = 0;
    g_session.StageOfLevel(n, &stage, &inStage);
    std::printf("%5d  %2d-%d  %5.2f  %6d  %d  %3d  %3d  %3d  %3d  %3d  %3d  %3d\n", n, stage, inStage, r.speed,
                r.score, r.colors, r.norepeat, r.single, r.maxDelta, r.minDelta, r.slowKf, r.slowStart, r.slowEnd);
    EXPECT_GE(r.colors, 4);
    EXPECT_LE(r.colors, 7);
    // 0.2 corresponds to 10 in the file.
    EXPECT_GT(r.speed, 0.2f);
    EXPECT_LT(r.slowStart, r.slowEnd);
    EXPECT_GT(r.slowKf, 0);
    EXPECT_LE(r.slowKf, 100);
    EXPECT_GE(r.norepeat, 0);
    EXPECT_LE(r.norepeat, 100);
    EXPECT_GE(r.single, 0);
    EXPECT_LE(r.single, 100);
    EXPECT_LE(r.minDelta, 0);
    EXPECT_GT(r.maxDelta, 0);
    // Level 1 has no level before it to compare with; the absolute limits above still apply to it.
    if (n == 1) continue;
    SCOPED_TRACE(n);
    const SkillInfo& p = Level(n - 1);
    // The slack absorbs float rounding where two levels share a speed.
    EXPECT_GE(r.speed, p.speed - 1e-5f);
    EXPECT_GE(r.score, p.score);
    EXPECT_GE(r.colors, p.colors);
    EXPECT_GE(r.norepeat, p.norepeat);
    // Single runs the other way and may only fall, while minDelta climbs towards its ceiling of 0.
    EXPECT_LE(r.single, p.single);
    EXPECT_GE(r.maxDelta, p.maxDelta);
    EXPECT_GE(r.minDelta, p.minDelta);
    EXPECT_GE(r.slowKf, p.slowKf);
    EXPECT_GE(r.slowStart, p.slowStart);
  }
  EXPECT_EQ(Level(1).colors, 4);
  EXPECT_GE(Level(105).colors, 6);
  // The comparisons above accept equal neighbours, so a flat table would pass them; these last
  // checks demand a real rise from first level to last.
  EXPECT_GT(Level(105).speed, Level(1).speed + 0.2f);
  EXPECT_GT(Level(105).score, 5 * Level(1).score);
}

}  // namespace
