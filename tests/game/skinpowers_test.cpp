// Skin powers: what each skin grants at a level start, how the timers run
// down and fire the periodic bonuses, and the bonus-gem count after a saved
// game is continued.
#include <gtest/gtest.h>

#include <vector>

#include "game/session/GameSession.h"
#include "game/shooter/SkinPowers.h"
#include "support/Harness.h"

namespace {

std::vector<int> g_fired;
void Record(int kind) { g_fired.push_back(kind); }

struct SkinCase {
  int skin;
  std::vector<int> kinds;
  float interval;
  int eagleEye;
  float money1, money3;  // at levels 1 and 3
  float speed;
  int gems;
};

// Runs unpaused frames of dt until `seconds` have passed.
void RunFor(float seconds, float dt = 1.0f / 60.0f) {
  int frames = static_cast<int>(seconds / dt + 0.5f);
  for (int i = 0; i < frames; ++i) UpdateSkinPowers(g_session, dt, &Record);
}

}  // namespace

class SkinPowersTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    g_fired.clear();
  }
};

TEST_F(SkinPowersTest, EverySkinGrantsItsRow) {
  const std::vector<SkinCase> cases = {
      {0, {}, 3000, 0, 0, 0, 1.0f, 1},
      {1, {3}, 3000, 1, 0, 0, 1.0f, 1},
      {2, {5}, 60, 0, 0, 0, 1.0f, 1},
      {3, {10}, 3000, 0, 20, 40, 1.0f, 1},
      {4, {11}, 3000, 0, 0, 0, 0.85f, 1},
      {5, {2}, 60, 0, 0, 0, 1.0f, 1},
      {6, {12}, 3000, 0, 0, 0, 1.0f, 2},
      {7, {0}, 60, 0, 0, 0, 1.0f, 1},
      {8, {4}, 60, 0, 0, 0, 1.0f, 1},
      {9, {1}, 60, 0, 0, 0, 1.0f, 1},
      {10, {7}, 60, 0, 0, 0, 1.0f, 1},
      {11, {6}, 60, 0, 0, 0, 1.0f, 1},
      {12, {8}, 50, 0, 0, 0, 1.0f, 1},
      {13, {10, 2}, 50, 0, 70, 70, 1.0f, 1},
      {14, {12, 7}, 50, 0, 0, 0, 1.0f, 2},
      {15, {1, 4}, 50, 0, 0, 0, 1.0f, 1},
      {16, {10, 12, 8}, 50, 0, 70, 70, 1.0f, 2},
      {17, {3, 11, 9}, 50, 1, 0, 0, 0.8f, 1},
      {18, {}, 3000, 0, 0, 0, 1.0f, 1},
      {-1, {}, 3000, 0, 0, 0, 1.0f, 1},
  };
  for (const SkinCase& c : cases) {
    for (int level : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "skin " << c.skin << " level " << level);
      g_session.m_eagleEyeOn = 0;
      g_session.m_eagleEyeTime = 0;
      g_session.m_skinBonusTimer = 12.0f;  // left from the last level
      g_session.ApplySkinPowers(c.skin, level);
      EXPECT_EQ(g_session.m_skinBonusTimer, 0.0f);
      EXPECT_EQ(g_session.m_skinPowerTime, 60.0f * level + 1.0f);
      ASSERT_EQ(g_session.m_skinBonusKindCount, static_cast<int>(c.kinds.size()));
      for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(g_session.m_skinBonusKinds[i], c.kinds[i]);
      EXPECT_EQ(g_session.m_skinBonusInterval, c.interval);
      EXPECT_EQ(g_session.m_eagleEyeOn, c.eagleEye);
      EXPECT_EQ(g_session.m_eagleEyeTime, c.eagleEye ? 60.0f * level : 0.0f);
      EXPECT_EQ(g_session.m_moneyBonusPercent, level == 1 ? c.money1 : c.money3);
      EXPECT_EQ(g_session.m_speedFactor, c.speed);
      EXPECT_EQ(g_session.m_bonusGemsPerInterval, c.gems);
      EXPECT_EQ(g_session.m_bonusGemInterval, 20.0f);
      EXPECT_EQ(g_session.m_bonusGemSpread, 1.0f);
    }
  }
}

