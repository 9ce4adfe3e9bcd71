// Synthesises the game's 26 sound effects and writes them as OGG Vorbis files
// at 44100 Hz, one per SoundId, under the names the game opens.
//   make_sounds <output folder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/OggDecoder.h"
#include "platform/audio/OggEncoder.h"
#include "tools/audio_render/Loudness.h"
#include "tools/sounds/SampleDesigns.h"
#include "tools/sounds/Synth.h"

using namespace synth;

namespace {

const double R = kSampleRate;

typedef std::vector<float> Buffer;

// Each maker fills a buffer of the sample's length; t is in seconds.
typedef std::function<void(Buffer&)> Maker;

template <class F>
void Each(Buffer& b, F f) {
  for (size_t i = 0; i < b.size(); ++i) b[i] += (float)f((double)i / R);
}

// A short pitched blip with an exponential pitch glide.
double Glide(double t, double from, double to, double time) {
  return to + (from - to) * std::exp(-t / time);
}

// Filtered noise burst with a falling cutoff.
void NoiseBurst(Buffer& b, uint32_t seed, double start, double level, double decay, double cutHi,
                double cutLo, double q) {
  Rng rng(seed);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / R - start;
    if (t < 0) continue;
    double cut = cutLo + (cutHi - cutLo) * std::exp(-t / (decay * 0.7));
    f.Process(rng.Bipolar(), cut, q, R);
    b[i] += (float)(level * f.low * AttackDecay(t, 0.002, decay));
  }
}

// Struck bell note starting at `start`.
void BellNote(Buffer& b, double start, double midi, double level, double decay) {
  double hz = NoteHz(midi);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / R - start;
    if (t < 0) continue;
    b[i] += (float)(level * Bell(hz, t, decay) * AttackDecay(t, 0.003, decay * 2));
  }
}

// Soft FM chime note.
void Chime(Buffer& b, double start, double midi, double level, double decay, double ratio = 3.5,
           double index = 2.0) {
  double hz = NoteHz(midi);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / R - start;
    if (t < 0) continue;
    b[i] += (float)(level * Fm(hz, t, ratio, index, decay * 0.4) * AttackDecay(t, 0.004, decay));
  }
}

// Fire crackle: sparse random pops through a band filter.
void Crackle(Buffer& b, uint32_t seed, double density, double level, double fadeStart) {
  Rng rng(seed);
  Svf f;
  double pop = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / R;
    if (rng.Uniform() < density / R) pop = rng.Bipolar() > 0 ? 1.0 : -1.0;
    pop *= 0.985;
    f.Process(pop + 0.15 * rng.Bipolar(), 3500, 2.0, R);
    double fade = t < fadeStart ? 1.0 : std::exp(-(t - fadeStart) / 0.15);
    b[i] += (float)(level * f.band * fade);
  }
}

void Fire(Buffer& b) {
  // A quick "thwup": a sine dropping in pitch over a short click of noise.
  Osc o;
  Each(b, [&](double t) {
    double hz = Glide(t, 1100, 180, 0.035);
    return 0.9 * o.Sine(hz, R) * AttackDecay(t, 0.002, 0.06);
  });
  NoiseBurst(b, 11, 0, 0.5, 0.02, 6000, 1500, 0.8);
}

// A thump driven into saturation: its overtones carry the boom on speakers
// that cannot play the fundamental.
double Thump(Osc& o, double t, double from, double to, double glide, double decay, double drive) {
  return std::tanh(drive * o.Sine(Glide(t, from, to, glide), R)) / std::tanh(drive) * AttackDecay(t, 0.003, decay);
}

void Explode(Buffer& b) {
  // Glassy pop: a bright noise burst, a low thump and a few sparkling pings.
  NoiseBurst(b, 21, 0, 1.0, 0.12, 9000, 600, 0.9);
  Osc o;
  Each(b, [&](double t) { return 0.7 * Thump(o, t, 320, 90, 0.05, 0.09, 2.0); });
  BellNote(b, 0.01, 91, 0.22, 0.12);
  BellNote(b, 0.04, 96, 0.16, 0.10);
  BellNote(b, 0.08, 98, 0.10, 0.09);
}

void ExplodeIce(Buffer& b) {
  // Shattering ice: high noise in several cracks and crystalline pings.
  NoiseBurst(b, 31, 0.00, 0.9, 0.10, 12000, 3000, 1.2);
  NoiseBurst(b, 32, 0.06, 0.6, 0.08, 11000, 3500, 1.2);
  NoiseBurst(b, 33, 0.13, 0.4, 0.10, 10000, 4000, 1.2);
  Rng rng(34);
  for (int k = 0; k < 9; ++k) BellNote(b, 0.02 + 0.07 * k * rng.Uniform() * 1.4, 96 + rng.Uniform() * 14, 0.14, 0.15);
}

