// A vertex buffer with an immediate-mode writer: set the normal, colour and
// texture coordinates of the current vertex, then its position, which moves
// on to the next vertex. The engine creates, draws and deletes them.
#pragma once

#include <cstdint>

class VertexBuffer {
 public:
  // Creation flags: the parts of a vertex, in this order.
  enum {
    VB_XYZ = 1,     // x, y, z
    VB_XYZRHW = 2,  // x, y, z, rhw (only without VB_XYZ)
    VB_NORMAL = 4,
    VB_COLOR = 8,
    VB_TEX = 16,
  };

  virtual ~VertexBuffer() {}
  virtual bool lock() = 0;
  virtual bool unlock() = 0;
  virtual bool isLocked() = 0;
  virtual void* getStart() = 0;
  virtual int getCount() = 0;
  virtual int getFlags() = 0;
  virtual int getStride() = 0;
  virtual void vertexRhw(float x, float y, float z, float rhw) = 0;
  virtual void vertex(float x, float y, float z) = 0;
  virtual void normal(float x, float y, float z) = 0;
  virtual void color(uint32_t c) = 0;
  virtual void texCoord(float u, float v) = 0;
  virtual bool apply() = 0;
  virtual void writeOffset(const void* src, int bytes, const float pos[3], const float uv[2]) = 0;
  virtual void writeRaw(const void* src, int bytes) = 0;
};
