// Tracker music through the mixer, on the game's own module: recognised by
// content, started from each order position the game uses, looping within
// its section, two independent copies, volume and pause.
#include <cstdio>
#include <set>

#include "audio_fixture.h"

namespace {

const char* kModule = QV_GAME_DIR "/music/tovask.mo3";
const unsigned kGameFlags = AUDIO_MUSIC_LOOP | AUDIO_MUSIC_RAMPS | AUDIO_MUSIC_SURROUND | AUDIO_MUSIC_FT2;

struct Section {
  int start;       // the order position the game plays
  int first, last; // the orders the music may pass through after it
  const char* what;
  bool Holds(int order) const { return order == start || (order >= first && order <= last); }
};

// 77 and 78 lead back into odd-level play.
const Section kSections[] = {
    {0, 0, 49, "odd level"},       {50, 50, 62, "odd-level danger"}, {63, 63, 71, "level complete"},
    {72, 72, 76, "game over"},     {77, 0, 49, "back from danger"},  {78, 0, 49, "back from danger"},
    {79, 79, 88, "menu"},          {89, 89, 122, "even level"},      {123, 123, 123, "even-level danger"},
};

class MusicTest : public AudioTest {
 protected:
  AudioHandle Load(const char* path = kModule) {
    AudioHandle m = AudioMusicLoad(path, AUDIO_MUSIC_RAMPS);
    EXPECT_NE(m, 0u) << "error " << AudioGetError();
    return m;
  }
};

TEST_F(MusicTest, ModuleIsKnownByContentWhateverItsName) {
  AudioHandle m = Load();
  ASSERT_NE(m, 0u);
  EXPECT_GE(AudioMusicGetOrderCount(m), 124);

  std::string copy = m_dir.Join("renamed.ogg");
  FILE* in = fopen(kModule, "rb");
  ASSERT_NE(in, nullptr);
  FILE* out = fopen(copy.c_str(), "wb");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, in)) > 0) fwrite(buf, 1, n, out);
  fclose(in);
  fclose(out);
  EXPECT_NE(AudioMusicLoad(copy.c_str(), 0), 0u);

  m_dir.WriteFile("junk.mo3", std::string(20000, '\x55'));
  EXPECT_EQ(AudioMusicLoad(m_dir.Join("junk.mo3").c_str(), 0), 0u);
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_FORMAT);
  EXPECT_EQ(AudioMusicLoad(m_dir.Join("none.mo3").c_str(), 0), 0u);
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_FILE_OPEN);
}

class MusicSectionTest : public MusicTest, public ::testing::WithParamInterface<Section> {};

TEST_P(MusicSectionTest, PlaysFromItsPositionAndStaysInItsSection) {
  const Section& s = GetParam();
  AudioHandle m = Load();
  ASSERT_TRUE(AudioMusicPlayEx(m, s.start, 0, kGameFlags, true)) << AudioGetError();
  EXPECT_EQ(AudioMusicGetOrder(m), s.start);
  EXPECT_EQ(AudioMusicGetRow(m), 0);

  // Sound from the first moment on, then 40 s of it, always in the section.
  EXPECT_GT(Peak(Render(4410)), 0.02f) << s.what;
  std::set<int> seen;
  for (int second = 0; second < 40; ++second) {
    std::vector<float> chunk = Render(44100);
    ASSERT_GT(Peak(chunk), 0.02f) << s.what << " silent in second " << second;
    int order = AudioMusicGetOrder(m);
    seen.insert(order);
    ASSERT_TRUE(s.Holds(order)) << s.what << " reached order " << order;
  }
  EXPECT_TRUE(AudioChannelIsPlaying(m));
  EXPECT_GE(seen.size(), s.first == s.last ? 1u : 2u) << s.what << " never moved on";
}

INSTANTIATE_TEST_SUITE_P(Positions, MusicSectionTest, ::testing::ValuesIn(kSections),
                         [](const auto& info) { return "Order" + std::to_string(info.param.start); });

struct Wrap {
  int from;  // the last order of a section
  int to;    // where it goes next
};

class MusicWrapTest : public MusicTest, public ::testing::WithParamInterface<Wrap> {};

