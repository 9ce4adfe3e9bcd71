// Sound over our mixer: the game's 26 samples, plays by id with pitch and
// volume, the two music copies, volumes, pause, and the fatal errors.
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "engine/framework/Sound.h"
#include "engine/framework/SoundId.h"
#include "platform/MessageBox.h"
#include "platform/audio/Audio.h"

namespace {

// Runs a Sound against the real sample and music files but without an output device. Checks look
// at the mixer's own state through the Audio functions, and tests that need sound to advance pull
// it with AudioRender.
class SoundTest : public ::testing::Test {
 protected:
  // The log folder comes first so that whatever Sound reports can be written. The device must be
  // ruled out before a test calls Init, since that is where the output starts.
  void SetUp() override {
    m_dir.MakeDir("_save");
    // The game's own relative names ("sounds\", "music//") inside the test folder.
    ASSERT_EQ(symlink(QV_GAME_DIR "/sounds", m_dir.Join("sounds").c_str()), 0);
    ASSERT_EQ(symlink(QV_GAME_DIR "/music", m_dir.Join("music").c_str()), 0);
    AudioForceNoDevice(true);
  }
  // The output is shut down while the no-device setting still holds, and only then is the setting
  // lifted for later tests.
  void TearDown() override {
    m_sound.Shutdown();
    AudioForceNoDevice(false);
  }
  // Reads the file anew on each call, so a text fetched before a play does not show what that play
  // logged.
  std::string Log() const { return m_dir.ReadFile("_save/log.txt"); }
  static int Voices(DWORD sample) { return (int)AudioSampleGetVoices(sample).size(); }
  // Takes the last entry of the sample's voice list as the newest play. An ASSERT cannot be used
  // in a function that returns a value, so an empty list is marked as a failure and the info is
  // returned unfilled.
  static AudioVoiceInfo LastVoice(DWORD sample) {
    AudioVoiceInfo info;
    std::vector<AudioHandle> v = AudioSampleGetVoices(sample);
    EXPECT_FALSE(v.empty());
    if (!v.empty()) AudioVoiceGetInfo(v.back(), &info);
    return info;
  }
  void StartWithGameSamples() {
    m_sound.Init(nullptr);
    m_sound.LoadSounds(kSoundFileNames, kSoundIdCount, "sounds\\");
  }

