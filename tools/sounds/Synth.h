// Small synthesis kit for our generated sounds and instruments: oscillators,
// noise, filters and envelopes, all deterministic so every build makes the
// same data.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;

// xorshift32: fixed seeds give the same noise on every machine.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  uint32_t NextU() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  double Uniform() { return (NextU() >> 8) * (1.0 / 16777216.0); }  // 0..1
  double Bipolar() { return Uniform() * 2.0 - 1.0; }                 // -1..1
};

// Attack linear to 1, then exponential decay with time constant `decay`.
inline double AttackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Linear attack, hold at 1, linear release to 0 at `end`.
inline double Gate(double t, double attack, double releaseStart, double end) {
  if (t < 0 || t >= end) return 0;
  if (t < attack) return t / attack;
  if (t < releaseStart) return 1;
  return (end - t) / (end - releaseStart);
}

// Phase accumulator; frequency may change every sample.
struct Osc {
  double phase = 0;  // 0..1
  double Advance(double freq, double rate) {
    double p = phase;
    phase += freq / rate;
    phase -= std::floor(phase);
    return p;
  }
  double Sine(double freq, double rate) { return std::sin(kTwoPi * Advance(freq, rate)); }
  double Saw(double freq, double rate) { return 2.0 * Advance(freq, rate) - 1.0; }
  double Square(double freq, double rate, double duty = 0.5) {
    return Advance(freq, rate) < duty ? 1.0 : -1.0;
  }
  double Triangle(double freq, double rate) {
    double p = Advance(freq, rate);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
  }
};

// Chamberlin state-variable filter: low, band and high pass at once.
struct Svf {
  double low = 0, band = 0, high = 0;
  void Process(double in, double cutoff, double q, double rate) {
    double f = 2.0 * std::sin(kPi * std::min(cutoff, rate / 6.0) / rate);
    double damp = 1.0 / std::max(q, 0.5);
    low += f * band;
    high = in - low - damp * band;
    band += f * high;
  }
};

struct OnePole {
  double y = 0;
  double LowPass(double in, double cutoff, double rate) {
    double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
    y += a * (in - y);
    return y;
  }
};

// Inharmonic partials of a struck metal bar or bell, relative to the fundamental.
inline double Bell(double freq, double t, double decay) {
  static const double ratios[] = {1.0, 2.756, 5.404, 8.933};
  static const double levels[] = {1.0, 0.5, 0.25, 0.12};
  double s = 0;
  for (int i = 0; i < 4; ++i)
    s += levels[i] * std::sin(kTwoPi * freq * ratios[i] * t) * std::exp(-t * (1.0 + i) / decay);
  return s;
}

// Two-operator FM voice: a bright attack that mellows as the index decays.
inline double Fm(double freq, double t, double ratio, double index, double indexDecay) {
  double mod = index * std::exp(-t / indexDecay) * std::sin(kTwoPi * freq * ratio * t);
  return std::sin(kTwoPi * freq * t + mod);
}

inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Removes DC, fades the last few milliseconds to silence and scales to `peak`.
inline void Finish(std::vector<float>& s, int rate, float peak) {
  if (s.empty()) return;
  double mean = 0;
  for (float v : s) mean += v;
  mean /= (double)s.size();
  for (float& v : s) v = (float)(v - mean);
  size_t fade = std::min(s.size(), (size_t)(rate * 0.006));
  for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= (float)i / (float)fade;
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

}  // namespace synth