void Click(Buffer& b, double start, double f1, double f2, double level, double decay) {
  Each(b, [&](double t) {
    t -= start;
    if (t < 0) return 0.0;
    double e = AttackDecay(t, 0.0005, decay);
    return level * e * (0.7 * std::sin(kTwoPi * f1 * t) + 0.4 * std::sin(kTwoPi * f2 * t));
  });
}

void CollideFly(Buffer& b) {
  // A gem knocking into the chain: a hard, short clack.
  Click(b, 0, 1250, 2130, 1.0, 0.025);
  NoiseBurst(b, 41, 0, 0.5, 0.008, 8000, 3000, 1.0);
}

void CollideRollback(Buffer& b) {
  // Two parts of the chain meeting: a heavier double knock.
  Click(b, 0, 620, 1380, 1.0, 0.04);
  Click(b, 0.07, 700, 1500, 0.6, 0.035);
  NoiseBurst(b, 51, 0, 0.6, 0.015, 5000, 1200, 1.0);
}

void Rollback(Buffer& b) {
  // The chain pulled back: a falling whoosh with a wobbling tone.
  Rng rng(61);
  Svf f;
  Osc o, lfo;
  double len = b.size() / R;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / R;
    double env = Gate(t, 0.08, len * 0.6, len);
    double cut = 3000 * std::exp(-t * 1.6) + 300;
    f.Process(rng.Bipolar(), cut, 3.0, R);
    double tone = o.Saw(700 * std::exp(-t * 1.2) * (1 + 0.02 * lfo.Sine(9, R)), R);
    b[i] += (float)(env * (0.7 * f.band + 0.25 * tone));
  }
}

void Stop(Buffer& b) {
  // Time stops: a tone braking to a halt under a low gong.
  Osc o;
  double len = b.size() / R;
  Each(b, [&](double t) {
    double hz = 880 * std::pow(0.15, t / len);
    return 0.5 * o.Square(hz, R, 0.3) * Gate(t, 0.005, len * 0.5, len) * 0.6;
  });
  BellNote(b, 0, 55, 0.7, 0.35);
}

void Count(Buffer& b) {
  // One tick of a counting score.
  Osc o;
  Each(b, [&](double t) { return o.Triangle(2100, R) * AttackDecay(t, 0.001, 0.012); });
}

void LevelDotFlash(Buffer& b) {
  // A map dot lighting up: soft sparkle.
  Chime(b, 0, 88, 0.6, 0.12, 2.0, 1.5);
  Chime(b, 0.05, 95, 0.4, 0.10, 2.0, 1.0);
}

void LaunchFireball(Buffer& b) {
  // A roaring whoosh with crackles.
  Rng rng(91);
  Svf f;
  double len = b.size() / R;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / R;
    double cut = 400 + 2600 * std::sin(kPi * std::min(1.0, t / (len * 0.8)));
    f.Process(rng.Bipolar(), cut, 1.5, R);
    b[i] += (float)(0.9 * f.low * Gate(t, 0.06, len * 0.5, len));
  }
  Crackle(b, 92, 60, 0.5, len * 0.5);
}

void ExplodeFireball(Buffer& b) {
  // A big boom: a driven deep thump, a mid-band blast, rolling noise and crackle.
  Osc o;
  Each(b, [&](double t) { return 0.7 * Thump(o, t, 150, 45, 0.12, 0.3, 5.0); });
  NoiseBurst(b, 101, 0, 1.0, 0.35, 4000, 150, 0.8);
  NoiseBurst(b, 103, 0, 1.6, 0.22, 5000, 700, 0.9);
  Crackle(b, 102, 90, 0.6, 0.3);
}

void LaunchIce(Buffer& b) {
  // An icy whoosh with a high shimmer.
  Rng rng(111);
  Svf f;
  Osc a, c;
  double len = b.size() / R;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / R;
    double env = Gate(t, 0.05, len * 0.4, len);
    f.Process(rng.Bipolar(), 6000 + 3000 * t / len, 4.0, R);
    double shimmer = 0.2 * (a.Sine(2637, R) + c.Sine(3520 * (1 + 0.01 * std::sin(40 * t)), R));
    b[i] += (float)(env * (0.6 * f.band + shimmer));
  }
}

void BurningEyes(Buffer& b) {
  // A searing zap from the eyes.
  Osc o, m;
  Rng rng(121);
  Each(b, [&](double t) {
    double hz = 1800 - 1200 * t / 0.45;
    double fm = o.Sine(hz + 600 * m.Sine(hz * 0.5, R), R);
    return (0.6 * fm + 0.25 * rng.Bipolar()) * AttackDecay(t, 0.004, 0.14);
  });
}