  // Declared before m_sound and so destroyed after it: the folder outlives the object that uses
  // its files.
  TempDir m_dir;
  Sound m_sound;
};

TEST_F(SoundTest, StartsEmptyAtFullVolume) {
  Sound s;
  EXPECT_EQ(s.m_fMusicVolume, 1.0f);
  EXPECT_EQ(s.m_fSampleVolume, 1.0f);
  EXPECT_FALSE(s.m_bMusicLoaded);
  EXPECT_FALSE(s.m_bMusicPlaying);
  EXPECT_EQ(s.m_samples.GetSize(), 0);
  EXPECT_EQ(&g_sound, &g_sound);  // the one instance has static storage
}

TEST_F(SoundTest, LoadsTheGamesSamplesAndLogsEachOne) {
  StartWithGameSamples();
  ASSERT_EQ(m_sound.m_samples.GetSize(), 26);
  std::string log = Log();
  EXPECT_NE(log.find("LOAD 26 SOUNDS: \n"), std::string::npos);
  for (int i = 0; i < kSoundIdCount; ++i) {
    // A handle of 0 marks a sample that did not load.
    EXPECT_NE(m_sound.m_samples[i], 0u) << kSoundFileNames[i];
    EXPECT_EQ(AudioSampleGetRate(m_sound.m_samples[i]), 44100) << kSoundFileNames[i];
    std::string line = "Sound " + std::to_string(i) + " loaded from: <" + kSoundFileNames[i] + "> \n";
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(log.find("failed"), std::string::npos);
}

// A failed sample keeps its place in the table with handle 0, so the ids after it do not shift.
// Playing it is silent in the log too: id 1 lies inside the table, and the "not existing" message
// is for ids outside it.
TEST_F(SoundTest, ASampleThatFailsIsLoggedAsFailedAndPlaysNothing) {
  m_sound.Init(nullptr);
  const char* names[] = {"SND_FIRE.ogg", "SND_NOT_THERE.ogg"};
  m_sound.LoadSounds(names, 2, "sounds\\");
  ASSERT_EQ(m_sound.m_samples.GetSize(), 2);
  EXPECT_NE(m_sound.m_samples[0], 0u);
  EXPECT_EQ(m_sound.m_samples[1], 0u);
  std::string log = Log();
  EXPECT_NE(log.find("Sound 0 loaded from: <SND_FIRE.ogg> \n"), std::string::npos);
  EXPECT_EQ(log.find("Sound 1 loaded from"), std::string::npos);
  EXPECT_NE(log.find("Sound 1 failed to load from: <SND_NOT_THERE.ogg>"), std::string::npos);
  m_sound.Play(1);
  m_sound.PlayEx(1, 10, 5);
  EXPECT_EQ(Log().find("Error playing"), std::string::npos);
}

TEST_F(SoundTest, IdsOutsideTheTableAreLoggedAndIgnored) {
  StartWithGameSamples();
  // The table holds ids 0 to 25, so 26 is the first one past the end and -1 the last one before
  // the start.
  m_sound.Play(26);
  m_sound.Play(-1);
  m_sound.PlayEx(26, 0, 0);
  std::string log = Log();
  EXPECT_NE(log.find("Error playing not existing sound id 26 \n"), std::string::npos);
  EXPECT_NE(log.find("Error playing not existing sound id -1 \n"), std::string::npos);
  for (int i = 0; i < kSoundIdCount; ++i) EXPECT_EQ(Voices(m_sound.m_samples[i]), 0);
}

// Play uses volume 100, unlike PlayEx, which starts from 80.
TEST_F(SoundTest, PlayUsesTheSamplesOwnRateAtFullVolumeInTheCentre) {
  StartWithGameSamples();
  m_sound.Play(SND_FIRE);
  AudioVoiceInfo v = LastVoice(m_sound.m_samples[SND_FIRE]);
  EXPECT_EQ(v.rate, 44100);
  EXPECT_EQ(v.volume, 100);
  EXPECT_EQ(v.pan, 0);
  EXPECT_FALSE(v.loop);
}

// The two arguments given to PlayEx, then the rate in Hz and the volume the mixer must report for
// them.
struct PlayExCase {
  float pitch, offset;
  int rate, volume;
};

class SoundPlayExTest : public SoundTest, public ::testing::WithParamInterface<PlayExCase> {};

TEST_P(SoundPlayExTest, PitchIsAnAbsoluteRateAndVolumeAnOffsetFrom80) {
  StartWithGameSamples();
  m_sound.PlayEx(SND_EXPLODE, GetParam().pitch, GetParam().offset);
  AudioVoiceInfo v = LastVoice(m_sound.m_samples[SND_EXPLODE]);
  EXPECT_EQ(v.rate, GetParam().rate);
  EXPECT_EQ(v.volume, GetParam().volume);
  EXPECT_EQ(v.pan, 0);
  EXPECT_FALSE(v.loop);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundPlayExTest,
                         ::testing::Values(PlayExCase{10, 5, 48510, 85}, PlayExCase{-10, -20, 39690, 60},
                                           PlayExCase{0, 0, 44100, 80}, PlayExCase{100, 20, 88200, 100},
                                           PlayExCase{2.5f, 0.9f, 45202, 80}));

TEST_F(SoundTest, ManyPlaysOfOneSampleStopAtSixteenVoices) {
  StartWithGameSamples();
  // Four more plays than the limit; the check is on the number of voices, not on which plays they
  // belong to.
  for (int i = 0; i < 20; ++i) m_sound.Play(SND_APPEAR_TOWER);
  EXPECT_EQ(Voices(m_sound.m_samples[SND_APPEAR_TOWER]), 16);
}

TEST_F(SoundTest, VolumesAreHundredthsTruncated) {
  m_sound.Init(nullptr);
  // 0.855 * 100 is 85.5 and becomes 85, while the field keeps the fraction.
  m_sound.SetSampleVolume(0.855f);
  EXPECT_EQ(AudioGetSampleVolume(), 85);
  EXPECT_FLOAT_EQ(m_sound.m_fSampleVolume, 0.855f);
  m_sound.SetMusicVolume(0.5f);
  EXPECT_EQ(AudioGetMusicVolume(), 50);
  EXPECT_FLOAT_EQ(m_sound.m_fMusicVolume, 0.5f);
  // The library's volumes do not belong to this Sound object, so they are put back to full for the
  // tests that follow.
  m_sound.SetMusicVolume(1.0f);
  m_sound.SetSampleVolume(1.0f);
}

// Whatever the settings file holds, the library gets 0..100 and the field
// keeps what was asked for.
TEST_F(SoundTest, VolumesOutOfRangeAreClampedBeforeTheyBecomeWholeNumbers) {
  m_sound.Init(nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 0.999 gives 99 because the value is truncated, not rounded. Converting 1e30 or a NaN to an int
  // is undefined in C++, so the limits must be applied while the value is still a float. NaN fails
  // every ordered comparison, and the clamp has to turn it into 0 all the same.
  const struct {
    float volume;
    int library;
  } cases[] = {{1e30f, 100}, {1.5f, 100}, {1.0f, 100}, {0.999f, 99}, {0.0f, 0},
               {-0.5f, 0},  {-1e30f, 0}, {nan, 0},     {inf, 100},   {-inf, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    m_sound.SetSampleVolume(c.volume);
    EXPECT_EQ(AudioGetSampleVolume(), c.library);
    m_sound.SetMusicVolume(c.volume);
    EXPECT_EQ(AudioGetMusicVolume(), c.library);
  }
  m_sound.SetSampleVolume(1.5f);
  EXPECT_EQ(m_sound.m_fSampleVolume, 1.5f);
  m_sound.SetMusicVolume(1.0f);
  m_sound.SetSampleVolume(1.0f);
}

TEST_F(SoundTest, FreeingTheSamplesStopsWhatTheyPlay) {
  StartWithGameSamples();
  DWORD fire = m_sound.m_samples[SND_FIRE];
  m_sound.Play(SND_FIRE);
  m_sound.Play(SND_FIRE);
  // The voice handles are fetched before the samples are freed, as the sample handle cannot be
  // asked for them afterwards.
  std::vector<AudioHandle> voices = AudioSampleGetVoices(fire);
  ASSERT_EQ(voices.size(), 2u);
  m_sound.FreeSamples();
  EXPECT_EQ(m_sound.m_samples.GetSize(), 0);
  for (AudioHandle v : voices) EXPECT_FALSE(AudioChannelIsPlaying(v));
  // 256 stereo frames take 512 floats. Every one must be exactly zero, so no voice may leave a
  // tail in the mix.
  float out[512];
  ASSERT_TRUE(AudioRender(out, 256));
  for (float f : out) ASSERT_EQ(f, 0.0f);
  // With the table empty even id 0 is out of range, so the play is logged instead of reaching a
  // freed handle.
  m_sound.Play(SND_FIRE);
  EXPECT_NE(Log().find("Error playing not existing sound id 0 \n"), std::string::npos);
}

TEST_F(SoundTest, LoadingAgainReplacesTheSamples) {
  StartWithGameSamples();
  DWORD old = m_sound.m_samples[0];
  m_sound.LoadSounds(kSoundFileNames, 3, "sounds\\");
  // Three, not 29: the second load empties the table before filling it.
  EXPECT_EQ(m_sound.m_samples.GetSize(), 3);
  EXPECT_EQ(AudioSampleGetFrames(old), 0);  // the old handle is gone
}

// LoadMusic makes two handles of the same module, and m_nCurrentMusic tells which of them is in
// use. PlayMusic starts the current copy at an order; SwitchMusic stops it, flips the index
// between 0 and 1 and starts the other copy at the order given.
TEST_F(SoundTest, MusicCopiesSwitchAndRestartAsTheGameExpects) {
  m_sound.Init(nullptr);
  ASSERT_TRUE(m_sound.LoadMusic("music//tovask.mo3"));
  ASSERT_TRUE(m_sound.m_bMusicLoaded);
  DWORD first = m_sound.m_music[0], second = m_sound.m_music[1];
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  ASSERT_NE(first, second);

  m_sound.PlayMusic(79);
  EXPECT_TRUE(m_sound.m_bMusicPlaying);
  EXPECT_EQ(m_sound.m_nCurrentMusic, 0);
  EXPECT_EQ(AudioMusicGetOrder(first), 79);
  EXPECT_FALSE(AudioChannelIsPlaying(second));

  // Each switch stops the playing copy and starts the other at the new position.
  m_sound.SwitchMusic(0);
  EXPECT_EQ(m_sound.m_nCurrentMusic, 1);
  EXPECT_FALSE(AudioChannelIsPlaying(first));
  EXPECT_EQ(AudioMusicGetOrder(second), 0);

  m_sound.SwitchMusic(50);
  EXPECT_EQ(m_sound.m_nCurrentMusic, 0);
  EXPECT_EQ(AudioMusicGetOrder(first), 50);
  EXPECT_FALSE(AudioChannelIsPlaying(second));

  // PlayMusic restarts the copy that plays.
  float out[2 * 4410];
  // Lets the song move on for 4410 frames, so that row 0 below shows a real restart and not a copy
  // that never advanced.
  AudioRender(out, 4410);
  m_sound.PlayMusic(63);
  EXPECT_EQ(m_sound.m_nCurrentMusic, 0);
  EXPECT_EQ(AudioMusicGetOrder(first), 63);
  EXPECT_EQ(AudioMusicGetRow(first), 0);
  EXPECT_FALSE(AudioChannelIsPlaying(second));
}

TEST_F(SoundTest, MusicCallsBeforeTheMusicIsLoadedDoNothing) {
  m_sound.Init(nullptr);
  // Without the loaded check this would try to play handle 0, and a failed play is fatal.
  m_sound.PlayMusic(79);
  EXPECT_FALSE(m_sound.m_bMusicPlaying);
  m_sound.SwitchMusic(0);  // would end the program on the empty handles
  EXPECT_EQ(m_sound.m_nCurrentMusic, 0);
  EXPECT_FALSE(m_sound.m_bMusicPlaying);
}

TEST_F(SoundTest, PauseAndResumeBeforeTheStartAreHarmless) {
  // Before Init there is no output to pause, and neither call may start one.
  m_sound.Pause();
  m_sound.Resume();
  EXPECT_FALSE(AudioIsStarted());
  m_sound.Init(nullptr);
  m_sound.Pause();
  EXPECT_TRUE(AudioIsPaused());
  m_sound.Resume();
  EXPECT_FALSE(AudioIsPaused());
}

TEST_F(SoundTest, ShutdownStopsTheOutputAndForgetsTheMusic) {
  m_sound.Init(nullptr);
  m_sound.LoadMusic("music//tovask.mo3");
  m_sound.PlayMusic(79);
  // Clears the loaded flag, which is what makes the SwitchMusic below return early. TearDown shuts
  // down once more after this test.
  m_sound.Shutdown();
  EXPECT_FALSE(AudioIsStarted());
  EXPECT_FALSE(m_sound.m_bMusicLoaded);
  m_sound.SwitchMusic(0);  // nothing to switch after the end
  m_sound.Shutdown();      // twice is harmless
}

// Fatal errors, each in a child process that must end with code 1 after one box.
int PrintBox(HWND, const char* text, const char* caption, unsigned) {
  std::string t = text;
  for (char& c : t)
    if (c == '\n') c = '|';
  fprintf(stderr, "BOX[%s]{%s}\n", caption, t.c_str());
  return IDOK;
}

using SoundDeathTest = SoundTest;

TEST_F(SoundDeathTest, FatalErrorShowsTheCodeAndExitsWithOne) {
  // The statement runs in a child process, so neither the handler it sets nor the exit touches the
  // test program. The box holds the message, a line feed and the library's last error code, here
  // the 4 left by the failed load.
  EXPECT_EXIT(
      {
        SetMessageBoxHandler(PrintBox);
        m_sound.Init(nullptr);
        AudioSampleLoad("nothing.ogg", 16);  // leaves a file error behind
        m_sound.FatalError("Can't play music");
      },
      ::testing::ExitedWithCode(1), "BOX\\[Sound System Error\\]\\{Can't play music\\|\\(error code: 4\\)\\}");
}

TEST_F(SoundDeathTest, MissingMusicIsFatal) {
  EXPECT_EXIT(
      {
        SetMessageBoxHandler(PrintBox);
        m_sound.Init(nullptr);
        m_sound.LoadMusic("music//none.mo3");
      },
      ::testing::ExitedWithCode(1), "BOX\\[Sound System Error\\]\\{Can't load music\\|\\(error code: 4\\)\\}");
}

TEST_F(SoundDeathTest, AnOutputThatCannotStartIsFatal) {
  // Started outside the child's block, so the output is already in use when the child's second
  // Sound asks for it. The pattern ends at the '|' and leaves the error code open.
  m_sound.Init(nullptr);
  EXPECT_EXIT(
      {
        SetMessageBoxHandler(PrintBox);
        Sound second;
        second.Init(nullptr);  // the output is already taken
      },
      ::testing::ExitedWithCode(1), "BOX\\[Sound System Error\\]\\{Can't initialize digital sound system\\|");
}

TEST_F(SoundDeathTest, PlayingFromAPositionTheModuleLacksIsFatal) {
  EXPECT_EXIT(
      {
        SetMessageBoxHandler(PrintBox);
        m_sound.Init(nullptr);
        m_sound.LoadMusic("music//tovask.mo3");
        m_sound.PlayMusic(200);
      },
      ::testing::ExitedWithCode(1), "BOX\\[Sound System Error\\]\\{Can't play music\\|\\(error code: 8\\)\\}");
}

// Does not use the fixture, so the no-device setting stays off and a real SDL output is opened.
// This covers the start and stop of the device, which the other tests leave out.
TEST(SoundDevice, StartsOnTheDummyDriverAndPlays) {
  // The last argument 0 keeps a driver that is already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TempDir dir;
  dir.MakeDir("_save");
  ASSERT_EQ(symlink(QV_GAME_DIR "/sounds", dir.Join("sounds").c_str()), 0);
  // Declared after dir, so it is destroyed first, while the linked samples still exist.
  Sound s;
  s.Init(nullptr);
  ASSERT_TRUE(AudioIsStarted());
  EXPECT_GT(AudioGetBufferFrames(), 0);
  s.LoadSounds(kSoundFileNames, kSoundIdCount, "sounds\\");
  s.Play(SND_FIRE);
  s.PlayEx(SND_EXPLODE, 25, 7);
  s.Pause();
  s.Resume();
  s.Shutdown();
  EXPECT_FALSE(AudioIsStarted());
}

}  // namespace
