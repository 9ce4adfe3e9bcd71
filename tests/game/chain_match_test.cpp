// Matching on a straight track: the reach of touching neighbours, layers
// counted against gems scored, rainbow joins, the effects per layer, the halt
// when the rearmost gem goes, the score lines and sounds, and gems that died
// earlier in the frame staying out of later matches.
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/StraightTrack.h"
#include "engine/framework/SoundId.h"
#include "game/chain/ChainController.h"
#include "game/effects/EffectList.h"
#include "game/effects/FloatingText.h"
#include "game/session/GameSession.h"
#include "game/chain/GemColors.h"
#include "game/chain/GemResources.h"

namespace {

const int R = 0, G = 1, B = 2;

class ChainMatchTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    track::Build();
    g_gemTopHeight = 0.1f;
    g_session.m_chainCount = 1;
  }

  std::vector<std::string> PopupTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < g_screenEffects.GetCount(); ++i)
      texts.push_back(static_cast<FloatingText*>(g_screenEffects.Get(i))->m_text);
    return texts;
  }

  std::vector<ScriptCall> Explosions() {
    std::vector<ScriptCall> out;
    for (const ScriptCall& c : H().script.calls)
      if (c.name == "EF_BallExplosion") out.push_back(c);
    return out;
  }
};

struct ReachCase {
  float front, middle, rear;
  bool matches;
};

TEST_F(ChainMatchTest, NeighboursMustBeCloserThanTheReach) {
  const ReachCase cases[] = {
      {0.72f, 0.36f, 0.0f, false},  // exactly the reach apart
      {0.70f, 0.35f, 0.0f, true},
      {0.72f, 0.35f, 0.0f, false},  // one pair too far
      {0.48f, 0.24f, 0.0f, true},   // settled spacing
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.front);
    g_chain.clear();
    track::AddAll({c.front, c.middle, c.rear}, R);
    g_chainController.CheckMatch(std::prev(g_chain.end()), 0);
    EXPECT_EQ(track::AliveCount(), c.matches ? 0 : 3);
    for (const Gem& g : g_chain)
      if (g.m_alive) {
        EXPECT_EQ(g.m_matched, 0);  // marks cleared after a miss
      }
  }
}

TEST_F(ChainMatchTest, LayersCountTowardsTheMatchButGemsAreScored) {
  Gem& stack = track::AddLayers(0.24f, {R, R, B});
  track::Add(0.0f, R);
  g_chainController.CheckMatch(std::prev(g_chain.end()), 0);

  ASSERT_EQ(g_chain.size(), 2u);
  EXPECT_TRUE(stack.m_alive);
  EXPECT_EQ(stack.m_layers, 1);
  EXPECT_EQ(stack.m_colors[0], B);
  EXPECT_FLOAT_EQ(stack.m_blue[0], g_gemColors[B][2]);
  EXPECT_EQ(stack.m_bumping, 1);
  EXPECT_FLOAT_EQ(stack.m_bumpOffset, 2 * 0.1f);  // two layers to drop
  EXPECT_FALSE(track::At(1).m_alive);
  EXPECT_EQ(g_session.m_levelScore, 60);

  // One burst per popped layer, from the top, in the layer's colour.
  const std::vector<ScriptCall> bursts = Explosions();
  ASSERT_EQ(bursts.size(), 3u);
  const float h = stack.m_height;
  EXPECT_FLOAT_EQ(bursts[0].cursor.y, h + 0.02f);
  EXPECT_FLOAT_EQ(bursts[1].cursor.y, h + 0.1f + 0.02f);
  EXPECT_FLOAT_EQ(bursts[0].cursor.z, 0.24f);
  EXPECT_FLOAT_EQ(bursts[2].cursor.z, 0.0f);
  for (const ScriptCall& c : bursts) {
    EXPECT_EQ(c.argCount, 3);
    EXPECT_FLOAT_EQ(c.args[0], g_gemColors[R][0]);
    EXPECT_FLOAT_EQ(c.args[1], g_gemColors[R][1]);
    EXPECT_FLOAT_EQ(c.args[2], g_gemColors[R][2]);
  }
  // The debris of the match joins the world effects; the pop-ups sit at the
  // centre's screen point in the colour of the last layer.
  EXPECT_EQ(g_worldEffects.GetCount(), 1);
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"+60", "$6"}));
  EXPECT_FLOAT_EQ(g_popupColor[0], g_gemColors[R][0]);
  EXPECT_FLOAT_EQ(g_popupY, 300.0f + 2 * 17.0f);
}

