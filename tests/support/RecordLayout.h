// A binary record's layout as the file format fixes it, written out by hand
// in the tests: each field's offset and size and where it lives in memory.
// Every field gets a pattern of its own, so a field written at another's
// place, or two fields swapped, shows at once.
#pragma once

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

struct RecordSlot {
  int offset;
  int size;  // 4 or 1
  void* field;
  const char* name;
};

class RecordLayout {
 public:
  // Slots in file order; each Word/Byte follows the last unless given its
  // offset.
  RecordLayout& Word(void* field, const char* name);
  RecordLayout& Words(void* first, int count, const char* name);
  RecordLayout& Bytes(void* first, int count, const char* name);
  // The offset the Part gives for the next slot: checked, not assumed.
  RecordLayout& At(int offset);

  int Size() const { return m_next; }
  const std::vector<RecordSlot>& Slots() const { return m_slots; }

  // Each field's memory gets its own pattern (normal floats as 4 bytes).
  void FillFields() const;
  // The same patterns at the slots' offsets of a record buffer.
  void FillBytes(unsigned char* bytes) const;
  // Every slot of the record holds its field's pattern.
  void ExpectBytesHoldFields(const unsigned char* bytes) const;
  // Every field holds the pattern of its slot.
  void ExpectFieldsHoldBytes(const unsigned char* bytes) const;

 private:
  std::vector<RecordSlot> m_slots;
  int m_next = 0;
};

// Puts a little-endian 32-bit value at an offset.
void PutRecordWord(unsigned char* bytes, int offset, int value);
