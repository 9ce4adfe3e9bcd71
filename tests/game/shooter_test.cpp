// The creature: start-up, aiming at the mouse's floor point, ball colours
// taken only from the chain, the normal shot and its reload, swapping,
// blinking, skins and the saved record.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/framework/MouseEvent.h"
#include "engine/framework/SoundId.h"
#include "engine/fx/RandFloat.h"
#include "game/chain/GemColors.h"
#include "shooter_fixture.h"
#include "support/RecordingMesh.h"
#include "support/RecordLayout.h"
#include "frontend/BinaryFields.h"

namespace {
// Exercises the creature through the fixture, which has already run Init and emptied the sound and
// script recordings. Tests set fields of g_shooter, drive it with mouse events, Update and Render,
// and read the result from its fields, from g_flyingGems or from the recorded engine calls. Aiming
// takes two calls in order: TurnTowards sets the facing, then UpdateDirections derives the aim,
// the side and the launch point from it. New ball colours depend on the gem counts in g_session,
// which tests fill by hand. The record tests go through Save and Load or the word arrays behind
// them.
Vec3 V(float x, float y, float z) { return Vec3{x, y, z}; }
}  // namespace

TEST_F(ShooterTest, InitLoadsTheCreatureAndItsGearAtTheirScales) {
  struct Load {
    const char* path;
    float scale;
  };
  const Load meshes[] = {{"effects\\ball.mkf", 0.02f},           {"gfx\\gun_2.mkf", 0.013f},
                         {"gfx\\gun_1.mkf", 0.013f},             {"effects\\ball.mkf", 0.104f},
                         {"gfx\\objects\\glimmock.mkf", 0.013f}, {"gfx\\objects\\glim_eyes.mkf", 0.013f},
                         {"gfx\\objects\\glim_base.mkf", 0.014f}, {"gfx\\objects\\glim_gem.mkf", 0.013f}};
  // The scale is part of the lookup because effects\ball.mkf stands in the table twice, at 0.02
  // and at 0.104.
  for (const Load& m : meshes) EXPECT_NE(E().MeshLoadedAs(m.path, m.scale), nullptr) << m.path;
  for (const char* t : {"gfx\\rockgun1c.jpg", "effects\\fireball.jpg", "gfx\\player\\glim_base.jpg",
                        "skins\\00\\skin_00.png", "skins\\00\\eye_00.png", "skins\\00\\eye_00b.png",
                        "skins\\00\\eye_00c.png"})
    EXPECT_NE(E().TextureLoadedAs(t), nullptr) << t;
  EXPECT_EQ(g_shooter.m_skin, 0);
  EXPECT_EQ(g_session.m_playerX, 1.0f);
  EXPECT_EQ(g_shooter.m_reloadTime, 0.2f);
  EXPECT_EQ(g_shooter.m_aimDistance, 10.0f);
  EXPECT_GE(g_shooter.m_ballFrame, 0);
  EXPECT_LE(g_shooter.m_ballFrame, 30);
}

TEST_F(ShooterTest, TurnsAtOnceTowardsTheMouseFloorPoint) {
  // Away from the origin, so that an aim which forgot to subtract the creature's position would
  // fail.
  g_shooter.m_pos = V(0.5f, 0, -0.25f);
  // The last point is only about 0.11 away, nearer than the launch point's 0.3, and must still
  // give a full-length aim.
  const Vec3 points[] = {V(3, 0.14f, -0.25f), V(0.5f, 0.14f, -4), V(-2, 0.14f, 1), V(0.5f, 0.14f, 9), V(0.6f, 0.14f, -0.3f)};
  for (const Vec3& m : points) {
    g_shooter.TurnTowards(m);
    g_shooter.UpdateDirections();
    float dx = m.x - 0.5f, dz = m.z + 0.25f, len = std::sqrt(dx * dx + dz * dz);
    SCOPED_TRACE(testing::Message() << "towards " << m.x << ", " << m.z);
    EXPECT_NEAR(g_shooter.m_aimDir.x, dx / len, 1e-5f);
    EXPECT_NEAR(g_shooter.m_aimDir.z, dz / len, 1e-5f);
    // The mouse point lies at height 0.14, but the aim stays level.
    EXPECT_EQ(g_shooter.m_aimDir.y, 0.0f);
    // The side is the aim turned a quarter round in the floor plane.
    EXPECT_NEAR(g_shooter.m_side.x * g_shooter.m_aimDir.x + g_shooter.m_side.z * g_shooter.m_aimDir.z, 0, 1e-6f);
    EXPECT_NEAR(g_shooter.m_launchPoint.x, 0.5f + 0.3f * dx / len, 1e-5f);
    EXPECT_NEAR(g_shooter.m_launchPoint.z, -0.25f + 0.3f * dz / len, 1e-5f);
    // The launch height is the ball height set by the fixture, not the height of the mouse point.
    EXPECT_EQ(g_shooter.m_launchPoint.y, 0.07f);
  }
}

