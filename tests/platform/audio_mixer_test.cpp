// The mixer with no device: rates, volumes, voice limits, pause, freeing and
// the error codes of the calls.
#include <cstdio>

#include "audio_fixture.h"

namespace {

// One playback rate and the output length it must give. The length is 4410 * 44100 / rate, so
// 88200 gives 2205 and 48510 gives 4009.09, written as 4009.
struct RateCase {
  int rate;
  int expectedFrames;  // of a 4410-frame sample, at 44100 Hz output
};

// The AudioTest base starts and frees the mixer around every case, so no voice or volume carries
// over from one rate to the next.
class AudioRateTest : public AudioTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(AudioRateTest, PlaybackRateSetsDuration) {
  AudioHandle s = AudioSampleLoad(ToneFile("tone.ogg", 4410).c_str(), 16);
  ASSERT_NE(s, 0u);
  ASSERT_EQ(AudioSampleGetFrames(s), 4410);
  AudioHandle v = AudioSamplePlayEx(s, GetParam().rate, AUDIO_DEFAULT, AUDIO_PAN_DEFAULT, false);
  ASSERT_NE(v, 0u);
  // The voice is pulled one frame at a time, so the count is exact to a frame; the tolerance of 1
  // covers expected lengths that are not whole.
  EXPECT_NEAR(FramesUntilEnd(v), GetParam().expectedFrames, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioRateTest,
                         ::testing::Values(RateCase{AUDIO_DEFAULT, 4410}, RateCase{44100, 4410},
                                           RateCase{88200, 2205}, RateCase{22050, 8820},
                                           RateCase{48510, 4009}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so a
                           // negative rate cannot go in as a number and gets a word instead.
                           return info.param.rate < 0 ? std::string("OwnRate") : "Hz" + std::to_string(info.param.rate);
                         });

TEST_F(AudioTest, SampleAtAnotherRatePlaysAtItsOwnRateByDefault) {
  // 22050 Hz file: one second of it lasts one second of output.
  AudioHandle s = AudioSampleLoad(ToneFile("half.ogg", 22050, 0.5f, 22050).c_str(), 1);
  ASSERT_NE(s, 0u);
  EXPECT_EQ(AudioSampleGetRate(s), 22050);
  // Each source frame covers two output frames here, hence a tolerance of 2 rather than 1.
  EXPECT_NEAR(FramesUntilEnd(AudioSamplePlay(s)), 44100, 2);
}

// Both volumes are percentages and the expected gain is their product: 60 and 50 give 0.6 * 0.5 =
// 0.3.
struct GainCase {
  int voiceVolume;
  int globalVolume;
  float expectedGain;
};

class AudioGainTest : public AudioTest, public ::testing::WithParamInterface<GainCase> {};

// Renders the same opening 2000 frames of the tone twice, first at full volume as a reference and
// then with the case's volumes, and compares them value by value.
TEST_P(AudioGainTest, VoiceAndGlobalVolumesScaleLinearly) {
  AudioHandle s = AudioSampleLoad(ToneFile("tone.ogg", 4410).c_str(), 16);
  ASSERT_NE(s, 0u);
  AudioSamplePlay(s);
  std::vector<float> reference = Render(2000);

  ASSERT_TRUE(AudioSetSampleVolume(GetParam().globalVolume));
  // Only 2000 of the first voice's 4410 frames are used up, so for a moment the sample has two
  // voices. Nothing is rendered until the older one is stopped, which keeps the new voice at frame
  // 0, in step with the reference.
  AudioSamplePlayEx(s, AUDIO_DEFAULT, GetParam().voiceVolume, AUDIO_PAN_DEFAULT, false);
  // The first voice has moved on; start the comparison from a fresh one only.
  AudioChannelStop(AudioSampleGetVoices(s).front());
  std::vector<float> scaled = Render(2000);
  // Output alternates left and right, so an odd step such as 37 checks both channels.
  for (size_t i = 0; i < reference.size(); i += 37)
    ASSERT_NEAR(scaled[i], reference[i] * GetParam().expectedGain, 1e-5) << "at " << i;
  // A silent reference would satisfy every comparison above, so it has to be shown to hold sound.
  EXPECT_GT(Peak(reference), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, AudioGainTest,
                         ::testing::Values(GainCase{100, 100, 1.0f}, GainCase{50, 100, 0.5f},
                                           GainCase{100, 25, 0.25f}, GainCase{60, 50, 0.3f},
                                           GainCase{0, 100, 0.0f}, GainCase{100, 0, 0.0f}),
                         [](const auto& info) {
                           return "Voice" + std::to_string(info.param.voiceVolume) + "Global" +
                                  std::to_string(info.param.globalVolume);
                         });

TEST_F(AudioTest, CentrePanPlaysEquallyOnBothSides) {
  AudioHandle s = AudioSampleLoad(ToneFile("tone.ogg", 4410).c_str(), 16);
  AudioSamplePlayEx(s, AUDIO_DEFAULT, 80, AUDIO_PAN_DEFAULT, false);
  std::vector<float> out = Render(1000);
  // Even indexes are left and odd ones right; the match is exact, with no tolerance.
  for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);
  AudioHandle right = AudioSamplePlayEx(s, AUDIO_DEFAULT, 80, 100, false);
  // The centred voice still has 3410 frames to play and would be heard on the left, so it must go
  // before the hard-right voice is measured.
  AudioChannelStop(AudioSampleGetVoices(s).front());
  out = Render(1000);
  float left = 0;
  for (size_t i = 0; i < out.size(); i += 2) left = std::max(left, std::fabs(out[i]));
  EXPECT_EQ(left, 0.0f);
  // Complete silence would also leave the left side at zero; this proves the right side is
  // playing.
  EXPECT_GT(Peak(out), 0.2f);
  AudioChannelStop(right);
}

// The limit is the second argument of AudioSampleLoad. A play beyond it returns 0 and takes no
// voice from those already running.
TEST_F(AudioTest, SeventeenthPlayOfASampleDoesNotStart) {
  AudioHandle s = AudioSampleLoad(ToneFile("tone.ogg", 441).c_str(), 16);
  ASSERT_NE(s, 0u);
  // Nothing is rendered inside the loop, so none of these 441-frame voices can end and free a
  // place early.
  for (int i = 0; i < 16; ++i) ASSERT_NE(AudioSamplePlay(s), 0u) << "play " << i;
  EXPECT_EQ(AudioSamplePlay(s), 0u);
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_NO_VOICE);
  EXPECT_EQ(AudioSampleGetVoices(s).size(), 16u);

