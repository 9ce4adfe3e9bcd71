/*
 * Builds and applies 4x4 transforms for points and normals. Points are row vectors multiplied from
 * the left, so translation sits in the last row and a product a * b applies a first, then b. The
 * builders start from the identity and fill in only the cells they need, and the rotations take
 * degrees.
 */
#include "tools/modelgen/lib/ShapeMath.h"

namespace modelgen {

Mat4 Mat4::Identity() {
  Mat4 r{};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
  return r;
}

Mat4 Mat4::Translation(float x, float y, float z) {
  Mat4 r = Identity();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Mat4 Mat4::Scaling(float x, float y, float z) {
  Mat4 r = Identity();
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

// A positive quarter turn takes +y to +z; about Y it takes +z to +x, and about Z +x to +y.
Mat4 Mat4::RotationX(float deg) {
  float a = deg * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
  Mat4 r = Identity();
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

Mat4 Mat4::RotationY(float deg) {
  float a = deg * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
  Mat4 r = Identity();
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

Mat4 Mat4::RotationZ(float deg) {
  float a = deg * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
  Mat4 r = Identity();
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

V3 Mat4::TransformPoint(V3 p) const {
  float x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
  float y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
  float z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
  float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
  // A w of 0 is left undivided to avoid dividing by zero.
  if (w != 0.0f && w != 1.0f) {
    x /= w;
    y /= w;
    z /= w;
  }
  return {x, y, z};
}

// Covers the upper 3x3 only, so translation has no say; a negative result means the transform
// mirrors.
float Mat4::Determinant3() const {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

V3 Mat4::TransformNormal(V3 n) const {
  // The cofactor matrix is the inverse transpose times the determinant; its
  // sign is fixed up so the normal keeps pointing outwards.
  float c[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Taking the indices in a cycle gives each cofactor its sign without a separate factor.
      // Scaling(2, 1, 1) yields 1, 2, 2 on the diagonal, so a normal along (1, 1, 0) leans to (1,
      // 2, 0), still square to the stretched surface.
      int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      c[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
    }
  // Row vectors: n' = n * (M^-1)^T, and (M^-1)^T = C / det.
  V3 r(n.x * c[0][0] + n.y * c[1][0] + n.z * c[2][0], n.x * c[0][1] + n.y * c[1][1] + n.z * c[2][1],
       n.x * c[0][2] + n.y * c[1][2] + n.z * c[2][2]);
  if (Determinant3() < 0) r = -r;
  return Normalize(r);
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  // Starts from zeros because the loop adds into it. Scaling by 2 times a translation by 5 takes x
  // = 1 to 7; the other order gives 12.
  Mat4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}

}  // namespace modelgen
