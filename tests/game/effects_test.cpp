// Effects and their lists: one dead effect leaves per update and is deleted
// through the base type; pop-ups, messages, path flashes, count-ups, the
// level-complete walk and debris over time.
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/StraightTrack.h"
#include "engine/framework/SoundId.h"
#include "engine/fx/RandFloat.h"
#include "game/chain/ChainController.h"
#include "game/effects/CountUpEffect.h"
#include "game/effects/DebrisExplosion.h"
#include "game/effects/EffectList.h"
#include "game/effects/FloatingText.h"
#include "game/session/GameSession.h"
#include "game/effects/LevelCompleteEffect.h"
#include "game/effects/MessageText.h"
#include "game/effects/PathFlashEffect.h"

namespace {

// Adds nothing to GameRulesTest; the tests drive effects by calling Update with fixed time steps
// and then read the public fields, the global effect lists, or the harness's recorded script,
// sound and engine calls. Several tests set popup and debris globals first, because the code under
// test reads its anchors, piece centres and default kind from there.
class EffectsTest : public GameRulesTest {};

// Counts destructor runs outside the objects, since a deleted effect can no longer be asked. The
// test resets it to zero before use.
int g_destroyed = 0;

// A minimal effect whose life is fixed by the constructor argument, so the list alone decides when
// it goes. Its overriding destructor counts a deletion made through an Effect pointer.
class CountedEffect : public Effect {
 public:
  explicit CountedEffect(int alive) { m_alive = alive; }
  ~CountedEffect() override { ++g_destroyed; }
  void Update(float) override { ++updates; }
  void Render() override {}
  int updates = 0;
};

// The list holds dead, live, dead. The first update takes one dead effect and leaves two entries,
// the second takes the other, and Clear deletes the live one, for three deletions in total.
TEST_F(EffectsTest, AListDeletesOneDeadEffectPerUpdateThroughTheBase) {
  g_destroyed = 0;
  EffectList list;
  CountedEffect* live = new CountedEffect(1);
  list.Add(new CountedEffect(0));
  list.Add(live);
  list.Add(new CountedEffect(0));
  list.Update(0.01f);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(g_destroyed, 1);
  // The live effect at index 0 shows that the leading dead one went first and that the later
  // entries moved down.
  EXPECT_EQ(list.Get(0), live);
  list.Update(0.01f);
  EXPECT_EQ(list.GetCount(), 1);
  // Two updates in two passes: removing the entry in front of the live effect did not make the
  // list skip it. This is read before Clear, which deletes the object and leaves the pointer
  // dangling.
  EXPECT_EQ(live->updates, 2);
  list.Clear();
  EXPECT_EQ(g_destroyed, 3);
}

// The text stays opaque until 0.2 s before its end, then fades linearly: at 0.9 s, 0.1 s of the
// 0.2 s remains, so alpha is 0.5. The negative speed moves it up the screen, from 300 to about
// 255.
TEST_F(EffectsTest, AFloatingTextRisesLivesOneSecondAndFadesAtTheEnd) {
  FloatingText t(400.0f, 300.0f, -45.0f, 4, 1.0f, "+90");
  int frames = 0;
  float alphaAt079 = 0.0f, alphaAt09 = 0.0f;
  // The cap of 200 frames ends the loop even if the text does not die, so a broken lifetime fails
  // the check instead of hanging.
  while (t.m_alive && frames < 200) {
    t.Update(0.01f);
    ++frames;
    if (frames == 79) alphaAt079 = t.m_a;
    if (frames == 90) alphaAt09 = t.m_a;
  }
  // Summing 0.01 in floats does not land exactly on 1 second, so the death frame may be off by
  // one.
  EXPECT_NEAR(frames, 101, 1);
  EXPECT_FLOAT_EQ(alphaAt079, 1.0f);
  EXPECT_NEAR(alphaAt09, 0.5f, 1e-3f);
  EXPECT_NEAR(t.m_y, 300.0f - 45.0f * 1.0f, 0.5f);
}

// Pop-ups stack 17 pixels apart, 50 then 67. The null format between them adds nothing and takes
// up no row, or the second text would sit lower than 67.
TEST_F(EffectsTest, AddFloatingTextStacksPopupsDownFromTheAnchor) {
  g_popupX = 100.0f;
  g_popupY = 50.0f;
  g_popupColor[1] = 0.5f;
  AddFloatingText("Chain x%d", 5);
  AddFloatingText(nullptr);
  AddFloatingText("%s", "Stop");
  ASSERT_EQ(g_screenEffects.GetCount(), 2);
  // The list hands out base pointers; the downcast holds because the calls above put nothing but
  // floating texts in it.
  const FloatingText* a = static_cast<FloatingText*>(g_screenEffects.Get(0));
  const FloatingText* b = static_cast<FloatingText*>(g_screenEffects.Get(1));
  EXPECT_STREQ(a->m_text, "Chain x5");
  EXPECT_FLOAT_EQ(a->m_y, 50.0f);
  EXPECT_FLOAT_EQ(b->m_y, 67.0f);
  EXPECT_FLOAT_EQ(a->m_g, 0.5f);
  EXPECT_EQ(a->m_font, 4);
  EXPECT_FLOAT_EQ(a->m_vy, -45.0f);

  // A points pop-up outside a match: its anchor is the point's screen spot.
  AddScorePopup(Vec3{1, 2, 3}, 450, 0.5f, 1.0f, 0.5f);
  // One award makes two pop-ups: the points, and a tenth of them with a dollar sign, so 450 gives
  // "+450" and "+45$". They follow the two texts already there, at indexes 2 and 3.
  ASSERT_EQ(g_screenEffects.GetCount(), 4);
  EXPECT_STREQ(static_cast<FloatingText*>(g_screenEffects.Get(2))->m_text, "+450");
  EXPECT_STREQ(static_cast<FloatingText*>(g_screenEffects.Get(3))->m_text, "+45$");
  EXPECT_FLOAT_EQ(static_cast<FloatingText*>(g_screenEffects.Get(2))->m_y, 300.0f);
}

TEST_F(EffectsTest, ALevelStartMessageSlidesInStaysAndFades) {
  // The hooks go in before AddMessage, which is how the session's message comes to arrive in
  // g_screenEffects.
  InstallEffectHooks();
  g_session.m_introLines = 80;
  g_session.SetMessageColor(1, 1, 0);
  g_session.AddMessage(2, 20, "Level %d", 3);
  ASSERT_EQ(g_screenEffects.GetCount(), 1);
  MessageText* m = static_cast<MessageText*>(g_screenEffects.Get(0));
  EXPECT_STREQ(m->m_text, "Level 3");
  EXPECT_FLOAT_EQ(m->m_x, -350.0f);
  // From -350 to 50 is 400 pixels in 0.5 s, or 800 a second. The message is updated directly and
  // not through its list, so m stays readable even after it dies.
  for (int i = 0; i < 50; ++i) m->Update(0.01f);
  EXPECT_NEAR(m->m_x, 50.0f, 1e-3f);
  // Another second must not move it: the slide stops at 50 and does not overshoot.
  for (int i = 0; i < 100; ++i) m->Update(0.01f);
  EXPECT_FLOAT_EQ(m->m_x, 50.0f);
  for (int i = 0; i < 525; ++i) m->Update(0.01f);  // 6.75 s
  EXPECT_FLOAT_EQ(m->m_a, 1.0f);
  for (int i = 0; i < 10; ++i) m->Update(0.01f);  // 6.85 s
  EXPECT_LT(m->m_a, 1.0f);
  EXPECT_TRUE(m->m_alive);
  // This brings the total to 705 frames, 7.05 s, so the message dies somewhere between 6.85 and
  // 7.05 s, after its fade has begun.
  for (int i = 0; i < 20; ++i) m->Update(0.01f);
  EXPECT_FALSE(m->m_alive);
}

// Each wait is the previous one plus the change of -0.05, held at 0.01 once it would fall to zero
// or below. After the sixth point the flash calls its callback once, sets the flag and dies.
TEST_F(EffectsTest, APathFlashShortensItsIntervalsDownToAHundredth) {
  // A lambda without captures cannot use an ordinary local, so the counter is static; it is reset
  // because a static keeps its value if the test runs again in the same process.
  static int done = 0;
  done = 0;
  int flag = 0;
  PathFlashEffect f;
  for (int i = 0; i < 6; ++i) f.m_points.Add(ScreenPoint{10.0f * i, 20.0f});
  f.m_interval = 0.2f;
  f.m_intervalChange = -0.05f;
  f.m_effectName = "EF_StageDot_2d";
  f.m_sound = SND_LEVEL_DOT_FLASH;
  f.m_onDone = []() { ++done; };
  f.m_doneFlag = &flag;
  const float dt = 0.001f;
  std::vector<float> firedAt;
  for (int frame = 1; frame <= 1000 && f.m_alive; ++frame) {
    // A growing call list marks the frame in which a point fired. With steps of 1 ms, far below
    // the shortest wait of 10 ms, two points do not share a frame.
    const size_t before = H().script.calls.size();
    f.Update(dt);
    if (H().script.calls.size() > before) firedAt.push_back(frame * dt);
  }
  // 0.2, then 0.15, 0.1, 0.05, 0.01, 0.01 apart.
  const float expected[] = {0.2f, 0.35f, 0.45f, 0.5f, 0.51f, 0.52f};
  ASSERT_EQ(firedAt.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(firedAt[i], expected[i], 0.0015f) << i;
  ASSERT_EQ(H().script.calls.size(), 6u);
  // The script cursor follows the points in order: the fourth has x = 10 * 3 = 30.
  EXPECT_FLOAT_EQ(H().script.calls[3].cursor2d[0], 30.0f);
  EXPECT_EQ(H().script.calls[0].name, "EF_StageDot_2d");
  EXPECT_EQ(H().sound.Count(SND_LEVEL_DOT_FLASH), 6);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(f.m_alive);
}

// Fractions build up until they make a whole unit: 2.04 s at 2.5 a second is 5.1, so the value
// goes from 10 to 15 and the 0.1 waits.
TEST_F(EffectsTest, ACountUpCountsInWholeStepsAndStopsAtItsLimit) {
  int value = 10;
  CountUpEffect c;
  c.m_target = &value;
  c.m_rate = 2.5f;
  c.m_limit = 16;
  for (int i = 0; i < 204; ++i) c.Update(0.01f);  // a little over 2 s: 5 more
  EXPECT_EQ(value, 15);
  EXPECT_TRUE(c.m_alive);
  EXPECT_NEAR(H().sound.Count(SND_COUNT), 20, 2);  // a tick every 0.1 s
  // Another second would carry the value past 17; the limit holds it at 16 and ends the effect.
  for (int i = 0; i < 100; ++i) c.Update(0.01f);
  EXPECT_EQ(value, 16);
  EXPECT_FALSE(c.m_alive);
}

TEST_F(EffectsTest, TheLevelCompleteWalkAwardsItsStepsAtTheEnd) {
  track::Build();
  g_session.m_targetScore = 100000;
  // 8.4 a second, a step each 0.24: in 0.1 s frames a step every frame,
  // the rest of the frame's distance not carried over.
  LevelCompleteEffect walk(2.0f, 5.0f, 8.4f, 0.24f);
  int frames = 0;
  // A frame covers 8.4 * 0.03 = 0.252, just over one step of 0.24, so a frame yields one step at
  // most.
  while (walk.m_alive && frames < 100) {
    walk.Update(0.03f);
    ++frames;
  }
  const int steps = H().script.Count("EF_LevelComplete");
  EXPECT_GT(steps, 0);
  // The award is 300 for each step effect that was played, and the same total appears in the
  // pop-up, which comes as a pair with its money text.
  EXPECT_EQ(g_session.m_levelScore, 300 * steps);
  EXPECT_FLOAT_EQ(H().script.calls[0].cursor.y, 0.1f);
  ASSERT_EQ(g_screenEffects.GetCount(), 2);
  EXPECT_EQ(std::string(static_cast<FloatingText*>(g_screenEffects.Get(0))->m_text),
            "+" + std::to_string(300 * steps));

  // Past the end in its first update: nothing earned, "+0" shown.
  g_screenEffects.Clear();
  // The first update moves 8.4 * 0.1 = 0.84, from 4.9 to 5.74, beyond the end at 5, so the walk
  // finishes without a step.
  LevelCompleteEffect quick(4.9f, 5.0f, 8.4f, 0.24f);
  quick.Update(0.1f);
  EXPECT_FALSE(quick.m_alive);
  ASSERT_EQ(g_screenEffects.GetCount(), 2);
  EXPECT_STREQ(static_cast<FloatingText*>(g_screenEffects.Get(0))->m_text, "+0");
}

TEST_F(EffectsTest, DebrisPiecesFlySpinFallBounceAndShrink) {
  // The piece count and centres are globals that AddPiece reads: one call adds a piece for each
  // centre, so the two centres here give two pieces.
  g_debrisPieceCount = 2;
  g_debrisCentres[0] = Vec3{0.001f, 0.002f, 0.0f};
  g_debrisCentres[1] = Vec3{-0.001f, 0.0f, 0.003f};
  g_defaultDebrisKind = 1;
  DebrisExplosion d;
  EXPECT_EQ(d.m_kind, &g_debrisKinds[1]);
  // Kinds outside the table are clamped to its ends: -3 becomes 0 and 12 becomes 7.
  d.SetKind(-3);
  EXPECT_EQ(d.m_kind, &g_debrisKinds[0]);
  d.SetKind(12);
  EXPECT_EQ(d.m_kind, &g_debrisKinds[7]);
  d.SetKind(1);

  // The three random numbers are drawn in advance and the generator is then put back, so AddPiece
  // draws the same ones. It uses them for spin z, y and x in that order; another order of draws
  // would break the checks.
  const uint32_t state = GetRandFloatState();
  const float a = RandFloat(), b = RandFloat(), c = RandFloat();
  SetRandFloatState(state);
  d.m_velocity = Vec3{0.5f, 0, 0};
  d.AddPiece(Vec3{1, 0.2f, 2}, 1.0f, 0.5f, 0.25f);
  ASSERT_EQ(d.m_pieces.GetSize(), 2);
  const DebrisPiece& p = d.m_pieces[0];
  EXPECT_FLOAT_EQ(p.pos.x, 1.001f);
  EXPECT_FLOAT_EQ(p.spin.x, (2 * c - 1) * 200.0f);
  EXPECT_FLOAT_EQ(p.spin.y, b * 200.0f);
  EXPECT_FLOAT_EQ(p.spin.z, (2 * a - 1) * 200.0f);
  // The centre's x of 0.001 gives 0.1, times 3, plus the explosion's own 0.5, makes 0.8. The
  // upward part gets an extra 0.04 before scaling: 3 * 0.24 = 0.72.
  EXPECT_FLOAT_EQ(p.velocity.x, 3.0f * 0.1f + 0.5f);
  EXPECT_FLOAT_EQ(p.velocity.y, 3.0f * (0.2f + 0.04f));
  EXPECT_FLOAT_EQ(p.g, 0.5f);

  // Gravity pulls it down, the floor bounces it, it shrinks and fades out.
  const float vy = p.velocity.y;
  d.Update(0.1f);
  EXPECT_FLOAT_EQ(d.m_pieces[0].velocity.y, vy - 0.1f * 4.0f);
  EXPECT_FLOAT_EQ(d.m_pieces[0].scale, 1.0f - 0.1f * 1.5f);
  EXPECT_FLOAT_EQ(d.m_pieces[0].alpha, 1.0f - 0.09f);
  // The piece is put below the floor, moving down. Gravity acts before the bounce: -1 becomes
  // -1.004, and times -0.4 that is about 0.4 upwards.
  d.m_pieces[0].pos.y = -0.1f;
  d.m_pieces[0].velocity.y = -1.0f;
  d.Update(0.001f);
  EXPECT_NEAR(d.m_pieces[0].velocity.y, (-1.0f - 0.004f) * -0.4f, 1e-5f);
  int frames = 0;
  while (d.m_alive && frames < 1000) {
    d.Update(0.05f);
    ++frames;
  }
  EXPECT_FALSE(d.m_alive);
  // Dead pieces stay in the array with their flag cleared, so index 0 is still valid here.
  EXPECT_FALSE(d.m_pieces[0].alive);
}

TEST_F(EffectsTest, DebrisDrawsEveryPieceInItsColourWithTheGemLight) {
  g_debrisPieceCount = 1;
  DebrisExplosion d;
  d.m_additive = 1;
  d.AddPiece(Vec3{0, 0, 0}, 0.25f, 0.5f, 0.75f);
  // Clearing after the piece is added leaves just the calls that Render makes.
  E().Clear();
  d.Render();
  const std::vector<EngineCall> spec = E().Calls("SetMaterialSpecular");
  ASSERT_GE(spec.size(), 2u);
  EXPECT_FLOAT_EQ(spec[1].args[0], 2.0f);
  EXPECT_EQ(E().Calls("SetRenderMode").back().args[0], 8.0f);
  const EngineCall* colour = E().LastBefore("SetColor4f");
  ASSERT_NE(colour, nullptr);
  EXPECT_FLOAT_EQ(colour->args[2], 0.75f);
  EXPECT_FLOAT_EQ(colour->args[3], 1.0f);
}

// With the effect hooks installed, an exploding gem's debris goes to g_worldEffects. The ice
// weapon selects debris kind 4 with full blue, and a single explosion yields as many pieces as
// g_debrisPieceCount.
TEST_F(EffectsTest, WeaponDebrisFromTheRulesBecomesAWorldEffect) {
  InstallEffectHooks();
  g_debrisPieceCount = 3;
  Gem g;
  g.Init();
  g.m_pos = Vec3{1, 0, 1};
  g.Explode(Vec3{0, 0, 0}, GX_ICE);
  ASSERT_EQ(g_worldEffects.GetCount(), 1);
  DebrisExplosion* d = static_cast<DebrisExplosion*>(g_worldEffects.Get(0));
  EXPECT_EQ(d->m_kind, &g_debrisKinds[4]);
  EXPECT_EQ(d->m_pieces.GetSize(), 3);
  EXPECT_FLOAT_EQ(d->m_pieces[0].b, 1.0f);
}

}  // namespace