void LaunchRock(Buffer& b) {
  // A heavy thunk and a short rumble.
  Osc o;
  Each(b, [&](double t) { return 0.7 * Thump(o, t, 220, 60, 0.04, 0.12, 4.0); });
  NoiseBurst(b, 131, 0, 0.7, 0.2, 1500, 100, 0.7);
  NoiseBurst(b, 132, 0, 1.1, 0.08, 4000, 600, 0.9);
  Click(b, 0, 400, 900, 0.7, 0.03);
}

// Bonus pick-ups: a short rising arpeggio, each in its own timbre.
void Arpeggio(Buffer& b, const std::vector<double>& notes, double step, int timbre, double decay) {
  for (size_t k = 0; k < notes.size(); ++k) {
    double start = k * step;
    switch (timbre) {
      case 0: Chime(b, start, notes[k], 0.5, decay, 1.0, 3.0); break;   // warm brass-like
      case 1: Chime(b, start, notes[k], 0.5, decay, 1.41, 2.0); break;  // hollow, mysterious
      case 2: BellNote(b, start, notes[k], 0.5, decay); break;          // glass bells
      case 3: Chime(b, start, notes[k], 0.5, decay, 2.0, 4.0); break;   // buzzing
      case 4: Chime(b, start, notes[k], 0.6, decay, 4.0, 1.2); break;   // woody marimba
      default: Chime(b, start, notes[k], 0.45, decay, 3.0, 1.5); break; // bright
    }
  }
}

void ReceiveFireball(Buffer& b) {
  Arpeggio(b, {67, 71, 74, 79}, 0.07, 0, 0.25);
  Crackle(b, 141, 40, 0.25, 0.5);
}
void ReceiveEye(Buffer& b) {
  Arpeggio(b, {64, 68, 71, 76, 80}, 0.08, 1, 0.3);
}
void ReceiveIce(Buffer& b) {
  Arpeggio(b, {84, 88, 91, 96}, 0.06, 2, 0.2);
  NoiseBurst(b, 161, 0, 0.15, 0.3, 12000, 7000, 2.0);
}
void ReceiveBurning(Buffer& b) {
  Arpeggio(b, {62, 66, 69, 74}, 0.07, 3, 0.22);
  NoiseBurst(b, 171, 0.1, 0.2, 0.25, 5000, 2000, 1.0);
}
void ReceiveRock(Buffer& b) {
  Arpeggio(b, {48, 55, 60, 64}, 0.08, 4, 0.15);
}
void ReceiveRainbow(Buffer& b) {
  Arpeggio(b, {72, 76, 79, 83, 86, 88, 91}, 0.055, 5, 0.3);
}

void FillBar(Buffer& b) {
  // The bar fills: a rising sweep ending on a bright chord.
  Osc o1, o2;
  double len = b.size() / R;
  Each(b, [&](double t) {
    double hz = 220 * std::pow(4.0, std::min(t / (len * 0.7), 1.0));
    return 0.3 * (o1.Triangle(hz, R) + 0.5 * o2.Saw(hz * 1.005, R)) * Gate(t, 0.02, len * 0.7, len);
  });
  Chime(b, len * 0.68, 81, 0.35, 0.2);
  Chime(b, len * 0.68, 85, 0.25, 0.2);
  Chime(b, len * 0.68, 88, 0.25, 0.2);
}

void Danger(Buffer& b) {
  // An alarm: two tones alternating, softened so it warns without hurting.
  Osc o;
  OnePole soft;
  double len = b.size() / R;
  Each(b, [&](double t) {
    double hz = std::fmod(t, 0.2) < 0.1 ? 880 : 660;
    double pulse = std::fmod(t, 0.1) < 0.085 ? 1.0 : 0.0;
    return soft.LowPass(o.Square(hz, R), 2500, R) * pulse * Gate(t, 0.005, len * 0.8, len);
  });
}

void LoseFalling(Buffer& b) {
  // The chain rolls into the hole: a long falling slide and a final thud.
  Osc o, lfo;
  double len = b.size() / R;
  Each(b, [&](double t) {
    double hz = 900 * std::pow(0.08, t / (len * 0.85)) * (1 + 0.03 * lfo.Sine(6, R));
    return 0.5 * o.Triangle(hz, R) * Gate(t, 0.02, len * 0.7, len * 0.88);
  });
  Osc thud;
  Each(b, [&](double t) {
    t -= len * 0.86;
    if (t < 0) return 0.0;
    return 0.9 * Thump(thud, t, 120, 45, 0.05, 0.08, 3.0);
  });
}

