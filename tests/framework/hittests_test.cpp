#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/HitTests.h"
#include "engine/framework/Vec3.h"

namespace {

TEST(SweptCircleHitTest, HitsAndMisses) {
  float pos[2] = {0, 0};
  float out[2] = {0, 0};
  float ahead[2] = {1, 0};
  float move[2] = {0.8f, 0};
  // Centres 1 apart, radii 0.1 each: contact after 0.8, exactly the step.
  ASSERT_TRUE(SweptCircleHit(pos, 0.1f, ahead, 0.1f, move, out));
  EXPECT_NEAR(out[0], 0.8f, 1e-6);
  EXPECT_NEAR(out[1], 0.0f, 1e-6);

  float shortMove[2] = {0.5f, 0};
  EXPECT_FALSE(SweptCircleHit(pos, 0.1f, ahead, 0.1f, shortMove, out));

  // Behind the mover never hits, even when overlapping.
  float behind[2] = {-0.05f, 0};
  EXPECT_FALSE(SweptCircleHit(pos, 0.1f, behind, 0.1f, move, out));

  // Passing beside it.
  float beside[2] = {0.5f, 0.3f};
  EXPECT_FALSE(SweptCircleHit(pos, 0.1f, beside, 0.1f, move, out));

  // Overlapping ahead: contact lies behind, outMove points backwards.
  float overlap[2] = {0.1f, 0};
  ASSERT_TRUE(SweptCircleHit(pos, 0.1f, overlap, 0.1f, move, out));
  EXPECT_LT(out[0], 0.0f);
}

TEST(SweptCircleHitTest, ZeroMoveIsNoHit) {
  float pos[2] = {0, 0};
  float other[2] = {0.1f, 0};
  float zero[2] = {0, 0};
  float out[2] = {123, 456};
  EXPECT_FALSE(SweptCircleHit(pos, 0.1f, other, 0.1f, zero, out));
  EXPECT_EQ(out[0], 123);  // untouched, never NaN
}

TEST(RayCircleHitTest, TouchingCountsAndBehindMisses) {
  float origin[2] = {0, 0};
  float dir[2] = {1, 0};
  float touching[2] = {2, 0.5f};
  EXPECT_TRUE(RayCircleHit(origin, dir, touching, 0.5f));
  float outside[2] = {2, 0.51f};
  EXPECT_FALSE(RayCircleHit(origin, dir, outside, 0.5f));
  float behind[2] = {-2, 0};
  EXPECT_FALSE(RayCircleHit(origin, dir, behind, 0.5f));
}

TEST(Vec3Test, TransformCoordIsRowVectorWithDivide) {
  // Translation in the fourth row and a w of 2.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 6, 8, 2};
  Vec3 v;
  v.Set(2, 4, 6).TransformCoord(m);
  EXPECT_FLOAT_EQ(v.x, 3);
  EXPECT_FLOAT_EQ(v.y, 5);
  EXPECT_FLOAT_EQ(v.z, 7);
  Vec3 a, b, d;
  a.Set(1, 2, 3);
  b.Set(4, 5, 6);
  EXPECT_FLOAT_EQ(a.Dot(b), 32);
  b.Sub(&d, a);
  EXPECT_FLOAT_EQ(d.x, 3);
  a.Add(b);
  EXPECT_FLOAT_EQ(a.z, 9);
}

}  // namespace
