// Level play end to end on the real level files: a scripted player wins
// level 1 with real shots through the level frame and goes on to level 2
// from the statistics screen; left alone, the chain reaches the hole, a life
// is lost, and with the last one the game.
#include <cstdio>
#include <random>
#include <vector>

#include "engine/framework/Log.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/chain/Gem.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"
#include "support/Harness.h"
#include "support/ScriptedPlayer.h"

namespace {

class ScriptedPlayerTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    std::mt19937 rng(1717u);
    std::vector<int> stream(400000);
    for (int& v : stream) v = static_cast<int>(rng() & 0x7FFF);
    H().rand.Script(stream);
    m_world.reset(new LevelPlayWorld(H()));
    ASSERT_TRUE(m_world->ok);
    InstallLevelFlowLinks();
  }
  void TearDown() override {
    m_world.reset();
    GameRulesTest::TearDown();
  }
  void NewGameAtStage(int node) {
    g_session.m_mapNode = node;
    StartStageLevel();
  }
  std::unique_ptr<LevelPlayWorld> m_world;
};

TEST_F(ScriptedPlayerTest, WinsLevelOneWithRealShotsAndPlayGoesOnToLevelTwo) {
  NewGameAtStage(0);
  GameSession& s = g_session;
  ASSERT_EQ(s.m_level, 1);
  ASSERT_GT(s.m_targetScore, 0);
  ScriptedPlayer player(H());
  const LevelOutcome out = player.PlayLevel(600.0f);
  std::printf("level 1: %d frames, %d shots, %.1f s, score %d of %d\n", out.frames, out.shots, out.levelTime, s.m_levelScore, s.m_targetScore);
  ASSERT_TRUE(out.won) << "score " << s.m_levelScore << " of " << s.m_targetScore << " after " << out.frames
                       << " frames, " << out.shots << " shots, lost " << out.lost;
  EXPECT_GE(s.m_levelScore, s.m_targetScore);
  EXPECT_GT(out.shots, 10) << out.frames << " frames";
  EXPECT_TRUE(g_chain.empty());
  EXPECT_EQ(H().ui.CurrentScreen(), "ui\\Stats.ui");

  ASSERT_TRUE(H().ui.Press("play"));
  EXPECT_EQ(s.m_level, 2);
  EXPECT_EQ(s.m_gameState, GS_LEVEL);
  EXPECT_EQ(s.m_levelComplete, 0);
  EXPECT_EQ(s.m_paused, 0);
  EXPECT_EQ(s.m_difficulty, 1);
  // The next level's chain rolls in through the gate.
  for (int i = 0; i < 120; ++i) player.Frame();
  EXPECT_GT(g_chain.size(), 5u);
  EXPECT_GT(s.m_progressPercent, 0.0f);
}

TEST_F(ScriptedPlayerTest, AChainLeftAloneLosesALifeThenTheGame) {
  NewGameAtStage(0);
  GameSession& s = g_session;
  const int lives = s.m_lives;
  ASSERT_GE(lives, 1);
  ScriptedPlayer player(H());
  player.shoot = false;
  LevelOutcome out = player.PlayLevel(900.0f);
  ASSERT_TRUE(out.lost);
  EXPECT_EQ(s.m_lives, lives - 1);
  EXPECT_EQ(s.m_lifeLostShown, 1);
  EXPECT_EQ(s.m_paused, 1);
  EXPECT_EQ(H().ui.CurrentScreen(), "ui\\LoseLife.ui");
  EXPECT_EQ(s.m_difficulty, -1);
  EXPECT_GT(out.maxDanger, 99.0f);

  // "play" restarts the level; every further loss costs a life until none is left.
  for (int round = 0; round < lives; ++round) {
    ASSERT_TRUE(H().ui.Press("play"));
    EXPECT_EQ(s.m_lifeLostShown, 0);
    EXPECT_EQ(s.m_paused, 0);
    out = player.PlayLevel(900.0f);
    ASSERT_TRUE(out.lost);
  }
  EXPECT_EQ(s.m_gameOver, 1);
  EXPECT_EQ(s.m_lives, 0);
  EXPECT_EQ(H().ui.CurrentScreen(), "ui\\EndGameStats.ui");
  EXPECT_EQ(s.m_difficulty, -4 < -1 - lives ? -4 : -1 - lives);
}

// The player leads each gem by its speed over the shot's flight and aims past
// a neighbour nearer the line: its shots must land where it meant them to, on
// an open spiral and on a track of loops with tunnels alike. (Shots that land
// elsewhere mean the creature's aim, the shot's start or speed, or the
// player's picture of the chain is off.)
TEST_F(ScriptedPlayerTest, ShotsLandBesideTheGemsTheyAimAt) {
  GameSession& s = g_session;
  for (int level : {1, 49}) {
    s.ResetLevelCounters();
    s.m_difficulty = 0;
    s.m_level = level;
    g_gameApp.LoadLevel();
    g_gameApp.BeginLevel();
    ScriptedPlayer player(H());
    player.PlayLevel(60.0f);
    const ShotTally& t = player.tally;
    std::printf("level %d: %d aimed, %d beside the gem, %d beside its colour, %d elsewhere, %d out, %d thrown\n", level,
                t.Aimed(), t.besideTarget, t.besideColour, t.wrong, t.flewOut, t.thrown);
    ASSERT_GT(t.Aimed(), 15) << "level " << level;
    EXPECT_GE(t.besideTarget + t.besideColour, 0.75 * t.Aimed()) << "level " << level;
    EXPECT_GE(t.besideTarget, 0.5 * t.Aimed()) << "level " << level;
    EXPECT_LE(t.wrong, 0.15 * t.Aimed()) << "level " << level;
  }
}

}  // namespace