TEST_F(ShooterTest, TheShotLeavesTheLaunchPointAlongTheAim) {
  g_shooter.TurnTowards(V(-1, 0.14f, 1));
  g_shooter.UpdateDirections();
  g_shooter.m_ballColor = 3;
  g_shooter.m_nextColor = 2;
  // Colour 4 is the only one with gems counted, so the ball drawn after the shot must be 4
  // whatever the random number is.
  g_session.m_colorGemCount[4] = 1;
  Press();
  ASSERT_EQ(g_flyingGems.GetSize(), 1);
  const Gem& shot = g_flyingGems[0];
  const Vec3 a = g_shooter.m_aimDir;
  EXPECT_EQ(shot.m_flying, 1);
  EXPECT_EQ(shot.m_rainbow, 0);
  EXPECT_EQ(shot.m_colors[0], 3);
  EXPECT_EQ(shot.m_sparkleOn, 0);
  EXPECT_FLOAT_EQ(shot.m_pos.x, g_shooter.m_launchPoint.x);
  EXPECT_FLOAT_EQ(shot.m_pos.z, g_shooter.m_launchPoint.z);
  EXPECT_FLOAT_EQ(shot.m_velocity.x, 5.0f * a.x);
  EXPECT_FLOAT_EQ(shot.m_velocity.z, 5.0f * a.z);
  // The heading is the yaw of the aim in degrees plus 90. For the aim towards (-1, 1) that is -45
  // + 90 = 45.
  EXPECT_NEAR(shot.m_heading, std::atan2(a.x, a.z) * 57.29578f + 90.0f, 1e-3f);
  float reserved[5];
  // Copied as bytes to be read as floats. In spite of the field's name the shot fills it: 0.02,
  // the three parts of the aim, then the speed 5.
  std::memcpy(reserved, shot.m_unused5, sizeof reserved);
  EXPECT_FLOAT_EQ(reserved[0], 0.02f);
  EXPECT_FLOAT_EQ(reserved[1], a.x);
  EXPECT_FLOAT_EQ(reserved[2], a.y);
  EXPECT_FLOAT_EQ(reserved[3], a.z);
  EXPECT_FLOAT_EQ(reserved[4], 5.0f);
  EXPECT_EQ(g_session.m_lastShotX, g_shooter.m_launchPoint.x);
  EXPECT_EQ(g_session.m_lastShotZ, g_shooter.m_launchPoint.z);
  EXPECT_EQ(H().sound.Count(SND_FIRE), 1);
  // The next ball moves up and a new one comes from the chain's colours.
  EXPECT_EQ(g_shooter.m_ballColor, 2);
  EXPECT_EQ(g_shooter.m_nextColor, 4);
  EXPECT_EQ(g_shooter.m_reloadTimer, 0.2f);

  // With Eagle Eye shots fly 1.6 times as fast.
  g_session.m_eagleEyeOn = 1;
  // Without this the second press would fall into the reload of the first shot and fire nothing.
  g_shooter.m_reloadTimer = 0;
  Press();
  ASSERT_EQ(g_flyingGems.GetSize(), 2);
  EXPECT_FLOAT_EQ(g_flyingGems[1].m_velocity.x, 8.0f * a.x);
}

