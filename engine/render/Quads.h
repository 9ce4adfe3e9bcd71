// 3D shapes drawn straight from small vertex arrays: the free quad, the
// camera-facing billboard square and lines.
#pragma once

#include <cstdint>

struct QuadVertex {
  float x, y, z;
  uint32_t color;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(QuadVertex) == 24, "quad vertices are 24 bytes");

enum : uint32_t { QUAD_FVF = 0x142 };  // XYZ | DIFFUSE | TEX1

// Colours and texture corners stay as last set; the 3D particle renderer gives
// them their first values.
extern QuadVertex g_billboardQuad[4];
extern QuadVertex g_freeQuad[4];

// Corner coordinates (uv0.u, uv1.v), (uv0.u, uv0.v), (uv1.u, uv0.v),
// (uv1.u, uv1.v) for vertices 0 to 3 of the free quad.
void SetQuadUV(const float uv0[2], const float uv1[2]);
