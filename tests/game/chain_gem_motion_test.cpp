// A chain gem on the track: walks forward and back across segment ends, off
// the end (losing) and off the start, tunnels, headings, predictions; its
// per-frame animations; the layer and bonus changes; and the controller's
// saved-game record.
#include <cmath>
#include <cstring>
#include <string>

#include "support/Harness.h"
#include "support/RecordLayout.h"
#include "frontend/BinaryFields.h"
#include "support/StraightTrack.h"
#include "support/TempDir.h"
#include "support/ResetModules.h"
#include "engine/framework/SoundId.h"
#include "game/chain/ChainController.h"
#include "game/session/GameSession.h"
#include "game/chain/GemResources.h"
#include "game/track/Path.h"

namespace {

class GemMotionTest : public GameRulesTest {
 protected:
  Gem At(float distance) {
    Gem g;
    g.Init();
    g_levelPath.Locate(distance, &g.m_segment, &g.m_fraction);
    g.m_distance = distance;
    g.UpdateFromPath(g_levelPath);
    return g;
  }
};

TEST_F(GemMotionTest, WalksCrossSegmentEnds) {
  track::BuildFrom({{0, -1}, {0, 0}, {0, 2}, {3, 2}, {3, 3}, {3, 4}});
  Gem g = At(1.5f);
  g.Advance(g_levelPath, 0.5f);  // exactly the rest of segment 1
  EXPECT_EQ(g.m_segment, 2);
  EXPECT_FLOAT_EQ(g.m_fraction, 0.0f);
  EXPECT_FLOAT_EQ(g.m_distance, 2.0f);
  g.Move(g_levelPath, 1.5f);
  EXPECT_EQ(g.m_segment, 2);
  EXPECT_FLOAT_EQ(g.m_fraction, 0.5f);
  EXPECT_FLOAT_EQ(g.m_pathX, 1.5f);
  EXPECT_FLOAT_EQ(g.m_pathZ, 2.0f);
  g.Move(g_levelPath, -2.0f);
  EXPECT_EQ(g.m_segment, 1);
  EXPECT_FLOAT_EQ(g.m_fraction, 0.75f);
  EXPECT_FLOAT_EQ(g.m_pathZ, 1.5f);
  EXPECT_TRUE(g.m_alive);
}

TEST_F(GemMotionTest, OffTheEndTheFirstGemStartsLosingAndLaterOnesOnlyDie) {
  TempDir dir;
  dir.MakeDir("_save");
  track::Build();
  Gem a = At(9.5f);  // in the hole
  a.Move(g_levelPath, 1.0f);
  EXPECT_FALSE(a.m_alive);
  EXPECT_EQ(a.m_segment, 2);  // back on the last segment
  EXPECT_EQ(g_session.m_losing, 1);
  Gem b = At(9.5f);
  b.Move(g_levelPath, 1.0f);
  EXPECT_FALSE(b.m_alive);
  EXPECT_EQ(H().sound.Count(SND_LOSE_FALLING), 1);
  EXPECT_NE(dir.ReadFile("_save/log.txt").find("LOSE FALLING \n"), std::string::npos);

  // Pushed back before the start: dead too, but nothing is lost.
  g_session.m_losing = 0;
  Gem c = At(0.1f);
  c.Move(g_levelPath, -1.5f);
  EXPECT_FALSE(c.m_alive);
  EXPECT_EQ(c.m_segment, 0);
  EXPECT_EQ(g_session.m_losing, 0);
}

TEST_F(GemMotionTest, QuietWalksAndPredictionsNeverKill) {
  track::Build();
  Gem g = At(9.5f);
  float x = 0, z = 0;
  g.PredictPosition(&x, &z, g_levelPath, 3.0f);
  EXPECT_TRUE(g.m_alive);
  EXPECT_EQ(g_session.m_losing, 0);
  EXPECT_FLOAT_EQ(g.m_distance, 9.5f);  // left where it was
  g.PredictPosition(&x, &z, g_levelPath, -0.25f);
  EXPECT_FLOAT_EQ(z, 9.25f);
  g.RetreatQuiet(g_levelPath, 20.0f);
  EXPECT_TRUE(g.m_alive);
  EXPECT_EQ(g.m_segment, 0);
}

TEST_F(GemMotionTest, TunnelsHideAndFadeGems) {
  // Heights 0, 0, 0, -0.1, -0.1, 0, 0, 0 give the types 0 0 1 2 2 3 0 0.
  Path& p = g_levelPath;
  const float heights[] = {0, 0, 0, -0.1f, -0.1f, 0, 0, 0};
  for (int i = 0; i < 8; ++i) p.AppendPoint(0.0f, static_cast<float>(i) - 1.0f);
  for (int i = 0; i < 8; ++i) p[i].height = heights[i];
  p.Recalculate();
  struct Case {
    float distance;
    int hidden, fading;
    float alpha;
  };
  const Case cases[] = {
      {0.25f, 0, 1, 0.25f},  // the first segment always fades in
      {1.25f, 0, 1, 0.75f},  // entering the tunnel
      {2.5f, 1, 0, 0.0f},
      {4.25f, 0, 1, 0.25f},  // leaving it
      {5.5f, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Gem g = At(c.distance);
    EXPECT_EQ(g.m_hidden, c.hidden);
    EXPECT_EQ(g.m_fading, c.fading);
    if (c.fading) {
      EXPECT_FLOAT_EQ(g.m_alpha, c.alpha);
    }
  }
  // The glide height follows the track's heights.
  Gem g = At(2.5f);
  EXPECT_FLOAT_EQ(g.m_targetHeight, -0.1f);
  g = At(1.5f);
  EXPECT_FLOAT_EQ(g.m_targetHeight, -0.05f);
}

TEST_F(GemMotionTest, HeadingsTurnTheShortWayUnderNinetyDegrees) {
  // 0 degrees (+z), then a turn of 120 degrees to the right.
  const float s = 0.8660254f;
  track::BuildFrom({{0, -1}, {0, 0}, {0, 1}, {s, 0.5f}, {s, -0.5f}});
  Gem g = At(0.5f);  // halfway along the first segment
  g.m_yawOffset = 0.0f;
  g.UpdateFromPath(g_levelPath);
  // Interpolated as -240 degrees, not +120.
  EXPECT_NEAR(g.m_rot.y, -120.0f, 1e-3f);
}

TEST_F(GemMotionTest, UpdateRunsTheSmallAnimations) {
  track::Build();
  g_gemTopHeight = 0.1f;
  Gem& g = track::Add(3.0f, 2);
  g.m_targetHeight = 0.05f;
  g.m_height = 0.0f;
  g.m_pulling = 1;
  g.m_pullSpeed = 0.4f;
  g.m_bumping = 1;
  g.m_bumpSpeed = -0.1f;
  g.m_bumpOffset = 0.2f;
  g.Update(0.1f);
  EXPECT_NEAR(g.m_pullSpeed, 0.4f + 0.42f, 1e-6f);
  EXPECT_NEAR(g.m_bumpSpeed, -0.1f + 0.36f, 1e-6f);
  EXPECT_NEAR(g.m_bumpOffset, 0.2f - 0.26f * 0.1f, 1e-6f);
  EXPECT_NEAR(g.m_height, 0.038f, 1e-6f);
  EXPECT_NEAR(g.m_pulse, (std::cos(0.9f) + 1.0f) * 0.5f, 1e-6f);
  g.Update(0.1f);
  EXPECT_FLOAT_EQ(g.m_height, 0.05f);  // not past the target
  EXPECT_EQ(g_session.m_colorGemCount[2], 2);
  EXPECT_EQ(g_session.m_chainGemCount, 2);
  for (int i = 0; i < 20 && g.m_bumping; ++i) g.Update(0.1f);
  EXPECT_EQ(g.m_bumping, 0);
  EXPECT_FLOAT_EQ(g.m_bumpOffset, 0.0f);
  g.m_pulling = 0;

  // Rolling back moves it back and slows down to a stop.
  g.StartRollback(1.0f);
  g.StartRollback(0.5f);  // a slower start does not lower it
  EXPECT_FLOAT_EQ(g.m_rollbackSpeed, 1.0f);
  const float before = g.m_distance;
  g.Update(0.1f);
  EXPECT_NEAR(g.m_distance, before - 0.1f, 1e-5f);
  EXPECT_NEAR(g.m_rollbackSpeed, 1.0f - 0.46f, 1e-6f);
  g.Update(0.1f);
  g.Update(0.1f);
  EXPECT_EQ(g.m_rollingBack, 0);

  // A dead gem does nothing at all; a colour past the counted ones is not counted.
  const int counted = g_session.m_chainGemCount;
  const int blues = g_session.m_colorGemCount[2];
  const float time = g.m_time;
  g.m_alive = 0;
  g.Update(0.1f);
  EXPECT_EQ(g_session.m_chainGemCount, counted);
  EXPECT_FLOAT_EQ(g.m_time, time);
  g.m_alive = 1;
  g.m_colors[0] = 11;
  g.Update(0.1f);
  EXPECT_EQ(g_session.m_chainGemCount, counted + 1);
  EXPECT_EQ(g_session.m_colorGemCount[2], blues);
}

TEST_F(GemMotionTest, BonusGemsBlinkShowTheirIconAndRunOut) {
  track::Build();
  Gem& g = track::Add(3.0f, 0);
  g_session.m_eagleEyeOn = 1;
  g_session.m_bonusGemsAlive = 1;
  H().rand.Script({11});  // 11 % 8 = 3, Eagle Eye, already on: Fireball
  g.MakeBonus();
  EXPECT_EQ(g.m_bonus, BK_FIREBALL);
  EXPECT_EQ(g.m_blinking, 1);
  EXPECT_EQ(g.m_iconVisible, 0);
  // Fast blinking for a second: shown and hidden every 0.05 s.
  int switches = 0;
  unsigned char last = g.m_iconVisible;
  for (int i = 0; i < 105; ++i) {
    g.Update(0.01f);
    if (g.m_iconVisible != last) ++switches;
    last = g.m_iconVisible;
  }
  EXPECT_NEAR(switches, 18, 3);
  EXPECT_EQ(g.m_blinking, 0);
  EXPECT_EQ(g.m_iconVisible, 1);
  EXPECT_NEAR(H().script.Count("EF_BonusGem"), 18, 3);  // a sparkle every 0.05 s
  // Steady until its last 3 seconds, then slower blinking; then it is over.
  for (int i = 0; i < 2050; ++i) g.Update(0.01f);
  EXPECT_EQ(g.m_iconVisible, 1);
  EXPECT_EQ(g.m_blinking, 0);
  for (int i = 0; i < 100; ++i) g.Update(0.01f);
  EXPECT_EQ(g.m_blinking, 1);
  EXPECT_FLOAT_EQ(g.m_blinkOn, 0.07f);
  for (int i = 0; i < 300; ++i) g.Update(0.01f);
  EXPECT_EQ(g.m_bonus, BK_NONE);
  EXPECT_EQ(g_session.m_bonusGemsAlive, 0);
}

TEST_F(GemMotionTest, CountTopRunAndPopTopLayers) {
  Gem g;
  g.Init();
  g.m_layers = 3;
  g.m_colors[0] = 1;
  g.m_colors[1] = 1;
  g.m_colors[2] = 4;
  g.SetAllLayerColors();
  g.m_matched = 1;
  int n = 1;
  g.CountTopRun(&n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(g.m_matched, 2);
  g_gemTopHeight = 0.1f;
  g.PopTopLayers();
  EXPECT_EQ(g.m_layers, 1);
  EXPECT_EQ(g.m_colors[0], 4);
  EXPECT_EQ(g.m_matched, 0);
  EXPECT_FLOAT_EQ(g.m_bumpSpeed, -0.1f);
  EXPECT_FLOAT_EQ(g.m_bumpOffset, 0.2f);

  // A different second layer stops the run.
  g.m_layers = 3;
  g.m_colors[0] = 2;
  g.m_colors[1] = 3;
  g.m_colors[2] = 2;
  n = 1;
  g.m_matched = 1;
  g.CountTopRun(&n);
  EXPECT_EQ(n, 1);
}

RecordLayout ControllerLayout(ChainController& c) {
  RecordLayout l;
  l.Words(g_popupColor, 3, "popup colour").At(12).Word(&g_popupX, "popupX").Word(&g_popupY, "popupY");
  l.At(20).Word(&c.m_insertSeen, "insertSeen").Word(&c.m_rollbackSeen, "rollbackSeen");
  l.Word(&c.m_stirTimer, "stirTimer").At(32).Words(&c.m_explosionCentre, 3, "explosion centre");
  l.At(44).Words(c.m_bonusTriggered, 8, "bonus triggered");
  l.At(76).Word(&c.m_lastColor, "lastColor").Word(&c.m_spawnedCount, "spawnedCount").At(84);
  return l;
}

TEST_F(GemMotionTest, EveryControllerFieldHasItsOwnWordBothWays) {
  ChainController& c = g_chainController;
  const RecordLayout l = ControllerLayout(c);
  l.FillFields();
  unsigned char bytes[ChainController::kRecordSize];
  c.ToBytes(bytes);
  l.ExpectBytesHoldFields(bytes);
  EXPECT_EQ(FieldListSize(c), static_cast<size_t>(ChainController::kRecordSize));

  l.FillBytes(bytes);
  PutRecordWord(bytes, 76, 6);  // a colour a gem can have
  RenewModuleObject(g_chainController);
  ASSERT_TRUE(c.FromBytes(bytes));
  ControllerLayout(c).ExpectFieldsHoldBytes(bytes);
}

TEST_F(GemMotionTest, TheControllerRecordIs84BytesInItsOrder) {
  ChainController& c = g_chainController;
  g_popupColor[0] = 0.25f;
  g_popupX = 123.0f;
  g_popupY = 45.0f;
  c.m_insertSeen = 1;
  c.m_stirTimer = 0.3f;
  c.m_explosionCentre = Vec3{1, 2, 3};
  c.m_bonusTriggered[5] = 1;
  c.m_lastColor = 4;
  c.m_spawnedCount = 77;
  unsigned char bytes[ChainController::kRecordSize];
  c.ToBytes(bytes);
  float f;
  int i;
  std::memcpy(&f, bytes + 0, 4);
  EXPECT_FLOAT_EQ(f, 0.25f);
  std::memcpy(&f, bytes + 12, 4);
  EXPECT_FLOAT_EQ(f, 123.0f);
  std::memcpy(&i, bytes + 20, 4);
  EXPECT_EQ(i, 1);
  std::memcpy(&f, bytes + 36, 4);
  EXPECT_FLOAT_EQ(f, 2.0f);
  std::memcpy(&i, bytes + 44 + 5 * 4, 4);
  EXPECT_EQ(i, 1);
  std::memcpy(&i, bytes + 76, 4);
  EXPECT_EQ(i, 4);
  std::memcpy(&i, bytes + 80, 4);
  EXPECT_EQ(i, 77);

  RenewModuleObject(g_chainController);
  EXPECT_EQ(c.m_spawnedCount, 0);
  g_popupX = 0;
  ASSERT_TRUE(c.FromBytes(bytes));
  EXPECT_EQ(c.m_spawnedCount, 77);
  EXPECT_EQ(c.m_lastColor, 4);
  EXPECT_FLOAT_EQ(g_popupX, 123.0f);
  EXPECT_FLOAT_EQ(c.m_explosionCentre.z, 3.0f);

  // A colour index no gem can have is refused, and nothing changes.
  const int bad = 40;
  std::memcpy(bytes + 76, &bad, 4);
  c.m_spawnedCount = 5;
  g_popupX = 9.0f;
  EXPECT_FALSE(c.FromBytes(bytes));
  EXPECT_EQ(c.m_spawnedCount, 5);
  EXPECT_FLOAT_EQ(g_popupX, 9.0f);
}

}  // namespace