TEST_F(ShooterTest, APressDuringTheReloadFiresNothingAndIsNotKept) {
  Press();
  Release();
  // Half of the 0.2 s reload is over, so the next press is still too early.
  Run(0.1f);
  Press();
  Release();
  EXPECT_EQ(g_flyingGems.GetSize(), 1);
  // Together with the first 0.1 s this passes the end of the reload. A press that had been kept
  // would fire in this stretch.
  Run(0.15f);
  EXPECT_EQ(g_flyingGems.GetSize(), 1);  // nothing was queued
  Press();
  EXPECT_EQ(g_flyingGems.GetSize(), 2);
}

TEST_F(ShooterTest, TheRightButtonSwapsEvenDuringTheReload) {
  g_shooter.m_ballColor = 1;
  g_shooter.m_nextColor = 4;
  g_shooter.m_reloadTimer = 0.15f;
  g_shooter.OnMouse(MOUSE_RBUTTON_DOWN, 0, 0);
  EXPECT_EQ(g_shooter.m_ballColor, 4);
  EXPECT_EQ(g_shooter.m_nextColor, 1);
  EXPECT_EQ(g_flyingGems.GetSize(), 0);
  // A swap on the release or on a move would put colour 1 back.
  g_shooter.OnMouse(MOUSE_RBUTTON_UP, 0, 0);
  g_shooter.OnMouse(MOUSE_MOVE, 0, 0);
  EXPECT_EQ(g_shooter.m_ballColor, 4);
}

TEST_F(ShooterTest, BallColoursComeOnlyFromColoursOnTheChain) {
  g_session.m_colorCount = 6;
  for (int& c : g_session.m_colorGemCount) c = 0;
  g_session.m_colorGemCount[1] = 3;
  g_session.m_colorGemCount[4] = 1;
  g_session.m_colorGemCount[7] = 9;  // beyond the colours in play
  // The candidates are the colours in play with a count above 0, here {1, 4}, and the random
  // number modulo their number picks one: 17 % 2 = 1 gives colour 4.
  H().rand.Script({0, 1, 2, 3, 17});
  std::vector<int> picked;
  for (int i = 0; i < 5; ++i) picked.push_back(g_shooter.PickBallColor());
  EXPECT_EQ(picked, std::vector<int>({1, 4, 1, 4, 4}));

  for (int& c : g_session.m_colorGemCount) c = 0;
  // With no candidate at all the pick falls back to colour 0 instead of dividing by zero.
  EXPECT_EQ(g_shooter.PickBallColor(), 0);
}

TEST_F(ShooterTest, ColoursGoneFromTheChainAreRepickedOnlyWhileTheChainHoldsGems) {
  for (int& c : g_session.m_colorGemCount) c = 0;
  // AddChainGem only places a gem and leaves the counts alone, so the count and the gem on the
  // chain are set separately.
  g_session.m_colorGemCount[2] = 5;
  g_shooter.m_ballColor = 0;
  g_shooter.m_nextColor = 3;
  g_shooter.Update(0.01f);  // empty chain: the colours stay
  EXPECT_EQ(g_shooter.m_ballColor, 0);
  EXPECT_EQ(g_shooter.m_nextColor, 3);

  AddChainGem(2, 0, 2);
  g_shooter.Update(0.01f);
  EXPECT_EQ(g_shooter.m_ballColor, 2);
  EXPECT_EQ(g_shooter.m_nextColor, 2);
}

