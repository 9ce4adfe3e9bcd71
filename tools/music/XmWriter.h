// Writes FastTracker 2 extended modules (XM, version 1.04): patterns, one
// sample per instrument, volume envelopes and auto-vibrato.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xm {

const int kKeyOff = 97;

struct Cell {
  uint8_t note = 0;        // 1..96 (1 is C-0), 97 key off, 0 none
  uint8_t instrument = 0;  // 1-based, 0 none
  uint8_t volume = 0;      // volume column: 0x10 + 0..64 sets the volume, 0 none
  uint8_t effect = 0;
  uint8_t param = 0;
};

struct Pattern {
  int rows = 64;
  int channels = 0;
  std::vector<Cell> cells;
  Pattern(int rowCount, int channelCount)
      : rows(rowCount), channels(channelCount), cells((size_t)rowCount * channelCount) {}
  Cell& At(int row, int channel) { return cells[(size_t)row * channels + channel]; }
  const Cell& At(int row, int channel) const { return cells[(size_t)row * channels + channel]; }
};

struct Envelope {
  std::vector<std::pair<int, int>> points;  // (tick, value 0..64), at most 12
  int sustain = -1;                         // point index or -1
  int loopStart = -1, loopEnd = -1;
};

struct Instrument {
  std::string name;
  std::vector<int16_t> data;  // the one sample, 16 bit
  int loopStart = 0, loopLength = 0;  // in frames; no loop when loopLength is 0
  int volume = 64;                    // 0..64
  int finetune = 0;                   // -128..127, 1/128 semitone
  int panning = 128;
  int relativeNote = 0;               // semitones
  Envelope volumeEnvelope;            // unused when it has no points
  int fadeout = 0;
  int vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct Module {
  std::string name;
  int channels = 8;
  int speed = 6, bpm = 125;
  int restart = 0;
  std::vector<uint8_t> orders;  // pattern numbers
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;
};

// The file's bytes; empty when the module breaks a format limit.
std::vector<uint8_t> Write(const Module& m);

}  // namespace xm
