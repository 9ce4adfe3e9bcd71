// Our D3DX-style texture helpers. Picture files are decoded by the image
// library with the origin at the top, so row 0 of every texture is the top row.
#pragma once

#include <cstdint>

#include "platform/d3d/D3D8Types.h"

class IDirect3DDevice8;
class IDirect3DTexture8;

enum : uint32_t { D3DX_DEFAULT = 0xFFFFFFFFu };
enum : uint32_t {
  D3DX_FILTER_NONE = 1,
  D3DX_FILTER_POINT = 2,
  D3DX_FILTER_LINEAR = 3,
  D3DX_FILTER_BOX = 5,
};
enum : uint32_t { D3DXIFF_BMP = 0, D3DXIFF_JPG = 1, D3DXIFF_TGA = 2, D3DXIFF_PNG = 3, D3DXIFF_OTHER = 100 };

struct D3DXIMAGE_INFO {
  uint32_t Width;
  uint32_t Height;
  uint32_t Depth;
  uint32_t MipLevels;
  D3DFORMAT Format;  // A8R8G8B8 for pictures with alpha, else R8G8B8
  D3DRESOURCETYPE ResourceType;
  uint32_t ImageFileFormat;
};

// Fails (D3DERR_INVALIDCALL) for files that are missing or cannot be decoded.
HRESULT D3DXGetImageInfoFromFile(const char* path, D3DXIMAGE_INFO* info);

// Sizes and mip count D3DX_DEFAULT (or 0) take the picture's size and the full
// chain; `format` D3DFMT_UNKNOWN takes the picture's. The colour key, filter
// and palette are not used: pictures are converted, never scaled. The lower
// mip levels are built from the picture unless `mipFilter` is
// D3DX_FILTER_NONE. A file whose description was just read is not decoded
// again.
HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice8* device, const char* path, uint32_t width, uint32_t height,
                                    uint32_t mipLevels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                    uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                    void* palette, IDirect3DTexture8** out);

// Rebuilds the levels below `srcLevel` (only 0) from it with a box filter:
// a texture's lower levels change only when this is asked for.
HRESULT D3DXFilterTexture(IDirect3DTexture8* texture, const void* palette, uint32_t srcLevel, uint32_t filter);

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, uint32_t width, uint32_t height, uint32_t mipLevels,
                          uint32_t usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** out);

// Checks what a texture can be made as. A format the device refuses is
// replaced by one it takes (with alpha when the asked one has alpha); sizes
// and levels are kept within the device's limits.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, uint32_t* width, uint32_t* height,
                                     uint32_t* mipLevels, uint32_t usage, D3DFORMAT* format, D3DPOOL pool);

// Our own addition: how many picture files have been decoded so far.
uint32_t D3DXDecodedPictureCount();