TEST_F(ShooterTest, BlinksHalfClosedClosedHalfClosedThenWaitsThreeToEightSeconds) {
  // 0.2 s is the length of the whole blink, so the first update already shows its first phase.
  g_shooter.m_blinkTimer = 0.2f;
  std::vector<int> frames;
  int steps = 0;
  // Until the next wait is drawn.
  while (g_shooter.m_blinkTimer < 1.0f && steps < 100) {
    g_shooter.Update(0.01f);
    ++steps;
    // Only changes are noted, which turns the run of updates into the order of the eye pictures.
    if (frames.empty() || frames.back() != g_shooter.m_eyeFrame) frames.push_back(g_shooter.m_eyeFrame);
  }
  EXPECT_EQ(frames, std::vector<int>({0, 1, 2, 1}));
  // 0.2 s in steps of 0.01 make 20 updates. One either way is allowed for float rounding.
  EXPECT_NEAR(steps, 20, 1);
  EXPECT_GE(g_shooter.m_blinkTimer, 2.99f);
  EXPECT_LE(g_shooter.m_blinkTimer, 8.0f);
  // The update that draws the new wait still shows the half-closed eye. It opens one update later.
  g_shooter.Update(0.01f);
  EXPECT_EQ(g_shooter.m_eyeFrame, 0);
}

TEST_F(ShooterTest, TheBallAnimationRunsThroughThirtyOneFramesAndWraps) {
  g_shooter.m_ballFrame = 29;
  // A timer at 0 is due at once, so even a step of 0.001 s moves the animation from frame 29 to
  // 30, the last one.
  g_shooter.m_ballFrameTimer = 0;
  g_shooter.Update(0.001f);
  EXPECT_EQ(g_shooter.m_ballFrame, 30);
  g_shooter.Update(0.05f);
  EXPECT_EQ(g_shooter.m_ballFrame, 0);
}

TEST_F(ShooterTest, SetSkinLoadsTheFourPicturesOnlyForANewSkin) {
  // Init has loaded skin 0 already. Its calls are dropped so that only those of SetSkin are
  // counted.
  E().Clear();
  g_shooter.SetSkin(0);
  EXPECT_EQ(E().Count("LoadTexture"), 0);
  g_shooter.SetSkin(7);
  // The four pictures of the old skin are released when the new ones are loaded, so changing skins
  // does not pile up textures.
  EXPECT_EQ(E().Count("DeleteTexture"), 4);
  std::vector<std::string> loaded;
  for (const EngineCall& c : E().Calls("LoadTexture")) loaded.push_back(c.text);
  EXPECT_EQ(loaded, std::vector<std::string>({"skins\\07\\skin_07.png", "skins\\07\\eye_07.png",
                                              "skins\\07\\eye_07b.png", "skins\\07\\eye_07c.png"}));
  // A loaded game sets the skin to -1 first, so the pictures always reload.
  g_shooter.m_skin = -1;
  E().Clear();
  g_shooter.SetSkin(7);
  EXPECT_EQ(E().Count("LoadTexture"), 4);
}

TEST_F(ShooterTest, TheNewBallSlidesOutOfTheCreatureDuringTheReload) {
  // Draws one frame and returns where the first gem mesh was placed. The position of -99 stands
  // for no ball drawn and fails every check on it.
  auto ballAt = [&]() {
    E().Clear();
    g_shooter.Render();
    for (const EngineCall& c : E().Calls("Mesh.DrawRotated"))
      if (c.object == g_gemMesh) return V(c.args[0], c.args[1], c.args[2]);
    return V(-99, -99, -99);
  };
  g_shooter.m_reloadTimer = 0.0f;
  Vec3 p = ballAt();
  EXPECT_NEAR(p.x, 0.3f, 1e-5f);
  EXPECT_NEAR(p.y, 0.07f, 1e-5f);
  g_shooter.m_reloadTimer = 0.1f;
  p = ballAt();
  // The ball starts 0.24 behind its place and moves out as the reload runs down. With 0.1 of 0.2 s
  // left it is half of that back, at 0.18.
  EXPECT_NEAR(p.x, 0.3f - 0.24f * 0.5f, 1e-5f);
  // Drawing also shows the next colour on the creature's back.
  bool backGemColoured = false;
  // The calls are still those of the last frame, as ballAt clears the recording before it draws.
  // Red and green are compared with the table entry of the next colour.
  for (const EngineCall& c : E().calls)
    if (c.op == "SetColor4fv" && c.args[0] == g_gemColors[g_shooter.m_nextColor][0] &&
        c.args[1] == g_gemColors[g_shooter.m_nextColor][1])
      backGemColoured = true;
  EXPECT_TRUE(backGemColoured);
}

