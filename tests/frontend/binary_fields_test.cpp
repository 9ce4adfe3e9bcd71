// The field list that writes and reads the binary records: little-endian
// whatever the host, nested records and blocks in place, and a size that is
// the list's own.
#include <cstring>

#include <gtest/gtest.h>

#include "frontend/BinaryFields.h"

namespace {

struct Inner {
  int32_t a;
  unsigned char flag;

  template <class Io, class Self>
  static void Fields(Io& io, Self& s) {
    io.Field(s.a), io.Field(s.flag);
  }
};

// Like a session block: words, a float, an eight-word block, a vector and a
// record inside.
struct Block {
  int32_t level;
  float speed;
  int32_t kinds[8];
  Vec3 camera;
  Inner inner;
  int32_t notSaved;

  template <class Io, class Self>
  static void Fields(Io& io, Self& s) {
    io.Field(s.level), io.Field(s.speed), io.Field(s.kinds), io.Field(s.camera), io.Field(s.inner);
  }
};

TEST(BinaryFieldsTest, OneListWritesAndReadsEveryFieldInItsPlace) {
  Block b{};
  b.level = 0x01020304;
  b.speed = 1.5f;
  for (int i = 0; i < 8; ++i) b.kinds[i] = -i;
  b.camera = Vec3{2.0f, -3.0f, 0.25f};
  b.inner = Inner{77, 9};
  b.notSaved = 5;

  unsigned char bytes[64];
  std::memset(bytes, 0xEE, sizeof bytes);
  ASSERT_EQ(WriteFields(b, bytes), 57u);
  EXPECT_EQ(FieldListSize(b), 57u);
  EXPECT_EQ(bytes[0], 0x04);  // little-endian
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_EQ(GetFloat(bytes + 4), 1.5f);
  EXPECT_EQ(GetInt32(bytes + 8 + 7 * 4), -7);
  EXPECT_EQ(GetFloat(bytes + 40 + 4), -3.0f);
  EXPECT_EQ(GetInt32(bytes + 52), 77);
  EXPECT_EQ(bytes[56], 9);
  EXPECT_EQ(bytes[57], 0xEE);  // nothing past the list

  Block r{};
  r.notSaved = 11;
  ASSERT_EQ(ReadFields(r, bytes), 57u);
  EXPECT_EQ(r.level, b.level);
  EXPECT_EQ(r.speed, 1.5f);
  EXPECT_EQ(r.kinds[7], -7);
  EXPECT_EQ(r.camera.z, 0.25f);
  EXPECT_EQ(r.inner.a, 77);
  EXPECT_EQ(r.inner.flag, 9);
  EXPECT_EQ(r.notSaved, 11);
}

}  // namespace