// With interval 60 or 50 the periodic bonus fires once per minute of power
// time: 1, 2 and 3 times at levels 1, 2 and 3, then never again.
TEST_F(SkinPowersTest, PeriodicBonusesFireOncePerIntervalWhileThePowersLast) {
  struct Case {
    int skin, level;
    std::vector<int> fired;
  };
  const std::vector<Case> cases = {
      {2, 1, {5}},          {2, 2, {5, 5}},          {2, 3, {5, 5, 5}},
      {12, 1, {8}},         {12, 2, {8, 8}},         {12, 3, {8, 8, 8}},
      {15, 2, {1, 4, 1, 4}},
      // Eagle Eye and the icon-only kinds never fire.
      {17, 3, {9, 9, 9}},   {16, 1, {8}},            {1, 3, {}},
      {3, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skin " << c.skin << " level " << c.level);
    g_fired.clear();
    g_session.ApplySkinPowers(c.skin, c.level);
    RunFor(400.0f);
    EXPECT_EQ(g_fired, c.fired);
    EXPECT_LE(g_session.m_skinPowerTime, 0.0f);
  }
}

TEST_F(SkinPowersTest, TheFirstBonusComesAtTheIntervalNotBefore) {
  g_session.ApplySkinPowers(5, 1);
  RunFor(59.5f);
  EXPECT_TRUE(g_fired.empty());
  RunFor(1.0f);
  EXPECT_EQ(g_fired, std::vector<int>({2}));
  EXPECT_LT(g_session.m_skinBonusTimer, 1.0f);
}

TEST_F(SkinPowersTest, SlowerChainAndMoreBonusGemsEndWithThePowerTime) {
  g_session.ApplySkinPowers(4, 1);
  RunFor(60.5f);
  EXPECT_EQ(g_session.m_speedFactor, 0.85f);
  RunFor(1.0f);
  EXPECT_EQ(g_session.m_speedFactor, 1.0f);

  g_session.ApplySkinPowers(6, 2);
  RunFor(120.5f);
  EXPECT_EQ(g_session.m_bonusGemsPerInterval, 2);
  RunFor(1.0f);
  EXPECT_EQ(g_session.m_bonusGemsPerInterval, 1);
}

TEST_F(SkinPowersTest, OnceRunOutTheTimersStandStill) {
  g_session.ApplySkinPowers(0, 1);
  RunFor(30.0f);
  EXPECT_NEAR(g_session.m_skinPowerTime, 31.0f, 0.01f);  // the default skin's time counts down too
  RunFor(40.0f);
  float timer = g_session.m_skinBonusTimer;
  float left = g_session.m_skinPowerTime;
  EXPECT_LE(left, 0.0f);
  RunFor(10.0f);
  EXPECT_EQ(g_session.m_skinBonusTimer, timer);
  EXPECT_EQ(g_session.m_skinPowerTime, left);
  EXPECT_TRUE(g_fired.empty());
}

TEST_F(SkinPowersTest, ADamagedKindCountFromASavedGameStaysWithinTheTable) {
  g_session.ApplySkinPowers(16, 1);
  g_session.m_skinBonusKindCount = 1000;
  for (int i = 0; i < 8; ++i) g_session.m_skinBonusKinds[i] = 5;
  g_session.m_skinBonusTimer = 49.99f;
  UpdateSkinPowers(g_session, 0.02f, &Record);
  EXPECT_EQ(g_fired.size(), 8u);
}

// The saved block has no bonus-gem count: a continued game works it out from
// the skin and the time left, instead of keeping whatever the session held.
TEST_F(SkinPowersTest, ContinuingASavedGameRestoresTheBonusGemCount) {
  struct Case {
    int skin;
    float timeLeft;
    int expected;
  };
  const Case cases[] = {{6, 30.0f, 2}, {14, 5.0f, 2}, {16, 0.5f, 2}, {6, 0.0f, 1}, {6, -0.01f, 1},
                        {3, 30.0f, 1}, {0, 30.0f, 1}, {17, 30.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skin " << c.skin << " time " << c.timeLeft);
    g_session.m_bonusGemsPerInterval = 0;  // a session fresh from start-up
    g_session.m_skinPowerTime = c.timeLeft;
    RestoreSkinPowersAfterLoad(g_session, c.skin);
    EXPECT_EQ(g_session.m_bonusGemsPerInterval, c.expected);
  }
}

// The boundaries of the two timers: the powers end on the frame the time
// reaches 0 and the periodic bonus fires on the frame its timer reaches the
// interval, that frame included, and the timer then starts again from 0.
TEST_F(SkinPowersTest, TheTimersActOnReachingTheirMarks) {
  g_session.ApplySkinPowers(4, 1);
  g_session.m_skinPowerTime = 0.5f;
  UpdateSkinPowers(g_session, 0.5f, &Record);
  EXPECT_EQ(g_session.m_skinPowerTime, 0.0f);
  EXPECT_EQ(g_session.m_speedFactor, 1.0f);

  g_session.ApplySkinPowers(5, 1);
  g_session.m_skinBonusTimer = 59.5f;
  UpdateSkinPowers(g_session, 0.5f, &Record);
  EXPECT_EQ(g_fired, std::vector<int>({2}));
  EXPECT_EQ(g_session.m_skinBonusTimer, 0.0f);
  // A frame that overshoots the interval drops the overshoot.
  g_session.m_skinBonusTimer = 59.5f;
  UpdateSkinPowers(g_session, 0.75f, &Record);
  EXPECT_EQ(g_fired, std::vector<int>({2, 2}));
  EXPECT_EQ(g_session.m_skinBonusTimer, 0.0f);

  // The frame the powers run out still counts towards the bonus.
  g_fired.clear();
  g_session.ApplySkinPowers(6, 1);
  g_session.m_skinBonusInterval = 60.0f;
  g_session.m_skinBonusKinds[0] = 5;
  g_session.m_skinPowerTime = 0.25f;
  g_session.m_skinBonusTimer = 59.75f;
  UpdateSkinPowers(g_session, 0.25f, &Record);
  EXPECT_EQ(g_session.m_bonusGemsPerInterval, 1);
  EXPECT_EQ(g_fired, std::vector<int>({5}));
}