TEST_F(ShooterTest, TheAimGuideStopsAtTheAimedGem) {
  g_session.m_eagleEyeOn = 1;
  // Set by hand in place of a gem found by aiming. The guide must end here and not at the default
  // 10.
  g_shooter.m_aimDistance = 2.0f;
  E().Clear();
  g_shooter.Render();
  std::vector<EngineCall> quads = E().Calls("DrawQuad");
  ASSERT_EQ(quads.size(), 3u);
  // The band runs from the launch point (x 0.3) to 2 further, at height 0.16.
  EXPECT_NEAR(quads[0].args[0], 0.3f, 1e-5f);
  EXPECT_NEAR(quads[0].args[1], 0.16f, 1e-5f);
  EXPECT_NEAR(quads[0].args[2], 0.12f, 1e-5f);
  EXPECT_NEAR(quads[0].args[6], 2.3f, 1e-5f);
  // The arguments are corners of three coordinates each, so 9 and 11 are x and z of the last
  // corner. The third quad reaches 0.074 past the band's end at 2.3.
  EXPECT_NEAR(quads[2].args[9], 2.374f, 1e-5f);
  EXPECT_NEAR(quads[2].args[11], -0.042f, 1e-5f);
}

TEST_F(ShooterTest, TheSavedRecordIsFortyFourWordsWhateverTheStackHolds) {
  g_shooter.m_pos = V(1.5f, 0, -2.0f);
  g_shooter.m_ballColor = 4;
  g_shooter.m_nextColor = 1;
  g_shooter.m_skin = 12;
  g_shooter.AddBonusShots(2, 1);
  // The entry added last lies on top of the stack and decides the mode, which is why the rock gun
  // is expected after loading.
  g_shooter.AddBonusShots(6, 12);
  g_shooter.m_rockGunFade = 0.25f;
  // Projectiles are not part of the record: the file keeps its 176 bytes with one in flight.
  g_shooter.m_projectiles.Add(Projectile());

  std::string path = m_dir.Join("creature.rec");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(g_shooter.Save(f));
  std::fclose(f);
  EXPECT_EQ(m_dir.ReadFile("creature.rec").size(), 44u * 4u);

  RenewModuleObject(g_shooter);
  // Gives Load a projectile to remove, since a loaded creature must start with none.
  g_shooter.m_projectiles.Add(Projectile());
  f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(g_shooter.Load(f));
  std::fclose(f);
  EXPECT_EQ(g_shooter.m_projectiles.GetSize(), 0);
  EXPECT_EQ(g_shooter.m_pos.x, 1.5f);
  EXPECT_EQ(g_shooter.m_pos.z, -2.0f);
  EXPECT_EQ(g_shooter.m_ballColor, 4);
  EXPECT_EQ(g_shooter.m_skin, 12);
  EXPECT_EQ(g_shooter.m_mode, WM_ROCK_GUN);
  EXPECT_EQ(g_shooter.m_bonusStackCount, 2);
  EXPECT_EQ(g_shooter.m_bonusStack[1].bonus, 6);
  EXPECT_EQ(g_shooter.m_bonusStack[1].shots, 12);
  EXPECT_EQ(g_shooter.m_rockGunFade, 0.25f);
}