TEST_P(MusicWrapTest, SectionEndLeadsBackIntoItsOwnSection) {
  AudioHandle m = Load();
  ASSERT_TRUE(AudioMusicPlayEx(m, GetParam().from, 0, kGameFlags, true));
  int next = GetParam().from;
  for (int i = 0; i < 40 * 10 && next == GetParam().from; ++i) {  // up to 40 s
    Render(4410);
    next = AudioMusicGetOrder(m);
  }
  if (GetParam().from == GetParam().to) {
    // A one-order section: it must still be there, playing, after its own length.
    EXPECT_EQ(next, GetParam().to);
    EXPECT_TRUE(AudioChannelIsPlaying(m));
  } else {
    EXPECT_EQ(next, GetParam().to);
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, MusicWrapTest,
                         ::testing::Values(Wrap{49, 1}, Wrap{62, 50}, Wrap{63, 64}, Wrap{71, 64}, Wrap{72, 73},
                                           Wrap{76, 73}, Wrap{77, 1}, Wrap{78, 7}, Wrap{88, 80},
                                           Wrap{122, 90}, Wrap{123, 123}),
                         [](const auto& info) {
                           return "From" + std::to_string(info.param.from) + "To" + std::to_string(info.param.to);
                         });

TEST_F(MusicTest, WithoutTheLoopFlagTheMusicEndsAtItsJumpBack) {
  AudioHandle m = Load();
  ASSERT_TRUE(AudioMusicPlayEx(m, 123, 0, AUDIO_MUSIC_RAMPS, true));
  Render(44100 * 30);
  EXPECT_FALSE(AudioChannelIsPlaying(m));
  EXPECT_EQ(Peak(Render(4410)), 0.0f);
  EXPECT_EQ(AudioMusicGetOrder(m), -1);
}

TEST_F(MusicTest, TwoCopiesPlayIndependently) {
  AudioHandle a = Load(), b = Load();
  ASSERT_NE(a, b);
  ASSERT_TRUE(AudioMusicPlayEx(a, 79, 0, kGameFlags, true));
  ASSERT_TRUE(AudioMusicPlayEx(b, 0, 0, kGameFlags, true));
  Render(44100);
  EXPECT_EQ(AudioMusicGetOrder(a), 79);
  EXPECT_EQ(AudioMusicGetOrder(b), 0);
  ASSERT_TRUE(AudioChannelStop(a));
  EXPECT_FALSE(AudioChannelIsPlaying(a));
  EXPECT_TRUE(AudioChannelIsPlaying(b));
  // A stopped copy starts again wherever it is told.
  ASSERT_TRUE(AudioMusicPlayEx(a, 63, 0, kGameFlags, true));
  EXPECT_EQ(AudioMusicGetOrder(a), 63);
}

// Reset starts take instances built ahead of time: each must be as fresh as
// the first, also when they follow each other at once, and a music freed
// while its next instance is being built goes cleanly.
TEST_F(MusicTest, EveryResetStartSoundsLikeTheFirstEvenBackToBack) {
  AudioHandle m = Load();
  ASSERT_TRUE(AudioMusicPlayEx(m, 89, 0, kGameFlags, true));
  std::vector<float> first = Render(20000);
  ASSERT_GT(Peak(first), 0.05f);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(AudioMusicPlayEx(m, 89, 0, kGameFlags, true));
    std::vector<float> again = Render(20000);
    ASSERT_EQ(again, first) << "reset start " << i + 2;
  }
  // Without the reset the module plays on from where it was.
  ASSERT_TRUE(AudioMusicPlayEx(m, 89, 0, kGameFlags, false));
  EXPECT_NE(Render(20000), first);
  ASSERT_TRUE(AudioMusicPlayEx(m, 0, 0, kGameFlags, true));
  EXPECT_TRUE(AudioMusicFree(m));
  EXPECT_FALSE(AudioChannelIsPlaying(m));
}

TEST_F(MusicTest, BadPositionsAndHandlesAreRefused) {
  AudioHandle m = Load();
  EXPECT_FALSE(AudioMusicPlayEx(m, AudioMusicGetOrderCount(m), 0, kGameFlags, true));
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_POSITION);
  EXPECT_FALSE(AudioMusicPlayEx(m, -1, 0, kGameFlags, false));
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_POSITION);
  EXPECT_FALSE(AudioMusicPlayEx(0, 0, 0, kGameFlags, true));
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_HANDLE);
  EXPECT_FALSE(AudioChannelIsPlaying(m));
}

TEST_F(MusicTest, MusicVolumeScalesOnlyTheMusic) {
  AudioHandle m = Load();
  ASSERT_TRUE(AudioMusicPlayEx(m, 89, 0, kGameFlags, true));
  std::vector<float> full = Render(20000);
  ASSERT_TRUE(AudioSetMusicVolume(40));
  ASSERT_TRUE(AudioSetSampleVolume(0));  // samples only: the music is untouched by it
  ASSERT_TRUE(AudioMusicPlayEx(m, 89, 0, kGameFlags, true));
  std::vector<float> quiet = Render(20000);
  for (size_t i = 0; i < full.size(); i += 53) ASSERT_NEAR(quiet[i], full[i] * 0.4f, 1e-4) << "at " << i;
  EXPECT_GT(Peak(full), 0.05f);
}

TEST_F(MusicTest, PauseHoldsTheMusicWhereItIs) {
  AudioHandle m = Load();
  ASSERT_TRUE(AudioMusicPlayEx(m, 0, 0, kGameFlags, true));
  Render(44100 * 3);
  int row = AudioMusicGetRow(m);
  AudioPause();
  EXPECT_EQ(Peak(Render(44100 * 5)), 0.0f);
  EXPECT_EQ(AudioMusicGetRow(m), row);
  AudioStart();
  EXPECT_GT(Peak(Render(4410)), 0.02f);
}

}  // namespace