  // Another sample has voices of its own.
  AudioHandle other = AudioSampleLoad(ToneFile("other.ogg", 441).c_str(), 1);
  EXPECT_NE(AudioSamplePlay(other), 0u);
  EXPECT_EQ(AudioSamplePlay(other), 0u);

  // Once the voices have ended, the sample plays again.
  Render(500);
  EXPECT_TRUE(AudioSampleGetVoices(s).empty());
  EXPECT_NE(AudioSamplePlay(s), 0u);
}

TEST_F(AudioTest, PauseSilencesAndResumeContinuesWhereItStopped) {
  AudioHandle s = AudioSampleLoad(ToneFile("tone.ogg", 4410).c_str(), 16);
  AudioSamplePlay(s);
  std::vector<float> whole = Render(5000);  // past the sample's end
  // A leftover voice would be mixed into the second play and spoil the comparison.
  ASSERT_TRUE(AudioSampleGetVoices(s).empty());

  AudioSamplePlay(s);
  std::vector<float> first = Render(1000);
  ASSERT_TRUE(AudioPause());
  EXPECT_TRUE(AudioIsPaused());
  // Only 3410 frames of the sample remain, so a voice that kept advancing during these 5000 silent
  // frames would have ended and left the voice list.
  std::vector<float> paused = Render(5000);
  EXPECT_EQ(Peak(paused), 0.0f);
  EXPECT_EQ(AudioSampleGetVoices(s).size(), 1u);
  ASSERT_TRUE(AudioStart());
  std::vector<float> rest = Render(4000);

  // 1000 frames before the pause and 4000 after it line up with the 5000 of the unbroken play,
  // including the silent tail.
  first.insert(first.end(), rest.begin(), rest.end());
  ASSERT_EQ(first.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) ASSERT_FLOAT_EQ(first[i], whole[i]) << "at " << i;
}

TEST_F(AudioTest, PlayingWhilePausedStartsOnResume) {
  AudioHandle s = AudioSampleLoad(ToneFile("tone.ogg", 4410).c_str(), 16);
  AudioPause();
  AudioHandle v = AudioSamplePlay(s);
  EXPECT_EQ(Peak(Render(1000)), 0.0f);
  AudioVoiceInfo info;
  ASSERT_TRUE(AudioVoiceGetInfo(v, &info));
  EXPECT_EQ(info.position, 0.0);
  AudioStart();
  EXPECT_GT(Peak(Render(1000)), 0.3f);
}

// The sample lasts 44100 frames and only 100 are rendered, so the voices can only have ended
// through the free.
TEST_F(AudioTest, FreeingASampleStopsItsVoices) {
  AudioHandle s = AudioSampleLoad(ToneFile("tone.ogg", 44100).c_str(), 16);
  AudioHandle v1 = AudioSamplePlay(s);
  AudioHandle v2 = AudioSamplePlay(s);
  Render(100);
  ASSERT_TRUE(AudioSampleFree(s));
  EXPECT_FALSE(AudioChannelIsPlaying(v1));
  EXPECT_FALSE(AudioChannelIsPlaying(v2));
  EXPECT_EQ(Peak(Render(1000)), 0.0f);
  EXPECT_EQ(AudioSamplePlay(s), 0u);
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_HANDLE);
  EXPECT_FALSE(AudioSampleFree(s));
}