TEST_F(ChainMatchTest, RainbowJoinsRunsOfDifferentColours) {
  track::Add(0.96f, R);
  track::Add(0.72f, R);
  track::Add(0.48f, B).m_rainbow = 1;
  track::Add(0.24f, G);
  track::Add(0.0f, G);
  track::Add(-0.24f, R);  // beyond the greens: not part of it
  g_chainController.CheckMatch(g_chain.begin(), 0);
  EXPECT_EQ(track::AliveCount(), 1);
  EXPECT_TRUE(g_chain.back().m_alive);
  EXPECT_EQ(g_session.m_levelScore, 150);
}

TEST_F(ChainMatchTest, TwoOfAColourDoNotMatchAndEndTheChain) {
  track::AddAll({0.24f, 0.0f}, R);
  g_session.m_chainCount = 4;
  g_chainController.CheckMatch(g_chain.begin(), 0);
  EXPECT_EQ(track::AliveCount(), 2);
  EXPECT_EQ(g_session.m_chainCount, 1);
  EXPECT_EQ(g_session.m_levelMaxChain, 3);

  // After a collapse a miss leaves the chain alone.
  g_session.m_chainCount = 4;
  g_chainController.CheckMatch(g_chain.begin(), 1);
  EXPECT_EQ(g_session.m_chainCount, 4);
}

TEST_F(ChainMatchTest, TheRearmostGemExplodingHaltsTheChain) {
  track::Add(0.72f, B);
  track::AddAll({0.48f, 0.24f, 0.0f}, R);
  g_session.m_speedRamp = 1.0f;
  g_chainController.CheckMatch(std::prev(g_chain.end()), 0);
  EXPECT_EQ(g_session.m_halted, 1);
  EXPECT_FLOAT_EQ(g_session.m_haltTime, 0.7f);
  EXPECT_FLOAT_EQ(g_session.m_speedRamp, 0.0f);

  // A match further forward does not.
  g_chain.clear();
  g_session.m_halted = 0;
  g_session.m_haltTime = 0;
  track::AddAll({0.72f, 0.48f, 0.24f}, R);
  track::Add(0.0f, B);
  g_chainController.CheckMatch(g_chain.begin(), 0);
  EXPECT_EQ(track::AliveCount(), 1);
  EXPECT_EQ(g_session.m_halted, 0);
}

TEST_F(ChainMatchTest, GemsThatDiedThisFrameTakeNoPartInLaterMatches) {
  track::AddAll({1.92f, 1.68f, 1.44f}, R);
  track::AddAll({0.48f, 0.24f, 0.0f}, G);
  g_chainController.CheckMatch(g_chain.begin(), 0);
  ASSERT_EQ(g_session.m_levelScore, 90);
  ASSERT_EQ(Explosions().size(), 3u);

  // A red settling beside the dead reds in the same frame finds nothing.
  Gem late;
  late = track::At(2);
  late.m_alive = 1;
  late.m_matched = 0;
  late.m_distance = 1.2f;
  g_chain.insert(std::next(g_chain.begin(), 3), late);
  g_chainController.CheckMatch(std::next(g_chain.begin(), 3), 0);
  EXPECT_EQ(g_session.m_levelScore, 90);
  EXPECT_TRUE(track::At(3).m_alive);

  // Another match explodes only its own gems, not the dead ones again.
  g_chainController.CheckMatch(std::prev(g_chain.end()), 0);
  EXPECT_EQ(Explosions().size(), 6u);
  EXPECT_EQ(g_session.m_levelScore, 90 + 390);  // 3 gems plus the combo of 1
}

TEST_F(ChainMatchTest, TheFifthMatchingShotShowsChainFive) {
  g_session.m_chainCount = 5;
  track::AddAll({0.48f, 0.24f, 0.0f}, R);
  g_chainController.CheckMatch(g_chain.begin(), 0);
  EXPECT_EQ(g_session.m_levelScore, 30 * (3 + 5) + 50);
  EXPECT_EQ(g_session.m_chainCount, 6);
  EXPECT_EQ(g_session.m_comboCount, 1);
  EXPECT_FLOAT_EQ(g_session.m_goalPanelTime, 3.0f);
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"+290", "$29", "Chain x5"}));
  EXPECT_EQ(H().sound.Count(SND_CHAIN), 1);
  // The combo is 1 by the time the explosion plays: pitch 0, volume 0.
  ASSERT_FALSE(H().sound.calls.empty());
  const SoundCall& boom = H().sound.calls.back();
  EXPECT_EQ(boom.id, SND_EXPLODE);
  EXPECT_EQ(boom.extended, 1);
  EXPECT_FLOAT_EQ(boom.pitch, 0.0f);
  EXPECT_FLOAT_EQ(boom.volume, 0.0f);
}

