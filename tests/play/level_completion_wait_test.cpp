// The end of a won level through the real level frame: once the completion
// walk runs, the level is completed only in a frame that finds both effect
// lists empty, and then once.
#include "game/app/GameApp.h"
#include "game/chain/Gem.h"
#include "game/effects/EffectList.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"
#include "support/Harness.h"
#include "support/ScriptedPlayer.h"

namespace {

// An effect that stays until the test lets it go.
class HeldEffect : public Effect {
 public:
  void Update(float) override {}
  void Render() override {}
};

class CompletionWaitTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    m_world.reset(new LevelPlayWorld(H()));
    ASSERT_TRUE(m_world->ok);
    InstallLevelFlowLinks();
    g_session.m_mapNode = 0;
    StartStageLevel();
    ASSERT_EQ(g_session.m_level, 1);
  }
  void TearDown() override {
    m_world.reset();
    GameRulesTest::TearDown();
  }
  // Frames of 1/60 s until the level is complete, at most `limit`.
  int FramesUntilComplete(int limit) {
    for (int i = 1; i <= limit; ++i) {
      g_gameApp.UpdateLevel(1.0f / 60.0f);
      if (g_session.m_levelComplete) return i;
    }
    return -1;
  }
  std::unique_ptr<LevelPlayWorld> m_world;
};

TEST_F(CompletionWaitTest, TheLevelEndsOnlyOnceBothEffectListsAreEmpty) {
  GameSession& s = g_session;
  // The chain is gone, the target reached and the walk along the track on.
  g_chain.clear();
  s.m_levelScore = s.m_targetScore;
  g_worldEffects.Clear();
  g_screenEffects.Clear();
  s.m_completionWalk = 1;
  HeldEffect* world = new HeldEffect;
  HeldEffect* screen = new HeldEffect;
  g_worldEffects.Add(world);
  g_screenEffects.Add(screen);

  EXPECT_EQ(FramesUntilComplete(30), -1);
  world->m_alive = 0;
  EXPECT_EQ(FramesUntilComplete(30), -1) << "the screen list still holds an effect";
  EXPECT_EQ(g_worldEffects.GetCount(), 0);
  screen->m_alive = 0;
  const int frames = FramesUntilComplete(5);
  ASSERT_GT(frames, 0);
  EXPECT_LE(frames, 2);
  EXPECT_EQ(s.m_paused, 1);
  EXPECT_EQ(H().ui.CurrentScreen(), "ui\\Stats.ui");

  // Paused on the panel, the frame never completes it a second time.
  const size_t screens = H().ui.screens.size();
  const int stars = s.m_halfStars;
  for (int i = 0; i < 30; ++i) g_gameApp.UpdateLevel(1.0f / 60.0f);
  EXPECT_EQ(H().ui.screens.size(), screens);
  EXPECT_EQ(s.m_halfStars, stars);
}

}  // namespace
