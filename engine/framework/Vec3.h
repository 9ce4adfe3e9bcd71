// Three floats laid out like the device's vector, so it passes unchanged to
// the maths helpers. Plain data: nothing initialises it.
#pragma once

struct Vec3 {
  float x, y, z;

  Vec3& Set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
    return *this;
  }
  Vec3& Assign(const Vec3& o) {
    x = o.x;
    y = o.y;
    z = o.z;
    return *this;
  }
  Vec3& Add(const Vec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3* Sub(Vec3* out, const Vec3& b) const {
    out->x = x - b.x;
    out->y = y - b.y;
    out->z = z - b.z;
    return out;
  }
  float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  // Row vector (x, y, z, 1) times a row-major 4 x 4 matrix, divided by w.
  Vec3& TransformCoord(const float m[16]) {
    float nx = x * m[0] + y * m[4] + z * m[8] + m[12];
    float ny = x * m[1] + y * m[5] + z * m[9] + m[13];
    float nz = x * m[2] + y * m[6] + z * m[10] + m[14];
    float w = x * m[3] + y * m[7] + z * m[11] + m[15];
    if (w != 0.0f) {
      nx /= w;
      ny /= w;
      nz /= w;
    }
    x = nx;
    y = ny;
    z = nz;
    return *this;
  }
};
