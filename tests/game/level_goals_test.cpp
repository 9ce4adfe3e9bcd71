// Level goals: the six lines, the random goal, and the goals-reached test.
#include <cstdio>
#include <string>

#include "support/Harness.h"
#include "game/session/GameSession.h"
#include "game/session/LevelGoals.h"

namespace {

// Checks how a level's goals are written and read back, when a random goal is drawn, when the
// goals count as reached, and how the intro messages are laid out. The reading tests pass a string
// through ReadText and look at the fields that come back. Where a random goal is due, the rolls
// are scripted beforehand and the number of draws is part of the result. The last two tests work
// on the global session instead and set the fields they depend on themselves.
class LevelGoalsTest : public GameRulesTest {
 protected:
  // The stream reads straight out of m_text, so the string must stay unchanged until fclose. Every
  // goal starts at 77, so a field that Read leaves alone shows up as a wrong value instead of
  // passing for zero.
  LevelGoals ReadText(const std::string& text) {
    m_text = text;
    FILE* f = fmemopen(m_text.empty() ? nullptr : &m_text[0], m_text.size(), "r");
    LevelGoals g;
    g.numCombos = g.maxCombo = g.maxChain = g.gapShots = g.score = g.time = 77;
    if (f) {
      g.Read(f);
      std::fclose(f);
    }
    return g;
  }
  std::string m_text;
};

// Zero means that no such goal is set, so this counts the goals in force, from 0 to 6.
int GoalCount(const LevelGoals& g) {
  return (g.numCombos != 0) + (g.maxCombo != 0) + (g.maxChain != 0) + (g.gapShots != 0) + (g.score != 0) +
         (g.time != 0);
}

TEST_F(LevelGoalsTest, WriteThenReadGivesTheSameGoals) {
  LevelGoals g;
  g.numCombos = 3;
  g.maxCombo = 4;
  g.maxChain = 8;
  g.gapShots = 2;
  g.score = 12000;
  g.time = 95;
  char buffer[256] = {};
  FILE* f = fmemopen(buffer, sizeof buffer, "w");
  g.Write(f);
  // Closing flushes the stream; before that the buffer may still lack the text compared below.
  std::fclose(f);
  EXPECT_STREQ(buffer, "numCombos\t3\nmaxCombo\t4\nmaxChain\t8\ngapShots\t2\nscore\t12000\ntime\t95\n");
  LevelGoals r = ReadText(buffer);
  EXPECT_EQ(r.numCombos, 3);
  EXPECT_EQ(r.maxCombo, 4);
  EXPECT_EQ(r.maxChain, 8);
  EXPECT_EQ(r.gapShots, 2);
  EXPECT_EQ(r.score, 12000);
  EXPECT_EQ(r.time, 95);
  // A block with a goal in it must not touch the random generator.
  EXPECT_EQ(H().rand.Drawn(), 0);
}

// The key words are skipped, so the order of the six values alone decides where they go: the first
// is numCombos, the sixth time.
TEST_F(LevelGoalsTest, KeysAreTakenByPosition) {
  LevelGoals r = ReadText("a 1 b 2 c 3 d 4 e 5 f 6\n");
  EXPECT_EQ(r.numCombos, 1);
  EXPECT_EQ(r.time, 6);
}

// A time goal alone is enough to count as having goals, so no random one is added.
TEST_F(LevelGoalsTest, OnlyATimeGoalKeepsOnlyTheTime) {
  LevelGoals r = ReadText("numCombos\t0\nmaxCombo\t0\nmaxChain\t0\ngapShots\t0\nscore\t0\ntime\t60\n");
  EXPECT_EQ(GoalCount(r), 1);
  EXPECT_EQ(r.time, 60);
  EXPECT_EQ(H().rand.Drawn(), 0);
}

// The first roll picks the kind, taken modulo 4, and the second the amount. In the last case 7 % 4
// = 3 picks gap shots, as a roll of 3 does.
TEST_F(LevelGoalsTest, NoGoalsGiveExactlyOneRandomGoal) {
  struct Case {
    std::vector<int> rolls;
    int numCombos, maxCombo, maxChain, gapShots;
  } cases[] = {
      {{0, 5}, 11, 0, 0, 0},   // 6 + 5
      {{4, 0}, 6, 0, 0, 0},    // 4 % 4 = 0
      {{1, 99}, 0, 3, 0, 0},   // a value is drawn and not used
      {{2, 3}, 0, 0, 10, 0},   // 7 + 3
      {{3, 1}, 0, 0, 0, 3},    // 2 + 1
      {{7, 2}, 0, 0, 0, 2},
  };
  const char* const zeros = "numCombos\t0\nmaxCombo\t0\nmaxChain\t0\ngapShots\t0\nscore\t0\ntime\t0\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rolls[0]);
    H().rand.Script(c.rolls);
    LevelGoals r = ReadText(zeros);
    EXPECT_EQ(GoalCount(r), 1);
    EXPECT_EQ(r.numCombos, c.numCombos);
    EXPECT_EQ(r.maxCombo, c.maxCombo);
    EXPECT_EQ(r.maxChain, c.maxChain);
    EXPECT_EQ(r.gapShots, c.gapShots);
    // Two draws are made even for the max combo goal, which is 3 whatever the second roll says.
    EXPECT_EQ(H().rand.Drawn(), 2);
  }
}

