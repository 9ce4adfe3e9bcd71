/*
 * Works out the bytes one vertex takes and the vertices a number of primitives uses, giving 0 for
 * a position format or primitive type it does not handle.
 */
#include "platform/d3d/D3D8Types.h"

uint32_t D3DFvfStride(uint32_t fvf) {
  uint32_t stride = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: stride += 12; break;
    case D3DFVF_XYZRHW: stride += 16; break;
    default: return 0;
  }
  if (fvf & D3DFVF_NORMAL) stride += 12;
  if (fvf & D3DFVF_PSIZE) stride += 4;
  if (fvf & D3DFVF_DIFFUSE) stride += 4;
  if (fvf & D3DFVF_SPECULAR) stride += 4;
  // Each texture set is two floats: XYZRHW with diffuse and one set gives 16 + 4 + 8 = 28.
  stride += 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  return stride;
}

uint32_t D3DVertexCount(D3DPRIMITIVETYPE type, uint32_t primCount) {
  if (primCount == 0) return 0;
  switch (type) {
    case D3DPT_POINTLIST: return primCount;
    case D3DPT_LINELIST: return primCount * 2;
    case D3DPT_LINESTRIP: return primCount + 1;
    case D3DPT_TRIANGLELIST: return primCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primCount + 2;
    default: return 0;
  }
}