void ChainChime(Buffer& b) {
  // A chain reaction: two rising bell notes.
  BellNote(b, 0, 79, 0.6, 0.25);
  BellNote(b, 0.11, 86, 0.6, 0.25);
}

void GapShot(Buffer& b) {
  // A shot through a gap: a bright major triad, struck quickly.
  Chime(b, 0, 84, 0.4, 0.3, 2.0, 2.5);
  Chime(b, 0.04, 88, 0.4, 0.3, 2.0, 2.5);
  Chime(b, 0.08, 91, 0.4, 0.3, 2.0, 2.5);
  BellNote(b, 0.08, 96, 0.2, 0.2);
}

void AppearTower(Buffer& b) {
  // A tower rising: a growing rumble under a swelling, shimmering chord.
  Rng rng(251);
  Svf f;
  Osc a, c, d, e;
  double len = b.size() / R;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = i / R;
    f.Process(rng.Bipolar(), 200 + 200 * t, 1.0, R);
    double rumble = 1.2 * f.low * Gate(t, 0.15, len * 0.6, len * 0.9) * (0.5 + 0.5 * t / len);
    double swell = Gate(t, len * 0.6, len * 0.75, len);
    double chord = a.Saw(NoteHz(57), R) + c.Saw(NoteHz(64) * 1.003, R) + d.Saw(NoteHz(69) * 0.997, R) +
                   0.5 * e.Sine(NoteHz(81), R);
    b[i] += (float)(rumble + 0.12 * chord * swell);
  }
  BellNote(b, len * 0.62, 93, 0.3, 0.3);
  // The ground gives first.
  Osc thud;
  Each(b, [&](double t) { return 0.5 * Thump(thud, t, 90, 45, 0.08, 0.25, 3.0); });
  NoiseBurst(b, 252, 0, 0.4, 0.12, 3000, 500, 0.9);
}

// The sound from `dry` with its loudest stretch at `db` dBFS. Peaks past the
// knee are rounded off below `ceiling` rather than clipped; a few rounds
// settle the level the rounding takes away.
Buffer AtLoudness(const Buffer& dry, float db, float ceiling) {
  const float knee = 0.6f * ceiling, room = ceiling - knee;
  Buffer b(dry.size());
  float gain = 1.0f;
  for (int round = 0; round < 6; ++round) {
    for (size_t i = 0; i < b.size(); ++i) {
      const float v = dry[i] * gain, a = std::fabs(v);
      b[i] = a <= knee ? v : std::copysign(knee + room * std::tanh((a - knee) / room), v);
    }
    gain *= std::pow(10.0f, (db - (float)loudness::LoudestRmsDb(b, kSampleRate)) / 20.0f);
  }
  return b;
}

float DecodedPeak(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return -1;
  DecodedSound decoded;
  const DecodeResult result = DecodeOgg(f, &decoded);
  fclose(f);
  if (result != DecodeResult::Ok) return -1;
  float got = 0;
  for (float v : decoded.frames) got = std::max(got, std::fabs(v));
  return got;
}

// Writes the sound at its loudness. The encoder's ringing lifts the peaks of
// a loud burst, so the file is read back and made again with a lower ceiling
// until it decodes within `peak`.
bool WriteAtLoudness(const std::string& path, const Buffer& dry, float db, float peak) {
  float ceiling = peak;
  for (int round = 0; round < 10; ++round) {
    if (!EncodeOggFile(path.c_str(), AtLoudness(dry, db, ceiling), 1, kSampleRate, 0.5f)) return false;
    const float got = DecodedPeak(path);
    if (got < 0) return false;
    if (got <= peak) return true;
    ceiling *= 0.98f * peak / got;
  }
  return true;
}

const Maker kMakers[kSoundIdCount] = {
    Fire,           Explode,         ExplodeIce,      CollideFly,     CollideRollback, Rollback,
    Stop,           Count,           LevelDotFlash,   LaunchFireball, ExplodeFireball, LaunchIce,
    BurningEyes,    LaunchRock,      ReceiveFireball, ReceiveEye,     ReceiveIce,      ReceiveBurning,
    ReceiveRock,    ReceiveRainbow,  FillBar,         Danger,         LoseFalling,     ChainChime,
    GapShot,        AppearTower,
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_sounds <output folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  for (int id = 0; id < kSoundIdCount; ++id) {
    Buffer b((size_t)std::lround(kSampleSeconds[id] * kSampleRate), 0.0f);
    kMakers[id](b);
    Finish(b, kSampleRate, kSamplePeak);
    std::string path = folder + "/" + kSoundFileNames[id];
    const float peak = kSoundPeakLimit / (id == SND_EXPLODE ? kLoudestComboGain : 1.0f);
    if (!WriteAtLoudness(path, b, kSampleLoudness[id], peak)) {
      fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