TEST_F(LevelGoalsTest, AMissingOrShortBlockReadsAsZeroAndGetsARandomGoal) {
  // Two rolls for each of the two reads: 3 picks gap shots and 0 gives the smallest amount, 2.
  H().rand.Script({3, 0, 3, 0});
  LevelGoals none = ReadText("");
  EXPECT_EQ(GoalCount(none), 1);
  EXPECT_EQ(none.gapShots, 2);
  // The second key has no value after it, so that field and those behind it must come out as zero,
  // not as the 77 put in beforehand.
  LevelGoals cut = ReadText("numCombos\t0\nmaxCombo");
  EXPECT_EQ(GoalCount(cut), 1);
  EXPECT_EQ(cut.gapShots, 2);
}

TEST_F(LevelGoalsTest, AnOverlongKeyIsReadInBoundedPieces) {
  // A key longer than the reading buffer must not overflow it; the pairs
  // then fall out of step, and that is all.
  LevelGoals r = ReadText(std::string(500, 'k') + " 4\n");
  EXPECT_LE(GoalCount(r), 6);
}

TEST_F(LevelGoalsTest, GoalsReached) {
  GameSession& s = g_session;
  s.m_goals.Clear();
  s.m_goals.maxCombo = 3;
  s.m_goals.numCombos = 2;
  s.m_goals.maxChain = 6;
  s.m_goals.gapShots = 1;
  s.m_goals.score = 1000;
  s.m_goals.time = 60;
  // Puts each value exactly on its goal, so a single step to the wrong side must fail the test.
  auto reachAll = [&]() {
    s.m_levelMaxCombo = 3;
    s.m_levelCombos = 2;
    s.m_levelMaxChain = 6;
    s.m_levelGapShots = 1;
    s.m_levelScore = 1000;
    s.m_levelTime = 60.0f;  // finished in exactly the goal time
  };
  reachAll();
  EXPECT_EQ(s.GoalsReached(), 1);
  // Time is left out because it works the other way round: it must not go above its goal.
  int* shortOf[] = {&s.m_levelMaxCombo, &s.m_levelCombos, &s.m_levelMaxChain, &s.m_levelGapShots, &s.m_levelScore};
  for (int* v : shortOf) {
    // Restores the value lowered in the round before, so just one goal is missed at a time.
    reachAll();
    *v -= 1;
    EXPECT_EQ(s.GoalsReached(), 0);
  }
  reachAll();
  // The time is compared with its fraction; cut to whole seconds, 60.01 would still pass.
  s.m_levelTime = 60.01f;
  EXPECT_EQ(s.GoalsReached(), 0);
  s.m_goals.time = 0;
  EXPECT_EQ(s.GoalsReached(), 1);  // no time goal
}

// A line takes its y from m_introLines, which then grows by the step passed in: 80, 110, 150, and
// 175 at the end. The start lies further left the lower the line is, so at equal speed the lines
// arrive one after another: the first has 400 pixels to go, from -350 to 50, the second 520.
TEST_F(LevelGoalsTest, MessagesSlideInLineByLine) {
  GameSession& s = g_session;
  s.m_introLines = 80;
  s.SetMessageColor(0.5f, 0.99f, 0.5f);
  s.AddMessage(3, 30, "Level %d-%d", 2, 4);
  s.AddMessage(4, 40, "Lives %d", 3);
  s.SetMessageColor(0.6f, 0.6f, 1.0f);
  s.AddMessage(4, 25, nullptr);  // nothing, not even the step
  s.AddMessage(4, 25, "%s", std::string(300, 'x').c_str());
  // Four calls leave three messages, since the null format adds none.
  ASSERT_EQ(H().messages.size(), 3u);
  const RecordedMessage& a = H().messages[0];
  EXPECT_EQ(a.text, "Level 2-4");
  EXPECT_FLOAT_EQ(a.line.y, 80.0f);
  EXPECT_FLOAT_EQ(a.line.startX, -30.0f - 4.0f * 80.0f);
  EXPECT_FLOAT_EQ(a.line.speedX, 800.0f);
  EXPECT_FLOAT_EQ(a.line.targetX, 50.0f);
  EXPECT_FLOAT_EQ(a.line.life, 7.0f);
  EXPECT_EQ(a.line.font, 3);
  EXPECT_FLOAT_EQ(a.line.color[1], 0.99f);
  EXPECT_FLOAT_EQ(a.line.color[3], 1.0f);
  const RecordedMessage& b = H().messages[1];
  EXPECT_EQ(b.text, "Lives 3");
  EXPECT_FLOAT_EQ(b.line.y, 110.0f);
  EXPECT_FLOAT_EQ(b.line.startX, -30.0f - 4.0f * 110.0f);
  const RecordedMessage& c = H().messages[2];
  EXPECT_FLOAT_EQ(c.line.y, 150.0f);
  EXPECT_EQ(c.text.size(), 127u);  // held below 128 characters
  EXPECT_FLOAT_EQ(c.line.color[0], 0.6f);
  EXPECT_EQ(s.m_introLines, 175);
}

}  // namespace
