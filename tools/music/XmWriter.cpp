/*
 * Turns a Module into the bytes of an XM file, built front to back in one growing buffer. Write
 * checks the module's limits, writes the header and order table, then the patterns with their
 * cells packed, then each instrument directly followed by its sample. A limit found broken at any
 * stage returns an empty vector and drops what was built so far.
 */
#include "tools/music/XmWriter.h"

#include <cstring>

namespace xm {
namespace {

// Multi-byte values go out low byte first, whatever the machine's own order. U8 keeps just the low
// eight bits, so larger values wrap silently and callers must stay in range.
struct Out {
  std::vector<uint8_t> b;
  void U8(int v) { b.push_back((uint8_t)v); }
  void U16(int v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    U16((int)(v & 0xFFFF));
    U16((int)(v >> 16));
  }
  // Fills a fixed field of exactly n bytes: longer text is cut and shorter text is padded with
  // zeros.
  void Text(const std::string& s, size_t n) {
    for (size_t i = 0; i < n; ++i) U8(i < s.size() ? s[i] : 0);
  }
  void Zero(size_t n) { b.insert(b.end(), n, 0); }
  void PutU32At(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
  }
};

// The mask byte has its top bit set and names the fields that follow, so zero fields cost nothing.
// Note 49 with instrument 1 packs to 0x83, 49, 1, and an empty cell to 0x80 alone. In the plain
// form the note comes first; being at most 97, it can't be mistaken for a mask.
void PackCell(std::vector<uint8_t>& p, const Cell& c) {
  uint8_t mask = 0x80;
  if (c.note) mask |= 1;
  if (c.instrument) mask |= 2;
  if (c.volume) mask |= 4;
  if (c.effect) mask |= 8;
  if (c.param) mask |= 16;
  if (mask == 0x9F) {  // everything present: the plain five bytes are shorter
    p.insert(p.end(), {c.note, c.instrument, c.volume, c.effect, c.param});
    return;
  }
  p.push_back(mask);
  if (c.note) p.push_back(c.note);
  if (c.instrument) p.push_back(c.instrument);
  if (c.volume) p.push_back(c.volume);
  if (c.effect) p.push_back(c.effect);
  if (c.param) p.push_back(c.param);
}

}  // namespace

std::vector<uint8_t> Write(const Module& m) {
  if (m.orders.empty() || m.orders.size() > 256 || m.patterns.size() > 256 ||
      m.instruments.size() > 128 || m.channels < 1 || m.channels > 32)
    return {};
  // Orders can't be empty here, so a module without patterns also fails this test.
  for (uint8_t o : m.orders)
    if (o >= m.patterns.size()) return {};

  Out o;
  o.Text("Extended Module: ", 17);
  o.Text(m.name, 20);
  o.U8(0x1A);
  o.Text("quorvish composer", 20);
  o.U16(0x0104);
  // 4 bytes for this field, 16 for the eight words after it and 256 for the order table.
  o.U32(276);  // header size from this field on
  o.U16((int)m.orders.size());
  o.U16(m.restart);
  o.U16(m.channels);
  o.U16((int)m.patterns.size());
  o.U16((int)m.instruments.size());
  o.U16(1);  // linear frequency table
  o.U16(m.speed);
  o.U16(m.bpm);
  for (int i = 0; i < 256; ++i) o.U8(i < (int)m.orders.size() ? m.orders[i] : 0);

  for (const Pattern& p : m.patterns) {
    if (p.channels != m.channels || p.rows < 1 || p.rows > 256) return {};
    std::vector<uint8_t> packed;
    for (const Cell& c : p.cells) PackCell(packed, c);
    // 256 rows of 32 channels take at most 40960 bytes, so only a cell vector longer than rows
    // times channels fails here.
    if (packed.size() > 0xFFFF) return {};
    o.U32(9);
    o.U8(0);
    o.U16(p.rows);
    o.U16((int)packed.size());
    o.b.insert(o.b.end(), packed.begin(), packed.end());
  }

  for (const Instrument& ins : m.instruments) {
    bool hasSample = !ins.data.empty();
    // 29 is the size up to the sample count; the sample map, envelopes and settings below bring it
    // to 263. These sizes must change with the fields.
    o.U32(hasSample ? 263 : 29);
    o.Text(ins.name, 22);
    o.U8(0);
    o.U16(hasSample ? 1 : 0);
    // An instrument without data still takes its place, so the numbers used in the patterns stay
    // right.
    if (!hasSample) continue;
    o.U32(40);
    o.Zero(96);  // every note plays sample 0
    const Envelope& e = ins.volumeEnvelope;
    if (e.points.size() > 12) return {};
    for (int i = 0; i < 12; ++i) {
      if (i < (int)e.points.size()) {
        o.U16(e.points[i].first);
        o.U16(e.points[i].second);
      } else {
        o.U32(0);
      }
    }
    o.Zero(48);  // no panning envelope
    o.U8((int)e.points.size());
    o.U8(0);
    o.U8(e.sustain < 0 ? 0 : e.sustain);
    o.U8(e.loopStart < 0 ? 0 : e.loopStart);
    o.U8(e.loopEnd < 0 ? 0 : e.loopEnd);
    o.Zero(3);
    // The absent points were written as 0, which is also a valid index, so these bits alone tell
    // whether they count.
    int type = 0;
    if (!e.points.empty()) type |= 1;
    if (e.sustain >= 0) type |= 2;
    if (e.loopStart >= 0 && e.loopEnd >= 0) type |= 4;
    o.U8(type);
    o.U8(0);
    o.U8(ins.vibratoType);
    o.U8(ins.vibratoSweep);
    o.U8(ins.vibratoDepth);
    o.U8(ins.vibratoRate);
    o.U16(ins.fadeout);
    o.Zero(22);

    // The sample header, lengths in bytes of 16-bit data.
    o.U32((uint32_t)ins.data.size() * 2);
    o.U32((uint32_t)ins.loopStart * 2);
    o.U32((uint32_t)ins.loopLength * 2);
    o.U8(ins.volume);
    o.U8((uint8_t)(int8_t)ins.finetune);
    o.U8((ins.loopLength > 0 ? 1 : 0) | 0x10);
    o.U8(ins.panning);
    o.U8((uint8_t)(int8_t)ins.relativeNote);
    o.U8(0);
    o.Text(ins.name, 22);
    // Sample data as deltas.
    int16_t prev = 0;
    for (int16_t s : ins.data) {
      // The difference wraps modulo 65536: from 30000 to -30000 it is 5536, and adding that back
      // in 16 bits gives -30000 again.
      int16_t d = (int16_t)(uint16_t)((uint16_t)s - (uint16_t)prev);
      o.U16((uint16_t)d);
      prev = s;
    }
  }
  return o.b;
}

}  // namespace xm
