/*
 * Plain-float vector and matrix maths for building 4 x 4 transforms and applying them. Points are
 * multiplied as rows, so the first three rows of a matrix say where the axes go and elements 12 to
 * 14 hold the translation. The scaling, translation and rotation builders start from the identity
 * and overwrite what differs, while the look-at matrix is put together from the vector functions.
 * Nothing is kept between calls. Pointer results are `out` itself, so calls can be nested, but a
 * failed inverse returns null and must be checked first.
 */
#include "platform/d3dx/D3DXMath.h"

#include <cmath>
#include <cstring>

float* D3DXVec3Normalize(float* out, const float* v) {
  float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A vector so short that its squares underflow to zero ends up here too. Without the test, 0 *
  // (1 / 0) would put NaN into the result.
  if (len == 0.0f) {
    out[0] = out[1] = out[2] = 0.0f;
    return out;
  }
  float inv = 1.0f / len;
  out[0] = v[0] * inv;
  out[1] = v[1] * inv;
  out[2] = v[2] * inv;
  return out;
}

float* D3DXVec3Cross(float* out, const float* a, const float* b) {
  // All three components are worked out before the first write, so `out` may be `a` or `b`. Order
  // matters: (1, 0, 0) x (0, 1, 0) is (0, 0, 1), and swapping the inputs negates it.
  float x = a[1] * b[2] - a[2] * b[1];
  float y = a[2] * b[0] - a[0] * b[2];
  float z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
  return out;
}

float D3DXVec3Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float D3DXVec3Length(const float* v) { return std::sqrt(D3DXVec3Dot(v, v)); }

float* D3DXVec3TransformCoord(float* out, const float* v, const float* m) {
  float x = v[0] * m[0] + v[1] * m[4] + v[2] * m[8] + m[12];
  float y = v[0] * m[1] + v[1] * m[5] + v[2] * m[9] + m[13];
  float z = v[0] * m[2] + v[1] * m[6] + v[2] * m[10] + m[14];
  float w = v[0] * m[3] + v[1] * m[7] + v[2] * m[11] + m[15];
  // With a fourth column of 0, 0, 0, 1 w is 1 and the division changes nothing. The perspective
  // matrix below puts the depth into w, so this division is what makes distant points draw
  // together.
  if (w != 0.0f) {
    x /= w;
    y /= w;
    z /= w;
  }
  out[0] = x;
  out[1] = y;
  out[2] = z;
  return out;
}

// Elements 12 to 14 are left out, so moving an object does not turn its directions. The result is
// not normalised: a scaling matrix changes its length.
float* D3DXVec3TransformNormal(float* out, const float* v, const float* m) {
  float x = v[0] * m[0] + v[1] * m[4] + v[2] * m[8];
  float y = v[0] * m[1] + v[1] * m[5] + v[2] * m[9];
  float z = v[0] * m[2] + v[1] * m[6] + v[2] * m[10];
  out[0] = x;
  out[1] = y;
  out[2] = z;
  return out;
}

