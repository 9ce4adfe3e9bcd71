/*
 * Synthesises the instruments of the module, with no recorded audio. Two paths lead to an
 * instrument: AdditiveLoop sums sine harmonics into a waveform that Looped repeats for as long as
 * a note lasts, while Render or a delay line produces a sound that dies away by itself and goes to
 * OneShot. Both paths scale through ToPcm and share one sample rate and tuning, so a given note
 * has one nominal pitch across the melodic instruments. MakeInstruments then adds envelopes,
 * fadeouts and vibrato, and sets the panning by list position.
 */
#include "tools/music/Instruments.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/sounds/Synth.h"

using namespace synth;

namespace music {
namespace {

// With relative note +24 a sample plays at 8363 x 4 = 33452 Hz on C-4, so a
// waveform with a 128-frame cycle sounds C-4 (2 cents flat, made up by the
// finetune).
const double kRate = 33452.0;
const int kCycle = 128;
const int kRelNote = 24;
// XM finetune counts in 1/128 of a semitone, so 2 raises the pitch by about 1.6 cents.
const int kFinetune = 2;

// Normalises to the loudest sample, so the level of the input does not matter, only its shape.
// `peak` is a fraction of full scale and must not exceed 1, or the cast to 16 bits overflows. A
// silent input gets a factor of 0 instead of a division by zero.
std::vector<int16_t> ToPcm(const std::vector<double>& s, double peak) {
  double m = 0;
  for (double v : s) m = std::max(m, std::fabs(v));
  std::vector<int16_t> out(s.size());
  double k = m > 0 ? peak * 32767.0 / m : 0;
  for (size_t i = 0; i < s.size(); ++i) out[i] = (int16_t)std::lround(s[i] * k);
  return out;
}

// A seamless loop of `cycles` periods of additive harmonics, for each of the
// detuned voices (their cycle counts differ by one or two, so the chorus
// beats stay in the loop).
std::vector<double> AdditiveLoop(int cycles, const std::vector<int>& voiceCycles,
                                 double (*harmonic)(int h), int maxHarmonic) {
  // The length is a whole number of cycles for every voice, which is what closes the loop. With
  // 256 cycles it is 32768 frames, about 0.98 s at C-4; a voice of 257 cycles is then some 7 cents
  // sharp and drifts through exactly one beat per loop.
  int n = kCycle * cycles;
  std::vector<double> s((size_t)n, 0.0);
  for (int vc : voiceCycles) {
    for (int h = 1; h <= maxHarmonic; ++h) {
      double a = harmonic(h);
      if (a == 0) continue;
      // Harmonic h completes h * vc periods in n frames. With one 128-frame cycle, harmonics must
      // stay below 64 to avoid aliasing; the highest asked for is 40.
      double w = kTwoPi * h * vc / n;
      for (int i = 0; i < n; ++i) s[i] += a * std::sin(w * i);
    }
  }
  return s;
}

double SawHarmonic(int h) { return 1.0 / h * std::exp(-h / 14.0); }
double DarkSawHarmonic(int h) { return 1.0 / h * std::exp(-h / 6.0); }
double PulseHarmonic(int h) { return std::sin(kPi * h * 0.3) / h * std::exp(-h / 20.0); }
// Odd harmonics only, with alternating signs: 1, -1/9, 1/25. The signs give the straight-sided
// triangle shape.
double TriangleHarmonic(int h) { return (h % 2) ? 1.0 / (h * h) * ((h / 2) % 2 ? -1 : 1) : 0.0; }
double SquareHarmonic(int h) { return (h % 2) ? 1.0 / h * std::exp(-h / 12.0) : 0.0; }
double FluteHarmonic(int h) { return h == 1 ? 1.0 : (h == 2 ? 0.25 : (h == 3 ? 0.1 : 0.0)); }
double BrassHarmonic(int h) { return 1.0 / std::pow(h, 0.8) * std::exp(-h / 10.0); }

xm::Instrument OneShot(const char* name, std::vector<double> wave, double peak) {
  xm::Instrument ins;
  ins.name = name;
  ins.data = ToPcm(wave, peak);
  ins.relativeNote = kRelNote;
  ins.finetune = kFinetune;
  return ins;
}

// The whole sample is the loop.
xm::Instrument Looped(const char* name, std::vector<double> wave, double peak) {
  xm::Instrument ins = OneShot(name, std::move(wave), peak);
  // Loop bounds are counted in 16-bit samples here, not in bytes.
  ins.loopStart = 0;
  ins.loopLength = (int)ins.data.size();
  return ins;
}

// Envelope ticks run at 50 per second at 125 BPM.
xm::Envelope Adsr(int attack, int decay, int sustainLevel, int release) {
  xm::Envelope e;
  // Point times are cumulative, though the arguments are durations: Adsr(2, 20, 44, 14) gives (0,
  // 0), (2, 64), (22, 44), (36, 0). Level 64 is full volume.
  e.points = {{0, 0}, {attack, 64}, {attack + decay, sustainLevel}, {attack + decay + release, 0}};
  // An index into the points, not a tick: the level holds at the end of the decay until the note
  // is released.
  e.sustain = 2;
  return e;
}

// `seconds` of sound, sample by sample in time order: sound(t) may keep state.
template <class Sound>
std::vector<double> Render(double seconds, Sound sound) {
  std::vector<double> s((size_t)(kRate * seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = sound(i / kRate);
  return s;
}

std::vector<double> Kick() {
  Osc o;
  return Render(0.45, [&](double t) {
    // The pitch drops from 155 Hz towards 45 Hz, passing about 85 Hz after 30 ms. The second term
    // below adds a click of a few milliseconds to the attack.
    double hz = 45 + 110 * std::exp(-t / 0.03);
    return o.Sine(hz, kRate) * AttackDecay(t, 0.001, 0.16) + 0.3 * std::exp(-t / 0.003) * std::sin(kTwoPi * 1800 * t);
  });
}

std::vector<double> Snare() {
  Rng rng(7001);
  Svf f;
  Osc o;
  return Render(0.3, [&](double t) {
    // Process must run once per frame before the filter outputs are read, since low and high come
    // from its latest step.
    f.Process(rng.Bipolar(), 5500, 0.8, kRate);
    return 0.9 * (f.low + 0.4 * f.high) * AttackDecay(t, 0.001, 0.07) +
           0.6 * o.Sine(190 - 30 * t, kRate) * AttackDecay(t, 0.001, 0.04);
  });
}

// The closed and open hats share this recipe and differ in length, decay and noise seed.
std::vector<double> Hat(double seconds, double decay, uint32_t seed) {
  Rng rng(seed);
  Svf f;
  return Render(seconds, [&](double t) {
    f.Process(rng.Bipolar(), 9000, 1.5, kRate);
    return (f.high * 0.7 + f.band * 0.5) * AttackDecay(t, 0.0005, decay);
  });
}

std::vector<double> Crash() {
  Rng rng(7301);
  Svf f;
  return Render(1.6, [&](double t) {
    f.Process(rng.Bipolar(), 7000, 0.7, kRate);
    return (f.high + 0.5 * f.band) * AttackDecay(t, 0.002, 0.45);
  });
}

std::vector<double> EPiano() {
  // One cycle per 128 frames, about 261.3 Hz, matches the looped waveforms, so the common relative
  // note and finetune fit here too.
  double hz = kRate / kCycle;
  return Render(1.8, [&](double t) {
    double tine = Fm(hz, t, 1.0, 1.6, 0.5) + 0.25 * Fm(hz * 2, t, 7.0, 0.8, 0.05);
    return tine * AttackDecay(t, 0.002, 0.7);
  });
}

std::vector<double> Bell() {
  double hz = kRate / kCycle;
  // The qualifier is needed: a plain Bell would find this function, which takes no arguments.
  return Render(2.0, [&](double t) { return synth::Bell(hz, t, 0.9) * AttackDecay(t, 0.001, 1.6); });
}

// Karplus-Strong: a noise burst circulating in a 128-frame delay line.
std::vector<double> Pluck() {
  std::vector<double> s((size_t)(kRate * 1.5));
  std::vector<double> line(kCycle);
  Rng rng(7501);
  OnePole soft;
  // The burst is softened before it enters the line, which takes the edge off the attack. Its 128
  // values are also the first 128 frames of output.
  for (int i = 0; i < kCycle; ++i) line[i] = soft.LowPass(rng.Bipolar(), 6000, kRate);
  size_t p = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    size_t q = (p + 1) % kCycle;
    double out = line[p];
    // Averaging neighbours damps high harmonics faster than low ones, as in a real string, and
    // 0.996 makes the whole note die away. At p = 127, q wraps to 0, which already holds this
    // lap's new value, the very next sample to be output.
    line[p] = 0.996 * 0.5 * (line[p] + line[q]);
    p = q;
    s[i] = out;
  }
  return s;
}

}  // namespace

// The order of the pushes fixes each instrument's place in the list. push_back stores a copy, so
// settings must be made before it.
std::vector<xm::Instrument> MakeInstruments() {
  std::vector<xm::Instrument> list;

  xm::Instrument lead = Looped("pulse lead", AdditiveLoop(1, {1}, PulseHarmonic, 40), 0.8);
  lead.volumeEnvelope = Adsr(2, 20, 44, 14);
  lead.fadeout = 2000;
  lead.vibratoType = 0;
  lead.vibratoSweep = 40;
  lead.vibratoDepth = 3;
  lead.vibratoRate = 10;
  list.push_back(lead);

  xm::Instrument epiano = OneShot("electric piano", EPiano(), 0.85);
  // The waveform carries its own decay, so the envelope stays at full level and serves only for
  // the 10-tick release, 0.2 s at 125 BPM.
  epiano.volumeEnvelope = Adsr(1, 1, 64, 10);
  epiano.fadeout = 1200;
  list.push_back(epiano);

  xm::Instrument bass = Looped("saw bass", AdditiveLoop(1, {1}, DarkSawHarmonic, 30), 0.9);
  bass.volumeEnvelope = Adsr(1, 14, 40, 6);
  bass.fadeout = 3000;
  list.push_back(bass);

  // Three voices at 256, 257 and 255 cycles spread the pitch evenly to both sides of the note for
  // a chorus effect.
  xm::Instrument pad = Looped("strings", AdditiveLoop(256, {256, 257, 255}, SawHarmonic, 32), 0.75);
  pad.volumeEnvelope = Adsr(22, 30, 50, 30);
  pad.fadeout = 600;
  list.push_back(pad);

  xm::Instrument pluck = OneShot("harp", Pluck(), 0.85);
  list.push_back(pluck);

  list.push_back(OneShot("kick", Kick(), 0.95));
  list.push_back(OneShot("snare", Snare(), 0.9));
  list.push_back(OneShot("closed hat", Hat(0.08, 0.02, 7101), 0.6));
  list.push_back(OneShot("open hat", Hat(0.4, 0.12, 7201), 0.6));
  list.push_back(OneShot("crash", Crash(), 0.7));

  xm::Instrument warm = Looped("choir", AdditiveLoop(256, {256, 257}, TriangleHarmonic, 9), 0.8);
  warm.volumeEnvelope = Adsr(30, 30, 52, 40);
  warm.fadeout = 500;
  list.push_back(warm);

  xm::Instrument pulseBass = Looped("square bass", AdditiveLoop(1, {1}, SquareHarmonic, 30), 0.85);
  pulseBass.volumeEnvelope = Adsr(1, 6, 36, 4);
  pulseBass.fadeout = 4000;
  list.push_back(pulseBass);

  xm::Instrument flute = Looped("flute", AdditiveLoop(1, {1}, FluteHarmonic, 3), 0.85);
  flute.volumeEnvelope = Adsr(5, 20, 50, 16);
  flute.fadeout = 1500;
  flute.vibratoSweep = 60;
  flute.vibratoDepth = 4;
  flute.vibratoRate = 9;
  list.push_back(flute);

  xm::Instrument brass = Looped("brass", AdditiveLoop(4, {4}, BrassHarmonic, 36), 0.8);
  brass.volumeEnvelope = Adsr(3, 12, 46, 12);
  brass.fadeout = 1500;
  list.push_back(brass);

  xm::Instrument bell = OneShot("bell", Bell(), 0.8);
  list.push_back(bell);

  // A band across the stage: bass, kick and snare in the middle, the melody
  // instruments and the cymbals to either side (0 left, 128 centre, 255 right).
  const int panning[] = {72, 188, 128, 64, 200, 128, 108, 190, 196, 56, 184, 128, 60, 184, 216};
  // This compares the table with the declared count, not with the list. A new instrument needs its
  // push, a panning entry at the same position and a matching count, as the loop below indexes the
  // table by list position.
  static_assert(sizeof panning / sizeof panning[0] == I_COUNT_PLUS_ONE - 1, "one place per instrument");
  for (size_t i = 0; i < list.size(); ++i) list[i].panning = panning[i];
  return list;
}

}  // namespace music
