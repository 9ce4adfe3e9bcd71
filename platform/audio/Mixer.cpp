#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

MixerSample* Mixer::FindSample(uint32_t handle) {
  for (auto& s : samples)
    if (s.handle == handle) return &s;
  return nullptr;
}

MixerVoice* Mixer::FindVoice(uint32_t handle) {
  for (auto& v : voices)
    if (v.handle == handle) return &v;
  return nullptr;
}

MixerMusic* Mixer::FindMusic(uint32_t handle) {
  for (auto& m : musics)
    if (m.handle == handle) return &m;
  return nullptr;
}

int Mixer::VoiceCount(uint32_t sample) const {
  int n = 0;
  for (const auto& v : voices)
    if (v.sample == sample) ++n;
  return n;
}

void Mixer::StopVoicesOf(uint32_t sample) {
  voices.erase(std::remove_if(voices.begin(), voices.end(),
                              [sample](const MixerVoice& v) { return v.sample == sample; }),
               voices.end());
}

// Pan law: centre plays at full level on both sides; panning lowers the far side.
static void PanGains(int pan, float volume, float* left, float* right) {
  float p = std::clamp(pan, -100, 100) / 100.0f;
  *left = volume * std::min(1.0f, 1.0f - p);
  *right = volume * std::min(1.0f, 1.0f + p);
}

void Mixer::MixVoice(MixerVoice& v, float* out, int frames, bool* finished) {
  const DecodedSound& s = *v.sound;
  const int n = s.FrameCount();
  const int ch = s.channels;
  float gl, gr;
  PanGains(v.pan, m_sampleGain * (v.volume / 100.0f), &gl, &gr);
  *finished = false;
  for (int i = 0; i < frames; ++i) {
    if (v.position >= n) {
      if (!v.loop || n == 0) {
        *finished = true;
        return;
      }
      v.position -= n * (int)(v.position / n);
    }
    int i0 = (int)v.position;
    float t = (float)(v.position - i0);
    int i1 = i0 + 1;
    if (i1 >= n) i1 = v.loop ? 0 : i0;
    float l0 = s.frames[(size_t)i0 * ch], l1 = s.frames[(size_t)i1 * ch];
    float r0 = ch == 2 ? s.frames[(size_t)i0 * 2 + 1] : l0;
    float r1 = ch == 2 ? s.frames[(size_t)i1 * 2 + 1] : l1;
    out[i * 2] += (l0 + (l1 - l0) * t) * gl;
    out[i * 2 + 1] += (r0 + (r1 - r0) * t) * gr;
    v.position += v.step;
  }
  if (!v.loop && v.position >= n) *finished = true;
}

void Mixer::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * (size_t)frames);
  if (m_paused || frames <= 0) return;

  for (size_t i = 0; i < voices.size();) {
    bool finished = false;
    MixVoice(voices[i], out, frames, &finished);
    if (finished)
      voices.erase(voices.begin() + (long)i);
    else
      ++i;
  }

  m_musicBuffer.resize((size_t)frames * 2);
  for (auto& m : musics) {
    if (!m.playing || !m.player) continue;
    int got = m.player->Render(m_musicBuffer.data(), frames);
    for (int i = 0; i < got * 2; ++i) out[i] += m_musicBuffer[i] * m_musicGain;
    if (got < frames) m.playing = false;  // the song ended and does not loop
  }

  Limit(out, frames);
}

// Several loud sounds at once would clip: the gain drops at once to keep every
// frame under the ceiling and recovers over a few tenths of a second, so the
// squeeze is heard as a dip, not as crackle. Below the ceiling nothing changes.
void Mixer::Limit(float* out, int frames) {
  const float ceiling = 0.9f;
  const float recover = 1.0f - std::exp(-1.0f / (0.15f * (float)m_rate));
  for (int i = 0; i < frames; ++i) {
    float& l = out[i * 2];
    float& r = out[i * 2 + 1];
    const float peak = std::max(std::fabs(l), std::fabs(r));
    m_limitGain += (1.0f - m_limitGain) * recover;
    if (peak * m_limitGain > ceiling) m_limitGain = ceiling / peak;
    l = std::clamp(l * m_limitGain, -1.0f, 1.0f);
    r = std::clamp(r * m_limitGain, -1.0f, 1.0f);
  }
}
