/*
 * Writes a whole tracker module from code: chords, seeds and style settings go in, patterns and an
 * order list come out. Each block of Compose fills a style and some plans; a plan becomes a
 * pattern by writing pads, bass, arpeggio and drums bar by bar and then the lead, and the pattern
 * is appended to the song. Sections must be added in the order of their fixed positions, since
 * each checks that it starts where it is expected and ends the program otherwise. Loops are jump
 * commands in the last row of a pattern.
 */
#include "tools/music/Composer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tools/music/Instruments.h"
#include "tools/sounds/Synth.h"

namespace music {
namespace {

// Channel layout of every pattern.
enum Channel {
  // WriteBar reaches the pads as CH_PAD0 + k, so the three must stay next to each other. CH_FX
  // carries the speed and the crash, CH_CTRL the tempo and the order jumps.
  CH_LEAD, CH_ECHO, CH_ARP, CH_BASS, CH_PAD0, CH_PAD1, CH_PAD2,
  CH_KICK, CH_SNARE, CH_HAT, CH_FX, CH_CTRL, kChannels
};

const int kRowsPerBar = 16;

// XM effect numbers we use.
const uint8_t FX_JUMP = 0x0B;   // Bxx: jump to order xx
// At speed 6 and 125 BPM a row lasts 6 * 2.5 / 125 = 0.12 seconds, and four rows make a beat.
const uint8_t FX_SPEED = 0x0F;  // Fxx: below 0x20 ticks per row, else BPM

// Semitones above the tonic; BarPitchClasses reads exactly seven of them.
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

// Relative to the key, so the same chord list works in any key: root 8, major, is B flat major
// with tonic 62 and C major with tonic 64.
struct Chord {
  int root;   // semitones above the key's tonic
  bool minor;
};

enum DrumStyle { DRUMS_NONE, DRUMS_SOFT, DRUMS_BEAT, DRUMS_FOUR, DRUMS_DANGER, DRUMS_KICK_ONLY };
enum BassStyle { BASS_NONE, BASS_HALF, BASS_DRIVE, BASS_SYNC, BASS_PULSE, BASS_WHOLE };
enum ArpStyle { ARP_NONE, ARP_EIGHTHS, ARP_SIXTEENTHS, ARP_BROKEN, ARP_SLOW };

// What the patterns of a section have in common. Instrument 0 for echo, arp or pad leaves that
// part out; the bass is left out by its style instead.
struct Style {
  int tonic = 62;             // MIDI note of the key
  const int* scale = kMinor;
  int speed = 6, bpm = 125;
  int lead = I_LEAD, leadVolume = 40, leadLow = 62, leadHigh = 86;
  int echo = 0, echoVolume = 16;  // instrument echoing the lead 3 rows late
  int arp = I_PLUCK, arpVolume = 22;
  int bass = I_BASS, bassVolume = 46;
  int pad = I_PAD, padVolume = 15;
  DrumStyle drums = DRUMS_BEAT;
  BassStyle bassStyle = BASS_DRIVE;
  ArpStyle arpStyle = ARP_EIGHTHS;
  int density = 1;  // 0 sparse, 1 normal, 2 busy melodies
};

// Rows count from the start of the phrase in MakeMelody, and from the start of the pattern once
// BuildPattern has moved them.
struct Note {
  int row;
  int midi;  // 0 for a key-off
  int volume;
};

struct PatternPlan {
  std::vector<Chord> bars;  // one chord per bar
  bool melody = true;
  uint32_t seed = 1;
  bool cadence = false;    // the phrase ends on the tonic
  bool drums = true;
  bool fill = false;       // a drum fill in the last bar
  bool crash = false;      // a cymbal on the first row
  bool echo = true;        // the lead's echo, where the style has one
  int jumpTo = -1;         // order to jump to after the last row
  int leadOverride = 0;    // another instrument for the lead
  // Borrowed, not owned: the notes must live until BuildPattern has run. When set, it replaces the
  // generated tune, and melody, seed and cadence have no effect.
  const std::vector<Note>* fixedMelody = nullptr;
};

// XM notes run from 1 to 96, where 1 is MIDI 12, so middle C, 60, becomes 49. Pitches beyond
// either end are held at it.
int XmNote(int midi) { return std::clamp(midi - 11, 1, 96); }

// Volumes are written for a quiet mix and raised together here, which keeps
// the loudest moments clear of clipping.
const double kMixGain = 1.5;

// In the XM volume column 0x10 to 0x50 set a volume of 0 to 64. A written 40 becomes 60, stored as
// 0x4C; from 43 up the result is held at 64, so accents above that come out alike.
uint8_t Vol(int v) { return (uint8_t)(0x10 + std::clamp((int)std::lround(v * kMixGain), 0, 64)); }

// Rows outside the pattern are dropped, which lets an echo run past the end. A later write
// replaces an earlier note, but the cell's effect stays: the crash shares its cell with the speed
// command.
void Put(xm::Pattern& p, int row, int ch, int midi, int instrument, int volume) {
  if (row < 0 || row >= p.rows) return;
  xm::Cell& c = p.At(row, ch);
  c.note = (uint8_t)XmNote(midi);
  c.instrument = (uint8_t)instrument;
  c.volume = Vol(volume);
}

// Gives way to a note already in the cell, while Put overwrites a key-off, so the note wins in
// either order.
void KeyOff(xm::Pattern& p, int row, int ch) {
  if (row < 0 || row >= p.rows) return;
  xm::Cell& c = p.At(row, ch);
  if (c.note) return;
  c.note = xm::kKeyOff;
}

// Root, third and fifth as semitones above the tonic within one octave, in that order and not
// sorted: a major chord on 10 gives 10, 2, 5.
std::vector<int> ChordTones(const Chord& c) {
  return {c.root % 12, (c.root + (c.minor ? 3 : 4)) % 12, (c.root + 7) % 12};
}

// The pitch classes a melody may use over a chord: the key's scale, with
// the chord's own notes taking the place of scale notes they clash with.
std::vector<int> BarPitchClasses(const Style& s, const Chord& c) {
  std::vector<int> pcs(s.scale, s.scale + 7);
  // A difference of 11 is a semitone across the octave. In minor, the major chord on 7 brings in
  // 11, which pushes out both 10 and 0 and leaves 2, 3, 5, 7, 8, 11. Chord notes lie at least
  // three semitones apart, so they can't push each other out.
  for (int t : ChordTones(c)) {
    if (std::find(pcs.begin(), pcs.end(), t) != pcs.end()) continue;
    pcs.erase(std::remove_if(pcs.begin(), pcs.end(),
                             [t](int p) { return std::abs(p - t) == 1 || std::abs(p - t) == 11; }),
              pcs.end());
    pcs.push_back(t);
  }
  std::sort(pcs.begin(), pcs.end());
  return pcs;
}

bool HasPc(const std::vector<int>& pcs, int midi, int tonic) {
  // The second % brings pitches below the tonic into range: 61 with tonic 62 gives -1 and then 11.
  int pc = ((midi - tonic) % 12 + 12) % 12;
  return std::find(pcs.begin(), pcs.end(), pc) != pcs.end();
}

// All usable pitches of a bar within the lead's range, low to high.
std::vector<int> BarPitches(const Style& s, const Chord& c, int low, int high) {
  std::vector<int> pcs = BarPitchClasses(s, c);
  std::vector<int> out;
  for (int m = low; m <= high; ++m)
    if (HasPc(pcs, m, s.tonic)) out.push_back(m);
  return out;
}

// On a tie the earlier, lower pitch stays. An empty list also gives 0, so callers that index with
// the result need at least one pitch.
int NearestIndex(const std::vector<int>& pitches, int midi) {
  int best = 0;
  for (int i = 1; i < (int)pitches.size(); ++i)
    if (std::abs(pitches[i] - midi) < std::abs(pitches[best] - midi)) best = i;
  return best;
}

// Ties go to the lower pitch. If the range holds no chord tone, the pitch comes back unchanged.
int NearestChordTone(const Style& s, const Chord& c, int midi, int low, int high) {
  std::vector<int> tones = ChordTones(c);
  int best = -1;
  for (int m = low; m <= high; ++m) {
    if (!HasPc(tones, m, s.tonic)) continue;
    if (best < 0 || std::abs(m - midi) < std::abs(best - midi)) best = m;
  }
  return best < 0 ? midi : best;
}

// Rhythms of one bar, as the rows (of 16) where notes start.
const std::vector<std::vector<int>> kRhythmsSparse = {
    {0, 8}, {0, 6, 8}, {0, 4, 8}, {0, 12}, {0, 8, 12}};
// The rhythms in all three tables start at row 0, which MakeMelody treats as strong, so each bar
// opens on a chord tone.
const std::vector<std::vector<int>> kRhythmsNormal = {
    {0, 4, 8, 12}, {0, 4, 6, 8, 12}, {0, 3, 6, 8, 12}, {0, 8, 10, 12}, {0, 2, 4, 8, 12},
    {0, 6, 8, 12, 14}, {0, 4, 8, 10}};
const std::vector<std::vector<int>> kRhythmsBusy = {
    {0, 2, 4, 6, 8, 12}, {0, 3, 6, 8, 10, 12, 14}, {0, 2, 4, 8, 10, 12}, {0, 4, 6, 8, 10, 12, 14},
    {0, 3, 6, 8, 11, 14}};

const std::vector<std::vector<int>>& Rhythms(int density) {
  return density <= 0 ? kRhythmsSparse : (density == 1 ? kRhythmsNormal : kRhythmsBusy);
}

// A four-bar phrase: bar 2 repeats bar 0's rhythm and shape over its own
// chord (a sequence), bar 3 ends open or on the tonic.
std::vector<Note> MakeMelody(const Style& s, const std::vector<Chord>& bars, uint32_t seed, bool cadence) {
  // Multiplying spreads small neighbouring seeds such as 11 and 12 over the 32 bits. All random
  // choices below draw from this one generator, so adding or removing a draw changes the notes
  // that follow.
  synth::Rng rng(seed * 2654435761u + 17);
  std::vector<Note> notes;
  const int low = s.leadLow, high = s.leadHigh;
  // Starts near the middle of the range, around 74 for 62 to 86, on a tone of the first chord.
  int current = NearestChordTone(s, bars[0], (low + high) / 2 + (int)(rng.Uniform() * 6) - 3, low, high);
  const auto& rhythms = Rhythms(s.density);
  std::vector<int> bar0Rhythm;
  std::vector<int> bar0Steps;  // scale steps of each note from the bar's first note
  int barCount = (int)bars.size();

  for (int b = 0; b < barCount; ++b) {
    const Chord& chord = bars[b];
    std::vector<int> pitches = BarPitches(s, chord, low, high);
    bool last = b == barCount - 1;
    std::vector<int> rhythm;
    if (last) {
      static const std::vector<std::vector<int>> endings = {{0, 6, 8}, {0, 4, 8}, {0, 2, 4, 8}, {0, 3, 6, 8}};
      // All endings stop at row 8, so the last note is held until the key-off two rows before the
      // phrase ends.
      rhythm = cadence ? std::vector<int>{0, 4, 8} : endings[rng.NextU() % endings.size()];
    }
    else if (b == 2 && !bar0Rhythm.empty())
      rhythm = bar0Rhythm;
    else
      rhythm = rhythms[(size_t)(rng.Uniform() * rhythms.size()) % rhythms.size()];
    if (b == 0) bar0Rhythm = rhythm;

    // Contour: rise through the first half, fall towards the end.
    int direction = b < barCount / 2 ? 1 : -1;
    int first = 0;
    for (size_t k = 0; k < rhythm.size(); ++k) {
      int row = rhythm[k];
      bool strong = row % 8 == 0;
      // Turn back before the edges of the range instead of sticking there.
      if (current >= high - 3) direction = -1;
      if (current <= low + 3) direction = 1;
      // The allowed pitches differ from bar to bar, so the current one has to be looked up again
      // in this bar's list.
      int idx = NearestIndex(pitches, current);
      if (b == 2 && k < bar0Steps.size() && k > 0) {
        // Bar 2's first note takes the strong-row path below; the others keep bar 0's distances
        // from it. Steps of 0, 1, 3 there become base, base + 1, base + 3 here, before folding.
        int base = NearestIndex(pitches, first);
        idx = base + bar0Steps[k];
        // Keep the shape: fold into the range by whole octaves, not flat at its edge.
        int octave = (int)BarPitchClasses(s, chord).size();
        while (idx >= (int)pitches.size()) idx -= octave;
        while (idx < 0) idx += octave;
        // Takes effect only when the range holds less than an octave of pitches, where folding
        // can't be sure to land inside.
        idx = std::clamp(idx, 0, (int)pitches.size() - 1);
        current = pitches[idx];
        if (strong) current = NearestChordTone(s, chord, current, low, high);
      } else if (last && k == rhythm.size() - 1) {
        if (cadence) {
          // Land on the tonic when the chord holds it, else on the chord's root.
          int target = HasPc(ChordTones(chord), s.tonic, s.tonic) ? 0 : chord.root;
          // Finds the nearest pitch of that class in the range. In minor, the major chord on 7
          // holds 7, 11 and 2 but not the tonic, so the phrase lands on 7.
          int best = -1;
          for (int mm = low; mm <= high; ++mm)
            if (((mm - s.tonic - target) % 12 + 12) % 12 == 0 && (best < 0 || std::abs(mm - current) < std::abs(best - current)))
              best = mm;
          if (best >= 0) current = best;
        } else {
          // An open ending looks for its chord tone from two semitones higher, so it leans
          // upwards.
          current = NearestChordTone(s, chord, current + 2, low, high);
        }
      } else if (strong) {
        int jump = (int)(rng.Uniform() * 5) - 1;  // -1..3 steps, mostly upwards with the contour
        // The jump moves along the bar's pitches first and then settles on the nearest chord tone,
        // so strong rows fit the harmony.
        idx = std::clamp(idx + jump * direction, 0, (int)pitches.size() - 1);
        current = NearestChordTone(s, chord, pitches[idx], low, high);
      } else {
        // About 65 % single steps, 20 % double steps, 8 % repeated notes and 7 % steps against the
        // contour.
        double r = rng.Uniform();
        int step = r < 0.65 ? 1 : (r < 0.85 ? 2 : (r < 0.93 ? 0 : -1));
        idx += step * direction;
        // Bounces off the end of the list: from index 0 a step down gives -1, and twice the step
        // the other way gives 1.
        if (idx < 0 || idx >= (int)pitches.size()) {
          direction = -direction;
          idx = std::clamp(idx + 2 * step * direction, 0, (int)pitches.size() - 1);
        }
        current = pitches[idx];
      }
      if (k == 0) first = current;
      // Counted in list entries, not semitones, so that bar 2 can replay the shape in the pitches
      // of its own chord.
      if (b == 0) bar0Steps.push_back(NearestIndex(pitches, current) - NearestIndex(pitches, first));
      // Weak rows are 6 softer: a lead volume of 40 gives 40 and 34, which Vol raises to 60 and
      // 51.
      int accent = strong ? 0 : -6;
      notes.push_back({b * kRowsPerBar + row, current, s.leadVolume + accent});
    }
  }
  // Breathe before the next phrase.
  notes.push_back({barCount * kRowsPerBar - 2, 0, 0});
  return notes;
}

// A note, or a key-off where the note's pitch is 0.
void PutOrKeyOff(xm::Pattern& p, int row, int ch, int midi, int instrument, int volume) {
  if (midi == 0)
    KeyOff(p, row, ch);
  else
    Put(p, row, ch, midi, instrument, volume);
}

void WriteLead(xm::Pattern& p, const Style& s, const std::vector<Note>& notes, int instrument, bool echo) {
  for (const Note& n : notes) {
    PutOrKeyOff(p, n.row, CH_LEAD, n.midi, instrument, n.volume);
    // Needs both the plan's flag and an echo instrument in the style. Key-offs are echoed too, but
    // the one on row 62 of a 64-row pattern would fall on row 65 and is dropped.
    if (echo && s.echo) PutOrKeyOff(p, n.row + 3, CH_ECHO, n.midi, s.echo, s.echoVolume);
  }
}

// Close voicings that move as little as possible from bar to bar.
std::vector<int> Voicing(const Style& s, const Chord& c, const std::vector<int>& previous) {
  std::vector<int> tones = ChordTones(c);
  int base = s.tonic - 7;  // around the G below the tonic
  std::vector<int> best;
  int bestCost = 1 << 30;
  // Tries three inversions in three octaves and keeps the cheapest, the first one on a tie. The
  // cost is the total movement in semitones from the previous voicing. With tonic 62 and nothing
  // before it, the minor chord on the tonic becomes 57, 62, 65, whose middle voice is only 2 away
  // from 60.
  for (int inversion = 0; inversion < 3; ++inversion) {
    for (int octave = -1; octave <= 1; ++octave) {
      std::vector<int> v;
      for (int k = 0; k < 3; ++k) {
        int pc = tones[(inversion + k) % 3];
        // The first pitch of this class at or above the octave's base; the loop after it lifts the
        // voice above the one below.
        int m = base + octave * 12 + ((pc + s.tonic - base) % 12 + 12) % 12;
        while (!v.empty() && m <= v.back()) m += 12;
        v.push_back(m);
      }
      int cost = 0;
      if (previous.empty())
        cost = std::abs(v[1] - (s.tonic - 2));
      else
        for (int k = 0; k < 3; ++k) cost += std::abs(v[k] - previous[k]);
      // Outside this range, 48 to 71 for tonic 62, a voicing is made dear but not ruled out, so
      // there is always a result.
      if (v[0] < s.tonic - 14 || v[2] > s.tonic + 9) cost += 100;
      if (cost < bestCost) {
        bestCost = cost;
        best = v;
      }
    }
  }
  return best;
}

int BassPitch(const Style& s, const Chord& c) {
  // Tonic 62 with root 8 gives pitch class 10, so the bass plays 46.
  int pc = ((s.tonic + c.root) % 12 + 12) % 12;
  return 36 + pc;  // C2..B2
}

// The voicing is handed on from bar to bar, so bars must be written in order. Over an unchanged
// chord nothing is written to the pads, and they hold the notes they have.
void WriteBar(xm::Pattern& p, const Style& s, const PatternPlan& plan, int bar, std::vector<int>& voicing) {
  const Chord& c = plan.bars[bar];
  const int r0 = bar * kRowsPerBar;
  bool lastBar = bar == (int)plan.bars.size() - 1;

  // Pads: a new voicing when the chord changes.
  bool changed = bar == 0 || c.root != plan.bars[bar - 1].root || c.minor != plan.bars[bar - 1].minor;
  if (s.pad && changed) {
    voicing = Voicing(s, c, voicing);
    for (int k = 0; k < 3; ++k) Put(p, r0, CH_PAD0 + k, voicing[k], s.pad, s.padVolume);
  }

  // Bass.
  int root = BassPitch(s, c);
  int fifth = root + 7;
  switch (s.bassStyle) {
    case BASS_NONE: break;
    case BASS_WHOLE: Put(p, r0, CH_BASS, root, s.bass, s.bassVolume); break;
    case BASS_HALF:
      Put(p, r0, CH_BASS, root, s.bass, s.bassVolume);
      // Odd bars move to the fifth halfway through; the key-off on row 14 leaves a gap before the
      // next bar.
      Put(p, r0 + 8, CH_BASS, bar % 2 ? fifth : root, s.bass, s.bassVolume - 6);
      KeyOff(p, r0 + 14, CH_BASS);
      break;
    case BASS_DRIVE:
      for (int k = 0; k < 16; k += 2) {
        // Eighth notes on the root, with an octave leap on the last one of each half bar and the
        // ones between beats 8 softer.
        int m = (k == 6 || k == 14) ? root + 12 : root;
        Put(p, r0 + k, CH_BASS, m, s.bass, s.bassVolume - (k % 4 ? 8 : 0));
      }
      break;
    case BASS_SYNC: {
      static const int rows[] = {0, 3, 6, 8, 11, 14};
      for (int k : rows) {
        int m = k == 6 ? root + 12 : (k == 14 ? fifth : root);
        Put(p, r0 + k, CH_BASS, m, s.bass, s.bassVolume - (k % 8 ? 6 : 0));
      }
      break;
    }
    case BASS_PULSE:
      // A note on each row, leaping an octave on the last row of each half bar; only the four
      // beats get full volume.
      for (int k = 0; k < 16; ++k)
        Put(p, r0 + k, CH_BASS, (k % 8 == 7) ? root + 12 : root, s.bass, s.bassVolume - (k % 4 ? 10 : 0));
      break;
  }

  // Arpeggio over two octaves of the chord.
  if (s.arp && s.arpStyle != ARP_NONE) {
    std::vector<int> tones = ChordTones(c);
    std::vector<int> up;
    for (int oct = 0; oct < 2; ++oct)
      for (int t : tones) up.push_back(s.tonic - 12 + t + 12 * oct);
    std::sort(up.begin(), up.end());
    std::vector<int> cycle = up;
    // Comes back down without repeating the top and bottom notes. The minor chord on tonic 62
    // climbs 50, 53, 57, 62, 65, 69 and returns by 65, 62, 57, 53, so the cycle has ten notes.
    for (int k = (int)up.size() - 2; k > 0; --k) cycle.push_back(up[k]);
    int step = s.arpStyle == ARP_SIXTEENTHS ? 1 : (s.arpStyle == ARP_SLOW ? 4 : 2);
    int n = 0;
    for (int k = 0; k < 16; k += step) {
      if (s.arpStyle == ARP_BROKEN && !(k == 0 || k == 3 || k == 6 || k == 8 || k == 11 || k == 14)) continue;
      // n counts only the notes played, and adding the bar number shifts each bar's start one
      // place further along the cycle.
      Put(p, r0 + k, CH_ARP, cycle[(size_t)(n++ + bar) % cycle.size()], s.arp, s.arpVolume - (k % 4 ? 4 : 0));
    }
  }

  // Drums.
  if (!plan.drums) return;
  // Rows here count from the start of the bar. Closed and open hats share a channel, so on the
  // same row the later write wins, and an open hat is cut off by the next closed one.
  auto kick = [&](int row, int v) { Put(p, r0 + row, CH_KICK, 60, I_KICK, v); };
  auto snare = [&](int row, int v) { Put(p, r0 + row, CH_SNARE, 60, I_SNARE, v); };
  auto hat = [&](int row, int v) { Put(p, r0 + row, CH_HAT, 60, I_HAT, v); };
  auto open = [&](int row, int v) { Put(p, r0 + row, CH_HAT, 60, I_OPENHAT, v); };
  // In the fill's bar DRUMS_BEAT, DRUMS_FOUR and DRUMS_DANGER leave out their snares. The fill is
  // written after the style's drums, so its hits replace a snare on the same row.
  bool fillHere = plan.fill && lastBar;
  switch (s.drums) {
    case DRUMS_NONE: break;
    case DRUMS_KICK_ONLY: kick(0, 34); break;
    case DRUMS_SOFT:
      kick(0, 40);
      kick(10, 28);
      snare(12, 22);
      for (int k = 0; k < 16; k += 4) hat(k + 2, 14);
      break;
    case DRUMS_BEAT:
      kick(0, 52);
      kick(8, 46);
      if (bar % 2) kick(10, 36);
      if (!fillHere) {
        snare(4, 40);
        snare(12, 40);
      }
      for (int k = 0; k < 16; k += 2) hat(k, k % 4 ? 14 : 20);
      // Replaces the closed hat just written on row 14.
      if (!fillHere) open(14, 16);
      break;
    case DRUMS_FOUR:
      for (int k = 0; k < 16; k += 4) kick(k, 50);
      if (!fillHere) {
        snare(4, 38);
        snare(12, 38);
      }
      for (int k = 2; k < 16; k += 4) open(k, 14);
      for (int k = 0; k < 16; k += 4) hat(k, 12);
      break;
    case DRUMS_DANGER:
      for (int k = 0; k < 16; k += 4) kick(k, 54);
      kick(10, 40);
      if (!fillHere) {
        snare(4, 44);
        snare(12, 44);
        snare(15, 18);
      }
      for (int k = 0; k < 16; ++k) hat(k, k % 2 ? 10 : 18);
      break;
  }
  if (fillHere) {
    static const int rows[] = {4, 8, 10, 12, 13, 14, 15};
    // Each hit is 4 louder than the last, from 26 on row 4 to 50 on row 15.
    int v = 26;
    for (int r : rows) {
      snare(r, v);
      v += 4;
    }
  }
}

xm::Pattern BuildPattern(const Style& s, const PatternPlan& plan) {
  int rows = (int)plan.bars.size() * kRowsPerBar;
  // A plan needs at least one bar, as row 0 is written in any case. Four bars make 64 rows.
  xm::Pattern p(rows, kChannels);
  // Every pattern sets its piece's speed and tempo at its first row, so any
  // order position starts in its own time.
  p.At(0, CH_FX).effect = FX_SPEED;
  p.At(0, CH_FX).param = (uint8_t)s.speed;
  p.At(0, CH_CTRL).effect = FX_SPEED;
  p.At(0, CH_CTRL).param = (uint8_t)s.bpm;
  if (plan.crash) Put(p, 0, CH_FX, 60, I_CRASH, 30);

  std::vector<int> voicing;
  for (int b = 0; b < (int)plan.bars.size(); ++b) WriteBar(p, s, plan, b, voicing);

  const int lead = plan.leadOverride ? plan.leadOverride : s.lead;
  if (plan.fixedMelody) {
    WriteLead(p, s, *plan.fixedMelody, lead, plan.echo);
  } else if (plan.melody) {
    std::vector<Note> notes;
    // One melody for each four bars, with its own seed: eight bars from seed 81 use 81 and 85, and
    // the second phrase's rows move on by 64. Only the last phrase may close on the tonic.
    for (size_t start = 0; start < plan.bars.size(); start += 4) {
      std::vector<Chord> phrase(plan.bars.begin() + (long)start,
                                plan.bars.begin() + (long)std::min(plan.bars.size(), start + 4));
      bool lastPhrase = start + 4 >= plan.bars.size();
      std::vector<Note> part = MakeMelody(s, phrase, plan.seed + (uint32_t)start, plan.cadence && lastPhrase);
      for (Note& n : part) n.row += (int)start * kRowsPerBar;
      notes.insert(notes.end(), part.begin(), part.end());
    }
    WriteLead(p, s, notes, lead, plan.echo);
  }
  if (plan.jumpTo >= 0) {
    // The jump acts once its row has been played, so it belongs on the last one. It can't collide
    // with the tempo in the same channel, which sits on row 0 of a pattern at least 16 rows long.
    p.At(rows - 1, CH_CTRL).effect = FX_JUMP;
    p.At(rows - 1, CH_CTRL).param = (uint8_t)plan.jumpTo;
  }
  return p;
}

// Builds the module's pattern list and order list section by section.
class Song {
 public:
  xm::Module m;
  int Add(const xm::Pattern& p) {
    m.patterns.push_back(p);
    return (int)m.patterns.size() - 1;
  }
  // An order is a single byte, so pattern numbers must stay below 256.
  void Order(int pattern) { m.orders.push_back((uint8_t)pattern); }
  int NextOrder() const { return (int)m.orders.size(); }
  // The game jumps to fixed order positions: a section out of place is a
  // fault in the layout below.
  void ExpectAt(int order) const {
    // abort, unlike assert, also stops a build made with NDEBUG.
    if (NextOrder() != order) abort();
  }
};

// A section of one pattern.
void Single(Song& song, const Style& s, const PatternPlan& plan, int expectedStart) {
  // Where the plan has no jump, play runs on into the next order position, so what should follow
  // must be added right after.
  song.ExpectAt(expectedStart);
  song.Order(song.Add(BuildPattern(s, plan)));
}

// A section: its patterns in order, the last one a copy that jumps back.
void Section(Song& song, const Style& s, const std::vector<PatternPlan>& sequence, int expectedStart,
             int length, int loopTo) {
  song.ExpectAt(expectedStart);
  std::vector<int> ids;
  for (const PatternPlan& plan : sequence) ids.push_back(song.Add(BuildPattern(s, plan)));
  // length counts order positions and may exceed the sequence, which then starts over: 50
  // positions over 13 plans end on 49 % 13, plan 10.
  for (int k = 0; k < length - 1; ++k) song.Order(ids[(size_t)k % ids.size()]);
  PatternPlan last = sequence[(size_t)(length - 1) % sequence.size()];
  // The jump is part of the pattern's data, so the last position needs a pattern of its own; the
  // shared one must play on where it occurs earlier.
  last.jumpTo = loopTo;
  song.Order(song.Add(BuildPattern(s, last)));
}

PatternPlan Plan(std::vector<Chord> bars, uint32_t seed, bool melody = true) {
  PatternPlan p;
  p.bars = std::move(bars);
  p.seed = seed;
  p.melody = melody;
  return p;
}

// Changes a copy and hands it back, so a plan passed in by name keeps its settings.
PatternPlan With(PatternPlan p, std::function<void(PatternPlan&)> f) {
  f(p);
  return p;
}

// Minor and major chords on a root in semitones above the tonic: with tonic 62, m(5) is G minor
// and M(7) is A major.
const Chord m(int r) { return Chord{r, true}; }
const Chord M(int r) { return Chord{r, false}; }

}  // namespace

// The blocks below can't be reordered freely: each section's start is checked against its
// position, and some jumps lead into other sections by number.
xm::Module Compose() {
  Song song;
  song.m.name = "Quorvish";
  song.m.channels = kChannels;
  song.m.speed = 6;
  song.m.bpm = 125;
  song.m.instruments = MakeInstruments();

  // Odd levels: D minor, driving, pulse lead with an echo.
  {
    Style s;
    s.tonic = 62;
    s.scale = kMinor;
    s.bpm = 132;
    s.echo = I_LEAD;
    s.arpStyle = ARP_EIGHTHS;
    s.bassStyle = BASS_DRIVE;
    std::vector<Chord> a = {m(0), M(8), M(3), M(10)};
    // G minor, D minor, B flat major and A major, whose C sharp lies outside the scale and leads
    // back to D.
    std::vector<Chord> b = {m(5), m(0), M(8), M(7)};
    std::vector<Chord> c = {M(8), M(10), m(0), m(0)};
    PatternPlan intro = With(Plan(a, 1, false), [](PatternPlan& p) { p.crash = true; });
    PatternPlan a1 = Plan(a, 11);
    PatternPlan a2 = With(Plan(a, 12), [](PatternPlan& p) { p.cadence = true; p.fill = true; });
    PatternPlan b1 = With(Plan(b, 13), [](PatternPlan& p) { p.crash = true; });
    PatternPlan b2 = With(Plan(b, 14), [](PatternPlan& p) { p.fill = true; });
    PatternPlan c1 = With(Plan(c, 15), [](PatternPlan& p) { p.drums = false; p.leadOverride = I_EPIANO; p.echo = false; });
    PatternPlan c2 = With(Plan(c, 16), [](PatternPlan& p) { p.fill = true; p.leadOverride = I_EPIANO; });
    // Same chords and seed as a1, so its tune returns on the brass.
    PatternPlan a3 = With(Plan(a, 11), [](PatternPlan& p) { p.crash = true; p.leadOverride = I_BRASS; });
    PatternPlan a4 = With(Plan(a, 17), [](PatternPlan& p) { p.cadence = true; p.fill = true; });
    // Loops to order 1, past the opening intro, though the intro comes round again at 13, 26 and
    // 39. The last of the 50 positions is a copy of a4 that carries the jump.
    Section(song, s, {intro, a1, a2, b1, b2, a1, a2, c1, c2, a3, a4, b1, b2}, POS_ODD_LEVEL, 50, 1);
  }

  // Odd-level danger: faster, an alarm-like lead over a pulsing bass.
  {
    Style s;
    s.tonic = 62;
    s.scale = kMinor;
    s.bpm = 152;
    s.lead = I_LEAD;
    s.leadLow = 65;
    s.leadHigh = 86;
    s.density = 2;
    s.bass = I_PULSEBASS;
    s.bassStyle = BASS_PULSE;
    s.bassVolume = 40;
    s.arpStyle = ARP_SIXTEENTHS;
    s.arpVolume = 18;
    s.drums = DRUMS_DANGER;
    std::vector<Chord> a = {m(0), M(1), m(0), M(10)};
    std::vector<Chord> b = {m(5), M(1), M(7), M(7)};
    PatternPlan d1 = With(Plan(a, 21), [](PatternPlan& p) { p.crash = true; });
    PatternPlan d2 = Plan(a, 22);
    PatternPlan d3 = Plan(b, 23);
    PatternPlan d4 = With(Plan(b, 24), [](PatternPlan& p) { p.fill = true; });
    // Plays the list once and starts over from the section's own first position, so the crash of
    // d1 marks each return.
    Section(song, s, {d1, d2, d3, d4, d1, d2, d3, d4, d1, d2, d3, d3, d4}, POS_ODD_DANGER, 13, POS_ODD_DANGER);
  }

  // Level complete: a fanfare, then an easy groove that keeps going.
  {
    Style s;
    s.tonic = 65;
    s.scale = kMajor;
    s.bpm = 125;
    s.lead = I_BRASS;
    s.pad = I_BRASS;
    s.padVolume = 20;
    s.bassStyle = BASS_HALF;
    s.arpStyle = ARP_SIXTEENTHS;
    s.arp = I_BELL;
    s.arpVolume = 16;
    s.drums = DRUMS_BEAT;
    // Row, MIDI note and volume over 64 rows; the last entry is a key-off.
    std::vector<Note> fanfare = {{0, 72, 44},  {3, 72, 36},  {4, 77, 46},  {8, 81, 48},  {14, 79, 40},
                                 {16, 77, 44}, {20, 81, 44}, {24, 84, 50}, {30, 82, 40}, {32, 81, 46},
                                 {36, 79, 42}, {40, 76, 42}, {44, 79, 44}, {48, 77, 52}, {62, 0, 0}};
    PatternPlan f = With(Plan({M(0), M(5), M(7), M(0)}, 31), [&](PatternPlan& p) {
      p.crash = true;
      p.fill = true;
      // Points to a local of this block, which is still alive when Single builds the pattern.
      p.fixedMelody = &fanfare;
    });
    // The fanfare has no jump, so play moves on to the groove, which has to take the next
    // position.
    Single(song, s, f, POS_LEVEL_COMPLETE);

    // Starts from the fanfare's style, so key, tempo and bass volume carry over.
    Style g = s;
    g.lead = I_EPIANO;
    g.leadVolume = 42;
    g.leadLow = 65;
    g.leadHigh = 84;
    g.pad = I_WARMPAD;
    g.padVolume = 14;
    g.arp = I_PLUCK;
    g.arpVolume = 18;
    g.arpStyle = ARP_BROKEN;
    g.bassStyle = BASS_SYNC;
    g.drums = DRUMS_SOFT;
    g.echo = I_EPIANO;
    g.echoVolume = 14;
    std::vector<Chord> a = {M(0), m(9), M(5), M(7)};
    std::vector<Chord> b = {M(5), M(7), m(9), M(0)};
    PatternPlan g1 = Plan(a, 32);
    PatternPlan g2 = With(Plan(b, 33), [](PatternPlan& p) { p.cadence = true; });
    PatternPlan g3 = Plan(a, 34);
    PatternPlan g4 = With(Plan(b, 35), [](PatternPlan& p) { p.cadence = true; p.fill = true; });
    // Eight positions are the four plans twice; the loop goes back to the groove and leaves the
    // fanfare out.
    Section(song, g, {g1, g2, g3, g4}, POS_LEVEL_COMPLETE + 1, 8, POS_LEVEL_COMPLETE + 1);
  }

  // Game over: a slow lament, then a quiet loop.
  {
    Style s;
    s.tonic = 69;
    s.scale = kMinor;
    s.bpm = 92;
    s.lead = I_FLUTE;
    s.leadVolume = 40;
    s.leadLow = 64;
    s.leadHigh = 84;
    s.density = 0;
    s.pad = I_WARMPAD;
    s.padVolume = 16;
    s.arp = I_EPIANO;
    s.arpStyle = ARP_SLOW;
    s.arpVolume = 18;
    s.bassStyle = BASS_WHOLE;
    s.bassVolume = 40;
    s.drums = DRUMS_NONE;
    std::vector<Note> lament = {{0, 81, 44},  {8, 79, 38},  {12, 77, 36}, {16, 76, 42}, {24, 74, 36},
                                {28, 72, 34}, {32, 74, 40}, {40, 72, 36}, {44, 71, 34}, {48, 69, 42},
                                {62, 0, 0}};
    PatternPlan l = With(Plan({m(0), M(8), m(5), M(7)}, 41), [&](PatternPlan& p) { p.fixedMelody = &lament; });
    Single(song, s, l, POS_GAME_OVER);

    Style q = s;
    q.lead = I_EPIANO;
    q.leadVolume = 34;
    q.drums = DRUMS_KICK_ONLY;
    q.arp = I_PLUCK;
    q.arpStyle = ARP_EIGHTHS;
    q.arpVolume = 14;
    std::vector<Chord> a = {m(0), M(8), M(3), M(10)};
    std::vector<Chord> b = {m(5), m(0), M(7), m(0)};
    PatternPlan q1 = Plan(a, 42);
    PatternPlan q2 = With(Plan(b, 43), [](PatternPlan& p) { p.cadence = true; });
    // Plays q1, q2, q1 and a copy of q2 that jumps back to the first, so the lament is heard once.
    Section(song, q, {q1, q2}, POS_GAME_OVER + 1, 4, POS_GAME_OVER + 1);
  }

  // The ways back from danger into odd-level play.
  {
    Style s;
    s.tonic = 62;
    s.scale = kMinor;
    s.bpm = 132;
    s.arpStyle = ARP_SIXTEENTHS;
    s.bassStyle = BASS_DRIVE;
    PatternPlan back = With(Plan({M(8), M(10), M(7), M(7)}, 51, false), [](PatternPlan& p) {
      p.crash = true;
      p.fill = true;
      // Order 1 is a1 of the odd levels, where their loop begins. It is a plain number, so a
      // change to that section's sequence must be carried over here.
      p.jumpTo = 1;
    });
    Single(song, s, back, POS_DANGER_END_A);

    Style calm = s;
    calm.lead = I_BELL;
    calm.leadVolume = 36;
    calm.density = 0;
    calm.drums = DRUMS_SOFT;
    calm.arpStyle = ARP_BROKEN;
    calm.bassStyle = BASS_HALF;
    // Order 7 is c1 of the odd levels, the passage without drums, so this calmer bridge leads into
    // it. The number depends on that section's sequence.
    PatternPlan relief = With(Plan({M(3), M(10), M(8), M(7)}, 52), [](PatternPlan& p) { p.jumpTo = 7; });
    Single(song, calm, relief, POS_DANGER_END_B);
  }

  // The menu: G major, a flute over a harp and soft choir.
  {
    Style s;
    s.tonic = 67;
    s.scale = kMajor;
    s.bpm = 112;
    s.lead = I_FLUTE;
    s.leadVolume = 42;
    s.leadLow = 67;
    s.leadHigh = 88;
    s.pad = I_WARMPAD;
    s.padVolume = 15;
    s.arp = I_PLUCK;
    s.arpStyle = ARP_BROKEN;
    s.bassStyle = BASS_HALF;
    s.drums = DRUMS_SOFT;
    s.echo = I_BELL;
    s.echoVolume = 12;
    std::vector<Chord> a = {M(0), M(7), m(9), M(5)};
    std::vector<Chord> b = {M(5), M(7), m(4), m(9)};
    std::vector<Chord> c = {M(5), M(0), M(7), M(7)};
    PatternPlan intro = With(Plan(a, 61, false), [](PatternPlan& p) { p.drums = false; });
    PatternPlan a1 = Plan(a, 62);
    PatternPlan a2 = With(Plan(a, 63), [](PatternPlan& p) { p.cadence = true; });
    PatternPlan b1 = Plan(b, 64);
    PatternPlan b2 = With(Plan(c, 65), [](PatternPlan& p) { p.fill = true; });
    // a3 and a4 take the seeds of a1 and a2, which brings their tunes back on another lead.
    PatternPlan a3 = With(Plan(a, 62), [](PatternPlan& p) { p.crash = true; p.leadOverride = I_LEAD; });
    PatternPlan a4 = With(Plan(a, 63), [](PatternPlan& p) { p.cadence = true; p.leadOverride = I_LEAD; });
    PatternPlan c1 = With(Plan(b, 66), [](PatternPlan& p) { p.drums = false; p.leadOverride = I_EPIANO; });
    // The ten plans play once each, and the loop skips the intro.
    Section(song, s, {intro, a1, a2, b1, b2, a3, a4, c1, b2, a2}, POS_MENU, 10, POS_MENU + 1);
  }

  // Even levels: E minor, four to the floor, electric piano and bells.
  {
    Style s;
    s.tonic = 64;
    s.scale = kMinor;
    s.bpm = 124;
    s.lead = I_EPIANO;
    s.leadVolume = 44;
    s.leadLow = 64;
    s.leadHigh = 86;
    s.echo = I_EPIANO;
    s.arpStyle = ARP_SIXTEENTHS;
    s.arpVolume = 16;
    s.bassStyle = BASS_SYNC;
    s.drums = DRUMS_FOUR;
    std::vector<Chord> a = {m(0), m(5), M(10), M(3)};
    std::vector<Chord> b = {M(8), M(10), m(0), m(0)};
    std::vector<Chord> c = {m(5), M(3), M(8), M(11)};
    PatternPlan intro = With(Plan(a, 71, false), [](PatternPlan& p) { p.crash = true; });
    PatternPlan a1 = Plan(a, 72);
    PatternPlan a2 = With(Plan(a, 73), [](PatternPlan& p) { p.cadence = true; p.fill = true; });
    PatternPlan b1 = With(Plan(b, 74), [](PatternPlan& p) { p.crash = true; p.leadOverride = I_LEAD; });
    PatternPlan b2 = With(Plan(b, 75), [](PatternPlan& p) { p.fill = true; p.leadOverride = I_LEAD; });
    PatternPlan c1 = With(Plan(c, 76), [](PatternPlan& p) { p.leadOverride = I_BELL; p.echo = false; });
    PatternPlan c2 = With(Plan(c, 77), [](PatternPlan& p) { p.fill = true; p.leadOverride = I_BELL; });
    PatternPlan a3 = With(Plan(a, 78), [](PatternPlan& p) { p.crash = true; p.leadOverride = I_FLUTE; });
    PatternPlan rest = With(Plan(b, 79, false), [](PatternPlan& p) { p.drums = false; });
    // 34 positions over ten plans end on 33 % 10 = 3, a copy of b1 that jumps past the opening
    // intro. Until then intro and rest come round every ten positions.
    Section(song, s, {intro, a1, a2, b1, b2, a3, a2, c1, c2, rest}, POS_EVEN_LEVEL, 34, POS_EVEN_LEVEL + 1);
  }

  // Even-level danger: one long pattern that repeats itself.
  {
    Style s;
    s.tonic = 64;
    s.scale = kMinor;
    s.bpm = 156;
    s.lead = I_BRASS;
    s.leadVolume = 40;
    s.leadLow = 64;
    s.leadHigh = 86;
    s.density = 2;
    s.bass = I_PULSEBASS;
    s.bassStyle = BASS_PULSE;
    s.bassVolume = 40;
    s.arpStyle = ARP_SIXTEENTHS;
    s.arpVolume = 16;
    s.drums = DRUMS_DANGER;
    // Eight bars make 128 rows and two melody phrases. A lone pattern can jump to its own position
    // and needs no separate copy; the crash sounds at each return and the fill in the eighth bar.
    PatternPlan d = With(Plan({m(0), M(1), m(0), M(11), m(5), M(1), M(11), M(11)}, 81),
                         [](PatternPlan& p) { p.crash = true; p.fill = true; p.jumpTo = POS_EVEN_DANGER; });
    Single(song, s, d, POS_EVEN_DANGER);
  }

  // Checks where the last section ends, as no later section does it.
  song.ExpectAt(ORDER_COUNT);
  return song.m;
}

}  // namespace music
