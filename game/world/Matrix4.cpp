/*
 * Builds 4 x 4 transforms for row vectors, each starting from the identity and overwriting only
 * the elements it needs. Multiply chains them in place, and in such a chain the factor that acts
 * first on a point stands leftmost.
 */
#include "game/world/Matrix4.h"

#include <cmath>

Matrix4 Matrix4::Identity() {
  Matrix4 r = {};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

Matrix4 Matrix4::RotationX(float a) {
  Matrix4 r = Identity();
  const float c = std::cos(a), s = std::sin(a);
  r.At(1, 1) = c;
  r.At(1, 2) = s;
  r.At(2, 1) = -s;
  r.At(2, 2) = c;
  return r;
}

Matrix4 Matrix4::RotationY(float a) {
  Matrix4 r = Identity();
  const float c = std::cos(a), s = std::sin(a);
  r.At(0, 0) = c;
  r.At(0, 2) = -s;
  r.At(2, 0) = s;
  r.At(2, 2) = c;
  return r;
}

Matrix4 Matrix4::RotationZ(float a) {
  Matrix4 r = Identity();
  const float c = std::cos(a), s = std::sin(a);
  r.At(0, 0) = c;
  r.At(0, 1) = s;
  r.At(1, 0) = -s;
  r.At(1, 1) = c;
  return r;
}

Matrix4 Matrix4::Scaling(float x, float y, float z) {
  Matrix4 r = Identity();
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  return r;
}

Matrix4 Matrix4::Translation(float x, float y, float z) {
  Matrix4 r = Identity();
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

Matrix4& Matrix4::Multiply(const Matrix4& o) {
  // The product is collected in a separate matrix: each element needs the whole old row of this,
  // and o may be this very matrix.
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += At(i, k) * o.At(k, j);
      r.At(i, j) = sum;
    }
  *this = r;
  return *this;
}