TEST_F(AudioTest, StoppingAVoiceEndsOnlyThatVoice) {
  AudioHandle s = AudioSampleLoad(ToneFile("tone.ogg", 44100).c_str(), 16);
  AudioHandle v1 = AudioSamplePlay(s);
  AudioHandle v2 = AudioSamplePlay(s);
  ASSERT_TRUE(AudioChannelStop(v1));
  EXPECT_FALSE(AudioChannelIsPlaying(v1));
  EXPECT_TRUE(AudioChannelIsPlaying(v2));
  EXPECT_FALSE(AudioChannelStop(v1));
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_HANDLE);
}

TEST_F(AudioTest, LoopingVoiceKeepsPlaying) {
  AudioHandle s = AudioSampleLoad(ToneFile("tone.ogg", 441).c_str(), 1);
  AudioHandle v = AudioSamplePlayEx(s, AUDIO_DEFAULT, 100, AUDIO_PAN_DEFAULT, true);
  std::vector<float> out = Render(44100);
  EXPECT_TRUE(AudioChannelIsPlaying(v));
  // The last 200 values are 100 stereo frames, one full period of the 441 Hz tone, so its peak
  // must fall among them.
  EXPECT_GT(Peak(std::vector<float>(out.end() - 200, out.end())), 0.3f);
}

TEST_F(AudioTest, BadFilesAndHandlesAreRefusedWithTheirCodes) {
  EXPECT_EQ(AudioSampleLoad(m_dir.Join("missing.ogg").c_str(), 16), 0u);
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_FILE_OPEN);

  m_dir.WriteFile("junk.ogg", std::string(5000, 'x'));
  EXPECT_EQ(AudioSampleLoad(m_dir.Join("junk.ogg").c_str(), 16), 0u);
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_FORMAT);

  // A real OGG cut short is still refused or read up to the cut, never past it.
  std::string whole = ToneFile("whole.ogg", 44100);
  FILE* f = fopen(whole.c_str(), "rb");
  std::string bytes(100000, '\0');
  bytes.resize(fread(&bytes[0], 1, bytes.size(), f));
  fclose(f);
  m_dir.WriteFile("cut.ogg", bytes.substr(0, bytes.size() / 2));
  AudioHandle cut = AudioSampleLoad(m_dir.Join("cut.ogg").c_str(), 16);
  // Either outcome passes: a refused load, or a sample shorter than the whole file.
  if (cut) {
    EXPECT_LT(AudioSampleGetFrames(cut), 44100);
  }

  EXPECT_EQ(AudioSamplePlay(0), 0u);
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_HANDLE);
  AudioHandle s = AudioSampleLoad(whole.c_str(), 16);
  EXPECT_EQ(AudioSampleLoad(whole.c_str(), 0), 0u);
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_PARAMETER);
  EXPECT_EQ(AudioSamplePlayEx(s, AUDIO_DEFAULT, 101, AUDIO_PAN_DEFAULT, false), 0u);
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_PARAMETER);
  EXPECT_FALSE(AudioSetSampleVolume(101));
  EXPECT_FALSE(AudioSetMusicVolume(-1));
  // The refused 101 must leave the earlier volume in place.
  EXPECT_EQ(AudioGetSampleVolume(), 100);
  // SetUp has already started the mixer, so a second start is refused.
  EXPECT_FALSE(AudioInit(AUDIO_DEVICE_NONE, 44100, nullptr));
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_ALREADY);
}

