// Gems: a fresh gem, the colour and bonus tables, the saved-game record at
// its offsets, and destruction by each weapon.
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string>

#include "support/Harness.h"
#include "support/RecordLayout.h"
#include "frontend/BinaryFields.h"
#include "game/session/GameSession.h"
#include "game/chain/Gem.h"
#include "game/chain/GemColors.h"

namespace {

// Adds nothing to GameRulesTest. The record tests below pin the saved-game format from several
// sides: literal offsets, one layout used for writing and again for reading, a pass through a
// file, and refusal of damaged bytes. A new or moved field therefore has to be changed in the gem,
// in GemLayout and in the offsets written out here.
class GemTest : public GameRulesTest {};

TEST_F(GemTest, InitMakesAFreshOneLayerGem) {
  // One scripted number is enough: Init takes the spare angle from this generator, 725 % 360 = 5,
  // and the Drawn check at the end shows that the yaw and yaw offset come from elsewhere.
  H().rand.Script({725});
  Gem g;
  // Dirty values go in first, so the checks show that Init overwrites old state and does not just
  // rely on the constructor.
  g.m_layers = 3;
  g.m_distance = 5.0f;
  g.m_bonus = 4;
  g.Init();
  EXPECT_EQ(g.m_alive, 1);
  EXPECT_EQ(g.m_layers, 1);
  EXPECT_EQ(g.m_bonus, BK_NONE);
  EXPECT_FLOAT_EQ(g.m_spareAngle, 5.0f);  // 725 % 360
  EXPECT_FLOAT_EQ(g.m_spacing, 0.24f);
  EXPECT_EQ(g.m_sparkleOn, 1);
  EXPECT_EQ(g.m_unusedIndex, -1);
  EXPECT_EQ(g.m_unusedOne, 1);
  EXPECT_FLOAT_EQ(g.m_distance, 0.0f);
  EXPECT_FLOAT_EQ(g.m_rot.x, 0.0f);
  EXPECT_GE(g.m_rot.y, 0.0f);
  EXPECT_LT(g.m_rot.y, 360.0f);
  EXPECT_GE(g.m_yawOffset, 0.0f);
  EXPECT_LT(g.m_yawOffset, 180.0f);
  // The glint starts at size 0 and growing, so a new gem does not appear with a full glint.
  EXPECT_EQ(g.m_sparkle.m_state, Sparkle::GROWING);
  EXPECT_FLOAT_EQ(g.m_sparkle.m_size, 0.0f);
  EXPECT_EQ(g.m_sparkle.m_reserved1, 16);
  EXPECT_EQ(H().rand.Drawn(), 1);
}

TEST_F(GemTest, ColourTable) {
  EXPECT_FLOAT_EQ(g_gemColors[0][0], 1.0f);
  EXPECT_FLOAT_EQ(g_gemColors[0][1], 0.09f);
  EXPECT_FLOAT_EQ(g_gemColors[4][0], 0.6f);
  EXPECT_FLOAT_EQ(g_gemColors[5][2], 0.9f);
  EXPECT_FLOAT_EQ(g_gemColors[11][1], 0.3f);
  for (int i = 0; i < kGemColorRows; ++i) EXPECT_FLOAT_EQ(g_gemColors[i][3], 1.0f);

  Gem g;
  g.m_layers = 3;
  g.m_colors[0] = 2;
  g.m_colors[1] = 6;
  g.m_colors[2] = 3;
  // Copies the table rows named by m_colors into the separate red, green and blue arrays. Row 2
  // gives the first layer full blue, row 6 the second a red of 0.5, and row 3 the third full
  // green.
  g.SetAllLayerColors();
  EXPECT_FLOAT_EQ(g.m_blue[0], 1.0f);
  EXPECT_FLOAT_EQ(g.m_red[1], 0.5f);
  EXPECT_FLOAT_EQ(g.m_green[2], 1.0f);
  // Graying changes the red, green and blue arrays but leaves m_colors alone, which is why the
  // next SetAllLayerColors can bring the colours back.
  g.SetGray();
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(g.m_red[i] + g.m_green[i] + g.m_blue[i], 0.9f);
  g.SetAllLayerColors();
  EXPECT_FLOAT_EQ(g.m_blue[0], 1.0f);
}

// The names are indexed by bonus kind, so the table and the constants must keep the same order.
// The kind is also saved as a number, so renumbering would change what existing records mean.
TEST(BonusKindTest, NamesAreThePopUpTexts) {
  const char* names[] = {"Rollback", "Stop", "Fireball", "Eagle Eye", "Burning Eyes", "Ice Blast", "Rock Gun",
                         "Rainbow Gems"};
  for (int k = 0; k < kGemBonusKinds; ++k) EXPECT_STREQ(g_bonusNames[k], names[k]);
  EXPECT_EQ(BK_EAGLE_EYE, 3);
  EXPECT_EQ(BK_RAINBOW_GEMS, 7);
}

// Builds a gem with recognisable values that the reader still accepts: three layers, colours from
// 1 to 11, and a full list of 16 touched gaps. The 200 in the last gap byte would show up a signed
// byte, and -1 stands in a gap index as an allowed value.
Gem Sample() {
  Gem g;
  g.Init();
  g.m_flying = 1;
  g.m_rot = Vec3{1, 2, 3};
  g.m_pos = Vec3{4, 5, 6};
  g.m_red[0] = 0.25f;
  g.m_blue[2] = 0.75f;
  g.m_layers = 3;
  g.m_colors[0] = 1;
  g.m_colors[1] = 11;
  g.m_colors[2] = 4;
  g.m_pathX = 7.5f;
  g.m_velocity = Vec3{0.1f, 0.2f, 0.3f};
  g.m_segment = 12;
  g.m_yawOffset = 33.0f;
  g.m_hidden = 1;
  g.m_bonus = 6;
  g.m_bonusTime = 9.5f;
  g.m_gapsPassed = 2;
  g.m_gapLength = 1.25f;
  g.m_gapBehind = -1;
  g.m_gapAhead = 8;
  g.m_touchedGaps[0] = 3;
  g.m_touchedGaps[15] = 200;
  g.m_touchedCount = 16;
  g.m_rainbow = 1;
  g.m_bonusFxTimer = 0.05f;
  g.m_sparkle.m_size = 0.625f;
  g.m_sparkle.m_offset[2] = 0.015f;
  g.m_sparkle.m_state = Sparkle::PAUSING;
  g.m_blinking = 1;
  g.m_iconVisible = 1;
  g.m_blinkTime = 4.0f;
  g.m_blinkOff = 0.07f;
  return g;
}

// Copies the bytes out instead of casting the pointer, because some fields are not aligned: the
// blink times start at offset 390. The offset counts bytes, and the caller must ask for the type
// that was stored.
template <class T>
T At(const unsigned char* b, int offset) {
  T v;
  std::memcpy(&v, b + offset, sizeof v);
  return v;
}

// Writes the sample and looks up fields at literal offsets, independent of the layout helper. The
// floats are compared exactly, because their bytes are stored without conversion.
TEST_F(GemTest, RecordOffsets) {
  const Gem g = Sample();
  unsigned char b[Gem::kFileSize];
  // The buffer starts with a filler byte, so a field that ToBytes fails to write does not pass by
  // reading as zero.
  std::memset(b, 0xEE, sizeof b);
  g.ToBytes(b);
  EXPECT_EQ(Gem::kFileSize, 406);
  EXPECT_EQ(At<int32_t>(b, 0), 1);              // flying
  EXPECT_EQ(At<float>(b, 8), 2.0f);             // yaw
  EXPECT_EQ(At<float>(b, 16), 4.0f);            // pos x
  EXPECT_EQ(At<float>(b, 28), 0.25f);           // red[0]
  EXPECT_EQ(At<float>(b, 60), 0.75f);           // blue[2]
  EXPECT_EQ(At<int32_t>(b, 64), 1);             // colours
  EXPECT_EQ(At<int32_t>(b, 68), 11);
  // The block runs from 76 to 256, since 45 words of 4 bytes are 180.
  EXPECT_EQ(At<float>(b, 76), 7.5f);            // the 45 words begin with m_pathX
  EXPECT_EQ(At<float>(b, 100), 0.1f);           // velocity x
  EXPECT_EQ(At<int32_t>(b, 132), 3);            // layers, after five reserved words
  EXPECT_EQ(At<int32_t>(b, 136), 1);            // alive
  EXPECT_EQ(At<int32_t>(b, 144), 12);           // segment
  EXPECT_EQ(At<int32_t>(b, 172), -1);           // the reserved -1
  EXPECT_EQ(At<float>(b, 236), 0.24f);          // spacing
  EXPECT_EQ(At<float>(b, 252), 33.0f);          // yaw offset, the 45th word
  EXPECT_EQ(At<int32_t>(b, 256), 1);            // hidden
  EXPECT_EQ(At<int32_t>(b, 268), 1);            // the reserved 1
  EXPECT_EQ(At<int32_t>(b, 276), 6);            // bonus
  EXPECT_EQ(At<float>(b, 280), 9.5f);           // bonus time
  EXPECT_EQ(At<int32_t>(b, 284), 0);            // reserved before the gap count
  EXPECT_EQ(At<int32_t>(b, 288), 2);            // gaps passed
  EXPECT_EQ(At<float>(b, 292), 1.25f);
  EXPECT_EQ(At<int32_t>(b, 296), -1);           // gap behind
  EXPECT_EQ(At<int32_t>(b, 300), 8);            // gap ahead
  // The gap list is 16 single bytes, 304 to 319, and the words resume at 320.
  EXPECT_EQ(b[304], 3);                         // touched gaps
  EXPECT_EQ(b[319], 200);
  EXPECT_EQ(At<int32_t>(b, 320), 16);           // touched count
  EXPECT_EQ(At<int32_t>(b, 324), 1);            // rainbow
  EXPECT_EQ(At<float>(b, 328), 0.05f);
  EXPECT_EQ(At<int32_t>(b, 336), 16);           // glint: its second word
  // The glint starts at 332, so its word 7, counted from zero, lies at 332 + 28 = 360.
  EXPECT_EQ(At<float>(b, 360), 0.625f);         // glint size, word 7
  EXPECT_EQ(At<float>(b, 376), 0.015f);         // glint offset z
  EXPECT_EQ(At<int32_t>(b, 380), Sparkle::PAUSING);
  // Two single bytes stand here, so the four floats after them start at 390 and end at 406, the
  // size of the record.
  EXPECT_EQ(b[388], 1);                         // blinking
  EXPECT_EQ(b[389], 1);                         // icon visible
  EXPECT_EQ(At<float>(b, 390), 4.0f);           // blink time
  EXPECT_EQ(At<float>(b, 402), 0.07f);          // blink off, the last field
}

// The record as the file format lays it out, field by field.
RecordLayout GemLayout(Gem& g) {
  // The layout holds the addresses of g's fields, so the gem must outlive it. Fields are appended
  // in file order, and the At calls state the offset reached: flying, rotation and position are
  // seven words, which gives 28.
  RecordLayout l;
  l.Word(&g.m_flying, "flying").Words(&g.m_rot, 3, "rot").Words(&g.m_pos, 3, "pos");
  l.At(28).Words(g.m_red, 3, "red").Words(g.m_green, 3, "green").Words(g.m_blue, 3, "blue");
  l.Words(g.m_colors, 3, "colours");
  l.At(76).Word(&g.m_pathX, "pathX").Word(&g.m_pathZ, "pathZ").Word(&g.m_savedX, "savedX");
  l.Word(&g.m_savedZ, "savedZ").Word(&g.m_insertX, "insertX").Word(&g.m_insertZ, "insertZ");
  // Velocity fills 100 to 111 and the five reserved words 112 to 131, which puts the layer count
  // at 132. Leaving out the reserved words would shift what follows.
  l.Words(&g.m_velocity, 3, "velocity").Words(g.m_unused5, 5, "reserved five");
  l.Word(&g.m_layers, "layers").Word(&g.m_alive, "alive").Word(&g.m_spareAngle, "spareAngle");
  l.Word(&g.m_segment, "segment").Word(&g.m_fraction, "fraction").Word(&g.m_distance, "distance");
  l.Word(&g.m_prevDistance, "prevDistance").Word(&g.m_savedSegment, "savedSegment");
  l.Word(&g.m_savedFraction, "savedFraction").Word(&g.m_savedDistance, "savedDistance");
  l.Word(&g.m_unusedIndex, "reserved -1").Word(&g.m_time, "time").Word(&g.m_inserting, "inserting");
  l.Word(&g.m_matched, "matched").Word(&g.m_bumping, "bumping").Word(&g.m_bumpOffset, "bumpOffset");
  l.Word(&g.m_bumpSpeed, "bumpSpeed").Word(&g.m_pulling, "pulling").Word(&g.m_pullSpeed, "pullSpeed");
  l.Word(&g.m_heading, "heading").Word(&g.m_height, "height").Word(&g.m_targetHeight, "targetHeight");
  l.Word(&g.m_sparkleOn, "sparkleOn").Word(&g.m_pulse, "pulse").Word(&g.m_rollingBack, "rollingBack");
  l.Word(&g.m_rollbackSpeed, "rollbackSpeed").Word(&g.m_spacing, "spacing");
  l.Word(&g.m_insertReserve, "insertReserve").Word(&g.m_insertDist, "insertDist");
  l.Word(&g.m_insertDir, "insertDir").Word(&g.m_yawOffset, "yawOffset");
  l.At(256).Word(&g.m_hidden, "hidden").Word(&g.m_fading, "fading").Word(&g.m_alpha, "alpha");
  l.Word(&g.m_unusedOne, "reserved 1").Word(&g.m_unusedWord, "reserved word").Word(&g.m_bonus, "bonus");
  l.Word(&g.m_bonusTime, "bonusTime");
  l.At(284).Word(&g.m_unusedGapWord, "reserved gap word").Word(&g.m_gapsPassed, "gapsPassed");
  l.Word(&g.m_gapLength, "gapLength");
  l.At(296).Word(&g.m_gapBehind, "gapBehind").Word(&g.m_gapAhead, "gapAhead");
  l.At(304).Bytes(g.m_touchedGaps, 16, "touchedGaps");
  l.At(320).Word(&g.m_touchedCount, "touchedCount").Word(&g.m_rainbow, "rainbow");
  l.Word(&g.m_bonusFxTimer, "bonusFxTimer");
  Sparkle& s = g.m_sparkle;
  l.At(332).Word(&s.m_reserved0, "glint reserved 0").Word(&s.m_reserved1, "glint reserved 16");
  l.Words(s.m_reserved2, 5, "glint reserved five").Word(&s.m_size, "glint size");
  l.Word(&s.m_reserved3, "glint reserved").Words(s.m_offset, 3, "glint offset");
  l.Word(&s.m_state, "glint state").Word(&s.m_pause, "glint pause");
  // These are added as single bytes, not words; as words they would push the blink times from 390
  // to 396.
  l.At(388).Bytes(&g.m_blinking, 1, "blinking").Bytes(&g.m_iconVisible, 1, "iconVisible");
  l.At(390).Word(&g.m_blinkTime, "blinkTime").Word(&g.m_blinkPhase, "blinkPhase");
  l.Word(&g.m_blinkOn, "blinkOn").Word(&g.m_blinkOff, "blinkOff");
  // Nothing follows, so this marks the end of the record at its full size.
  l.At(406);
  return l;
}

// Writing and reading are tested apart, because a round trip alone would still pass if both sides
// swapped the same two fields.
TEST_F(GemTest, EveryFieldIsWrittenAtItsOwnOffset) {
  Gem g;
  const RecordLayout l = GemLayout(g);
  // Filling the layout changes g itself, through the addresses the layout holds.
  l.FillFields();
  unsigned char b[Gem::kFileSize];
  std::memset(b, 0xEE, sizeof b);
  g.ToBytes(b);
  l.ExpectBytesHoldFields(b);
  // The gem's own list of fields must add up to the same 406 bytes, which catches a field missing
  // from it or added without a change of size.
  EXPECT_EQ(FieldListSize(g), static_cast<size_t>(Gem::kFileSize));
}

TEST_F(GemTest, EveryFieldIsReadFromItsOwnOffset) {
  unsigned char b[Gem::kFileSize];
  // The probe only lends its layout, which fills the bytes; the gem that is read is a separate
  // one, so no value can be left over from the filling.
  Gem probe;
  GemLayout(probe).FillBytes(b);
  // The words the reader checks hold values a gem can have.
  PutRecordWord(b, 64, 1);
  PutRecordWord(b, 68, 11);
  PutRecordWord(b, 72, 4);
  PutRecordWord(b, 132, 3);
  PutRecordWord(b, 144, 12);
  PutRecordWord(b, 320, 16);
  PutRecordWord(b, 148, 0x3F000000);  // fraction 0.5
  PutRecordWord(b, 160, 11);          // saved segment
  PutRecordWord(b, 164, 0x3E800000);  // saved fraction 0.25
  PutRecordWord(b, 276, 5);           // bonus kind
  Gem g;
  ASSERT_TRUE(g.FromBytes(b));
  GemLayout(g).ExpectFieldsHoldBytes(b);
}

TEST_F(GemTest, RecordRoundTripThroughAFile) {
  const Gem g = Sample();
  FILE* f = std::tmpfile();
  ASSERT_TRUE(g.Write(f));
  EXPECT_EQ(std::ftell(f), 406);
  // The stream was last written, and C requires a reposition before it is read; this also returns
  // to the start of the record.
  std::rewind(f);
  Gem r;
  ASSERT_TRUE(r.Read(f));
  std::fclose(f);
  // Both gems are turned back into bytes and compared as records, which covers the saved fields at
  // once and avoids comparing padding inside the structs.
  unsigned char a[Gem::kFileSize], b[Gem::kFileSize];
  g.ToBytes(a);
  r.ToBytes(b);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  EXPECT_EQ(r.m_touchedGaps[15], 200);
  EXPECT_EQ(r.m_sparkle.m_state, Sparkle::PAUSING);
}

TEST_F(GemTest, DamagedRecordsAreRefused) {
  const Gem g = Sample();
  unsigned char good[Gem::kFileSize];
  g.ToBytes(good);
  // Values just outside the limits: layers run from 0 to 3, colours from 0 to 11, and the touched
  // count from 0 to 16, the length of its array. The segment may not be negative.
  struct Case {
    int offset;
    int32_t value;
  } cases[] = {{132, 4}, {132, -1}, {64, 12}, {72, -3}, {320, 17}, {320, -1}, {144, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    unsigned char bad[Gem::kFileSize];
    // The good record is copied afresh for each case, so exactly one field is wrong and the
    // refusal can be put down to it.
    std::memcpy(bad, good, sizeof bad);
    std::memcpy(bad + c.offset, &c.value, 4);
    Gem r;
    // The record holds 3 layers, so a 2 that survives shows that the refused read did not get as
    // far as storing that field.
    r.m_layers = 2;
    EXPECT_FALSE(r.FromBytes(bad));
    EXPECT_EQ(r.m_layers, 2);  // unchanged
  }
  FILE* f = std::tmpfile();
  // 405 bytes are written for a record of 406, so Read has to notice the short read and fail.
  std::fwrite(good, 1, 405, f);
  std::rewind(f);
  Gem r;
  EXPECT_FALSE(r.Read(f));  // one byte short
  std::fclose(f);
}

// Values no play produces, each of which fuzzing found accepted before: a
// NaN position of a shot reached an int conversion, and a distance beyond
// float precision hung the chain (a 0.24 step no longer moved it).
TEST_F(GemTest, RecordsWithImpossibleFloatsOrIndicesAreRefused) {
  const Gem g = Sample();
  unsigned char good[Gem::kFileSize];
  g.ToBytes(good);
  Gem check;
  // The unchanged record must be accepted first; otherwise the refusals below would prove nothing
  // about the patched fields.
  ASSERT_TRUE(check.FromBytes(good));
  // Covers NaN, infinities of either sign and finite values that are far too large. NaN needs its
  // own cases because its ordered comparisons are false, so a test such as "x > limit" alone lets
  // it through.
  struct Case {
    const char* what;
    int offset;
    float value;
  } floats[] = {
      {"distance NaN", 152, std::nanf("")},     {"distance infinite", 152, INFINITY},
      {"distance huge", 152, 3.0e7f},           {"saved distance huge", 168, -5.0e8f},
      {"fraction past its segment", 148, 5.0f}, {"saved fraction NaN", 164, std::nanf("")},
      {"floor x huge", 76, 1.0e9f},             {"draw position NaN", 16, std::nanf("")},
      {"velocity NaN", 100, std::nanf("")},     {"rollback speed huge", 232, 1.0e20f},
      {"heading infinite", 208, -INFINITY},     {"glint size infinite", 360, INFINITY},
      {"spacing huge", 236, 1.0e12f},
  };
  for (const Case& c : floats) {
    SCOPED_TRACE(c.what);
    unsigned char bad[Gem::kFileSize];
    std::memcpy(bad, good, sizeof bad);
    std::memcpy(bad + c.offset, &c.value, 4);
    Gem r;
    r.m_layers = 2;
    EXPECT_FALSE(r.FromBytes(bad));
    EXPECT_EQ(r.m_layers, 2);
  }
  // Integers have their own table because the raw bytes are patched in, and a float member would
  // store a different bit pattern. For the bonus kind and the gap index -1 is a legal "none", so
  // the bad values lie below it.
  struct IntCase {
    const char* what;
    int offset;
    int32_t value;
  } ints[] = {
      {"segment beyond any track", 144, 1 << 30}, {"saved segment negative", 160, -7},
      {"saved segment beyond any track", 160, 1 << 30}, {"bonus kind unknown", 276, 99},
      {"bonus kind below none", 276, -2},          {"gap index below none", 296, -9},
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.what);
    unsigned char bad[Gem::kFileSize];
    std::memcpy(bad, good, sizeof bad);
    std::memcpy(bad + c.offset, &c.value, 4);
    Gem r;
    EXPECT_FALSE(r.FromBytes(bad));
  }
}

// The debris flies away from the source of the explosion: the gem at (2, 0.3, -1) less the source
// at (1, 0.3, -3) is (1, 0, 2), which is then scaled by weapon. Ice keeps a tenth of it, rock
// takes ten times as much, and burning eyes leave the debris without a push.
TEST_F(GemTest, ExplodeByEachWeapon) {
  struct Case {
    int kind;
    const char* effect;
    int debrisKind;
    float velocityScale;
    float r, g, b;
  } cases[] = {
      {GX_FIREBALL, "EF_BallExplosionFireball", 3, 1.0f, 1.0f, 0.5f, 0.5f},
      {GX_ICE, "EF_BallExplosionIce", 4, 0.1f, 0.4f, 0.4f, 1.0f},
      {GX_BURNING_EYES, "EF_BallExplosionFireball", 5, 0.0f, 1.0f, 0.1f, 0.1f},
      {GX_ROCK, "EF_BallExplosionIce", 6, 10.0f, 0.4f, 0.4f, 1.0f},
  };
  // The script starts at the gem's height of 0.1 and moves the cursor up by 0.5. Debris at 0.6
  // shows that the position is read back after the script has run, so the two steps cannot change
  // places.
  H().script.moveCursorBy = Vec3{0.0f, 0.5f, 0.0f};  // the script may move the cursor
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The recorders add up over the loop, so they are emptied for each weapon; the checks expect
    // exactly one call and one debris effect.
    H().script.calls.clear();
    H().debris.clear();
    Gem g;
    g.Init();
    g.m_pos = Vec3{2.0f, 0.3f, -1.0f};
    g.m_height = 0.1f;
    g.m_distance = 4.25f;
    g.Explode(Vec3{1.0f, 0.3f, -3.0f}, c.kind);
    ASSERT_EQ(H().script.calls.size(), 1u);
    const ScriptCall& call = H().script.calls[0];
    EXPECT_EQ(call.name, c.effect);
    EXPECT_FLOAT_EQ(call.cursor.x, 2.0f);
    EXPECT_FLOAT_EQ(call.cursor.y, 0.1f);  // the gem's height, not its drawing y
    EXPECT_FLOAT_EQ(call.cursor.z, -1.0f);
    // Without InstallEffectHooks the debris description ends up in the harness's record, where its
    // fields can be checked.
    ASSERT_EQ(H().debris.size(), 1u);
    const DebrisDesc& d = H().debris[0];
    EXPECT_EQ(d.kind, c.debrisKind);
    EXPECT_EQ(d.started, 1);
    EXPECT_FLOAT_EQ(d.pos[1], 0.6f);  // where the script left the cursor
    EXPECT_FLOAT_EQ(d.velocity[0], c.velocityScale * 1.0f);
    EXPECT_FLOAT_EQ(d.velocity[2], c.velocityScale * 2.0f);
    EXPECT_FLOAT_EQ(d.color[0], c.r);
    EXPECT_FLOAT_EQ(d.color[1], c.g);
    EXPECT_FLOAT_EQ(d.color[2], c.b);
    EXPECT_EQ(g.m_alive, 0);
    EXPECT_FLOAT_EQ(g_session.m_lastExplodedDistance, 4.25f);
  }
}

