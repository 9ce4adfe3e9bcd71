// A plain 4 x 4 float matrix in row-vector layout (a point is a row vector
// multiplied from the left), element [r][c] at m[r * 4 + c]: the layout the
// engine's matrix stack and Mesh::DrawWithMatrix take.
#pragma once

struct Matrix4 {
  float m[16];

  static Matrix4 Identity();
  // Angles in radians, laid out as the device's utility library lays them.
  static Matrix4 RotationX(float a);
  static Matrix4 RotationY(float a);
  static Matrix4 RotationZ(float a);
  static Matrix4 Scaling(float x, float y, float z);
  static Matrix4 Translation(float x, float y, float z);

  // this := this * other.
  Matrix4& Multiply(const Matrix4& other);

  float& At(int r, int c) { return m[r * 4 + c]; }
  float At(int r, int c) const { return m[r * 4 + c]; }
};
