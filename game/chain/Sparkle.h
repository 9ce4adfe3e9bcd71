// The glint that wanders over a gem: grows, shrinks, pauses and moves.
#pragma once

#include <cstdio>

struct Vec3;

class Sparkle {
 public:
  enum State { GROWING = 0, SHRINKING = 1, PAUSING = 2 };

  // Draws one RandFloat to start the glint at a random point of its cycle.
  Sparkle();
  // The same record without a draw (for blank gems).
  struct Blank {};
  explicit Sparkle(Blank);

  void Update(float dt);
  void Draw(const Vec3& gemPos) const;
  void DrawFaded(const Vec3& gemPos, float alpha) const;

  // The 14 words of the record, in file order.
  static constexpr int kFileSize = 56;
  template <class Io, class Self>
  static void Fields(Io& io, Self& s) {
    io.Field(s.m_reserved0), io.Field(s.m_reserved1), io.Field(s.m_reserved2), io.Field(s.m_size);
    io.Field(s.m_reserved3), io.Field(s.m_offset), io.Field(s.m_state), io.Field(s.m_pause);
  }
  void ToBytes(unsigned char out[kFileSize]) const;
  void FromBytes(const unsigned char in[kFileSize]);
  bool Write(FILE* f) const;
  bool Read(FILE* f);

  int m_reserved0;      // 0
  int m_reserved1;      // 16
  int m_reserved2[5];   // 0
  float m_size;         // 0..1
  int m_reserved3;      // 0
  float m_offset[3];    // x, y, z from the gem centre, each 0..0.02
  int m_state;
  float m_pause;        // seconds of pause left
};