float* D3DXVec4Transform(float* out, const float* v, const float* m) {
  float r[4];
  for (int c = 0; c < 4; ++c) r[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
  std::memcpy(out, r, sizeof r);
  return out;
}

float* D3DXMatrixIdentity(float* out) {
  // The diagonal elements are 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  return out;
}

float* D3DXMatrixMultiply(float* out, const float* a, const float* b) {
  // The product is built aside because `out` may be `a` or `b`, whose elements are still needed
  // for later rows. The left matrix acts first: scaling by 2 and then moving by 1 takes x = 1 to
  // 3, while the opposite order gives 4.
  float r[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r[row * 4 + col] = a[row * 4 + 0] * b[0 * 4 + col] + a[row * 4 + 1] * b[1 * 4 + col] +
                         a[row * 4 + 2] * b[2 * 4 + col] + a[row * 4 + 3] * b[3 * 4 + col];
  std::memcpy(out, r, sizeof r);
  return out;
}

float* D3DXMatrixTranspose(float* out, const float* m) {
  float r[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r[col * 4 + row] = m[row * 4 + col];
  std::memcpy(out, r, sizeof r);
  return out;
}

float* D3DXMatrixInverse(float* out, float* det, const float* m) {
  // Cofactor expansion in double precision for a stable result.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  double inv[16];
  // `inv` first receives the adjugate, the transposed cofactors, not yet divided by the
  // determinant. The signs alternate like a chessboard, so a slip in one term spoils a single
  // element of the result.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Elements 0, 4, 8 and 12 are the cofactors of the first row, so expanding along that row gives
  // the determinant without further minors.
  double d = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Stored before the test, so a caller gets the determinant of a singular matrix as well. A tiny
  // value may round to 0 as a float although the inverse succeeds.
  if (det) *det = static_cast<float>(d);
  // On failure `out` is left untouched.
  if (d == 0.0 || !std::isfinite(d)) return nullptr;
  double invDet = 1.0 / d;
  for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(inv[i] * invDet);
  return out;
}

float* D3DXMatrixScaling(float* out, float sx, float sy, float sz) {
  D3DXMatrixIdentity(out);
  out[0] = sx;
  out[5] = sy;
  out[10] = sz;
  return out;
}

float* D3DXMatrixTranslation(float* out, float x, float y, float z) {
  D3DXMatrixIdentity(out);
  out[12] = x;
  out[13] = y;
  out[14] = z;
  return out;
}

// A positive angle turns +y towards +z: at 90 degrees row 1 becomes (0, 0, 1). The Y version turns
// +z towards +x and the Z version +x towards +y.
float* D3DXMatrixRotationX(float* out, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  D3DXMatrixIdentity(out);
  out[5] = c;
  out[6] = s;
  out[9] = -s;
  out[10] = c;
  return out;
}

float* D3DXMatrixRotationY(float* out, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  D3DXMatrixIdentity(out);
  out[0] = c;
  out[2] = -s;
  out[8] = s;
  out[10] = c;
  return out;
}

float* D3DXMatrixRotationZ(float* out, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  D3DXMatrixIdentity(out);
  out[0] = c;
  out[1] = s;
  out[4] = -s;
  out[5] = c;
  return out;
}

// The axis must not be zero: it would stay zero and leave cos(radians) on the diagonal instead of
// a rotation. For the axis (0, 0, 1) the terms reduce to those of D3DXMatrixRotationZ.
float* D3DXMatrixRotationAxis(float* out, const float* axis, float radians) {
  float n[3];
  D3DXVec3Normalize(n, axis);
  float x = n[0], y = n[1], z = n[2];
  float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
  D3DXMatrixIdentity(out);
  out[0] = t * x * x + c;
  out[1] = t * x * y + s * z;
  out[2] = t * x * z - s * y;
  out[4] = t * x * y - s * z;
  out[5] = t * y * y + c;
  out[6] = t * y * z + s * x;
  out[8] = t * x * z + s * y;
  out[9] = t * y * z - s * x;
  out[10] = t * z * z + c;
  return out;
}

float* D3DXMatrixLookAtLH(float* out, const float* eye, const float* at, const float* up) {
  float zaxis[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
  D3DXVec3Normalize(zaxis, zaxis);
  float xaxis[3];
  // `up` need not be at right angles to the view, but must not be parallel to it, or this product
  // is zero and the matrix flattens everything. The same happens when `eye` equals `at`.
  D3DXVec3Cross(xaxis, up, zaxis);
  D3DXVec3Normalize(xaxis, xaxis);
  float yaxis[3];
  // No normalising is needed here, since both inputs are unit vectors at right angles.
  D3DXVec3Cross(yaxis, zaxis, xaxis);
  out[0] = xaxis[0];
  out[1] = yaxis[0];
  out[2] = zaxis[0];
  out[3] = 0.0f;
  out[4] = xaxis[1];
  out[5] = yaxis[1];
  out[6] = zaxis[1];
  out[7] = 0.0f;
  out[8] = xaxis[2];
  out[9] = yaxis[2];
  out[10] = zaxis[2];
  out[11] = 0.0f;
  // Projecting the eye on the new axes and negating it moves the eye to the origin.
  out[12] = -D3DXVec3Dot(xaxis, eye);
  out[13] = -D3DXVec3Dot(yaxis, eye);
  out[14] = -D3DXVec3Dot(zaxis, eye);
  out[15] = 1.0f;
  return out;
}

float* D3DXMatrixPerspectiveFovLH(float* out, float fovY, float aspect, float zNear, float zFar) {
  float yScale = 1.0f / std::tan(fovY * 0.5f);
  float xScale = yScale / aspect;
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = xScale;
  out[5] = yScale;
  // With zNear = 1 and zFar = 101 this is 1.01 and element 14 is -1.01. Depth 1 gives 0, and depth
  // 101 gives 101, which becomes 1 after division by w = 101. The two planes must differ.
  out[10] = zFar / (zFar - zNear);
  out[11] = 1.0f;
  out[14] = -zNear * zFar / (zFar - zNear);
  return out;
}