// An unknown kind plays no script and leaves the debris unstarted, but the gem still dies and its
// distance is still stored in the session.
TEST_F(GemTest, ExplodeByAnUnknownKindOnlyKillsTheGem) {
  Gem g;
  g.Init();
  g.m_distance = 1.5f;
  g.Explode(Vec3{0, 0, 0}, 7);
  EXPECT_TRUE(H().script.calls.empty());
  ASSERT_EQ(H().debris.size(), 1u);  // an empty debris effect still joins the list
  EXPECT_EQ(H().debris[0].started, 0);
  EXPECT_EQ(g.m_alive, 0);
  EXPECT_FLOAT_EQ(g_session.m_lastExplodedDistance, 1.5f);
}

// The glint grows by 0.8 a second, is held at 1, shrinks to 0, pauses for a random time and then
// grows again at a new random offset.
TEST_F(GemTest, SparkleCycle) {
  Sparkle s{Sparkle::Blank()};
  s.Update(0.5f);
  EXPECT_FLOAT_EQ(s.m_size, 0.4f);
  s.Update(1.0f);  // past 1: held at 1, shrinking
  // 0.4 plus 0.8 would be 1.2; the size is held at 1 and the excess is not carried into the
  // shrinking.
  EXPECT_FLOAT_EQ(s.m_size, 1.0f);
  EXPECT_EQ(s.m_state, Sparkle::SHRINKING);
  s.Update(2.0f);
  EXPECT_FLOAT_EQ(s.m_size, 0.0f);
  EXPECT_EQ(s.m_state, Sparkle::PAUSING);
  EXPECT_GE(s.m_pause, 0.0f);
  EXPECT_LT(s.m_pause, 0.9f);
  // One second is longer than the longest possible pause, which is below 0.9, so the outcome does
  // not depend on the random number.
  s.Update(1.0f);
  EXPECT_EQ(s.m_state, Sparkle::GROWING);
  for (float o : s.m_offset) {
    EXPECT_GE(o, 0.0f);
    EXPECT_LT(o, 0.02f);
  }
}

}  // namespace
