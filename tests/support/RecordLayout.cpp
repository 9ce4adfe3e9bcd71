/*
 * Describes a record as a list of slots, each tying a file offset to a field in memory, then fills
 * or compares either side from it. A test chains Word, Words, Bytes and At first, then fills one
 * side, runs the code under test and checks the other. Fields are reached by pointer, so they must
 * outlive the layout's use.
 */
#include "support/RecordLayout.h"

#include <cstdint>
#include <cstring>

namespace {

// Slot 0 gives 0x40010101 and slot 1 gives 0x40020202; the high byte keeps early slots normal when
// read as floats.
uint32_t PatternWord(size_t slot) { return 0x40000000u + static_cast<uint32_t>(slot + 1) * 0x010101u; }
// Ranges from 0x80 to 0xFE and repeats only after 127 slots, as 37 and 127 share no factor: slot 0
// gives 0x80, slot 1 gives 0xA5.
unsigned char PatternByte(size_t slot) { return static_cast<unsigned char>(0x80 + (slot * 37) % 127); }

// Shifting makes the byte order the same on any host.
void PutLittle(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t GetLittle(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

RecordLayout& RecordLayout::Word(void* field, const char* name) {
  m_slots.push_back({m_next, 4, field, name});
  m_next += 4;
  return *this;
}

RecordLayout& RecordLayout::Words(void* first, int count, const char* name) {
  // The elements must lie 4 bytes apart; they all share one name in failure messages.
  for (int i = 0; i < count; ++i) Word(static_cast<unsigned char*>(first) + 4 * i, name);
  return *this;
}

RecordLayout& RecordLayout::Bytes(void* first, int count, const char* name) {
  for (int i = 0; i < count; ++i) {
    m_slots.push_back({m_next, 1, static_cast<unsigned char*>(first) + i, name});
    m_next += 1;
  }
  return *this;
}

RecordLayout& RecordLayout::At(int offset) {
  // Checks without moving m_next, so padding has to be declared as slots. A mismatch is reported
  // and the test goes on.
  EXPECT_EQ(m_next, offset) << "the slots before offset " << offset << " do not add up";
  return *this;
}

void RecordLayout::FillFields() const {
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const RecordSlot& s = m_slots[i];
    if (s.size == 4) {
      const uint32_t w = PatternWord(i);
      std::memcpy(s.field, &w, 4);
    } else {
      *static_cast<unsigned char*>(s.field) = PatternByte(i);
    }
  }
}

void RecordLayout::FillBytes(unsigned char* bytes) const {
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const RecordSlot& s = m_slots[i];
    if (s.size == 4)
      PutLittle(bytes + s.offset, PatternWord(i));
    else
      bytes[s.offset] = PatternByte(i);
  }
}

void RecordLayout::ExpectBytesHoldFields(const unsigned char* bytes) const {
  for (const RecordSlot& s : m_slots) {
    if (s.size == 4) {
      uint32_t w;
      // Copying avoids assuming the field's type or alignment.
      std::memcpy(&w, s.field, 4);
      EXPECT_EQ(GetLittle(bytes + s.offset), w) << s.name << " at offset " << s.offset;
    } else {
      EXPECT_EQ(bytes[s.offset], *static_cast<const unsigned char*>(s.field)) << s.name << " at offset " << s.offset;
    }
  }
}

void RecordLayout::ExpectFieldsHoldBytes(const unsigned char* bytes) const {
  for (const RecordSlot& s : m_slots) {
    if (s.size == 4) {
      uint32_t w;
      std::memcpy(&w, s.field, 4);
      EXPECT_EQ(w, GetLittle(bytes + s.offset)) << s.name << " read from offset " << s.offset;
    } else {
      EXPECT_EQ(*static_cast<const unsigned char*>(s.field), bytes[s.offset]) << s.name << " read from offset "
                                                                             << s.offset;
    }
  }
}

void PutRecordWord(unsigned char* bytes, int offset, int value) {
  // The cast keeps the bits of negative values: -2 is stored as FE FF FF FF.
  PutLittle(bytes + offset, static_cast<uint32_t>(value));
}
