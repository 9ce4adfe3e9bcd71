// Loudness measures of a rendered sound, shared by the level tool and the
// tests: the RMS of its loudest stretch in dB below full scale, and how much
// of its energy lies above a frequency (a boom with nothing above 200 Hz
// vanishes on small speakers).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace loudness {

// Long enough to hold a whole hit, short enough that a quiet tail does not
// dilute it; a shorter sound is measured whole.
const double kWindowSeconds = 0.1;

inline double ToDb(double level) { return 20.0 * std::log10(std::max(level, 1e-9)); }

// Mono average of interleaved stereo.
inline std::vector<float> Mono(const std::vector<float>& stereo) {
  std::vector<float> m(stereo.size() / 2);
  for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  return m;
}

inline double PeakDb(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return ToDb(peak);
}

// RMS of the loudest window, in dBFS (a full-scale sine reads -3).
inline double LoudestRmsDb(const std::vector<float>& s, int rate) {
  if (s.empty()) return ToDb(0);
  const size_t window = std::min(s.size(), (size_t)(kWindowSeconds * rate));
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += (double)s[i] * s[i];
    if (i >= window) sum -= (double)s[i - window] * s[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return ToDb(std::sqrt(std::max(best, 0.0) / (double)window));
}

// Second-order Butterworth high-pass (the audio cookbook's form).
inline std::vector<float> HighPass(const std::vector<float>& s, int rate, double hz) {
  const double w = 2.0 * M_PI * hz / rate, alpha = std::sin(w) / (2.0 * std::sqrt(0.5)), c = std::cos(w);
  const double a0 = 1 + alpha;
  const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = (1 + c) / 2 / a0;
  const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  std::vector<float> out(s.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double y = b0 * s[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = s[i];
    y2 = y1;
    y1 = y;
    out[i] = (float)y;
  }
  return out;
}

// Share of the energy above `hz`, 0..1.
inline double ShareAbove(const std::vector<float>& s, int rate, double hz) {
  const std::vector<float> high = HighPass(s, rate, hz);
  double all = 0, above = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    all += (double)s[i] * s[i];
    above += (double)high[i] * high[i];
  }
  return all > 0 ? std::min(1.0, above / all) : 0.0;
}

}  // namespace loudness
