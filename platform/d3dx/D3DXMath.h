// Our small D3DX-style maths: left-handed coordinates, row vectors (a point p
// becomes p x M, the translation sits in the fourth row), matrices stored row
// by row as 16 floats. Every function takes and returns plain float pointers,
// so a float[16] or a D3DXMATRIX can be passed alike.
#pragma once

struct D3DXVECTOR3 {
  float x, y, z;
};

struct D3DXMATRIX {
  float m[16];
  float& operator()(int row, int col) { return m[row * 4 + col]; }
  float operator()(int row, int col) const { return m[row * 4 + col]; }
  operator float*() { return m; }
  operator const float*() const { return m; }
};

// Vectors (three floats each).
float* D3DXVec3Normalize(float* out, const float* v);  // a zero vector stays zero
float* D3DXVec3Cross(float* out, const float* a, const float* b);
float D3DXVec3Dot(const float* a, const float* b);
float D3DXVec3Length(const float* v);
// (x, y, z, 1) x m, divided by the resulting w (left as is when w is 0).
float* D3DXVec3TransformCoord(float* out, const float* v, const float* m);
// (x, y, z, 0) x m: directions and normals.
float* D3DXVec3TransformNormal(float* out, const float* v, const float* m);
// (x, y, z, w) x m.
float* D3DXVec4Transform(float* out, const float* v, const float* m);

// Matrices (sixteen floats each). `out` may alias an input.
float* D3DXMatrixIdentity(float* out);
float* D3DXMatrixMultiply(float* out, const float* a, const float* b);  // a x b
float* D3DXMatrixTranspose(float* out, const float* m);
// Null when the matrix cannot be inverted; `det` (optional) gets the determinant.
float* D3DXMatrixInverse(float* out, float* det, const float* m);
float* D3DXMatrixScaling(float* out, float sx, float sy, float sz);
float* D3DXMatrixTranslation(float* out, float x, float y, float z);
float* D3DXMatrixRotationX(float* out, float radians);
float* D3DXMatrixRotationY(float* out, float radians);
float* D3DXMatrixRotationZ(float* out, float radians);
// About an axis through the origin; the axis is normalised first.
float* D3DXMatrixRotationAxis(float* out, const float* axis, float radians);
float* D3DXMatrixLookAtLH(float* out, const float* eye, const float* at, const float* up);
// Depth 0 at the near plane, 1 at the far plane.
float* D3DXMatrixPerspectiveFovLH(float* out, float fovY, float aspect, float zNear, float zFar);