// Loud moments are held under full scale: the gain drops at once, recovers
// afterwards, and a mix that never reaches the ceiling is left untouched.
TEST_F(AudioTest, OverlappingLoudSoundsAreLimitedBelowFullScaleAndTheLevelRecovers) {
  AudioHandle loud = AudioSampleLoad(ToneFile("loud.ogg", 8820, 0.6f).c_str(), 16);
  AudioHandle quiet = AudioSampleLoad(ToneFile("quiet.ogg", 44100, 0.3f).c_str(), 16);
  ASSERT_NE(loud, 0u);
  ASSERT_NE(quiet, 0u);
  for (int i = 0; i < 4; ++i) AudioSamplePlay(loud);  // in phase: 2.4 at the peaks
  std::vector<float> together = Render(8820);
  EXPECT_LE(Peak(together), 0.9f + 1e-4f);
  EXPECT_GT(Peak(together), 0.85f) << "squeezed further than needed";
  // Half a second later the quiet tone plays at its own level again.
  Render(22050);
  AudioSamplePlay(quiet);
  std::vector<float> after = Render(4410);
  // Four loud tones need a gain of about 0.9 / 2.4 = 0.375. If that still held, the quiet tone
  // would peak near 0.11 instead of 0.3.
  EXPECT_NEAR(Peak(after), 0.3f, 0.01f);
}

// The loop's rates are 44100, 55125, 66150 and 77175, and its volumes 80, 87, 94 and 100, the last
// capped from 101.
TEST_F(AudioTest, FourMatchExplosionsAtOnceDoNotClip) {
  AudioHandle boom = AudioSampleLoad(QV_GAME_DIR "/sounds/SND_EXPLODE.ogg", 16);
  ASSERT_NE(boom, 0u) << "error " << AudioGetError();
  // A growing combo: each plays higher and louder, the last at full volume.
  for (int c = 1; c <= 4; ++c)
    ASSERT_NE(AudioSamplePlayEx(boom, 44100 + 441 * std::min(25 * c - 25, 100), 80 + std::min(7 * c - 7, 20),
                                AUDIO_PAN_DEFAULT, false),
              0u);
  std::vector<float> mix = Render(44100);
  EXPECT_LT(Peak(mix), 0.95f);
  EXPECT_GT(Peak(mix), 0.6f);
}

// A plain TEST without the fixture, so nothing has called AudioInit. It relies on earlier tests
// having freed the mixer.
TEST(AudioNotStarted, CallsFailHarmlessly) {
  ASSERT_FALSE(AudioIsStarted());
  EXPECT_FALSE(AudioPause());
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_NOT_STARTED);
  EXPECT_FALSE(AudioStart());
  EXPECT_EQ(AudioSampleLoad("nothing.ogg", 16), 0u);
  EXPECT_EQ(AudioMusicLoad("nothing.xm", 0), 0u);
  EXPECT_FALSE(AudioChannelStop(1));
  float frame[2];
  EXPECT_FALSE(AudioRender(frame, 1));
  EXPECT_FALSE(AudioFree());
}

TEST(AudioDevice, DummyDriverRunsTheRealOutputWithAShortBuffer) {
  // Must come before AudioInit, which opens the device. The final 0 keeps a driver already set in
  // the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_TRUE(AudioInit(AUDIO_DEVICE_DEFAULT, 44100, nullptr)) << AudioGetError();
  // Under 50 ms of buffered output, so effects follow their cause at once.
  EXPECT_GT(AudioGetBufferFrames(), 0);
  // Whole-number milliseconds: 2204 frames give 49 and pass, 2205 give 50 and fail.
  EXPECT_LT(AudioGetBufferFrames() * 1000 / 44100, 50);
  float frame[2];
  // With a device pulling the mix, rendering by hand is refused.
  EXPECT_FALSE(AudioRender(frame, 1));
  EXPECT_EQ(AudioGetError(), AUDIO_ERROR_NO_RENDER);
  // No fixture cleans up here, and a mixer left running would make the next AudioInit fail.
  EXPECT_TRUE(AudioFree());
}

}  // namespace
