// A listen-through of the game's data: the renderer tool writes every sample
// and 30 s of each music position to WAV, and these tests measure them.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "engine/framework/SoundId.h"
#include "tools/audio_render/Loudness.h"
#include "tools/sounds/SampleDesigns.h"

namespace {

struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<float> samples;  // interleaved
  double Seconds() const { return channels && rate ? samples.size() / (double)channels / rate : 0; }
};

uint32_t Le(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool ReadWav(const std::string& path, Wav* w) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> b;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
  fclose(f);
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return false;
  w->channels = (int)Le(&b[22], 2);
  w->rate = (int)Le(&b[24], 4);
  w->bits = (int)Le(&b[34], 2);
  uint32_t bytes = Le(&b[40], 4);
  if (w->bits != 16 || 44 + (size_t)bytes > b.size()) return false;
  for (size_t i = 44; i + 1 < 44 + (size_t)bytes; i += 2) w->samples.push_back((int16_t)Le(&b[i], 2) / 32768.0f);
  return true;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float m = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::fabs(s[i]));
  return m;
}

double Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  to = std::min(to, s.size());
  for (size_t i = from; i < to; ++i) sum += (double)s[i] * s[i];
  return to > from ? std::sqrt(sum / (double)(to - from)) : 0;
}

std::string RendererPath() {
  // The sanitizer build makes no data and no tools: use the main build's.
  std::string own = QV_BINARY_DIR "/tools/audio_render/audio_render";
  struct stat st;
  if (stat(own.c_str(), &st) == 0) return own;
  return QV_GAME_DIR "/../tools/audio_render/audio_render";
}

class RenderedAudio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new TempDir();
    std::string cmd = "'" + RendererPath() + "' '" QV_GAME_DIR "' '" + s_dir->Path() + "' 30";
    s_status = system(cmd.c_str());
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  static TempDir* s_dir;
  static int s_status;
};

TempDir* RenderedAudio::s_dir = nullptr;
int RenderedAudio::s_status = -1;

TEST_F(RenderedAudio, EverySampleHasItsLengthSoundsAndDoesNotClip) {
  ASSERT_EQ(s_status, 0) << "audio_render failed";
  for (int id = 0; id < kSoundIdCount; ++id) {
    std::string name = kSoundFileNames[id];
    name = name.substr(0, name.size() - 4);
    Wav w;
    ASSERT_TRUE(ReadWav(s_dir->Join("sounds/" + name + ".wav"), &w)) << name;
    EXPECT_EQ(w.rate, 44100) << name;
    EXPECT_NEAR(w.Seconds(), kSampleSeconds[id], 0.001) << name;
    float peak = Peak(w.samples);
    EXPECT_GT(peak, 0.1f) << name << " is nearly silent";
    EXPECT_LT(peak, 0.98f) << name << " clips";
    // Sound from the start, not after a gap (the first 20 ms hold something).
    EXPECT_GT(Peak(w.samples, 0, (size_t)(0.02 * 44100 * 2)), 0.01f) << name << " starts late";
  }
}

// Each sound's loudness as the game plays it: the match explosion starts at
// volume 80, every other sound plays at full volume.
std::vector<double> PlayedLoudness(TempDir* dir, std::vector<double>* shareAbove200) {
  std::vector<double> db;
  for (int id = 0; id < kSoundIdCount; ++id) {
    std::string name = kSoundFileNames[id];
    Wav w;
    if (!ReadWav(dir->Join("sounds/" + name.substr(0, name.size() - 4) + ".wav"), &w)) return {};
    const std::vector<float> mono = loudness::Mono(w.samples);
    db.push_back(loudness::LoudestRmsDb(mono, w.rate) + (id == SND_EXPLODE ? loudness::ToDb(0.8) : 0.0));
    shareAbove200->push_back(loudness::ShareAbove(mono, w.rate, 200.0));
  }
  return db;
}

TEST_F(RenderedAudio, SoundsAreAsLoudAsTheirRoleAndBoomsReachAbove200Hz) {
  ASSERT_EQ(s_status, 0) << "audio_render failed";
  std::vector<double> share;
  const std::vector<double> db = PlayedLoudness(s_dir, &share);
  ASSERT_EQ(db.size(), (size_t)kSoundIdCount);
  // The rewards: explosions and combo chimes are the loudest of all.
  const int loudest[] = {SND_EXPLODE, SND_EXPLODE_FIREBALL, SND_EXPLODE_ICE, SND_CHAIN, SND_GAP_SHOT};
  for (int id = 0; id < kSoundIdCount; ++id) {
    bool isLoud = false;
    for (int l : loudest) isLoud = isLoud || l == id;
    if (isLoud) continue;
    for (int l : loudest)
      EXPECT_GE(db[l] + 0.5, db[id]) << kSoundFileNames[l] << " is quieter than " << kSoundFileNames[id];
  }
  // Ticks, the map dot and the alarm sit 6 to 10 dB under the match explosion.
  for (int id : {SND_COUNT, SND_LEVEL_DOT_FLASH, SND_DANGER}) {
    EXPECT_GE(db[SND_EXPLODE] - db[id], 6.0) << kSoundFileNames[id];
    EXPECT_LE(db[SND_EXPLODE] - db[id], 10.0) << kSoundFileNames[id];
  }
  // The big booms keep a third of their energy above 200 Hz, where small
  // speakers still play it.
  for (int id : {SND_EXPLODE, SND_EXPLODE_FIREBALL, SND_LAUNCH_ROCK, SND_LOSE_FALLING, SND_APPEAR_TOWER})
    EXPECT_GT(share[id], 0.3) << kSoundFileNames[id];
}

TEST_F(RenderedAudio, EveryMusicPositionPlaysThirtySecondsWithoutGapsOrClipping) {
  ASSERT_EQ(s_status, 0) << "audio_render failed";
  const int positions[] = {0, 50, 63, 72, 77, 78, 79, 89, 123};
  for (int order : positions) {
    char name[64];
    snprintf(name, sizeof name, "music/order_%03d.wav", order);
    Wav w;
    ASSERT_TRUE(ReadWav(s_dir->Join(name), &w)) << name;
    EXPECT_NEAR(w.Seconds(), 30.0, 0.001) << name;
    EXPECT_LT(Peak(w.samples), 0.98f) << name << " clips";
    // The instruments stand apart: the two sides differ by more than a
    // centred mix's rounding.
    double sum = 0, diff = 0;
    for (size_t i = 0; i + 1 < w.samples.size(); i += 2) {
      const double l = w.samples[i], r = w.samples[i + 1];
      sum += (l + r) * (l + r);
      diff += (l - r) * (l - r);
    }
    EXPECT_GT(std::sqrt(diff / std::max(sum, 1e-12)), 0.15) << name << " is nearly mono";
    // Every two seconds hold music: nothing stops or falls silent.
    const size_t window = 2 * 44100 * 2;
    for (size_t at = 0; at + window <= w.samples.size(); at += window)
      ASSERT_GT(Rms(w.samples, at, at + window), 0.02) << name << " quiet at " << at / (44100.0 * 2) << " s";
  }
}

}  // namespace
