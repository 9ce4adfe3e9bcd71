// Small vector and matrix helpers for building shapes. Matrices follow the
// engine: row vectors, p' = p * M, translation in the last row.
#pragma once

#include <cmath>

namespace modelgen {

struct V3 {
  float x = 0, y = 0, z = 0;
  V3() = default;
  V3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
inline float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Normalize(V3 a) {
  float l = Length(a);
  return l > 0 ? a * (1.0f / l) : V3(0, 0, 0);
}

const float kPi = 3.14159265358979f;

struct Mat4 {
  float m[4][4];

  static Mat4 Identity();
  static Mat4 Translation(float x, float y, float z);
  static Mat4 Scaling(float x, float y, float z);
  // Angles in degrees, turning as the engine's rotations do (left-handed).
  static Mat4 RotationX(float deg);
  static Mat4 RotationY(float deg);
  static Mat4 RotationZ(float deg);

  V3 TransformPoint(V3 p) const;
  // The upper 3 x 3 part's determinant: negative for a mirroring transform.
  float Determinant3() const;
  // Normals go through the inverse transpose of the 3 x 3 part.
  V3 TransformNormal(V3 n) const;
};

// a then b: p * a * b.
Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace modelgen
