// GL-style matrix state over the device's left-handed, row-vector transforms:
// a matrix mode, a modelview and a projection, one shared stack of 128, and
// transforms in degrees. Each transform multiplies on the left, so the one
// given last acts first on the vertices.
//
// Sign conventions of the engine: translations negate z, angles are negated,
// and the modelview goes to the device as the world transform with its third
// row negated (the view transform stays identity).
#pragma once

enum { MM_MODELVIEW = 0x1700, MM_PROJECTION = 0x1701 };

class MatrixStack {
 public:
  enum { DEPTH = 128 };

  static void MatrixMode(int mode);
  static void LoadIdentity();
  static void LoadMatrix(const float m[16]);
  // modelview = m x modelview, whatever the mode.
  static void MultMatrix(const float m[16]);
  static void Translate(float x, float y, float z);
  static void Scale(float x, float y, float z);
  static void RotateX(float deg);
  static void RotateY(float deg);
  static void RotateZ(float deg);
  static void RotateAxis(float deg, float x, float y, float z);
  // A push onto a full stack or a pop from an empty one is refused and logged.
  static void PushMatrix();
  static void PopMatrix();
  static void ApplyModelview();

  // For the engine and tests.
  static int GetMode();
  static const float* GetModelview();
  static const float* GetProjection();
  static int GetDepth();
  // Back to the start state: mode 0, identity matrices, empty stack.
  static void Reset();
};