TEST_F(ChainMatchTest, CollapseMatchesCountTheComboAndRaiseTheExplosion) {
  struct Case {
    int comboBefore;
    const char* line;  // null: no combo line
    float pitch, volume;
  };
  const Case cases[] = {
      {0, nullptr, 0.0f, 0.0f},  // a collapse with no combo running starts one
      {1, "Combo x2", 25.0f, 7.0f},
      {3, "Combo x4", 75.0f, 20.0f},
      {5, "Combo x6", 100.0f, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comboBefore);
    g_chain.clear();
    g_screenEffects.Clear();
    H().sound.calls.clear();
    g_session.m_comboCount = c.comboBefore;
    g_session.m_chainCount = 3;
    track::AddAll({0.48f, 0.24f, 0.0f}, R);
    g_chainController.CheckMatch(std::next(g_chain.begin()), 1);
    EXPECT_EQ(g_session.m_comboCount, c.comboBefore + 1);
    EXPECT_EQ(g_session.m_chainCount, 3);  // collapses leave the chain count
    const std::vector<std::string> texts = PopupTexts();
    ASSERT_EQ(texts.size(), c.line ? 3u : 2u);
    if (c.line) {
      EXPECT_EQ(texts[2], c.line);
    }
    EXPECT_FLOAT_EQ(H().sound.calls.back().pitch, c.pitch);
    EXPECT_FLOAT_EQ(H().sound.calls.back().volume, c.volume);
  }
}

// A shot match leaves the combo at 1, and a combo of 1 never ends (only 2
// or more do), so every later shot match scores 300 for it until a collapse
// combo has run and ended. Kept as the rules give it.
TEST_F(ChainMatchTest, ComboOfOneStaysAndAddsThreeHundredToLaterShotMatches) {
  track::AddAll({0.48f, 0.24f, 0.0f}, R);
  g_chainController.CheckMatch(g_chain.begin(), 0);
  EXPECT_EQ(g_session.m_levelScore, 90);
  EXPECT_EQ(g_session.m_comboCount, 1);

  // Frames later the combo of 1 is still there.
  track::Run(100, 0.01f);
  EXPECT_EQ(g_session.m_comboCount, 1);
  EXPECT_EQ(g_session.m_levelCombos, 0);

  track::AddAll({2.48f, 2.24f, 2.0f}, G);
  g_chainController.CheckMatch(std::prev(g_chain.end()), 0);
  EXPECT_EQ(g_session.m_levelScore, 90 + 90 + 300);
  EXPECT_EQ(g_session.m_comboCount, 1);
}

TEST_F(ChainMatchTest, GapShotsAndBonusesHaveTheirLines) {
  track::AddAll({0.48f, 0.24f}, R);
  Gem& k = track::Add(0.0f, R);
  k.m_gapsPassed = 1;
  k.m_gapLength = 0.5f;  // narrow: 5000
  track::At(1).m_bonus = BK_STOP;
  g_chainController.CheckMatch(std::prev(g_chain.end()), 0);
  EXPECT_EQ(g_session.m_levelScore, 90 + 5000);
  EXPECT_EQ(g_session.m_levelGapShots, 1);
  EXPECT_EQ(H().sound.Count(SND_GAP_SHOT), 1);
  EXPECT_EQ(g_session.m_stopOn, 1);
  EXPECT_EQ(g_chainController.m_bonusTriggered[BK_STOP], 1);
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"+5090", "$509", "Gap Shot", "Stop"}));

  // No gap passed: no gap line.
  g_chain.clear();
  g_screenEffects.Clear();
  track::AddAll({0.48f, 0.24f, 0.0f}, G);
  g_chainController.CheckMatch(g_chain.begin(), 0);
  EXPECT_EQ(g_session.m_levelGapShots, 1);
  EXPECT_EQ(PopupTexts().size(), 2u);
}

TEST_F(ChainMatchTest, BounceGroupRollsTheTouchingGroupBack) {
  track::AddAll({2.0f, 1.76f, 1.52f}, R);
  track::AddAll({1.0f, 0.76f}, B);
  track::At(1).m_pullSpeed = 5.0f;  // capped at 3
  g_chainController.BounceGroup(std::next(g_chain.begin()));
  EXPECT_EQ(g_session.m_pullBackPending, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(track::At(i).m_rollingBack, 1);
    EXPECT_FLOAT_EQ(track::At(i).m_rollbackSpeed, 3.0f);
  }
  EXPECT_EQ(track::At(3).m_rollingBack, 0);
}

}  // namespace
