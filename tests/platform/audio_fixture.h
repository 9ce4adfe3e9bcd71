// Shared pieces of the audio tests: the mixer started with no device (the mix
// is pulled by hand), and OGG files of a known shape made on the spot.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OggEncoder.h"

inline std::vector<float> Tone(int frames, float amplitude, double hz = 441.0, int rate = 44100) {
  std::vector<float> s((size_t)frames);
  for (int i = 0; i < frames; ++i) s[i] = amplitude * (float)std::sin(2 * M_PI * hz * i / rate);
  return s;
}

inline std::vector<float> Render(int frames) {
  std::vector<float> out((size_t)frames * 2);
  EXPECT_TRUE(AudioRender(out.data(), frames));
  return out;
}

inline float Peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AudioInit(AUDIO_DEVICE_NONE, 44100, nullptr)); }
  void TearDown() override {
    AudioFree();
    AudioSetSampleVolume(100);
    AudioSetMusicVolume(100);
  }

  // An OGG file of a mono tone, `frames` long.
  std::string ToneFile(const std::string& name, int frames, float amplitude = 0.5f, int rate = 44100) {
    std::string path = m_dir.Join(name);
    EXPECT_TRUE(EncodeOggFile(path.c_str(), Tone(frames, amplitude, 441.0, rate), 1, rate));
    return path;
  }

  // Renders frame by frame until the voice ends; returns how many frames it played.
  static int FramesUntilEnd(AudioHandle voice, int limit = 1000000) {
    float frame[2];
    int n = 0;
    while (AudioChannelIsPlaying(voice) && n < limit) {
      AudioRender(frame, 1);
      ++n;
    }
    return n;
  }

  TempDir m_dir;
};
