// Mixes sample voices and music into interleaved stereo floats. Not locked
// itself: the audio layer holds its lock around every call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/ModulePlayer.h"
#include "platform/audio/OggDecoder.h"

struct MixerSample {
  uint32_t handle = 0;
  std::shared_ptr<const DecodedSound> sound;
  int maxVoices = 1;
};

struct MixerVoice {
  uint32_t handle = 0;   // the channel handle
  uint32_t sample = 0;   // handle of its sample
  std::shared_ptr<const DecodedSound> sound;
  double position = 0;   // in source frames
  double step = 1;       // source frames per output frame
  int rate = 0;
  int volume = 100;
  int pan = 0;
  bool loop = false;
};

struct MixerMusic {
  uint32_t handle = 0;
  std::unique_ptr<ModulePlayer> player;
  bool playing = false;
};

class Mixer {
 public:
  explicit Mixer(int outputRate) : m_rate(outputRate) {}

  int OutputRate() const { return m_rate; }

  // Writes `frames` stereo frames; silence while paused, and nothing advances.
  void Mix(float* out, int frames);

  void SetSampleGain(float g) { m_sampleGain = g; }
  void SetMusicGain(float g) { m_musicGain = g; }
  void SetPaused(bool p) { m_paused = p; }
  bool Paused() const { return m_paused; }

  std::vector<MixerSample> samples;
  std::vector<MixerVoice> voices;  // oldest first
  std::vector<MixerMusic> musics;

  MixerSample* FindSample(uint32_t handle);
  MixerVoice* FindVoice(uint32_t handle);
  MixerMusic* FindMusic(uint32_t handle);
  int VoiceCount(uint32_t sample) const;
  void StopVoicesOf(uint32_t sample);

 private:
  void MixVoice(MixerVoice& v, float* out, int frames, bool* finished);
  void Limit(float* out, int frames);
  int m_rate;
  float m_sampleGain = 1.0f;
  float m_musicGain = 1.0f;
  bool m_paused = false;
  float m_limitGain = 1.0f;  // the limiter's gain now, 1 when it holds nothing back
  std::vector<float> m_musicBuffer;
};