// The 44 words in the order of the saved game.
RecordLayout ShooterLayout(Shooter& s) {
  RecordLayout l;
  // Lists the fields with their places in the record, so that the test below can check every word
  // by name. A field moved in the saved game must be moved here too.
  l.Words(&s.m_pos, 3, "pos").Word(&s.m_aimDistance, "aimDistance").Word(&s.m_ballColor, "ballColor");
  l.Word(&s.m_nextColor, "nextColor").Words(&s.m_launchPoint, 3, "launchPoint");
  // Nine words come before this one, hence byte 36. The later offsets follow in the same way: 19
  // words make 76 and 26 make 104.
  l.At(36).Word(&s.m_reloadTimer, "reloadTimer").Word(&s.m_spare1, "spare1").Word(&s.m_ballHeight, "ballHeight");
  l.Word(&s.m_spare2, "spare2").Word(&s.m_eyeFrame, "eyeFrame").Word(&s.m_blinkTimer, "blinkTimer");
  l.Word(&s.m_reloadTime, "reloadTime").Word(&s.m_skin, "skin").Word(&s.m_spare3, "spare3");
  l.Word(&s.m_mode, "mode");
  l.At(76).Word(&s.m_fireTrailTimer, "fireTrailTimer").Word(&s.m_iceTrailTimer, "iceTrailTimer");
  l.Word(&s.m_beamFlash, "beamFlash").Word(&s.m_fireHeld, "fireHeld").Word(&s.m_rockTimer, "rockTimer");
  l.Word(&s.m_rockInterval, "rockInterval").Word(&s.m_recoil, "recoil");
  l.At(104).Word(&s.m_bonusStackCount, "bonusStackCount").Word(&s.m_rockGunFade, "rockGunFade");
  // Eight entries of two words fill bytes 112 to 175, which brings the record to its 44 words.
  for (BonusShots& e : s.m_bonusStack) l.Word(&e.bonus, "stack bonus").Word(&e.shots, "stack shots");
  l.At(4 * kShooterRecordWords);
  return l;
}

