// Our D3DX-style maths against matrices worked out by hand (left-handed,
// row vectors, translation in the fourth row).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx/D3DXMath.h"

namespace {

// Checks the matrix and vector helpers by comparing their output with expected values, element by
// element and within a tolerance. Matrices are flat arrays of 16 floats stored row by row, and a
// failure names the row and column counted from one, so index 7 reads "24". The matrix builders
// return their output buffer, which lets a call be nested in a comparison or in another call.
// Several tests pass the same array as input and output, so the helpers must cope with that.
void ExpectMatrix(const float* actual, const float (&expected)[16], float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tol) << "element " << i / 4 + 1 << i % 4 + 1;
}

TEST(D3DXMath, RotationsFollowTheLeftHandedRowVectorConvention) {
  float m[16];
  const float c = std::cos(0.3f), s = std::sin(0.3f);
  ExpectMatrix(D3DXMatrixRotationX(m, 0.3f), {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
  ExpectMatrix(D3DXMatrixRotationY(m, 0.3f), {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
  ExpectMatrix(D3DXMatrixRotationZ(m, 0.3f), {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // A quarter turn about Y takes +x to -z as a row vector.
  float v[3] = {1, 0, 0};
  // The row vector (1, 0, 0) picks out the first row, (c, 0, -s), which at a quarter turn is (0,
  // 0, -1).
  D3DXVec3TransformCoord(v, v, D3DXMatrixRotationY(m, float(M_PI / 2)));
  EXPECT_NEAR(v[0], 0, 1e-6);
  EXPECT_NEAR(v[2], -1, 1e-6);
}

// The axes have lengths 2, 5 and 0.5, so an axis used without normalising would not give the plain
// rotations.
TEST(D3DXMath, AxisRotationMatchesTheAxisRotationsAndNormalisesTheAxis) {
  float a[16], b[16];
  const float axes[3][3] = {{2, 0, 0}, {0, 5, 0}, {0, 0, 0.5f}};
  D3DXMatrixRotationAxis(a, axes[0], 0.7f);
  // The builder returns a bare float pointer. The cast views its 16 floats as the array reference
  // that ExpectMatrix takes.
  ExpectMatrix(a, reinterpret_cast<const float(&)[16]>(*D3DXMatrixRotationX(b, 0.7f)));
  D3DXMatrixRotationAxis(a, axes[1], 0.7f);
  ExpectMatrix(a, reinterpret_cast<const float(&)[16]>(*D3DXMatrixRotationY(b, 0.7f)));
  D3DXMatrixRotationAxis(a, axes[2], 0.7f);
  ExpectMatrix(a, reinterpret_cast<const float(&)[16]>(*D3DXMatrixRotationZ(b, 0.7f)));
  // About the diagonal a third of a turn cycles the axes: x -> y -> z.
  const float diag[3] = {1, 1, 1};
  // At 120 degrees the cosine is -0.5, so the diagonal is -0.5 + 1.5 / 3 = 0 and the other
  // elements are 0.5 plus or minus 0.5, which leaves a pure permutation.
  D3DXMatrixRotationAxis(a, diag, float(2 * M_PI / 3));
  ExpectMatrix(a, {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1});
}

TEST(D3DXMath, MultiplyOrderIsLeftThenRight) {
  float t[16], s[16], m[16];
  D3DXMatrixTranslation(t, 1, 2, 3);
  D3DXMatrixScaling(s, 2, 3, 4);
  // Scale first, then translate.
  ExpectMatrix(D3DXMatrixMultiply(m, s, t), {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1});
  // Translate first, then scale: the translation is scaled too.
  ExpectMatrix(D3DXMatrixMultiply(m, t, s), {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1});
  // The output may be an input.
  D3DXMatrixMultiply(t, t, s);
  // Same result as with a separate output, so the product must not overwrite elements of t that it
  // still has to read.
  ExpectMatrix(t, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1});
}

TEST(D3DXMath, InverseUndoesATransformAndRefusesASingularOne) {
  float r[16], t[16], m[16], inv[16], p[16];
  // The rotation and the translation need separate buffers, because both returned pointers are
  // read by the one multiply.
  D3DXMatrixMultiply(m, D3DXMatrixRotationY(r, 0.4f), D3DXMatrixTranslation(t, 3, -2, 7));
  float det = 0;
  ASSERT_NE(D3DXMatrixInverse(inv, &det, m), nullptr);
  EXPECT_NEAR(det, 1.0f, 1e-5);
  ExpectMatrix(D3DXMatrixMultiply(p, m, inv), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  float flat[16];
  // A zero y scale makes the determinant 1 * 0 * 1 = 0. The inverse then returns null but still
  // writes det, which held about 1 from the call before.
  D3DXMatrixScaling(flat, 1, 0, 1);
  EXPECT_EQ(D3DXMatrixInverse(inv, &det, flat), nullptr);
  EXPECT_EQ(det, 0.0f);
}

TEST(D3DXMath, LookAtPutsTheEyeAtTheOriginLookingDownPlusZ) {
  const float eye[3] = {0, 5, -10}, at[3] = {0, 0, 0}, up[3] = {0, 1, 0};
  float m[16];
  D3DXMatrixLookAtLH(m, eye, at, up);
  float v[3] = {0, 5, -10};
  D3DXVec3TransformCoord(v, v, m);
  EXPECT_NEAR(v[0], 0, 1e-5);
  EXPECT_NEAR(v[1], 0, 1e-5);
  EXPECT_NEAR(v[2], 0, 1e-5);
  float target[3] = {0, 0, 0};
  D3DXVec3TransformCoord(target, target, m);
  EXPECT_NEAR(target[0], 0, 1e-5);
  EXPECT_NEAR(target[1], 0, 1e-5);
  // The eye is 5 up and 10 back, so the target lies at the square root of 25 + 100 along +z.
  EXPECT_NEAR(target[2], std::sqrt(125.0f), 1e-4);
  // Straight down the z axis it is a pure translation.
  const float eye2[3] = {0, 0, -4}, at2[3] = {0, 0, 1};
  ExpectMatrix(D3DXMatrixLookAtLH(m, eye2, at2, up), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 4, 1});
}

TEST(D3DXMath, PerspectiveMapsNearToDepthZeroAndFarToOne) {
  float m[16];
  const float fov = 35.0f * 0.01745329f;
  D3DXMatrixPerspectiveFovLH(m, fov, 4.0f / 3.0f, 0.1f, 100.0f);
  float ys = 1.0f / std::tan(fov / 2);
  // The x scale is the y scale divided by the 4:3 aspect. The 1 in the third row copies view z
  // into w, so the divide gives (0.1 * 100 - 10) / 99.9 = 0 at the near plane and (10000 - 10) /
  // 99.9 / 100 = 1 at the far one.
  ExpectMatrix(m, {ys * 0.75f, 0, 0, 0, 0, ys, 0, 0, 0, 0, 100.0f / 99.9f, 1, 0, 0, -10.0f / 99.9f, 0});
  float nearPt[3] = {0, 0, 0.1f}, farPt[3] = {0, 0, 100.0f};
  D3DXVec3TransformCoord(nearPt, nearPt, m);
  D3DXVec3TransformCoord(farPt, farPt, m);
  EXPECT_NEAR(nearPt[2], 0.0f, 1e-5);
  EXPECT_NEAR(farPt[2], 1.0f, 1e-5);
}

TEST(D3DXMath, VectorHelpers) {
  float v[3] = {3, 0, -4};
  // The length is 5, so the result is (0.6, 0, -0.8).
  D3DXVec3Normalize(v, v);
  EXPECT_FLOAT_EQ(v[0], 0.6f);
  EXPECT_FLOAT_EQ(v[2], -0.8f);
  float z[3] = {0, 0, 0};
  D3DXVec3Normalize(z, z);  // stays zero, no NaN
  EXPECT_EQ(z[0], 0.0f);
  EXPECT_EQ(z[1], 0.0f);
  float m[16];
  D3DXMatrixTranslation(m, 1, 2, 3);
  float n[3] = {1, 1, 1};
  D3DXVec3TransformNormal(n, n, m);  // directions ignore the translation
  EXPECT_FLOAT_EQ(n[0], 1.0f);
  float w[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
  float p[3] = {2, 4, 6};
  D3DXVec3TransformCoord(p, p, w);  // divided by w = 2
  EXPECT_FLOAT_EQ(p[1], 2.0f);
}

}  // namespace