TEST_F(ShooterTest, EveryRecordWordIsItsOwnFieldBothWays) {
  const RecordLayout l = ShooterLayout(g_shooter);
  // Every field is filled before saving, so the comparison shows a word that is swapped, missing
  // or written twice.
  l.FillFields();
  unsigned char bytes[4 * kShooterRecordWords];
  std::string path = m_dir.Join("creature.rec");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(g_shooter.Save(f));
  std::fclose(f);
  const std::string file = m_dir.ReadFile("creature.rec");
  ASSERT_EQ(file.size(), sizeof bytes);
  std::memcpy(bytes, file.data(), sizeof bytes);
  l.ExpectBytesHoldFields(bytes);
  EXPECT_EQ(FieldListSize(g_shooter), sizeof bytes);

  // Read back from a file laid out by hand, with the checked words valid.
  l.FillBytes(bytes);
  // Load refuses values out of range in these words, so the filler is replaced by valid ones: ball
  // colour, next colour, eye frame, mode and stack count.
  PutRecordWord(bytes, 16, 3);
  PutRecordWord(bytes, 20, 7);
  PutRecordWord(bytes, 52, 2);
  PutRecordWord(bytes, 72, WM_ICE);
  PutRecordWord(bytes, 104, 8);
  // The stack's kinds are known ones and its shots within their bound.
  for (int e = 0; e < kBonusStackSize; ++e) {
    // An entry takes 8 bytes, the kind first and the shots 4 bytes after it. Kinds and shots
    // differ from entry to entry, so mixed-up entries would be noticed.
    PutRecordWord(bytes, 112 + 8 * e, e);
    PutRecordWord(bytes, 116 + 8 * e, 10 + e);
  }
  m_dir.WriteFile("laid.rec", std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
  // Wipes the values filled in for saving, so that what is checked next can only come from the
  // file.
  RenewModuleObject(g_shooter);
  f = std::fopen(m_dir.Join("laid.rec").c_str(), "rb");
  ASSERT_TRUE(g_shooter.Load(f));
  std::fclose(f);
  ShooterLayout(g_shooter).ExpectFieldsHoldBytes(bytes);
}

TEST_F(ShooterTest, ARecordTheGameCouldNotHaveWrittenIsRefused) {
  int32_t words[kShooterRecordWords];
  g_shooter.ToWords(words);
  struct Damage {
    int word;
    int32_t value;
  };
  auto floatWord = [](float f) {
    int32_t w;
    std::memcpy(&w, &f, 4);
    return w;
  };
  // Puts one entry on the stack, so that words 28 and 29, its kind and its shots, are in use when
  // they are damaged.
  g_shooter.AddBonusShots(BK_FIREBALL, 3);
  g_shooter.ToWords(words);
  const Damage damages[] = {
      {4, 12}, {5, -1}, {13, 3}, {18, 6}, {26, 9}, {26, -1},
      // Found by fuzzing: NaN and huge floats reached the int conversions of
      // aiming and shots, and a stack of INT_MIN shots went on below it.
      {0, floatWord(std::nanf(""))}, {3, floatWord(INFINITY)}, {9, floatWord(-1.0e30f)},
      {27, floatWord(std::nanf(""))}, {29, INT32_MIN}, {29, kMaxBonusShots + 1}, {28, 99}, {28, -1}};
  for (const Damage& d : damages) {
    int32_t bad[kShooterRecordWords];
    // Each case starts from the good words and changes a single one, so a refusal can be put down
    // to that word.
    std::memcpy(bad, words, sizeof bad);
    bad[d.word] = d.value;
    EXPECT_FALSE(g_shooter.FromWords(bad)) << "word " << d.word;
  }
  // The undamaged words must pass, or the refusals above would prove nothing.
  EXPECT_TRUE(g_shooter.FromWords(words));
  // Stacking shots on the top entry stops at the bound instead of wrapping.
  g_shooter.m_bonusStack[g_shooter.m_bonusStackCount - 1].shots = kMaxBonusShots - 1;
  // The same kind as the top entry adds to it instead of taking a new one. The number is 15 below
  // the largest 32-bit int, so a plain sum would overflow once the entry holds more than 15 shots.
  g_shooter.AddBonusShots(BK_FIREBALL, 0x7FFFFFF0);
  EXPECT_EQ(g_shooter.m_bonusStack[g_shooter.m_bonusStackCount - 1].shots, kMaxBonusShots);
  // A short file reads as refused too.
  m_dir.WriteFile("short.rec", std::string(40, '\0'));
  FILE* f = std::fopen(m_dir.Join("short.rec").c_str(), "rb");
  EXPECT_FALSE(g_shooter.Load(f));
  std::fclose(f);
}

TEST_F(ShooterTest, ALevelStartEmptiesTheStackAndSessionStartPutsThePlainGemBack) {
  // Kind 5 switches the mode to ice, which must outlast ResetLevelState and end only with
  // StartLevel.
  g_shooter.AddBonusShots(5, 3);
  g_shooter.m_recoil = 0.03f;
  g_shooter.m_aimDistance = 2.0f;
  g_shooter.m_reloadTimer = 0.1f;
  g_shooter.m_blinkTimer = 4.0f;
  g_shooter.m_reloadTime = 0.5f;
  g_shooter.m_spare1 = 7;
  g_shooter.ResetLevelState();
  EXPECT_EQ(g_shooter.m_bonusStackCount, 0);
  EXPECT_EQ(g_shooter.m_recoil, 0.0f);
  EXPECT_EQ(g_shooter.m_hintOn, 0);
  EXPECT_EQ(g_shooter.m_aimDistance, 10.0f);
  // Below zero means that no reload is running, so the first press of the level can fire.
  EXPECT_EQ(g_shooter.m_reloadTimer, -1.0f);
  EXPECT_EQ(g_shooter.m_blinkTimer, -1.0f);
  EXPECT_EQ(g_shooter.m_reloadTime, 0.2f);
  EXPECT_EQ(g_shooter.m_spare1, 0);
  EXPECT_EQ(g_shooter.m_mode, WM_ICE);  // the mode is the session's to reset
  g_session.StartLevel();
  EXPECT_EQ(g_shooter.m_mode, WM_NORMAL);
}

// Each phase of a blink lasts 0.05 s; the wait after it is 3 + 5 x the
// next RandFloat draw.
TEST_F(ShooterTest, EachBlinkPhaseLastsAFifthOfATenthAndTheWaitComesFromOneDraw) {
  g_shooter.m_blinkTimer = 0.2f;
  // Kept as a list and not as a count for each frame, because the half-closed frame 1 comes twice,
  // before and after the closed one.
  std::vector<std::pair<int, int>> phases;  // eye frame, frames shown
  const float dt = 0.001f;
  // Stops with at most one step left, so the wait has not been drawn yet and the random state can
  // still be read.
  while (g_shooter.m_blinkTimer > dt) {
    g_shooter.Update(dt);
    if (phases.empty() || phases.back().first != g_shooter.m_eyeFrame)
      phases.push_back({g_shooter.m_eyeFrame, 0});
    ++phases.back().second;
  }
  ASSERT_EQ(phases.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(phases[i].second, 50, 1);
  }
  // Looks one draw ahead and puts the state back, so the update below draws the same number.
  const uint32_t state = GetRandFloatState();
  const float r = RandFloat();
  SetRandFloatState(state);
  // Longer than the time left on the timer, so this single update ends the blink and draws the
  // wait.
  g_shooter.Update(0.01f);
  EXPECT_FLOAT_EQ(g_shooter.m_blinkTimer, 3.0f + 5.0f * r);
}

TEST_F(ShooterTest, TheRainbowBallSpinsAt300DegreesASecondAndWrapsPast360) {
  g_shooter.m_rot.y = 40.0f;
  g_shooter.Update(0.01f);
  EXPECT_EQ(g_shooter.m_ballRot.y, 40.0f);  // other modes: the creature's yaw
  g_shooter.m_mode = WM_RAINBOW;
  g_shooter.m_ballRot.y = 350.0f;
  g_shooter.Update(0.1f);
  // 350 + 300 x 0.1 = 380, less a full turn 20.
  EXPECT_NEAR(g_shooter.m_ballRot.y, 20.0f, 1e-3f);
  g_shooter.Update(0.1f);
  EXPECT_NEAR(g_shooter.m_ballRot.y, 50.0f, 1e-3f);
}

// The reload counts down only while above 0, so it never runs far below.
// The ball height is set every frame.
TEST_F(ShooterTest, TheReloadStopsJustBelowZeroAndTheBallHeightIsSetEachFrame) {
  // A wrong height at the start shows that the updates themselves put 0.07 back.
  g_shooter.m_ballHeight = 0.0f;
  Press();
  Run(1.0f);
  EXPECT_LE(g_shooter.m_reloadTimer, 0.0f);
  // The last countdown step can pass 0 by less than its own length of 0.01. Counting on for the
  // whole second would end near -0.8.
  EXPECT_GT(g_shooter.m_reloadTimer, -0.01f);
  EXPECT_FLOAT_EQ(g_shooter.m_ballHeight, 0.07f);
}

// The ball colour is re-picked before the next one, each with its own draw.
TEST_F(ShooterTest, AGoneBallColourIsRepickedBeforeTheNextOne) {
  g_session.m_colorCount = 6;
  for (int& c : g_session.m_colorGemCount) c = 0;
  g_session.m_colorGemCount[1] = 2;
  g_session.m_colorGemCount[4] = 2;
  // The colours are only checked against the counts while the chain holds a gem.
  AddChainGem(2, 0, 1);
  g_shooter.m_ballColor = 0;
  g_shooter.m_nextColor = 3;
  // With candidates {1, 4}, draw 0 gives colour 1 and draw 1 gives colour 4. Re-picking in the
  // other order would leave the two swapped.
  H().rand.Script({0, 1});
  g_shooter.Update(0.01f);
  EXPECT_EQ(g_shooter.m_ballColor, 1);
  EXPECT_EQ(g_shooter.m_nextColor, 4);
}

// The projectiles are all updated, then only the first dead one goes.
TEST_F(ShooterTest, OneDeadProjectileIsRemovedEachFrame) {
  for (int i = 0; i < 3; ++i) {
    Projectile p;
    p.m_type = PT_ROCK;
    p.m_pos = Vec3{0.1f * i, 0.124f, 0};
    // Only the middle one is alive. The first update removes the dead one before it, which moves
    // the live one to index 0, and the second update removes the dead one behind it.
    p.m_alive = i == 1 ? 1 : 0;
    g_shooter.m_projectiles.Add(p);
  }
  g_shooter.Update(0.01f);
  ASSERT_EQ(g_shooter.m_projectiles.GetSize(), 2);
  EXPECT_EQ(g_shooter.m_projectiles[0].m_alive, 1);
  g_shooter.Update(0.01f);
  EXPECT_EQ(g_shooter.m_projectiles.GetSize(), 1);
}
